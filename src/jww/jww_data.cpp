#include "jww/jww_data.h"

#include <algorithm>
#include <utility>

#include "common/byte_io.h"
#include "common/document_output.h"
#include "common/io_error.h"
#include "jww/archive.h"
#include "jww/entity_codec.h"
#include "jww/entity_list.h"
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
  EntLgrp.clear();
  EntLay.clear();
  EntCol.clear();
  EntLtp1.clear();
  EntLtp2.clear();
  EntLtp3.clear();
  EntColS.clear();
  EntLtpS.clear();
  EntMoj.clear();
  JwwHeaderInit(Enthd);
  DocumentInit();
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

void TJwwData::ReadSignature(ByteReader& in) const {
  TEntJwwHeader hd;
  ReadJwwSignature(in, hd);
}

void TJwwData::ReadHeader(ByteReader& in) {
  ReadJwwHeader(in, *this, &MojiEncode);
}

TCurrentDrawingInfo TJwwData::ReadInfo(const UString& FName) const {
  return DrawingInfoOf(FName, Enthd);
}

void TJwwData::ReadTail(ArchiveReader& ar) {
  if (Enthd.jwVer >= kVerImages) ReadImageSection(ar);
}

int32_t TJwwData::OutputVersionOf(int32_t Ver) const {
  return Ver < kJwwMinVersion || Ver > kJwwMaxVersion ? 0 : Ver;
}

const char* TJwwData::VersionError() const {
  return kJwwVersionError;
}

void TJwwData::WriteHeader(ArchiveWriter& aw) {
  Enthd.jwID = u"JwwData.";
  WriteJwwHeader(aw, *this);
}

void TJwwData::WriteTail(ArchiveWriter& aw) {
  if (aw.Version() >= kVerImages) WriteImageSection(aw);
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
    // Data follows only a named record of non-zero size: the size of a
    // nameless record is not a length, whatever it holds.
    const bool has_data = !img.Fname.empty() && img.Fsize != 0;
    if (has_data && img.Fsize < 0) throw IoError(kFileIoError, at, "image size out of range");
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

void TJwwData::WriteImageSection(ArchiveWriter& aw) {
  const size_t n = LiveCount(BindImageN, BindImage.size());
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
    auto mark_texts = [&](const ConstEntityList& l) {
      l.ForEachLive([&](const TEntJwwNo& e) {
        if (e.EntType == kEntMoji) mark(l.moji[static_cast<size_t>(e.EntNo)].str);
      });
    };
    mark_texts(ListOf(std::as_const(*this)));
    // Definitions that are not written still keep their images.
    for (const TEntJwwBlockDef& def : Definitions(std::as_const(*this)))
      mark_texts(ListOf(def));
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
