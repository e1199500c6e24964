#include "formats/jws_data.h"

#include <algorithm>
#include <string_view>

#include "attributes/gra_attribute.h"
#include "common/byte_io.h"
#include "common/document_output.h"
#include "common/io_error.h"
#include "jww/archive.h"
#include "jww/entity_codec.h"
#include "jww/extents.h"
#include "jww/jww_header.h"
#include "platform/file_system.h"

namespace jwwkit {
namespace {

constexpr std::string_view kJwsMagic = "JwsData";
constexpr size_t kJwsFiller = 193;
constexpr uint8_t kJwsFillerByte = 0x2E;

// The magic and the version; raises the header or version error.
int32_t ReadJwsSignature(ByteReader& in) {
  if (in.Bytes(kJwsMagic.size()) != kJwsMagic) throw IoError(kJwsHeaderError, 0, "not a JWS file");
  in.Skip(kJwsFiller);
  const size_t at = in.Position();
  const int32_t ver = in.I32();
  if (ver < kJwsMinVersion || ver > kJwsMaxVersion)
    throw IoError(kJwsVersionError, at, "unknown version " + std::to_string(ver));
  return ver;
}

TEntJwwLayerGroup FigureLayerGroup(double scale) {
  TEntJwwLayerGroup g;
  g.anGLay = 2;
  g.anWriteLay = 0;
  g.adScale = scale;
  g.anGLayProtect = 0;
  return g;
}

}  // namespace

TJwsData::TJwsData() {
  DataInit();
}

void TJwsData::DataInit() {
  FileOutOpt = 0;
  EntLgrp.clear();
  EntMoj.clear();
  EntitiesFree();
  Enthd = TEntJwsHeader{};
  BindImageInit();
  FontNameN = 0;
  FontNames.clear();
  MojiEncode = false;
  drawing_info_.reset();
}

void TJwsData::DataFree() {
  EntitiesFree();
  FontNames = {};
  DataInit();
}

void TJwsData::DataDefaultSet() {
  TEntJwsHeader& h = Enthd;
  h.jwID = u"JwsData";
  h.jwVer = 600;
  h.BasePoint_x = 0;
  h.BasePoint_y = 0;
  h.dmy01 = 1;
  h.dmy02 = 2;
  h.dmy03 = 3;
  h.dmy04 = 4;
  h.dmy05 = 5;
  h.dmy06 = 6;
  h.dmy11 = 1.0;
  h.dmy12 = 2.0;
  h.dmy13 = 3.0;
  h.dmy14 = 4.0;
  h.dmy15 = 5.0;
  h.dmy16 = 6.0;
  EntLgrp.assign(kLayerGroupCount, FigureLayerGroup(1.0));
  EntMoj = DefaultMojiTypes();
}

void TJwsData::SetFileOutOption(int32_t n) {
  FileOutOpt = n >= 0 && n <= 63 ? n : 0;
}

void TJwsData::SetError(const char* message, std::string detail) {
  last_error_ = DocumentError{message, std::move(detail), 0, false};
}

bool TJwsData::FileCheck(const UString& FName) {
  last_error_ = {};
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(FName))) {
    SetError(kFileIoError, "cannot open the file");
    return false;
  }
  ByteReader in(file.Bytes());
  try {
    ReadJwsSignature(in);
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    return false;
  }
  return true;
}

void TJwsData::ReadHeader(ByteReader& in) {
  EntLgrp.assign(kLayerGroupCount, FigureLayerGroup(0.0));
  const int32_t ver = ReadJwsSignature(in);
  Enthd.jwID = UString(kJwsMagic.begin(), kJwsMagic.end());
  Enthd.jwVer = ver;
  Enthd.BasePoint_x = in.F64();
  Enthd.BasePoint_y = in.F64();
  for (TEntJwwLayerGroup& g : EntLgrp)
    g.adScale = in.F64();
  for (int32_t* d :
       {&Enthd.dmy01, &Enthd.dmy02, &Enthd.dmy03, &Enthd.dmy04, &Enthd.dmy05, &Enthd.dmy06})
    *d = in.I32();
  for (double* d :
       {&Enthd.dmy11, &Enthd.dmy12, &Enthd.dmy13, &Enthd.dmy14, &Enthd.dmy15, &Enthd.dmy16})
    *d = in.F64();
  Enthd.Mx1 = in.F64();
  Enthd.My1 = in.F64();
  Enthd.Mx2 = in.F64();
  Enthd.My2 = in.F64();
}

