#include "jww/jww_data.h"

#include <algorithm>

#include "common/byte_io.h"
#include "common/document_output.h"
#include "common/io_error.h"
#include "jww/archive.h"
#include "jww/entity_codec.h"
#include "platform/case_map.h"
#include "platform/file_system.h"

namespace jwwkit {
namespace {

constexpr int32_t kVerImages = 700;
constexpr UStringView kTempImageRef = u"^@BM%temp%";

}  // namespace

TCurrentDrawingInfo DrawingInfoOf(const UString& file_name, const TEntJwwHeader& hd) {
  TCurrentDrawingInfo info;
  info.DrawInfoFileName = file_name;
  info.DrawInfoTime = DrawTimeText(hd.lnDrawTime);
  size_t crlf = hd.strMemo.find(u"\r\n");
  if (crlf != UString::npos) {
    info.DrawInfoMemo1 = hd.strMemo.substr(0, crlf);
    info.DrawInfoMemo2 = hd.strMemo.substr(crlf + 2);
    info.DrawInfoMemo = info.DrawInfoMemo1 + u'\u3000' + info.DrawInfoMemo2;
  } else {
    info.DrawInfoMemo1 = hd.strMemo;
    info.DrawInfoMemo2.clear();
    info.DrawInfoMemo = hd.strMemo;
  }
  info.DrawInfoPrintScale = hd.dPrtBairitsu;
  return info;
}

TJwwData::TJwwData() {
  DataInit();
}

void TJwwData::DataInit() {
  FileOutOpt = 0;
  EntLgrp.clear();
  EntLay.clear();
  EntCol.clear();
  EntLtp1.clear();
  EntLtp2.clear();
  EntLtp3.clear();
  EntColS.clear();
  EntLtpS.clear();
  EntMoj.clear();
  EntitiesFree();
  JwwHeaderInit(Enthd);
  BindImageInit();
  FontNameN = 0;
  FontNames.clear();
  MojiEncode = false;
  drawing_info_.reset();
}

void TJwwData::DataFree() {
  EntitiesFree();
  EntLay = {};
  EntColS = {};
  EntLtpS = {};
  FontNames = {};
  DataInit();
}

void TJwwData::DataDefaultSet() {
  JwwSettingsDefault(*this);
}

void TJwwData::SetFileOutOption(int32_t n) {
  FileOutOpt = n >= 0 && n <= 63 ? n : 0;
}

void TJwwData::SetError(const char* message, std::string detail) {
  last_error_ = DocumentError{message, std::move(detail), 0, false};
}

bool TJwwData::FileCheck(const UString& FName) {
  last_error_ = {};
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(FName))) {
    SetError(kFileIoError, "cannot open the file");
    return false;
  }
  ByteReader in(file.Bytes());
  TEntJwwHeader hd;
  try {
    ReadJwwSignature(in, hd);
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    return false;
  }
  return true;
}

bool TJwwData::FileHeaderIn(const UString& FName) {
  return ReadFile(FName, ReadMode::kHeader, -1);
}

bool TJwwData::FileIn(const UString& FName) {
  return ReadFile(FName, ReadMode::kFull, -1);
}

bool TJwwData::FilePrevIn(const UString& FName, int32_t ZMaxN) {
  return ReadFile(FName, ReadMode::kPreview, std::max(ZMaxN, 0));
}

bool TJwwData::ReadFile(const UString& FName, ReadMode mode, int32_t max_tags) {
  DataInit();
  last_error_ = {};
  last_read_end_ = 0;
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(FName))) {
    SetError(kFileIoError, "cannot open the file");
    if (mode != ReadMode::kHeader) MakeBlockTree();
    return false;
  }
  return ReadBytes(file.Bytes(), FName, mode, max_tags, &file);
}

bool TJwwData::FileInBytes(std::string_view bytes, const UString& FName) {
  DataInit();
  last_error_ = {};
  last_read_end_ = 0;
  return ReadBytes(bytes, FName, ReadMode::kFull, -1, nullptr);
}

