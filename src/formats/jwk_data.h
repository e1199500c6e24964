// A symbol of the Jw_cad symbol format JWK: a 400-byte text header, lines,
// arcs, points and texts (the JWC records) and a string area. Coordinates are
// held as stored, in drawing units at the symbol's scale: divided by `scale`
// they give millimetres on paper.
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

struct TEntJwkHeader {
  UString jwID, comment1, comment2;
  int32_t lineCount = 0, arcCount = 0, tenCount = 0, mojiCount = 0;
  float org_x = 0, org_y = 0;  // the symbol's origin, carried unchanged
  float dispScale = 1.0f;      // display scale
  int32_t strSpace = 0;        // size of the string area in bytes
  float scale = 1.0f;          // drawing scale denominator
  std::vector<UString> para;   // scratch space of the header parser, not written
  bool operator==(const TEntJwkHeader&) const = default;
};

// The entity lists and AddEntLine, AddEntArc, AddEntMoji, AddEntTen: TJwcEntityLists.
class TJwkData : public TJwcDocument {
 public:
  TJwkData() { DataInit(); }

  TEntJwkHeader Enthd;
  std::vector<TEntJwcMojiType> EntMjtp;  // 12 text types, held in memory only

  void DataInit();
  void DataFree();
  // Header and text types of a new symbol; the entities are left alone.
  void DataDefaultSet();

  // True when the file begins with the JWK identifier.
  static bool FileCheck(const UString& fname);
  // Reading and writing come from TJwcDocument. Writing cleans the texts of
  // control characters and recomputes strSpace; it fails (and writes no file)
  // when the header block overflows.

  // Building: DataInit, DataDefaultSet (or a read), AddEntPre, additions,
  // AddEntPost (which also sets dispScale from the extents).
  bool AddEntPre();
  bool AddEntPost();

  // Every layer drawn and editable at the scale 1 / `scale`.
  void SetGAttLayer(TgraAttribute& att) const;
  // Extents in millimetres (coordinates / `scale`), the origin included,
  // grown from start.
  ZahyoBox GetMinMaxZahyo(ZahyoBox start = {}) const;
  // Moves by (dx, dy) millimetres on paper.
  void MoveEntALL(double dx, double dy);
  // Scales about (cx, cy) in drawing units.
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
