// One Jw_cad figure (JWS file) in memory: a set of entities and block
// definitions drawn around a base point. It shares the entity lists, the
// entity codec and the building interface with the JWW document; only the
// header differs, and a figure carries no paper, layer, colour or line-type
// settings and no embedded images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/drawing_info.h"
#include "common/types.h"
#include "jww/extents.h"
#include "jww/jww_document.h"
#include "jww/jww_types.h"

namespace jwwkit {

class TgraAttribute;

inline constexpr const char* kJwsHeaderError = "JWS-Header Error";
inline constexpr const char* kJwsVersionError = "JWS-Version Error";

inline constexpr int32_t kJwsMinVersion = 230;
inline constexpr int32_t kJwsMaxVersion = 700;
// Bytes before the entity list.
inline constexpr size_t kJwsHeaderSize = 452;

struct TEntJwsHeader {
  UString jwID;  // "JwsData"
  int32_t jwVer = 0;
  double BasePoint_x = 0, BasePoint_y = 0;
  int32_t dmy01 = 0, dmy02 = 0, dmy03 = 0, dmy04 = 0, dmy05 = 0, dmy06 = 0;
  double dmy11 = 0, dmy12 = 0, dmy13 = 0, dmy14 = 0, dmy15 = 0, dmy16 = 0;
  double Mx1 = 0, My1 = 0, Mx2 = 0, My2 = 0;  // extents: minimum x, y, maximum x, y
  int32_t n1 = 0;                             // entity order count
  int32_t n2 = 0;                             // block definition count
};

class TJwsData : public TJwwDocument {
 public:
  TEntJwsHeader Enthd;
  std::vector<TEntJwwLayerGroup> EntLgrp;  // only the scales are stored
  std::vector<TEntJwwMojiType> EntMoj;     // text types for the building interface

  TJwsData();

  // The empty state; keeps the image folder and both image switches.
  void DataInit();
  void DataFree();
  // Header and tables of a new figure (version 600, base point 0, 0); the
  // extents are left as they are.
  void DataDefaultSet();

  // Reading and writing come from TJwwDocument: FileCheck (starts with
  // "JwsData" and, at byte 200, a version of 230 to 700), FileHeaderIn, FileIn,
  // FileInBytes, FilePrevIn, FileOut and FileOutToBuffer. DrawingInfo holds
  // only the file name: a figure has no drawing time, memo or print scale of
  // its own. FileOut writes 230 or less as 230, 300 as 351, at most 700.

  // The version FileOut writes for Ver.
  static int32_t OutputVersion(int32_t Ver);

  // Layer states of the attribute table: every layer editable, scaled by its
  // group.
  void SetGAttLayer(TgraAttribute& att) const;
  // The extents of the figure, base point included, grown from start.
  ZahyoBox GetMinMaxZahyo(ZahyoBox start = {}) const;

  // Trims the lists, stores the extents in the header when the figure holds
  // anything, and rebuilds the block tree.
  bool AddEntPost() override;

  // A figure holds no images: nothing is decompressed, and packing only
  // renames an entry whose compressed file already lies beside it.
  void BindImageExplode();
  void BindImagePack();

 protected:
  int32_t& OrderCount() override { return Enthd.n1; }
  int32_t& BlockDefCount() override { return Enthd.n2; }
  const std::vector<TEntJwwMojiType>& MojiTypes() const override { return EntMoj; }

  void ResetDocument() override { DataInit(); }
  void ReadSignature(ByteReader& in) const override;
  void ReadHeader(ByteReader& in) override;
  int32_t FileVersion() const override { return Enthd.jwVer; }
  TCurrentDrawingInfo ReadInfo(const UString& FName) const override;
  int32_t OutputVersionOf(int32_t Ver) const override;
  const char* VersionError() const override;
  void WriteHeader(ArchiveWriter& aw) override;
};

}  // namespace jwwkit