bool TJwwData::ReadBytes(std::string_view bytes, const UString& FName, ReadMode mode,
                         int32_t max_tags, platform::MappedFile* file) {
  ByteReader in(bytes);
  if (file) {
    in.SetRelease(
        [](void* f, size_t before) {
          static_cast<platform::MappedFile*>(f)->ReleaseBefore(before);
        },
        file);
  }
  try {
    ReadJwwHeader(in, *this, &MojiEncode);
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    last_read_end_ = in.Position();
    return false;
  }
  if (mode == ReadMode::kHeader) {
    last_read_end_ = in.Position();
    return true;
  }
  if (mode == ReadMode::kFull) drawing_info_ = DrawingInfoOf(FName, Enthd);

  bool ok = true;
  ArchiveReader ar(in, Enthd.jwVer, &MojiEncode);
  EntityReadLimit limit;
  EntityReadLimit* lim = nullptr;
  if (mode == ReadMode::kPreview) {
    limit.max_tags = max_tags;
    lim = &limit;
  }
  // An entity whose body was cut short is dropped and leaves an unused (0, 0)
  // order entry. The whole file is in memory, so a short body means the data
  // ended there: whatever seems to follow is the rest of that body, and must
  // not be read as further entities, definitions or images.
  const IoError data_ended(kFileIoError, in.Size(), "entity data past the end");
  try {
    ReadEntityList(ar, *this, Enthd.n1, lim);
    if (lim && lim->Reached()) {
      // A preview leaves the entries it did not reach unused.
    } else {
      if (HasUnusedEntry(EntNo)) throw data_ended;
      ReadBlockDefList(ar, *this, Enthd.n2, lim);
      if (!(lim && lim->Reached()) && DropDefinitionsAfterCut()) throw data_ended;
      if (mode == ReadMode::kFull && Enthd.jwVer >= kVerImages) ReadImageSection(ar);
    }
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    if (!(lim && lim->Reached())) DropDefinitionsAfterCut();
    // A definition cut inside its entity list keeps the entries it holds.
    for (TEntJwwBlockDef& b : EntBlockDef)
      b.N = static_cast<int32_t>(b.mNo.size());
    ok = false;
  } catch (const std::exception& e) {
    last_error_ = DocumentError{kFileIoError, e.what(), in.Position(), true};
    ok = false;
  }
  last_read_end_ = in.Position();
  MakeBlockTree();
  return ok;
}

bool TJwwData::DropDefinitionsAfterCut() {
  const size_t n = std::min(EntBlockDef.size(), static_cast<size_t>(std::max(EntBlockDefN, 0)));
  for (size_t i = 0; i < n; ++i) {
    if (!HasUnusedEntry(EntBlockDef[i].mNo)) continue;
    if (i + 1 == n) return true;
    EntBlockDef.resize(i + 1);
    EntBlockDefN = static_cast<int32_t>(i + 1);
    return true;
  }
  return false;
}

void TJwwData::ReadImageSection(ArchiveReader& ar) {
  BindImageInit();
  if (!BindImageExp && !BindImageExr) return;
  ByteReader& in = ar.In();
  uint32_t k = in.U32();
  // Every record takes at least five bytes, so the loop ends with the data.
  for (uint32_t i = 0; i < k; ++i) {
    TBindImageType img;
    img.Fname = ar.ReadArchiveText();
    size_t at = in.Position();
    img.Fsize = in.I32();
    if (img.Fsize < 0) throw IoError(kFileIoError, at, "image size out of range");
    const bool has_data = !img.Fname.empty() && img.Fsize != 0;
    if (has_data) in.Need(static_cast<size_t>(img.Fsize), "image data past the end");
    // A name that would lead outside the image folder is neither unpacked nor
    // listed, so it is never written back either.
    if (!img.Fname.empty() && !IsSafeImageName(img.Fname)) {
      if (has_data) in.Skip(static_cast<size_t>(img.Fsize));
      continue;
    }
    if (has_data) {
      platform::fs::path path = BindImageExp ? BindImagePath(img.Fname) : platform::fs::path();
      // A file that cannot be written is left out; the next image starts after these bytes.
      if (!path.empty())
        CopyBytesToFile(in, static_cast<size_t>(img.Fsize), path);
      else
        in.Skip(static_cast<size_t>(img.Fsize));
    }
    BindImage.push_back(std::move(img));
    BindImageN = static_cast<int32_t>(BindImage.size());
  }
}

bool TJwwData::FileOut(const UString& FName, int32_t Ver) {
  last_error_ = {};
  if (Ver < kJwwMinVersion || Ver > kJwwMaxVersion) {
    SetError(kJwwVersionError, "cannot write version " + std::to_string(Ver));
    return false;
  }
  last_error_ = WriteFileWhole(FName, [&](ByteWriter& out) { WriteDrawing(out, Ver); });
  return !last_error_.Failed();
}

