/*
 * Computes a drawing's bounding box by passing every point of its entities into a ZahyoExtents,
 * then the entities of each block definition once per tree node, mapped by that node's matrix.
 * Arcs and curved solids are sampled at 73 parameter values unless the box already covers them.
 * The same file maps layer and group states to attribute states, looks up paper sizes, collects
 * font names, and moves or scales entity coordinates through one list of points in ForEachPoint.
 * The extents rely on MakeBlockTree having built the tree.
 */
#include "jww/extents.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "attributes/gra_attribute.h"
#include "common/geometry.h"
#include "common/image_ref.h"
#include "jww/entity_list.h"

namespace jwwkit {

namespace {

constexpr double kPi = 3.14159265358979323846;
// 72 steps give 73 samples, from start to start plus the whole sweep.
constexpr int32_t kCurveSteps = 72;

bool InRange(double x, double y) {
  // Written so that NaN fails.
  return x >= -kZahyoIgnore && x <= kZahyoIgnore && y >= -kZahyoIgnore && y <= kZahyoIgnore;
}

bool DistinctEnds(const TEntJwwMoji& m) {
  return !SamePoint12(m.start_x, m.start_y, m.end_x, m.end_y);
}

bool IsCurvedSolid(const TEntJwwSolid& s) {
  return s.att.nPenStyle >= kSolidCurved;
}

// The points of parameter start + i * step, i = 0..72, of an elliptic arc.
// A curve that lies well inside the box so far cannot change it, so its
// samples are skipped: the result is the same, at a fraction of the cost.
template <class Add>
void AddCurve(const Add& add, double cx, double cy, double r, double k, double tilt, double start,
              double step) {
  // The largest semi-axis bounds the curve: r=5 with k=0.5 gives a disc of 5, with k=2 a disc of
  // 10.
  if (add.Covers(cx, cy, std::fabs(r) * std::max(1.0, std::fabs(k)))) return;
  // The same arithmetic as EllipsePoint, with the tilt's sine and cosine once.
  const double ct = std::cos(tilt), st = std::sin(tilt);
  for (int32_t i = 0; i <= kCurveSteps; ++i) {
    const double t = start + i * step;
    const double u = r * std::cos(t);
    const double v = r * k * std::sin(t);
    // The point (u, v) on the untilted ellipse, rotated by the tilt about the centre.
    add(cx + ct * u - st * v, cy + st * u + ct * v);
  }
}

// Extends the box with points as they are (the drawing's own entities).
struct PlainAdd {
  ZahyoExtents& ext;
  void operator()(double x, double y) const { ext.Extend(x, y); }
  bool Covers(double cx, double cy, double radius) const { return ext.Covers(cx, cy, radius); }
};

// Extends the box with points placed by a block-tree node.
struct PlacedAdd {
  ZahyoExtents& ext;
  const TEntJwwBlockTree& node;
  void operator()(double x, double y) const { ext.Extend(node, x, y); }
  // The centre is mapped by the node, and the radius is grown by the norm. A uniform scale of 2
  // gives a norm of about 2.83, a bound larger than the true factor of 2.
  bool Covers(double cx, double cy, double radius) const {
    // The matrix stretches no length by more than its Frobenius norm.
    const double norm =
        std::sqrt(node.r1 * node.r1 + node.r2 * node.r2 + node.r3 * node.r3 + node.r4 * node.r4);
    return ext.Covers(node.r1 * cx + node.r2 * cy + node.x, node.r3 * cx + node.r4 * cy + node.y,
                      radius * norm);
  }
};

template <class Add>
void AddLine(const Add& add, const TEntJwwLine& l) {
  add(l.start_x, l.start_y);
  add(l.end_x, l.end_y);
}

template <class Add>
void AddEnko(const Add& add, const TEntJwwEnko& e) {
  // A full ellipse adds four samples, at parameters 0, π/2, π and 3π/2, instead of the 73 samples
  // of an arc.
  if (e.bZenEnFlg != 0) {
    for (int32_t i = 0; i < 4; ++i) {
      double x = 0.0, y = 0.0;
      EllipsePoint(x, y, e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku,
                   i * kPi / 2);
      add(x, y);
    }
    return;
  }
  AddCurve(add, e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku, e.radKaishiKaku,
           e.radEnkoKaku / kCurveSteps);
}

template <class Add>
void AddMoji(const Add& add, const TEntJwwMoji& m) {
  // A text whose ends coincide adds no point at all.
  if (!DistinctEnds(m)) return;
  add(m.start_x, m.start_y);
  add(m.end_x, m.end_y);
  if (UStringView(m.str).starts_with(u"^@BM")) {
    // An image: its box reaches from the start point by its stored size.
    UString path;
    double w = 0, h = 0, d3 = 0, d4 = 0, d5 = 0, d6 = 0;
    int32_t i1 = 0, i2 = 0, i3 = 0;
    // Of the parsed values only w and h are used here.
    ImageRefParse(m.str, path, w, h, d3, d4, d5, d6, i1, i2, i3);
    add(m.start_x + w, m.start_y + h);
  }
}

template <class Add>
void AddSunpo(const Add& add, const TEntJwwSunpo& s) {
  AddLine(add, s.Sen);
  add(s.Moji.start_x, s.Moji.start_y);
  add(s.Moji.end_x, s.Moji.end_y);
  // The extra lines count only when the mode flag is set.
  if (s.bSxfMode != 0) {
    AddLine(add, s.Ho1);
    AddLine(add, s.Ho2);
  }
}

template <class Add>
void AddSolid(const Add& add, const TEntJwwSolid& s) {
  if (!IsCurvedSolid(s)) {
    add(s.start_x, s.start_y);
    add(s.end_x, s.end_y);
    add(s.DPoint2_x, s.DPoint2_y);
    add(s.DPoint3_x, s.DPoint3_y);
    return;
  }
  // Curved solid: centre, radius, flattening, tilt, start, sweep and its kind.
  const double cx = s.start_x, cy = s.start_y, r = s.end_x, k = s.end_y;
  const double tilt = s.DPoint2_x, start = s.DPoint2_y, sweep = s.DPoint3_x, kind = s.DPoint3_y;
  const int32_t style = s.att.nPenStyle;
  if (style == kSolidCurved && std::fabs(kind) <= 1e-12) {
    add(cx, cy);  // a sector reaches the centre
  } else if (style == kSolidCurved && std::fabs(kind + 1) <= 1e-12) {
    // Bounded by the tangents at its ends: their meeting point is a corner.
    double sx = 0, sy = 0, ex = 0, ey = 0, tx = 0, ty = 0;
    ArcEndsTangent(cx, cy, r, k, start, sweep, tilt, sx, sy, ex, ey, tx, ty);
    add(tx, ty);
  }
  // Kind 100 means a full turn: 72 steps of π/36 cover 2π, whatever the stored sweep.
  const bool full_turn =
      (style == kSolidCurved || style == kSolidEllipse) && std::fabs(kind - 100) <= 1e-12;
  AddCurve(add, cx, cy, r, k, tilt, start, full_turn ? kPi / 36 : sweep / kCurveSteps);
}

// Lines, arcs, points, texts, dimensions and solids of one list (not its
// block inserts).
template <class Add>
void AddAll(const Add& add, const ConstEntityList& l) {
  for (const auto& e : l.Lines())
    AddLine(add, e);
  for (const auto& e : l.Arcs())
    AddEnko(add, e);
  for (const auto& t : l.Points())
    add(t.start_x, t.start_y);
  for (const auto& m : l.Texts())
    AddMoji(add, m);
  for (const auto& s : l.Dimensions())
    AddSunpo(add, s);
  for (const auto& s : l.Solids())
    AddSolid(add, s);
}

void MovePoint(double& x, double& y, double dx, double dy) {
  x += dx;
  y += dy;
}

void ScalePoint(double& x, double& y, double cx, double cy, double sc) {
  x = cx + sc * (x - cx);
  y = cy + sc * (y - cy);
}

// Calls f(x, y) for every point MoveEntities moves.
template <class F>
void ForEachPoint(TJwwEntities& d, const F& f) {
  const EntityList list = ListOf(d);
  for (auto& l : list.Lines()) {
    f(l.start_x, l.start_y);
    f(l.end_x, l.end_y);
  }
  for (auto& e : list.Arcs())
    f(e.start_x, e.start_y);
  for (auto& t : list.Points())
    f(t.start_x, t.start_y);
  for (auto& m : list.Texts()) {
    f(m.start_x, m.start_y);
    f(m.end_x, m.end_y);
  }
  for (auto& s : list.Dimensions()) {
    f(s.Sen.start_x, s.Sen.start_y);
    f(s.Sen.end_x, s.Sen.end_y);
    f(s.Moji.start_x, s.Moji.start_y);
    f(s.Moji.end_x, s.Moji.end_y);
    if (s.bSxfMode != 0) {
      f(s.Ho1.start_x, s.Ho1.start_y);
      f(s.Ho1.end_x, s.Ho1.end_y);
      f(s.Ho2.start_x, s.Ho2.start_y);
      f(s.Ho2.end_x, s.Ho2.end_y);
      f(s.Te1.start_x, s.Te1.start_y);
      f(s.Te2.start_x, s.Te2.start_y);
      f(s.Kt1.start_x, s.Kt1.start_y);
      f(s.Kt2.start_x, s.Kt2.start_y);
    }
  }
  for (auto& s : list.Solids()) {
    // A curved solid moves only its centre, because its other fields hold radius, flattening and
    // angles, not coordinates.
    f(s.start_x, s.start_y);
    if (!IsCurvedSolid(s)) {
      f(s.end_x, s.end_y);
      f(s.DPoint2_x, s.DPoint2_y);
      f(s.DPoint3_x, s.DPoint3_y);
    }
  }
  for (auto& b : list.Inserts())
    f(b.DPKijunTen_x, b.DPKijunTen_y);
}

}  // namespace

// --- layers ---

int32_t LayerAttrState(int32_t g, int32_t l) {
  // State 0 for the group hides every layer in it. State 1 limits every layer to drawn-only at
  // most. Otherwise the layer decides: g=2 and l=2 give 1 (editable).
  if (g == 0) return 3;
  if (g == 1) return l == 0 ? 3 : 2;
  if (l == 0) return 3;
  if (l == 1) return 2;
  return 1;
}

void SetLayerAttributes(TgraAttribute& ga, std::span<const TEntJwwLayerGroup> groups,
                        std::span<const TEntJwwLayer> layers) {
  ga.SetDefaultLayer();
  for (size_t n = 0; n < static_cast<size_t>(TgraAttribute::jwvLayN); ++n) {
    // Layer 37 uses group entry 2 and layer entry 37. It is skipped when either span is too short.
    if (n / 16 >= groups.size() || n >= layers.size()) continue;
    const TEntJwwLayerGroup& g = groups[n / 16];
    const TEntJwwLayer& l = layers[n];
    ga.SetAttrLayer(static_cast<int32_t>(n), LayerAttrState(g.anGLay, l.aanLay),
                    LayerScaleOfGroup(g.adScale), g.aStrGLayName, l.aStrLayName);
  }
}

// --- extents ---

void ZahyoExtents::Seed(double x, double y) {
  // A point out of range leaves both the box and the touched flag unchanged.
  if (!InRange(x, y)) return;
  box_.MinX = box_.MaxX = x;
  box_.MinY = box_.MaxY = y;
  touched_ = true;
  Clamp();
}

void ZahyoExtents::Extend(double x, double y) {
  if (!InRange(x, y)) return;
  if (x < box_.MinX) box_.MinX = x;
  if (y < box_.MinY) box_.MinY = y;
  if (x > box_.MaxX) box_.MaxX = x;
  if (y > box_.MaxY) box_.MaxY = y;
  touched_ = true;
  Clamp();
}

void ZahyoExtents::Extend(const TEntJwwBlockTree& t, double x, double y) {
  Extend(t.r1 * x + t.r2 * y + t.x, t.r3 * x + t.r4 * y + t.y);
}

bool ZahyoExtents::Covers(double cx, double cy, double radius) const {
  // Before any point is accepted nothing is covered, so the first curve is always sampled.
  if (!touched_) return false;
  // A margin for rounding in the samples; NaN anywhere makes every test fail.
  const double r = radius + 1e-9 * (radius + std::fabs(cx) + std::fabs(cy)) + 1e-9;
  return cx - r > box_.MinX && cx + r < box_.MaxX && cy - r > box_.MinY && cy + r < box_.MaxY;
}

void ZahyoExtents::Clamp() {
  // !(a >= b) also catches a NaN left in the box from before.
  if (!(box_.MinX >= -kZahyoLimit)) box_.MinX = -kZahyoLimit;
  if (!(box_.MinY >= -kZahyoLimit)) box_.MinY = -kZahyoLimit;
  if (!(box_.MaxX <= kZahyoLimit)) box_.MaxX = kZahyoLimit;
  if (!(box_.MaxY <= kZahyoLimit)) box_.MaxY = kZahyoLimit;
}

void ZahyoExtents::Finish() {
  // Only a box that is a single point grows: (5, 5) becomes (-5, -5)–(15, 15). A box that is flat
  // in one direction only stays as it is.
  if (std::fabs(box_.MinX - box_.MaxX) <= 1e-12 && std::fabs(box_.MinY - box_.MaxY) <= 1e-12) {
    box_.MinX -= 10;
    box_.MinY -= 10;
    box_.MaxX += 10;
    box_.MaxY += 10;
  }
}

bool ExtentsSeedPoint(const TJwwEntities& d, double& x, double& y) {
  const ConstEntityList l = ListOf(d);
  if (auto v = l.Lines(); !v.empty()) {
    x = v[0].start_x, y = v[0].start_y;
    return true;
  }
  if (auto v = l.Arcs(); !v.empty()) {
    x = v[0].start_x, y = v[0].start_y;
    return true;
  }
  if (auto v = l.Points(); !v.empty()) {
    x = v[0].start_x, y = v[0].start_y;
    return true;
  }
  // Only the first text is tried. If its ends coincide, the search moves on to dimensions.
  if (auto v = l.Texts(); !v.empty() && DistinctEnds(v[0])) {
    x = v[0].start_x, y = v[0].start_y;
    return true;
  }
  if (auto v = l.Dimensions(); !v.empty()) {
    x = v[0].Sen.start_x, y = v[0].Sen.start_y;
    return true;
  }
  if (auto v = l.Solids(); !v.empty()) {
    x = v[0].start_x, y = v[0].start_y;  // also a curved solid's centre
    return true;
  }
  if (auto v = l.Inserts(); !v.empty()) {
    x = v[0].DPKijunTen_x, y = v[0].DPKijunTen_y;
    return true;
  }
  return false;
}

void ExtendWithEntities(const TJwwEntities& d, ZahyoExtents& ext) {
  AddAll(PlainAdd{ext}, ListOf(d));
  // Inserts count only through the tree, once per place they are inserted.
  const std::span<const TEntJwwBlockDef> defs = Definitions(d);
  // The bounds check skips nodes whose definition index is -1 or outside the list.
  for (const TEntJwwBlockTree& node : LiveSpan(d.EntBlockTree, d.EntBlockTreeN)) {
    if (node.defno < 0 || static_cast<size_t>(node.defno) >= defs.size()) continue;
    AddAll(PlacedAdd{ext, node}, ListOf(defs[static_cast<size_t>(node.defno)]));
  }
}

bool MeasureExtents(const TJwwEntities& d, ZahyoBox& box) {
  ZahyoExtents ext(box);
  double x = 0.0, y = 0.0;
  // Seeding replaces the incoming box, so its old contents do not widen the result.
  if (ExtentsSeedPoint(d, x, y)) ext.Seed(x, y);
  ExtendWithEntities(d, ext);
  // Widening untouched extents would grow them on every call for nothing.
  if (ext.Touched()) ext.Finish();
  return ext.Touched();
}

// --- paper, fonts ---

void PaperSizeOfZumen(int32_t nZumen, double& px, double& py) {
  struct Paper {
    int32_t code;
    double w, h;
  };
  static constexpr Paper kPapers[] = {
      {1, 841, 594},     {2, 594, 420},      {3, 420, 297},       {4, 297, 210},
      {8, 1682, 1189},   {9, 2378, 1682},    {10, 3364, 2378},    {11, 4756, 3364},
      {12, 10000, 7073}, {13, 50000, 35366}, {14, 100000, 70732},
  };
  // These are the defaults for codes that the table lacks, such as 0.
  px = 1189;
  py = 841;
  for (const Paper& p : kPapers) {
    if (p.code == nZumen) {
      px = p.w;
      py = p.h;
    }
  }
}

UStringView FontNameBase(UStringView s) {
  for (int32_t i = 0; i < 3 && s.starts_with(u'@'); ++i)
    s.remove_prefix(1);
  return s;
}

std::vector<UString> CollectFontNames(const TJwwEntities& d) {
  std::vector<UString> names;
  // The views point into the entities' strings, while names holds copies.
  std::unordered_set<UStringView> seen;
  auto visit = [&](const UString& font) {
    const UStringView base = FontNameBase(font);
    // The view points into an entity's name, which outlives this call.
    if (seen.insert(base).second) names.emplace_back(base);
  };
  auto visit_all = [&](const ConstEntityList& l) {
    for (const auto& m : l.Texts())
      visit(m.strFontName);
    for (const auto& s : l.Dimensions())
      visit(s.Moji.strFontName);
  };
  visit_all(ListOf(d));
  for (const TEntJwwBlockDef& b : Definitions(d))
    visit_all(ListOf(b));
  return names;
}

int32_t FontNameIndex(std::span<const UString> names, int32_t n, UStringView s) {
  const UStringView base = FontNameBase(s);
  const size_t count = LiveCount(n, names.size());
  for (size_t i = 0; i < count; ++i) {
    // The base forms are compared, so "@Font" and "Font" find the same entry.
    if (names[i] == base) return static_cast<int32_t>(i);
  }
  return -1;
}

// --- edits ---

void MoveEntities(TJwwEntities& d, double dx, double dy) {
  // Only positions move. Radii and scales stay as they are.
  ForEachPoint(d, [&](double& x, double& y) { MovePoint(x, y, dx, dy); });
}

void ScaleEntities(TJwwEntities& d, double cx, double cy, double sc) {
  // With centre (0, 0) and sc=2, the point (3, 4) becomes (6, 8), and the arc radius 5 below
  // becomes 10.
  ForEachPoint(d, [&](double& x, double& y) { ScalePoint(x, y, cx, cy, sc); });
  const EntityList list = ListOf(d);
  for (auto& e : list.Arcs())
    e.dHankei *= sc;
  for (auto& t : list.Points())
    t.dBairitsu *= sc;
  for (auto& s : list.Dimensions()) {
    if (s.bSxfMode == 0) continue;
    s.Te1.dBairitsu *= sc;
    s.Te2.dBairitsu *= sc;
    s.Kt1.dBairitsu *= sc;
    s.Kt2.dBairitsu *= sc;
  }
  for (auto& s : list.Solids()) {
    // For a curved solid, end_x holds the radius.
    if (IsCurvedSolid(s)) s.end_x *= sc;
  }
  for (auto& b : list.Inserts()) {
    b.dBairitsuX *= sc;
    b.dBairitsuY *= sc;
  }
}

}  // namespace jwwkit
