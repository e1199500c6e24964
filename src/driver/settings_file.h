// The launcher's settings file Pelmora.dat: seventeen values, one a line, in code
// page 932, identified by line number. Only rg1, rg2 and cb2 steer the run; the
// others belong to the launcher and are only read past.
#pragma once

#include <cstdint>

#include "common/types.h"

namespace jwwkit {

struct LauncherSettings {
  int32_t Fm1x = 50;  // line 1
  int32_t Fm1y = 50;
  int32_t Fm1w = 480;
  int32_t Fm1h = 480;
  bool rb1 = true;  // line 5
  bool rb2 = false;
  bool rb3 = false;
  bool rb4 = false;
  bool rb5 = false;
  UString ed1;  // line 10
  UString lb1;
  UString lb2;  // default: the program folder
  int32_t Fidx = 1;
  UString gstyle = u"Windows";
  // 0 = remove temporary points only, 1 = all points.
  int32_t rg1 = 0;  // line 15
  // 1 = the drawing's own entities as well; otherwise block definitions only.
  int32_t rg2 = 0;
  // Output texts: 1 = code page 932, 2 = UTF-16, other = as in the input.
  int32_t cb2 = 0;  // line 17
};

// The file name beside the program.
inline constexpr char16_t kSettingsFileName[] = u"Pelmora.dat";

// Sets the first fourteen fields to their defaults (lb2 := app_path; rg1, rg2 and
// cb2 are left as they are), then, if the file exists, converts its first
// seventeen lines: a missing line reads as empty (0, false or ""), lines after the
// seventeenth are ignored. A line ends at LF; a CR before it is dropped. Integers
// by StrToIntZ, Booleans by StrToBool, texts as read. Read errors are swallowed.
void SettingFileIn(LauncherSettings& settings, UStringView path, UStringView app_path);

}  // namespace jwwkit
