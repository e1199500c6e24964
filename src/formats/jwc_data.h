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
#include "formats/jwc_entities.h"
#include "formats/jwc_types.h"
#include "jww/extents.h"

namespace jwwkit {

class TgraAttribute;
class ByteWriter;

// The entity lists and AddEntLine, AddEntArc, AddEntMoji, AddEntTen: TJwcEntityLists.
class TJwcData : public TJwcEntityLists {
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
  bool FileHeaderIn(const UString& fname);
  bool FileIn(const UString& fname);
  // Reads at most zmaxn + 1 entity records; the header counts keep the file's values.
  bool FilePrevIn(const UString& fname, int32_t zmaxn);
  // Writes the drawing; the file appears whole or not at all. Texts and names
  // lose their control characters and sBufAdr2 is recomputed. False (and no
  // file) when the fixed tables are missing, when the text addresses do not
  // fit the format's 16-bit offsets, or when a header block overflows.
  bool FileOut(const UString& fname);

  // The same from and into memory (what the file methods use); the memory
  // forms give no DrawingInfo.
  bool ReadBytes(std::string_view data);
  bool PreviewBytes(std::string_view data, int32_t zmaxn);
  bool WriteBytes(std::string& out);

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

  // Why the last read failed, with the byte offset where known (for messages to people).
  const DocumentError& LastError() const { return last_error_; }

 private:
  bool Read(std::string_view data, const UString* publish_name, bool preview, int32_t zmaxn);
  // Cleans the texts and names and checks what the format can express.
  bool PrepareOut();
  void Emit(ByteWriter& out) const;

  DocumentError last_error_;
};

}  // namespace jwwkit
