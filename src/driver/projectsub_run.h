// The whole run of the launcher-facing program: start-up, the checks, one
// conversion, shut-down.
#pragma once

#include <string>
#include <vector>

#include "common/types.h"
#include "driver/settings_file.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "jww/jww_data.h"

namespace jwwkit {

// args[0] is the program path as given; the program's folder is taken from the
// operating system. Prints nothing and never throws. process_ends_after: the
// caller exits next, so the drawing's memory is left to the system to take back.
void RunProjectsub(const std::vector<std::string>& args, bool process_ends_after = false);

// The run as the launcher knows it: FormCreate, FormShow, FormClose, in that
// order, once per process. It owns the documents and the image folder for the run.
class ProjectsubDriver {
 public:
  // args as given to the program (args[0] is the program path, UTF-8 on POSIX).
  explicit ProjectsubDriver(const std::vector<std::string>& args);
  // Tests set the program folder instead of taking the running program's.
  ProjectsubDriver(const std::vector<std::string>& args, UStringView app_path);

  // Program folder, settings, the memo lines, JwInit, preview values.
  void FormCreate();
  // Exactly four arguments; the preconditions; removal of an old output; Proc.
  void FormShow();
  // JwFine: what JwInit created is released, the image folder removed if empty.
  void FormClose();

  // One conversion attempt: the input must be a file whose extension is ".jww" in
  // any letter case.
  void Proc(const UString& src, const UString& dst);

  const UString& AppPath() const { return AppPath_; }
  const LauncherSettings& Settings() const { return settings_; }
  const std::vector<UString>& MemoLines() const { return memo_lines_; }
  const UString& BindImageFolder() const { return bind_image_folder_; }
  double papx() const { return papx_; }
  const TJwwData& Drawing() const { return JWW1; }
  const TJwsData& Figure() const { return JWS; }
  double papy() const { return papy_; }
  // The extents of the drawing last converted (the shared box for one without
  // geometry). Only a view needs them and the output never depends on them, so
  // the run does not measure them: they are measured when asked, until FormClose.
  ZahyoBox DrawingExtents() const;
  // FormClose leaves the drawing's memory to the end of the process.
  void LeaveMemoryToExit() { leave_memory_to_exit_ = true; }

 private:
  void SettingFileIn(const UString& path);
  void JwInit();
  void JwFine();
  // Reads src, removes the points and writes dst; true if dst was written.
  bool ConvertDrawing(const UString& src, const UString& dst);

  std::vector<UString> args_;
  bool app_path_given_ = false;
  bool leave_memory_to_exit_ = false;
  UString AppPath_;  // program folder with a trailing separator
  LauncherSettings settings_;
  std::vector<UString> memo_lines_;  // the window's memo: program path and arguments

  // The image folder of the drawing document (AppPath + "TEMP" + separator).
  UString bind_image_folder_;
  // Colour adoption's background number and dot pitch (millimetres).
  // The drawing the conversion reads, edits and writes.
  TJwwData JWW1;
  TJwsData JWS;
  TJwcData JWC;
  TJwkData JWK;
  // Paper size of the drawing last read, in millimetres.
  double papx_ = 400.0;
  double papy_ = 400.0;
};

}  // namespace jwwkit