bool TJwwData::FileOutToBuffer(std::string& out, int32_t Ver) {
  last_error_ = {};
  out.clear();
  if (Ver < kJwwMinVersion || Ver > kJwwMaxVersion) {
    SetError(kJwwVersionError, "cannot write version " + std::to_string(Ver));
    return false;
  }
  last_error_ = WriteToBuffer(out, [&](ByteWriter& w) { WriteDrawing(w, Ver); });
  return !last_error_.Failed();
}

void TJwwData::WriteDrawing(ByteWriter& out, int32_t ver) {
  Enthd.jwID = u"JwwData.";
  ArchiveWriter aw(out, ver, FileOutOpt);
  WriteJwwHeader(aw, *this);
  EntityWriteOptions opt;
  opt.source_version = Enthd.jwVer;
  opt.file_out_opt = FileOutOpt;
  opt.pens = DefPens;
  opt.keep_unreferenced_blocks = KeepUnreferencedBlocks;
  WriteEntityList(aw, *this, opt);
  WriteBlockDefList(aw, *this, opt);
  if (ver >= kVerImages) WriteImageSection(aw);
}

void TJwwData::WriteImageSection(ArchiveWriter& aw) {
  const size_t n = std::min(BindImage.size(), static_cast<size_t>(std::max(BindImageN, 0)));
  for (auto& img : BindImage)
    img.exf = false;

  if ((BindImageExp || BindImageExr) && n > 0) {
    // Upper-case names are made once, on first use.
    std::vector<UString> upper(n);
    std::vector<bool> upper_done(n, false);
    auto mark = [&](const UString& str) {
      if (str.size() <= kTempImageRef.size() || !str.starts_with(kTempImageRef)) return;
      size_t comma = str.find(u',');
      if (comma == UString::npos) return;
      UString name = platform::ToUpperLocale(
          UStringView(str).substr(kTempImageRef.size(), comma - kTempImageRef.size()));
      for (size_t i = 0; i < n; ++i) {
        if (!upper_done[i]) {
          upper[i] = platform::ToUpperLocale(BindImage[i].Fname);
          upper_done[i] = true;
        }
        if (upper[i].starts_with(name)) {
          BindImage[i].exf = true;
          return;
        }
      }
    };
    for (const TEntJwwNo& e : EntNo)
      if (e.EntType == kEntMoji && IsLiveEntry(e, *this) &&
          static_cast<size_t>(e.EntNo) < EntMoji.size())
        mark(EntMoji[static_cast<size_t>(e.EntNo)].str);
    // Definitions that are not written still keep their images.
    const size_t defs =
        std::min(EntBlockDef.size(), static_cast<size_t>(std::max(EntBlockDefN, 0)));
    for (size_t d = 0; d < defs; ++d) {
      const TEntJwwBlockDef& def = EntBlockDef[d];
      for (const TEntJwwNo& e : def.mNo)
        if (e.EntType == kEntMoji && IsLiveEntry(e, def) &&
            static_cast<size_t>(e.EntNo) < def.mMoji.size())
          mark(def.mMoji[static_cast<size_t>(e.EntNo)].str);
    }
  }

  // Open every file before the count is written, so that the count equals the
  // records that follow; files that cannot be opened are left out.
  std::vector<std::pair<size_t, BindImageSource>> files;
  for (size_t i = 0; i < n; ++i) {
    TBindImageType& img = BindImage[i];
    if (!img.exf) continue;
    img.exf = false;
    platform::fs::path path = BindImagePath(img.Fname);
    if (path.empty() || !platform::IsFile(path)) continue;
    BindImageSource source;
    if (!source.Open(path)) continue;
    img.exf = true;
    files.emplace_back(i, std::move(source));
  }

  ByteWriter& out = aw.Out();
  out.U32(static_cast<uint32_t>(files.size()));
  for (auto& [i, source] : files) {
    aw.WriteArchiveString(BindImage[i].Fname);
    out.U32(source.Size());
    // A file that shrank meanwhile would leave a short record: give up the output.
    if (!source.AppendTo(out))
      throw IoError(kFileIoError, out.Size(), "image file could not be read");
  }
}

}  // namespace jwwkit
