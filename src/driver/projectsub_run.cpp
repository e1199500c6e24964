#include "driver/projectsub_run.h"

#include "common/func.h"
#include "common/shared_values.h"
#include "driver/ref_list.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/text_codec.h"

namespace jwwkit {
namespace {

std::vector<UString> ArgsToU16(const std::vector<std::string>& args) {
  std::vector<UString> out;
  out.reserve(args.size());
  for (const auto& a : args)
    out.push_back(platform::Utf8ToUtf16(a));
  return out;
}

}  // namespace

ProjectsubDriver::ProjectsubDriver(const std::vector<std::string>& args) : args_(ArgsToU16(args)) {}

ProjectsubDriver::ProjectsubDriver(const std::vector<std::string>& args, UStringView app_path)
    : args_(ArgsToU16(args)), app_path_given_(true), AppPath_(app_path) {}

void ProjectsubDriver::FormCreate() {
  // The folder of the program file as the operating system knows it; argv[0] may be
  // a bare name found through PATH.
  if (!app_path_given_) {
    const auto program = platform::ProgramPath();
    AppPath_ = program.empty() ? UString() : platform::PathToU16(program.parent_path());
  }
  // An unknown program folder stays empty: the settings file then counts as absent
  // and no image folder is made, rather than using the file-system root.
  if (!AppPath_.empty()) AppPath_ = AddPathDelim(AppPath_);

  SettingFileIn(AppPath_.empty() ? UString() : AppPath_ + kSettingsFileName);

  memo_lines_ = args_;

  JwInit();

  // Preview state until a drawing is read.
  SharedValues& shared = Shared();
  shared.ZahyoMinX = 0.0;
  shared.ZahyoMinY = 0.0;
  shared.ZahyoMaxX = 400.0;
  shared.ZahyoMaxY = 400.0;
  papx_ = papy_ = 400.0;
  shared.CurrentDrawingInfo.DrawInfoFileName.clear();
  shared.CurrentDrawingInfo.DrawInfoTime.clear();
  shared.DrawInfoFileDate = platform::NowLocal();
  shared.CurrentDrawingInfo.DrawInfoPrintScale = 1.0;
  shared.LayerGroupScale = 1.0;
}

void ProjectsubDriver::SettingFileIn(const UString& path) {
  jwwkit::SettingFileIn(settings_, path, AppPath_);
}

void ProjectsubDriver::JwInit() {
  SharedValues& shared = Shared();
  // HOOK(formats): reset the module defaults of the JWS, JWC and JWK readers here.
  shared.DefPenColor = 1;
  shared.DefPenStyle = 1;
  RefListClear();

  back_color_no_ = 0;
  dot_pitch_ = 0.035;

  // HOOK(documents): create JWW1, JWC, JWK and JWS here, each empty.
  // HOOK(attributes): create GraAtt and set it up (display mode, back colour,
  //   default colours, layers, widths, point radii, line types, auxiliary and
  //   reference display, grey colour, all-one-colour off).

  shared.CurrentDrawingInfo = TCurrentDrawingInfo{};
  shared.CurrentDrawingInfo.DrawInfoPrintScale = 1.0;
  shared.LayerGroupScale = 1.0;
  shared.DrawInfoFileDate = platform::NowLocal();
  shared.RefFileName.clear();

  // No drawing read yet: a reference file named without a folder is looked for
  // in the program folder.
  if (!AppPath_.empty()) {
    GetRefFileName(AppPath_);
    RefFileOpen(AppPath_);
  }
  // HOOK(images): JWW1.BindImageExp := JWW1.BindImageExr := true.

  // One image folder for every run of the program; a failure to create it is
  // ignored (embedded images then cannot be unpacked).
  bind_image_folder_.clear();
  if (!AppPath_.empty()) {
    const UString folder = AppPath_ + u"TEMP";
    if (!DirExistsZ(folder)) ForceDirsZ(folder);
    bind_image_folder_ = AddPathDelim(folder);
  }
  // HOOK(images): JWW1.BindImageFolder := bind_image_folder_; JWS gets the same
  //   folder with BindImageExp := BindImageExr := false.
}

void ProjectsubDriver::FormShow() {
  if (args_.size() != 5) return;  // exactly four arguments after the program path
  const UString& src = args_[3];
  const UString& dst = args_[4];

  // Each evaluated on its own, before anything is deleted.
  const bool settings_exist = !AppPath_.empty() && FileExistsZ(AppPath_ + kSettingsFileName);
  const bool input_exists = FileExistsZ(src);
  const bool output_absent = !FileExistsZ(dst);

  // The same file as input and output would lose the input to the removal below
  // and could never be converted: leave it alone.
  if (!src.empty() && !dst.empty() &&
      platform::SameFile(platform::PathFromU16(src), platform::PathFromU16(dst)))
    return;

  // A stale result never survives a run, whatever the other checks say.
  if (!dst.empty() && FileExistsZ(dst)) DeleteFileZ(dst);

  if (settings_exist && input_exists && output_absent) Proc(src, dst);
}

void ProjectsubDriver::Proc(const UString& src, const UString& dst) {
  if (!FileExistsZ(src)) return;
  if (LowerExtOf(src) != u".jww") return;
  ConvertDrawing(src, dst);
}

bool ProjectsubDriver::ConvertDrawing(const UString& src, const UString& dst) {
  // HOOK(conversion): read src into JWW1 (proc2), remove the points (Proc2a),
  //   choose the output text form from cb2 and write dst in the version read.
  (void)src;
  (void)dst;
  return false;
}

void ProjectsubDriver::FormClose() {
  JwFine();
}

void ProjectsubDriver::JwFine() {
  RefListClear();
  // HOOK(attributes): free GraAtt.
  // HOOK(images): JwwDataFree(JWW1) deletes the image files of the last read.

  // Another run may still have files in the folder: then it stays, untouched.
  if (!bind_image_folder_.empty()) DeleteDirIfEmpty(bind_image_folder_);
  // HOOK(documents): free JWW1, JWC, JWK and JWS.
}

void RunProjectsub(const std::vector<std::string>& args) {
  try {
    ProjectsubDriver driver(args);
    try {
      driver.FormCreate();
      driver.FormShow();
    } catch (...) {
      // The launcher sees only the output file; shut down in any case.
    }
    driver.FormClose();
  } catch (...) {
  }
}

}  // namespace jwwkit
