// A drawing of the older Jw_cad format JWC: reading, preview reading,
// writing, building, layer attributes, extents, paper size, moving, scaling.
//
// In memory coordinates are millimetres on paper; the file stores them in
// units of the paper width divided by `drawWidth` (Enthd.dataUnit converts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/document_error.h"
#include "common/types.h"
#include "formats/jwc_document.h"
#include "formats/jwc_entities.h"
#include "formats/jwc_types.h"
#include "jww/extents.h"

namespace jwwkit {

class TgraAttribute;
class ByteWriter;

// The entity lists and AddEntLine, AddEntArc, AddEntMoji, AddEntTen: TJwcEntityLists.
class TJwcData : public TJwcDocument {
 public:
  static constexpr int32_t kVtenMax = 100;  // entries 1 to 100 of the vten list are usable
  static constexpr size_t kVtenN = 101, kMjtpN = 12, kLgrpN = 16, kLayN = 256;

  TJwcData() { DataInit(); }

  TEntJwcHeader Enthd;
  std::vector<TEntJwcVten> EntVten;        // 101 once loaded or defaulted
  std::vector<TEntJwcMojiType> EntMjtp;    // 12, index = text type number
  std::vector<TEntJwcLayerGroup> EntLgrp;  // 16
  std::vector<TEntJwcLayer> EntLay;        // 256, index = group x 16 + layer

  void DataInit();
  void DataFree() { DataInit(); }
  // Header and fixed tables of a new drawing; the entities are left alone.
  void DataDefaultSet();

  // True when the file begins with the JWC identifier.
  static bool FileCheck(const UString& fname);
  // Reading and writing come from TJwcDocument. Writing cleans the texts and
  // names of control characters and recomputes sBufAdr2; it fails (and writes
  // no file) when the fixed tables are missing, when the text addresses do not
  // fit the format's 16-bit offsets, or when a header block overflows.

  // Building: DataInit, DataDefaultSet (or a read), AddEntPre, additions, AddEntPost.
  bool AddEntPre();
  bool AddEntPost();
  // False when the vten list is full (100 entries) or absent.
  bool AddEntVten(int32_t lg, int32_t ly, double px, double py);

  // Hands the layer states, scales and names to the attribute table.
  void SetGAttLayer(TgraAttribute& att) const;
  // Drawing extents grown from start (which a drawing without anything to
  // measure keeps).
  ZahyoBox GetMinMaxZahyo(ZahyoBox start = {}) const;
  // Paper size in millimetres of Enthd.psize.
  void GetPaperSize(double& px, double& py) const;
  void MoveEntALL(double dx, double dy);
  void ScaleEntALL(double cx, double cy, double sc);

  // Removes every point (the format has no temporary-point mark).
  void RemoveAllPoints();

 protected:
  void ResetDocument() override { DataInit(); }
  void ReadHeader(ByteReader& in) override;
  void ReadContent(ByteReader& in, const UString* publish_name,
                   jwc_codec::PreviewCounter& counter) override;
  bool PrepareOut() override;
  void Emit(ByteWriter& out) const override;
};

}  // namespace jwwkit