bool TJwsData::FileHeaderIn(const UString& FName) {
  return ReadFile(FName, ReadMode::kHeader, -1);
}

bool TJwsData::FileIn(const UString& FName) {
  return ReadFile(FName, ReadMode::kFull, -1);
}

bool TJwsData::FilePrevIn(const UString& FName, int32_t ZMaxN) {
  return ReadFile(FName, ReadMode::kPreview, std::max(ZMaxN, 0));
}

bool TJwsData::ReadFile(const UString& FName, ReadMode mode, int32_t max_tags) {
  DataInit();
  last_error_ = {};
  last_read_end_ = 0;
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(FName))) {
    SetError(kFileIoError, "cannot open the file");
    if (mode != ReadMode::kHeader) MakeBlockTree();
    return false;
  }
  return ReadBytes(file.Bytes(), FName, mode, max_tags);
}

bool TJwsData::FileInBytes(std::string_view bytes, const UString& FName) {
  DataInit();
  last_error_ = {};
  last_read_end_ = 0;
  return ReadBytes(bytes, FName, ReadMode::kFull, -1);
}

bool TJwsData::ReadBytes(std::string_view bytes, const UString& FName, ReadMode mode,
                         int32_t max_tags) {
  ByteReader in(bytes);
  try {
    ReadHeader(in);
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    last_read_end_ = in.Position();
    return false;
  }
  if (mode == ReadMode::kHeader) {
    last_read_end_ = in.Position();
    return true;
  }
  if (mode == ReadMode::kFull) {
    // A figure has no drawing time, memo or print scale of its own.
    drawing_info_ = TCurrentDrawingInfo{};
    drawing_info_->DrawInfoFileName = FName;
  }

  bool ok = true;
  ArchiveReader ar(in, Enthd.jwVer, &MojiEncode);
  EntityReadLimit limit;
  EntityReadLimit* lim = nullptr;
  if (mode == ReadMode::kPreview) {
    limit.max_tags = max_tags;
    lim = &limit;
  }
  // An entity whose body was cut short is dropped and leaves an unused (0, 0)
  // order entry; the data ended there. When it was the last entity of the last
  // definition nothing else is left to fail on, so the unused entry tells.
  const IoError data_ended(kFileIoError, in.Size(), "entity data past the end");
  try {
    ReadEntityList(ar, *this, Enthd.n1, lim);
    if (!(lim && lim->Reached())) {
      if (HasUnusedEntry(EntNo)) throw data_ended;
      ReadBlockDefList(ar, *this, Enthd.n2, lim);
      if (!(lim && lim->Reached()) &&
          std::any_of(EntBlockDef.begin(), EntBlockDef.end(),
                      [](const TEntJwwBlockDef& b) { return HasUnusedEntry(b.mNo); }))
        throw data_ended;
    }
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    ok = false;
  } catch (const std::exception& e) {
    last_error_ = DocumentError{kFileIoError, e.what(), in.Position(), true};
    ok = false;
  }
  last_read_end_ = in.Position();
  MakeBlockTree();
  return ok;
}

int32_t TJwsData::OutputVersion(int32_t Ver) {
  if (Ver <= kJwsMinVersion) return kJwsMinVersion;
  if (Ver == 300) return 351;
  return Ver;
}

bool TJwsData::FileOut(const UString& FName, int32_t Ver) {
  last_error_ = {};
  const int32_t ver = OutputVersion(Ver);
  // A version the reader would refuse is not written.
  if (ver > kJwsMaxVersion) {
    SetError(kJwsVersionError, "cannot write version " + std::to_string(Ver));
    return false;
  }
  last_error_ = WriteFileWhole(FName, [&](ByteWriter& out) { WriteFigure(out, ver); });
  return !last_error_.Failed();
}

bool TJwsData::FileOutToBuffer(std::string& out, int32_t Ver) {
  last_error_ = {};
  out.clear();
  const int32_t ver = OutputVersion(Ver);
  if (ver > kJwsMaxVersion) {
    SetError(kJwsVersionError, "cannot write version " + std::to_string(Ver));
    return false;
  }
  last_error_ = WriteToBuffer(out, [&](ByteWriter& w) { WriteFigure(w, ver); });
  return !last_error_.Failed();
}

