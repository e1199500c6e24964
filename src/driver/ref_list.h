// The reference text list: the "%%name" -> value pairs of the reference file
// that Jw_cad's settings file Jw_win.jwf names, for texts that refer to them.
// The list lives in Shared() (RefFileName, RefList, RefListN). Both files are
// code page 932 text; reading errors leave what was read so far and are not
// reported.
#pragma once

#include "common/types.h"

namespace jwwkit {

// Sets Shared().RefFileName, upper-cased and trimmed, from the first
// "REF_FILE=" or "REF_FILE =" line of `app_path` + "Jw_win.jwf" (the key in any
// case); reading stops at a line beginning with "END". Without that file or
// line the name keeps its value. `app_path` is the program's folder.
void GetRefFileName(UStringView app_path);

// Rebuilds Shared().RefList from the file named by RefFileName; does nothing
// when that name is empty. A name without a folder is looked for beside the
// drawing last read (Shared().CurrentDrawingInfo.DrawInfoFileName), or beside
// the program before any read. Lines are "%%name" TAB value; a value loses
// every control character (further TABs included); lines without a TAB or with
// a blank, a control character or no "%%" in the name are skipped.
void RefFileOpen(UStringView app_path);

// Empties the list.
void RefListClear();

// The value of the first pair whose name equals `name` exactly, or null.
const UString* RefListFind(UStringView name);

}  // namespace jwwkit
