/*
 * Resets the launcher settings to their defaults and then, if the file can be opened, maps it,
 * splits its first lines at LF, decodes each from code page 932 and converts it into the field for
 * that line number.
 */
#include "driver/settings_file.h"

#include <string_view>

#include "common/func.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace jwwkit {

void SettingFileIn(LauncherSettings& settings, UStringView path, UStringView app_path) {
  settings.Fm1x = 50;
  settings.Fm1y = 50;
  settings.Fm1w = 480;
  settings.Fm1h = 480;
  settings.rb1 = true;
  settings.rb2 = settings.rb3 = settings.rb4 = settings.rb5 = false;
  settings.ed1.clear();
  settings.lb1.clear();
  settings.lb2 = UString(app_path);
  settings.Fidx = 1;
  settings.gstyle = u"Windows";

  // A missing file or one that fails to open leaves the defaults in place.
  if (!FileExistsZ(path)) return;
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(path))) return;

  // Only the first seventeen lines are decoded, however long the file is.
  constexpr int kLines = 17;
  UString lines[kLines];
  std::string_view rest = file.Bytes();
  for (int n = 0; n < kLines && !rest.empty(); ++n) {
    const size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    // With no LF left, the last line takes the rest of the file and the loop ends. A three-line
    // file leaves lines[3] to lines[16] empty.
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines[n] = platform::Cp932ToUtf16(line);
  }
  file.Close();

  // Once the file has been read, every field is overwritten. With the three-line file above, Fm1h
  // becomes 0 and rb1 becomes false instead of keeping their defaults.
  settings.Fm1x = StrToIntZ(lines[0]);
  settings.Fm1y = StrToIntZ(lines[1]);
  settings.Fm1w = StrToIntZ(lines[2]);
  settings.Fm1h = StrToIntZ(lines[3]);
  settings.rb1 = StrToBool(lines[4]);
  settings.rb2 = StrToBool(lines[5]);
  settings.rb3 = StrToBool(lines[6]);
  settings.rb4 = StrToBool(lines[7]);
  settings.rb5 = StrToBool(lines[8]);
  settings.ed1 = lines[9];
  settings.lb1 = lines[10];
  settings.lb2 = lines[11];
  settings.Fidx = StrToIntZ(lines[12]);
  settings.gstyle = lines[13];
  settings.rg1 = StrToIntZ(lines[14]);
  settings.rg2 = StrToIntZ(lines[15]);
  settings.cb2 = StrToIntZ(lines[16]);
}

}  // namespace jwwkit
