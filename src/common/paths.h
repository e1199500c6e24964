// Path texts and file/folder operations. Drawings carry Windows paths, so the
// helpers that split a path accept both "\" and "/"; paths this program builds use
// the native separator. None of them throws: failures give "", 0 or false.
#pragma once

#include <cstdint>
#include <vector>

#include "common/types.h"

namespace jwwkit {

// The native separator ("/" on POSIX).
UString PathDelim();
// path with the native separator appended unless it ends in "\" or "/"; "" gives
// the separator alone.
UString AddPathDelim(UStringView path);
// The pieces between "\" and "/", empty pieces dropped; returns their number.
int32_t SplitPath(UStringView path, std::vector<UString>& parts);
// Folder part (before the last separator) with one trailing separator (the
// path's own); "" for an empty, blank, overlong or invalid path. A bare file name
// gives the native separator alone.
UString FileDirOf(UStringView path);
// File-name part (after the last separator or drive colon); "" for an invalid path.
UString FileNameOf(UStringView path);
// Extension of the file-name part from its last "." ("." included), lower-cased;
// "" when the name has no "." or the path is invalid.
UString LowerExtOf(UStringView path);
// path with its extension replaced by ext (appended if none; "" removes it).
UString ChangeExtOf(UStringView path, UStringView ext);

// A file (not a folder) exists at path; links are followed.
bool FileExistsZ(UStringView path);
// A folder exists at path; links are followed.
bool DirExistsZ(UStringView path);
// Creation and last-write times in local time; 0 when unknown.
TDateTime FileCreateTime(UStringView path);
TDateTime FileWriteTime(UStringView path);

// Creates the folder and its missing parents; true if it exists afterwards.
bool ForceDirsZ(UStringView path);
// Deletes a file; false if there is none or it cannot be deleted.
bool DeleteFileZ(UStringView path);
// Removes the folder only if it is empty; never deletes anything inside it.
bool DeleteDirIfEmpty(UStringView path);
// Copies src into dst in 4,096-byte blocks, replacing dst. The copy appears whole
// or not at all: a failed copy leaves no half-made dst (an old dst then stays), and
// an unreadable src creates nothing. Returns whether the copy was made.
bool CopyFileZ(UStringView src, UStringView dst);

}  // namespace jwwkit
