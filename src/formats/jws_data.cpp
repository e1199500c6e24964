/*
 * Reads and writes the header of a JWS figure and fits it to the shared JWW document code. A file
 * opens with a magic, filler bytes and a version. These are followed by the base point, one scale
 * per layer group, twelve reserved fields and the extents. ReadHeader and WriteHeader walk that
 * layout in the same order, while entity reading and writing stay with TJwwDocument through the
 * overrides. After additions, AddEntPost rebuilds the block tree and then widens the stored
 * extents.
 */
#include "formats/jws_data.h"

#include <algorithm>
#include <string_view>

#include "attributes/gra_attribute.h"
#include "common/byte_io.h"
#include "common/document_output.h"
#include "common/io_error.h"
#include "common/live_count.h"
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
  // A wrong magic is reported at position 0. A bad version is reported at the offset where it was
  // read, just after the magic and the filler.
  if (in.Bytes(kJwsMagic.size()) != kJwsMagic) throw IoError(kJwsHeaderError, 0, "not a JWS file");
  in.Skip(kJwsFiller);
  const size_t at = in.Position();
  const int32_t ver = in.I32();
  if (ver < kJwsMinVersion || ver > kJwsMaxVersion)
    throw IoError(kJwsVersionError, at, "unknown version " + std::to_string(ver));
  return ver;
}

// The group's other fields are fixed; only the scale varies with the caller.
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
  EntLgrp.clear();
  EntMoj.clear();
  Enthd = TEntJwsHeader{};
  DocumentInit();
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

void TJwsData::ReadSignature(ByteReader& in) const {
  ReadJwsSignature(in);
}

void TJwsData::ReadHeader(ByteReader& in) {
  // Every group is reset before reading, so the fields the file does not store take fixed values;
  // the scales are overwritten below.
  EntLgrp.assign(kLayerGroupCount, FigureLayerGroup(0.0));
  const int32_t ver = ReadJwsSignature(in);
  // The identifier is set from the magic, because the signature check has already matched it.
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

TCurrentDrawingInfo TJwsData::ReadInfo(const UString& FName) const {
  // A figure has no drawing time, memo or print scale of its own.
  TCurrentDrawingInfo info;
  info.DrawInfoFileName = FName;
  return info;
}

int32_t TJwsData::OutputVersion(int32_t Ver) {
  // For example, 250 stays 250, 300 becomes 351 and 100 becomes 230.
  if (Ver <= kJwsMinVersion) return kJwsMinVersion;
  if (Ver == 300) return 351;
  return Ver;
}

int32_t TJwsData::OutputVersionOf(int32_t Ver) const {
  const int32_t ver = OutputVersion(Ver);
  // A result above 700 yields 0 instead of a version.
  return ver > kJwsMaxVersion ? 0 : ver;
}

const char* TJwsData::VersionError() const {
  return kJwsVersionError;
}

void TJwsData::WriteHeader(ArchiveWriter& aw) {
  Enthd.jwID = UString(kJwsMagic.begin(), kJwsMagic.end());
  ByteWriter& out = aw.Out();
  out.Bytes(kJwsMagic);
  out.Fill(kJwsFiller, kJwsFillerByte);
  // The version comes from the archive writer, not from jwVer.
  out.I32(aw.Version());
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
}

void TJwsData::BindImageExplode() {}

void TJwsData::BindImagePack() {
  // Only the live entries are walked.
  const size_t n = LiveCount(BindImageN, BindImage.size());
  for (size_t i = 0; i < n; ++i) {
    if (BindImageIsCompressed(static_cast<int32_t>(i))) continue;
    TBindImageType& img = BindImage[i];
    const UString gz = img.Fname + u".gz";
    const platform::fs::path plain = BindImagePath(img.Fname);
    const platform::fs::path packed = BindImagePath(gz);
    if (plain.empty() || packed.empty()) continue;
    // An entry is renamed to its .gz name only when both files exist; nothing is compressed here.
    if (platform::IsFile(plain) && platform::IsFile(packed)) img.Fname = gz;
  }
}

}  // namespace jwwkit

namespace jwwkit {

bool TJwsData::AddEntPost() {
  const bool ok = TrimLists();
  // The extents follow the inserts through the tree, so it is rebuilt first.
  MakeBlockTree();
  // The sum is taken in 64 bits, and an empty figure keeps its stored extents.
  if (static_cast<int64_t>(Enthd.n1) + Enthd.n2 > 0) {
    // The stored extents seed the walk, so the box can only widen.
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
    // There are sixteen layers per group: layer 37 takes the scale of group 2, and a missing group
    // uses 1.0.
    const size_t g = static_cast<size_t>(n / 16);
    const double scale = g < EntLgrp.size() ? EntLgrp[g].adScale : 1.0;
    att.SetAttrLayer(n, 1, LayerScaleOfGroup(scale));
  }
}

ZahyoBox TJwsData::GetMinMaxZahyo(ZahyoBox start) const {
  ZahyoExtents ext(start);
  ext.Seed(Enthd.BasePoint_x, Enthd.BasePoint_y);
  ExtendWithEntities(*this, ext);
  // Finish runs only when the walk touched at least one point.
  if (ext.Touched()) ext.Finish();
  return start;
}

}  // namespace jwwkit
