#include "driver/projectsub_run.h"

#include "attributes/drawing_attributes.h"
#include "attributes/gra_attribute.h"
#include "common/func.h"
#include "driver/ref_list.h"
#include "driver/shared_values.h"
#include "formats/conversion.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/text_codec.h"

namespace jwwkit {
namespace {

std::vector<UString> ArgsToU16(const std::vector<std::string>& args) {
  std::vector<UString> out;
  out.reserve(args.size());
  // As file names: a POSIX name that is not UTF-8 keeps every byte.
  for (const auto& a : args)
    out.push_back(platform::PathToU16(platform::PathFromUtf8(a)));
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
  ResetJwcDefaults();
  JWC.Defaults = shared.JwcDefaults;
  JWK.Defaults = shared.JwcDefaults;
  shared.DefPenColor = 1;
  shared.DefPenStyle = 1;
  RefListClear();

  shared.BackgroundNo = 0;
  shared.DotPitch = 0.035;

  // The documents are members, created empty with the driver.
  TgraAttribute* att = CreateGraAtt();
  att->SetDisplayMode(true);
  att->SetBackColor(0);
  att->SetDefaultColor();
  att->SetDefaultLayer();
  att->SetDefaultWidth();
  att->SetDefaultTenR();
  att->SetDefaultLtype();
  att->SetDispHojo(1);
  att->SetDispKijun(1);
  att->SetGrayColor(0xFF808080u);
  att->SetAll1Color(false);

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
  JWW1.BindImageExp = true;
  JWW1.BindImageExr = true;

  // One image folder for every run of the program; a failure to create it is
  // ignored (embedded images then cannot be unpacked).
  bind_image_folder_.clear();
  if (!AppPath_.empty()) {
    const UString folder = AppPath_ + u"TEMP";
    if (!DirExistsZ(folder)) ForceDirsZ(folder);
    bind_image_folder_ = AddPathDelim(folder);
  }
  JWW1.BindImageFolder = bind_image_folder_;
  // A figure shares the folder but never unpacks or packs images itself.
  JWS.BindImageFolder = bind_image_folder_;
  JWS.BindImageExp = false;
  JWS.BindImageExr = false;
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
  SharedValues& shared = Shared();
  DrawingReadHooks hooks;
  hooks.after_read = [this, &shared, &src](TJwwData& JW) {
    if (JW.DrawingInfo()) shared.CurrentDrawingInfo = *JW.DrawingInfo();
    shared.CurrentDrawingInfo.DrawInfoFileName = src;
    if (auto t = platform::FileWriteTime(platform::PathFromU16(src)))
      shared.DrawInfoFileDate = TruncateToDosTime(*t);
    // A reference file named without a folder is now looked for beside the drawing.
    if (!AppPath_.empty()) RefFileOpen(AppPath_);
  };
  hooks.prepare_tables = [this, &shared](TJwwData& JW) {
    if (GraAtt != nullptr) {
      if (auto background = JwwFileColorSet(JW, *GraAtt)) shared.BackgroundNo = *background;
      if (auto pitch = JwwFileLtypeSet(JW, *GraAtt)) shared.DotPitch = *pitch;
      JW.SetGAttLayer(*GraAtt);
    }
    JW.GetPaperSize(papx_, papy_);
  };
  hooks.before_read = [this] {
    // The other documents play no part in the conversion; they start each read empty.
    JWS.DataFree();
    JWS.BindImageInit();
    JWC.DataFree();
    JWK.DataFree();
  };
  ConversionSettings settings;
  settings.rg1 = settings_.rg1;
  settings.rg2 = settings_.rg2;
  settings.cb2 = settings_.cb2;
  settings.leave_memory_to_exit = leave_memory_to_exit_;
  JWW1.DefPens = shared.DefPens();
  // Images are unpacked into a folder of this run inside the image folder, so runs
  // at the same time never delete each other's files; a drawing that cannot be
  // read whole is not written.
  const bool written = ConvertDrawingFile(JWW1, src, dst, settings, hooks).written;
  // A read that failed after the header still tells which drawing it was.
  if (!written && JWW1.DrawingInfo()) shared.CurrentDrawingInfo = *JWW1.DrawingInfo();
  return written;
}

ZahyoBox ProjectsubDriver::DrawingExtents() const {
  return JWW1.GetMinMaxZahyo(Shared().Zahyo());
}

void ProjectsubDriver::FormClose() {
  JwFine();
}

void ProjectsubDriver::JwFine() {
  RefListClear();
  FreeGraAtt();
  if (leave_memory_to_exit_) JWW1.LeaveToProcessExit();
  JwwDataFree(JWW1);

  // Another run may still have files in the folder: then it stays, untouched.
  if (!bind_image_folder_.empty()) DeleteDirIfEmpty(bind_image_folder_);
  JWS.DataFree();
  JWC.DataFree();
  JWK.DataFree();
}

void RunProjectsub(const std::vector<std::string>& args, bool process_ends_after) {
  try {
    ProjectsubDriver driver(args);
    if (process_ends_after) driver.LeaveMemoryToExit();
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
