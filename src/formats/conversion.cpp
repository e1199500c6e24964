#include "formats/conversion.h"

#include <algorithm>
#include <cmath>

#include "common/live_count.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "platform/file_system.h"
#include "platform/run_folder.h"
#include "platform/text_codec.h"

namespace jwwkit {
namespace {

UString WithDelim(UString folder) {
  if (!folder.empty() && folder.back() != platform::NativePathDelim() && folder.back() != u'\\')
    folder += platform::NativePathDelim();
  return folder;
}

// Every listed image with data has its file in the folder.
bool FindMissingImage(const TJwwData& d, UString& name) {
  for (const TBindImageType& img : LiveSpan(d.BindImage, d.BindImageN)) {
    if (img.Fname.empty() || img.Fsize == 0) continue;
    if (!platform::IsFile(d.BindImagePath(img.Fname))) {
      name = img.Fname;
      return true;
    }
  }
  return false;
}

}  // namespace

int32_t OutputTextOption(int32_t cb2, bool moji_encode) {
  if (cb2 == 1) return 0;
  if (cb2 == 2) return 32;
  return moji_encode ? 32 : 0;
}

TDateTime TruncateToDosTime(TDateTime t) {
  if (!std::isfinite(t)) return t;
  const double days = std::floor(t);
  // Small tolerance: a time stored as days carries rounding below a millisecond.
  double secs = std::floor((t - days) * 86400.0 + 1e-6);
  secs -= std::fmod(secs, 2.0);
  return days + secs / 86400.0;
}

void JwwDataFree(TJwwData& JW) {
  JW.BindImageDeleteGzFile();
  JW.BindImageDeleteNonGzFile();
  JW.DataFree();
  JW.BindImageInit();
}

bool ReadDrawingFile(TJwwData& JWW1, const UString& fn, const DrawingReadHooks& hooks) {
  if (!JWW1.FileCheck(fn)) return false;
  if (hooks.before_read) hooks.before_read();
  JwwDataFree(JWW1);
  if (!JWW1.FileIn(fn)) return false;
  if (hooks.after_read) hooks.after_read(JWW1);
  JWW1.BindImageExplode();
  if (hooks.prepare_tables) hooks.prepare_tables(JWW1);
  return true;
}

bool RunImageFolder::Create(const UString& parent) {
  Remove();
  if (parent.empty()) return false;
  const platform::fs::path base = platform::PathFromU16(parent);
  // A name taken by another run is tried again with new random digits. The
  // shared folder is made again when it is missing: a run that just finished
  // removes it as soon as it finds it empty.
  for (int attempt = 0; attempt < 16; ++attempt) {
    if (!platform::IsDirectory(base) && !platform::CreateDirectories(base)) return false;
    const UString name = platform::Utf8ToUtf16(platform::UniqueRunName());
    const UString folder = WithDelim(parent) + name;
    if (platform::CreateNewDirectory(platform::PathFromU16(folder))) {
      path_ = WithDelim(folder);
      return true;
    }
  }
  return false;
}

void RunImageFolder::Remove() {
  if (path_.empty()) return;
  platform::RemoveEmptyDirectory(platform::PathFromU16(path_));
  path_.clear();
}

namespace {

// The conversion below without the drawing's model, when the drawing allows it
// (see StreamConvert): the same steps in the same order, the same output.
bool StreamDrawingFile(TJwwData& JWW1, const UString& src, const UString& dst,
                       const ConversionSettings& settings, const DrawingReadHooks& hooks,
                       ConversionResult& result) {
  if (!JWW1.FileCheck(src)) return false;
  if (hooks.before_read) hooks.before_read();
  JwwDataFree(JWW1);
  TJwwDocument::StreamOptions how;
  how.version = settings.out_version;
  const bool drawing_points =
      settings.remove_points && settings.rg2 == 1 && (settings.rg1 == 0 || settings.rg1 == 1);
  how.point_rule = drawing_points ? settings.rg1 : -1;
  how.text_option = [&](bool moji_encode) { return OutputTextOption(settings.cb2, moji_encode); };
  ConversionResult r;
  how.after_read = [&] {
    if (hooks.after_read) hooks.after_read(JWW1);
    JWW1.BindImageExplode();
    if (hooks.prepare_tables) hooks.prepare_tables(JWW1);
    if (settings.remove_points)
      r.removed = RemovePoints(JWW1, JWW1.Enthd.n1, JWW1.Enthd.n2, settings.rg1, /*rg2=*/0);
    JWW1.MakeBlockTree();
    r.unreferenced = CountUnreferencedBlocks(JWW1);
    JWW1.KeepUnreferencedBlocks = settings.keep_unreferenced_blocks;
  };
  if (!JWW1.StreamConvert(src, dst, how, r.removed.drawing)) return false;
  r.written = true;
  r.version_read = JWW1.Enthd.jwVer;
  r.version_written = settings.out_version != 0 ? settings.out_version : JWW1.Enthd.jwVer;
  result = r;
  return true;
}

}  // namespace

ConversionResult ConvertDrawingFile(TJwwData& JWW1, const UString& src, const UString& dst,
                                    const ConversionSettings& settings,
                                    const DrawingReadHooks& hooks) {
  ConversionResult result;
  const UString shared_folder = JWW1.BindImageFolder;
  RunImageFolder run_folder;
  const bool have_folder = run_folder.Create(shared_folder);
  JWW1.BindImageFolder = run_folder.Path();

  auto finish = [&]() {
    // The images of this run are deleted and its folder goes with them. The list
    // goes too: its names would otherwise lead a later clean-up to files of the
    // same names in the shared folder, which belong to other runs.
    JWW1.BindImageDeleteGzFile();
    JWW1.BindImageDeleteNonGzFile();
    JWW1.BindImageInit();
    run_folder.Remove();
    JWW1.BindImageFolder = shared_folder;
  };

  // A caller that needs nothing but the file gets it without the model when the
  // drawing allows; otherwise, or on any failure, the model's way follows.
  if (settings.leave_memory_to_exit && !settings.dry_run &&
      StreamDrawingFile(JWW1, src, dst, settings, hooks, result)) {
    finish();
    return result;
  }

  const bool read_ok = ReadDrawingFile(JWW1, src, hooks);
  result.version_read = JWW1.Enthd.jwVer;
  // What a failed read leaves is a part of the drawing; writing it would pass a
  // damaged drawing off as the converted one.
  if (!read_ok) {
    result.failed_at = ConversionStage::kRead;
    result.error = JWW1.LastError();
    finish();
    return result;
  }
  // An image that cannot be unpacked could not be embedded again: the output
  // would silently lose it.
  UString missing;
  if (FindMissingImage(JWW1, missing)) {
    result.failed_at = ConversionStage::kImages;
    result.error.message = kFileIoError;
    result.error.detail = have_folder
                              ? "cannot unpack the embedded image " + platform::Utf16ToUtf8(missing)
                              : "no folder for the embedded images";
    finish();
    return result;
  }

  if (settings.remove_points) result.removed = Proc2a(JWW1, settings.rg1, settings.rg2);
  JWW1.MakeBlockTree();
  result.unreferenced = CountUnreferencedBlocks(JWW1);
  JWW1.KeepUnreferencedBlocks = settings.keep_unreferenced_blocks;
  JWW1.SetFileOutOption(OutputTextOption(settings.cb2, JWW1.MojiEncode));
  const int32_t version = settings.out_version != 0 ? settings.out_version : JWW1.Enthd.jwVer;
  result.version_written = version;
  std::string bytes;
  if (settings.dry_run ? JWW1.FileOutToBuffer(bytes, version) : JWW1.FileOut(dst, version)) {
    result.written = !settings.dry_run;
  } else {
    result.failed_at = ConversionStage::kWrite;
    result.error = JWW1.LastError();
  }
  finish();
  return result;
}

ConversionResult ConvertFigureFile(const UString& src, const UString& dst,
                                   const ConversionSettings& settings) {
  ConversionResult result;
  TJwsData d;
  if (!d.FileIn(src)) {
    result.failed_at = ConversionStage::kRead;
    result.error = d.LastError();
    return result;
  }
  result.version_read = d.Enthd.jwVer;
  if (settings.remove_points) result.removed = Proc2a(d, settings.rg1, settings.rg2);
  d.MakeBlockTree();
  result.unreferenced = CountUnreferencedBlocks(d);
  d.KeepUnreferencedBlocks = settings.keep_unreferenced_blocks;
  d.SetFileOutOption(OutputTextOption(settings.cb2, d.MojiEncode));
  const int32_t ver = settings.out_version != 0 ? settings.out_version : d.Enthd.jwVer;
  std::string bytes;
  if (settings.dry_run ? !d.FileOutToBuffer(bytes, ver) : !d.FileOut(dst, ver)) {
    result.failed_at = ConversionStage::kWrite;
    result.error = d.LastError();
    return result;
  }
  result.written = !settings.dry_run;
  result.version_written = TJwsData::OutputVersion(ver);
  if (settings.leave_memory_to_exit) d.LeaveToProcessExit();
  return result;
}

namespace {

// Reads, removes and writes one fixed-format document (TJwcData or TJwkData).
template <typename Doc>
ConversionResult ConvertFixed(const UString& src, const UString& dst,
                              const ConversionSettings& settings, const char* format) {
  ConversionResult result;
  Doc d;
  if (!d.FileIn(src)) {
    result.failed_at = ConversionStage::kRead;
    result.error = d.LastError();
    return result;
  }
  // Without a temporary mark only "every point, the drawing too" removes any;
  // there are no block definitions.
  if (settings.remove_points && settings.rg1 == 1 && settings.rg2 == 1) {
    result.removed.drawing = d.tenN;
    d.RemoveAllPoints();
  }
  auto fail_write = [&](std::string why) {
    result.failed_at = ConversionStage::kWrite;
    result.error = DocumentError{kFileIoError, std::move(why), 0, false};
    return result;
  };
  // The memory form tells what the format cannot hold apart from a failed write.
  std::string probe;
  if (!d.WriteBytes(probe))
    return fail_write(std::string("cannot be written: the texts do not fit the ") + format +
                      " format");
  if (settings.dry_run) return result;
  if (!d.FileOut(dst)) {
    result.failed_at = ConversionStage::kWrite;
    result.error = d.LastError();
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace

ConversionResult ConvertFixedFormatFile(DocumentKind kind, const UString& src, const UString& dst,
                                        const ConversionSettings& settings) {
  if (kind == DocumentKind::kJwc) return ConvertFixed<TJwcData>(src, dst, settings, "JWC");
  return ConvertFixed<TJwkData>(src, dst, settings, "JWK");
}

ConversionResult ConvertDocumentFile(DocumentKind kind, const UString& src, const UString& dst,
                                     const ConversionSettings& settings,
                                     const UString& image_folder) {
  switch (kind) {
    case DocumentKind::kJww: {
      TJwwData d;
      d.BindImageExp = true;
      d.BindImageExr = true;
      d.BindImageFolder = image_folder;
      ConversionResult result = ConvertDrawingFile(d, src, dst, settings);
      if (settings.leave_memory_to_exit) d.LeaveToProcessExit();
      return result;
    }
    case DocumentKind::kJws:
      return ConvertFigureFile(src, dst, settings);
    case DocumentKind::kJwc:
    case DocumentKind::kJwk:
      return ConvertFixedFormatFile(kind, src, dst, settings);
    case DocumentKind::kUnknown:
      break;
  }
  ConversionResult result;
  result.failed_at = ConversionStage::kRead;
  result.error = DocumentError{kFileIoError, "not a drawing jwwkit can read", 0, false};
  return result;
}

}  // namespace jwwkit
