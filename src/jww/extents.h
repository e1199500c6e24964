// Whole-drawing queries and edits over the shared entity store: layer states
// for the attribute table, the drawing extents, the paper size, the font names
// of texts, and moving or scaling every entity. JWW and JWS documents both use
// these; the thin TJwwData methods of the same names apply them to a drawing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/types.h"
#include "jww/entity_store.h"
#include "jww/jww_types.h"

namespace jwwkit {

class TgraAttribute;

// --- layers ---

// The attribute state (1 editable, 2 drawn only, 3 hidden) of a layer whose
// group has state g and which itself has state l: the stricter one wins.
int32_t LayerAttrState(int32_t g, int32_t l);
// Resets the table's layers, then sets layer n (0..255) from group entry n / 16
// and layer entry n: state, 1 / group scale (1.0 for a scale of 0 or one that
// is not finite), group name and layer name. Layers without both entries keep
// the defaults.
void SetLayerAttributes(TgraAttribute& ga, std::span<const TEntJwwLayerGroup> groups,
                        std::span<const TEntJwwLayer> layers);

// --- extents ---

// Coordinates beyond this are not geometry (unset or corrupt values).
inline constexpr double kZahyoIgnore = 500000000000.0;
// The extents never leave +-kZahyoLimit.
inline constexpr double kZahyoLimit = 100000000.0;

struct ZahyoBox {
  double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0;
};

// The extents a view shows before anything was measured.
inline constexpr ZahyoBox kPreviewZahyo{0.0, 0.0, 400.0, 400.0};

// Grows a box point by point. Points outside +-kZahyoIgnore or not finite are
// ignored; after each accepted point the box is clamped to +-kZahyoLimit.
class ZahyoExtents {
 public:
  explicit ZahyoExtents(ZahyoBox& box) : box_(box) {}
  // The box becomes the point.
  void Seed(double x, double y);
  void Extend(double x, double y);
  // Extends with p mapped by the transform of a block-tree node.
  void Extend(const TEntJwwBlockTree& t, double x, double y);
  // Whether any point was accepted.
  bool Touched() const { return touched_; }
  // Whether the disc lies well inside the box, so that no point of it can
  // change the box.
  bool Covers(double cx, double cy, double radius) const;
  // A box of no size gets 10 on every side so a view of it has an area.
  void Finish();

 private:
  void Clamp();
  ZahyoBox& box_;
  bool touched_ = false;
};

// The first point of a drawing that seeds its extents, in the order lines
// (start), arcs (centre), points, texts with distinct ends (start), dimensions
// (line start), solids (first point, a curved one's centre), block inserts
// (base point). False when there is none.
bool ExtentsSeedPoint(const TJwwEntities& d, double& x, double& y);
// Extends with every entity of the drawing and, through the block tree, with
// the entities of every inserted definition at each of its inserts.
void ExtendWithEntities(const TJwwEntities& d, ZahyoExtents& ext);
// The extents of a JWW drawing into box: seed, extend, finish. An empty drawing
// leaves box exactly as it was; the result says whether any point counted.
bool MeasureExtents(const TJwwEntities& d, ZahyoBox& box);

// --- paper, fonts ---

// Paper width and height in mm of a paper code (A0 for 0 and unknown codes).
void PaperSizeOfZumen(int32_t nZumen, double& px, double& py);

// s without up to three leading "@" (the mark of vertical writing).
UStringView FontNameBase(UStringView s);
// Distinct font names (without leading "@") of every text and dimension text
// of the drawing, then of each block definition, in first-seen order.
std::vector<UString> CollectFontNames(const TJwwEntities& d);
// Index of FontNameBase(s) among the first n names, or -1.
int32_t FontNameIndex(std::span<const UString> names, int32_t n, UStringView s);

// --- edits of the drawing's own entities (not its block definitions) ---

void MoveEntities(TJwwEntities& d, double dx, double dy);
// Every moved point p becomes c + sc * (p - c); radii, point and insert scales
// follow. The block tree is not rebuilt.
void ScaleEntities(TJwwEntities& d, double cx, double cy, double sc);

}  // namespace jwwkit
