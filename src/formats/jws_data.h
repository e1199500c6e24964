// One Jw_cad figure (JWS file) in memory: a set of entities and block
// definitions drawn around a base point. It shares the entity lists, the
// entity codec and the building interface with the JWW document; only the
// header differs, and a figure carries no paper, layer, colour or line-type
// settings and no embedded images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/drawing_info.h"
#include "common/types.h"
#include "jww/bind_image.h"
#include "jww/entity_builder.h"
#include "jww/jww_data.h"
#include "jww/jww_types.h"

namespace jwwkit {

class ByteReader;
class ByteWriter;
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

class TJwsData : public TJwwBuilder, public TBindImageStore {
 public:
  TEntJwsHeader Enthd;
  std::vector<TEntJwwLayerGroup> EntLgrp;  // only the scales are stored
  std::vector<TEntJwwMojiType> EntMoj;     // text types for the building interface
  int32_t FileOutOpt = 0;
  // Writes every block definition under its own number (see EntityWriteOptions).
  bool KeepUnreferencedBlocks = false;
  int32_t FontNameN = 0;
  std::vector<UString> FontNames;
  bool MojiEncode = false;  // the file read had strings in UTF-16 form

  TJwsData();

  // The empty state; keeps the image folder and both image switches.
  void DataInit();
  void DataFree();
  // Header and tables of a new figure (version 600, base point 0, 0); the
  // extents are left as they are.
  void DataDefaultSet();

  // Starts with "JwsData" and, at byte 200, a version of 230 to 700.
  bool FileCheck(const UString& FName);
  bool FileHeaderIn(const UString& FName);
  // The whole figure; true only if every section was read. On failure the
  // document keeps what was read, with consistent counts.
  bool FileIn(const UString& FName);
  // FileIn of a file's bytes already in memory; FName is the figure's name in
  // DrawingInfo.
  bool FileInBytes(std::string_view bytes, const UString& FName);
  // Stops after ZMaxN entity tags and gives no DrawingInfo.
  bool FilePrevIn(const UString& FName, int32_t ZMaxN);
  // The file name of the figure read by the last FileIn or FileInBytes, once
  // its header was read; a figure has no drawing time, memo or print scale of
  // its own. None after any other read or DataInit.
  const std::optional<TCurrentDrawingInfo>& DrawingInfo() const { return drawing_info_; }

  void SetFileOutOption(int32_t n);
  // Writes the figure as version Ver (230 or less as 230, 300 as 351, at most
  // 700). The file appears whole or not at all.
  bool FileOut(const UString& FName, int32_t Ver);
  // The bytes FileOut would write, in memory.
  bool FileOutToBuffer(std::string& out, int32_t Ver);
  // The version FileOut writes for Ver.
  static int32_t OutputVersion(int32_t Ver);

  // Layer states of the attribute table: every layer editable, scaled by its
  // group.
  void SetGAttLayer(TgraAttribute& att) const;
  // The extents of the figure, base point included, grown from start.
  ZahyoBox GetMinMaxZahyo(ZahyoBox start = {}) const;
  void GetFontNames();  // rebuilds FontNames/FontNameN
  int32_t GetFontNamesIndex(const UString& s) const;
  void MoveEntALL(double dx, double dy);
  void ScaleEntALL(double cx, double cy, double sc);

  // Trims the lists, stores the extents in the header when the figure holds
  // anything, and rebuilds the block tree.
  bool AddEntPost() override;

  // A figure holds no images: nothing is decompressed, and packing only
  // renames an entry whose compressed file already lies beside it.
  void BindImageExplode();
  void BindImagePack();

  const DocumentError& LastError() const { return last_error_; }
  size_t LastReadEnd() const { return last_read_end_; }

 protected:
  int32_t& OrderCount() override { return Enthd.n1; }
  int32_t& BlockDefCount() override { return Enthd.n2; }
  const std::vector<TEntJwwMojiType>& MojiTypes() const override { return EntMoj; }

 private:
  enum class ReadMode { kHeader, kFull, kPreview };
  bool ReadFile(const UString& FName, ReadMode mode, int32_t max_tags);
  bool ReadBytes(std::string_view bytes, const UString& FName, ReadMode mode, int32_t max_tags);
  void ReadHeader(ByteReader& in);
  void WriteFigure(ByteWriter& out, int32_t ver);
  void SetError(const char* message, std::string detail);

  DocumentError last_error_;
  size_t last_read_end_ = 0;
  std::optional<TCurrentDrawingInfo> drawing_info_;
};

}  // namespace jwwkit
