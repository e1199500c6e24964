// One Jw_cad drawing (JWW file) in memory: header and settings tables, the
// entities and block definitions, the embedded images, and the reader and
// writer of the file.
#pragma once

#include <cstdint>
#include <vector>

#include "common/drawing_info.h"
#include "common/types.h"
#include "jww/extents.h"
#include "jww/jww_document.h"
#include "jww/jww_header.h"

namespace jwwkit {

class TgraAttribute;

class TJwwData : public TJwwDocument, public TJwwSettings {
 public:
  // Create: every field empty, then the empty state. The image folder and
  // both image switches start empty and false.
  TJwwData();

  // The empty state; keeps BindImageFolder, BindImageExp and BindImageExr.
  void DataInit();
  // Releases the block definitions and everything else, then DataInit.
  void DataFree();
  // Header and settings tables of a new drawing; entities stay.
  void DataDefaultSet();

  // Reading and writing come from TJwwDocument: FileCheck (starts with
  // "JwwData." and a version of 220 to 700), FileHeaderIn, FileIn, FileInBytes,
  // FilePrevIn, FileOut and FileOutToBuffer (versions 220..700). DrawingInfo
  // holds the file name, drawing time, memo and print scale.

  // Whole-drawing queries and edits (bodies in jww_queries.cpp).
  // Layer states, scales and names into the attribute table.
  void SetGAttLayer(TgraAttribute& att) const;
  // The extents of the drawing grown from start; a drawing without geometry
  // gives start as it is.
  ZahyoBox GetMinMaxZahyo(ZahyoBox start = {}) const;
  void GetPaperSize(double& px, double& py) const;  // mm, from Enthd.nZumen

 protected:
  int32_t& OrderCount() override { return Enthd.n1; }
  int32_t& BlockDefCount() override { return Enthd.n2; }
  const std::vector<TEntJwwMojiType>& MojiTypes() const override { return EntMoj; }

  void ResetDocument() override { DataInit(); }
  void ReadSignature(ByteReader& in) const override;
  void ReadHeader(ByteReader& in) override;
  int32_t FileVersion() const override { return Enthd.jwVer; }
  TCurrentDrawingInfo ReadInfo(const UString& FName) const override;
  void ReadTail(ArchiveReader& ar) override;
  int32_t OutputVersionOf(int32_t Ver) const override;
  const char* VersionError() const override;
  void WriteHeader(ArchiveWriter& aw) override;
  void WriteTail(ArchiveWriter& aw) override;

 private:
  void ReadImageSection(ArchiveReader& ar);
  void WriteImageSection(ArchiveWriter& aw);
};

// The drawing values of a drawing read from file_name (file name, drawing
// time, memo lines, print scale) for text variables.
TCurrentDrawingInfo DrawingInfoOf(const UString& file_name, const TEntJwwHeader& hd);

}  // namespace jwwkit