void TJwsData::WriteFigure(ByteWriter& out, int32_t ver) {
  Enthd.jwID = UString(kJwsMagic.begin(), kJwsMagic.end());
  out.Bytes(kJwsMagic);
  out.Fill(kJwsFiller, kJwsFillerByte);
  out.I32(ver);
  out.F64(Enthd.BasePoint_x);
  out.F64(Enthd.BasePoint_y);
  // Missing group entries are written as zero scales.
  for (size_t g = 0; g < kLayerGroupCount; ++g)
    out.F64(g < EntLgrp.size() ? EntLgrp[g].adScale : 0.0);
  for (int32_t d : {Enthd.dmy01, Enthd.dmy02, Enthd.dmy03, Enthd.dmy04, Enthd.dmy05, Enthd.dmy06})
    out.I32(d);
  for (double d : {Enthd.dmy11, Enthd.dmy12, Enthd.dmy13, Enthd.dmy14, Enthd.dmy15, Enthd.dmy16})
    out.F64(d);
  out.F64(Enthd.Mx1);
  out.F64(Enthd.My1);
  out.F64(Enthd.Mx2);
  out.F64(Enthd.My2);

  ArchiveWriter aw(out, ver, FileOutOpt);
  EntityWriteOptions opt;
  opt.source_version = Enthd.jwVer;
  opt.file_out_opt = FileOutOpt;
  opt.pens = DefPens;
  opt.keep_unreferenced_blocks = KeepUnreferencedBlocks;
  WriteEntityList(aw, *this, opt);
  WriteBlockDefList(aw, *this, opt);
}

void TJwsData::BindImageExplode() {}

void TJwsData::BindImagePack() {
  const size_t n = std::min(BindImage.size(), static_cast<size_t>(std::max(BindImageN, 0)));
  for (size_t i = 0; i < n; ++i) {
    if (BindImageIsCompressed(static_cast<int32_t>(i))) continue;
    TBindImageType& img = BindImage[i];
    const UString gz = img.Fname + u".gz";
    const platform::fs::path plain = BindImagePath(img.Fname);
    const platform::fs::path packed = BindImagePath(gz);
    if (plain.empty() || packed.empty()) continue;
    if (platform::IsFile(plain) && platform::IsFile(packed)) img.Fname = gz;
  }
}

}  // namespace jwwkit

namespace jwwkit {

bool TJwsData::AddEntPost() {
  const bool ok = TrimLists();
  // The extents follow the inserts through the tree, so it is rebuilt first.
  MakeBlockTree();
  if (static_cast<int64_t>(Enthd.n1) + Enthd.n2 > 0) {
    const ZahyoBox box = GetMinMaxZahyo({Enthd.Mx1, Enthd.My1, Enthd.Mx2, Enthd.My2});
    Enthd.Mx1 = box.MinX;
    Enthd.My1 = box.MinY;
    Enthd.Mx2 = box.MaxX;
    Enthd.My2 = box.MaxY;
  }
  return ok;
}

void TJwsData::SetGAttLayer(TgraAttribute& att) const {
  att.SetDefaultLayer();
  for (int32_t n = 0; n < TgraAttribute::jwvLayN; ++n) {
    const size_t g = static_cast<size_t>(n / 16);
    const double scale = g < EntLgrp.size() ? EntLgrp[g].adScale : 1.0;
    att.SetAttrLayer(n, 1, LayerScaleOfGroup(scale));
  }
}

ZahyoBox TJwsData::GetMinMaxZahyo(ZahyoBox start) const {
  ZahyoExtents ext(start);
  ext.Seed(Enthd.BasePoint_x, Enthd.BasePoint_y);
  ExtendWithEntities(*this, ext);
  if (ext.Touched()) ext.Finish();
  return start;
}

void TJwsData::GetFontNames() {
  FontNames = CollectFontNames(*this);
  FontNameN = static_cast<int32_t>(FontNames.size());
}

int32_t TJwsData::GetFontNamesIndex(const UString& s) const {
  return FontNameIndex(FontNames, FontNameN, s);
}

void TJwsData::MoveEntALL(double dx, double dy) {
  MoveEntities(*this, dx, dy);
}

void TJwsData::ScaleEntALL(double cx, double cy, double sc) {
  ScaleEntities(*this, cx, cy, sc);
}

}  // namespace jwwkit
