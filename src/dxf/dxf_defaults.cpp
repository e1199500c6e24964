/*
 * Fills a DXF model with the fixed line-type rows, the default layers and text styles, and draws
 * the blocks used for points and markers. The line-type table is one constant array: its first 18
 * rows are always added, and the 14 rows after them only for SXF. Block shapes go through
 * BlockPen, which wraps the model's block-add calls for one block index and folds every result
 * into one flag. Because of that flag, each Add function still tries every item after a failure
 * and reports it at the end. AddPointBlocks also resets and sets the model's tenidx, which the
 * entity writer reads when it picks the point block.
 */
#include "dxf/dxf_defaults.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <span>

#include "dxf/dxf_model.h"

namespace jwwkit {
namespace {

// One row of the line-type table. n is how many leading entries of pt form the pattern, so it must
// stay within 10. Continuous has n 0 and passes an empty pattern.
struct LtypeRow {
  const char16_t* nam;
  const char16_t* exp;
  int32_t n;
  double pt[10];  // dashes positive, gaps negative, dots 0
};

// clang-format off
constexpr LtypeRow kLtypes[] = {
    {u"Continuous", u"Solid line", 0, {}},
    {u"DOT", u"Dot . . . . . . . . . . . . . . . . . . . . . . . .", 2, {0, -6.35}},
    {u"DASHED", u"Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", 2, {12.7, -6.35}},
    {u"DASHED2", u"Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 2, {6.35, -3.175}},
    {u"CENTER", u"Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", 4, {31.75, -6.35, 6.35, -6.35}},
    {u"CENTER2", u"Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___", 4, {19.05, -3.175, 3.175, -3.175}},
    {u"PHANTOM", u"Phantom ______  __  __  ______  __  __  ______", 6, {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}},
    {u"PHANTOM2", u"Phantom (.5x) ___ _ _ ___ _ _ ___ _ _ ___ _ _", 6, {15.875, -3.175, 3.175, -3.175, 3.175, -3.175}},
    {u"DOT2", u"Dot (.5x) ...................................", 2, {0, -3.175}},
    {u"RAND1", u"\u30E9\u30F3\u30C0\u30E0\u7DDA1", 4, {1, -2, 3, -4}},  // ランダム線1
    {u"RAND2", u"\u30E9\u30F3\u30C0\u30E0\u7DDA2", 4, {2, -3, 4, -5}},  // ランダム線2
    {u"RAND3", u"\u30E9\u30F3\u30C0\u30E0\u7DDA3", 4, {3, -4, 5, -6}},  // ランダム線3
    {u"RAND4", u"\u30E9\u30F3\u30C0\u30E0\u7DDA4", 4, {4, -5, 6, -7}},  // ランダム線4
    {u"RAND5", u"\u30E9\u30F3\u30C0\u30E0\u7DDA5", 4, {5, -6, 7, -8}},  // ランダム線5
    {u"CENTERX2", u"Center (2x) ________  __  ________  __  _____", 4, {63.5, -12.7, 12.7, -12.7}},
    {u"PHANTOMX2", u"Phantom (2x) ____________    ____    ____   _", 6, {63.5, -12.7, 12.7, -12.7, 12.7, -12.7}},
    {u"DASHEDX2", u"Dashed (2x) ____  ____  ____  ____  ____  ___", 2, {25.4, -12.7}},
    {u"DASHEDX4", u"Dashed (4x) ________  ________  _______  ____", 2, {50.8, -12.7}},
    // SXF line types
    {u"SXF_\u7834\u7DDA", u"02 dashed -- -- -- -- -- --", 2, {6, -1.5}},  // SXF_破線
    {u"SXF_\u8DF3\u3073\u7834\u7DDA", u"03 dashed_spaced --  --  --  --", 2, {6, -6}},  // SXF_跳び破線
    {u"SXF_\u4E00\u70B9\u9577\u9396\u7DDA", u"04 long_dashed_dotted ---- . ---- . ----", 4, {12, -1.5, 0.25, -1.5}},  // SXF_一点長鎖線
    {u"SXF_\u4E8C\u70B9\u9577\u9396\u7DDA", u"05 long_dashed_double-dotted ---- . . ----", 6, {12, -1.5, 0.25, -1.5, 0.25, -1.5}},  // SXF_二点長鎖線
    {u"SXF_\u4E09\u70B9\u9577\u9396\u7DDA", u"06 long_dashed_triplicate-dotted ---- ... ----", 8, {12, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}},  // SXF_三点長鎖線
    {u"SXF_\u70B9\u7DDA", u"07 dotted . . . . . . . . . . . .", 2, {0.25, -1.5}},  // SXF_点線
    {u"SXF_\u4E00\u70B9\u9396\u7DDA", u"08 chain ---- - --- - --- - ---", 4, {12, -1.5, 3.5, -1.5}},  // SXF_一点鎖線
    {u"SXF_\u4E8C\u70B9\u9396\u7DDA", u"09 chain_double_dash ---- - - ---- - - ----", 6, {12, -1.5, 3.5, -1.5, 3.5, -1.5}},  // SXF_二点鎖線
    {u"SXF_\u4E00\u70B9\u77ED\u9396\u7DDA", u"10 dashed_dotted -- . -- . -- . --", 4, {6, -1.5, 0.25, -1.5}},  // SXF_一点短鎖線
    {u"SXF_\u4E00\u70B9\u4E8C\u77ED\u9396\u7DDA", u"11 double-dashed_dotted -- -- . -- --", 6, {6, -1.5, 6, -1.5, 0.25, -1.5}},  // SXF_一点二短鎖線
    {u"SXF_\u4E8C\u70B9\u77ED\u9396\u7DDA", u"12 dashed_double_dotted -- . . -- . . --", 6, {6, -1.5, 0.25, -1.5, 0.25, -1.5}},  // SXF_二点短鎖線
    {u"SXF_\u4E8C\u70B9\u4E8C\u77ED\u9396\u7DDA", u"13 double-dashed_double-dotted -- -- . . -- --", 8, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5}},  // SXF_二点二短鎖線
    {u"SXF_\u4E09\u70B9\u77ED\u9396\u7DDA", u"14 dashed triplicate-dotted -- . . . -- . . . --", 8, {6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}},  // SXF_三点短鎖線
    {u"SXF_\u4E09\u70B9\u4E8C\u77ED\u9396\u7DDA", u"15 double-dashed triplicate-dotted -- -- . . . -- --", 10, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}},  // SXF_三点二短鎖線
};
// clang-format on

constexpr int32_t kPlainLtypes = 18;

// What a block is drawn with: layer 0, by block unless a colour is given.
constexpr int32_t kByBlock = -1;
// The colour index given to the filled parts of the marker blocks, while their outlines stay by
// block.
constexpr int32_t kFillColour = 255;

struct Pt {
  double x, y;
};

// Turns degrees into a point on a circle about the origin. Polar(2, 90) gives about (0, 2), since
// the cosine of the converted angle is only near 0.
Pt Polar(double r, double deg) {
  const double a = deg * std::numbers::pi / 180.0;
  return {r * std::cos(a), r * std::sin(a)};
}

// Adds to one block definition and remembers whether every add succeeded.
class BlockPen {
 public:
  // A negative block index starts the pen as failed.
  BlockPen(TDXFmodel& m, int32_t bn) : m_(m), bn_(bn), ok_(bn >= 0) {}
  bool ok() const { return ok_; }

  // The &= keeps ok false once any add has failed, but every later call is still made.
  void Line(Pt a, Pt b) {
    ok_ &= m_.AddBlockLine(bn_, 0, 0, kByBlock, kByBlock, kByBlock, a.x, a.y, b.x, b.y);
  }
  // A line through the origin, its ends at distance r.
  void Through(double r, double deg) { Line(Polar(r, deg), Polar(r, deg + 180.0)); }
  // The modulo joins the last point back to the first, so three points give three lines. An empty
  // span draws nothing.
  void Outline(std::span<const Pt> p) {
    for (size_t i = 0; i < p.size(); ++i)
      Line(p[i], p[(i + 1) % p.size()]);
  }
  void Circle(double r) { Arc(0, 0, r, 0, 360); }
  void Arc(double x, double y, double r, double start, double sweep) {
    ok_ &= m_.AddBlockArc(bn_, 0, 0, kByBlock, kByBlock, kByBlock, x, y, r, 1.0, start, sweep, 0.0);
  }
  void Solid(int32_t co, Pt a, Pt b, Pt c) {
    ok_ &= m_.AddBlockSolid3(bn_, 0, 0, co, a.x, a.y, b.x, b.y, c.x, c.y);
  }
  void Solid(int32_t co, Pt a, Pt b, Pt c, Pt d) {
    ok_ &= m_.AddBlockSolid4(bn_, 0, 0, co, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
  }
  // A round dot of diameter 2h: a closed polyline of two half circles, h wide.
  void Dot(int32_t co, double h) {
    // Each vertex carries an angle of pi, which the writer turns into a bulge of tan(pi/4) = 1, a
    // half circle. With h = 1.25 the centre line has radius 0.625, and the band 1.25 wide reaches
    // out to radius 1.25.
    const TDXF_PLinePoint v[2] = {{-h / 2, 0, std::numbers::pi}, {h / 2, 0, std::numbers::pi}};
    ok_ &= m_.AddBlockPLine(bn_, 0, 0, co, kByBlock, kByBlock, h, h, true, 2, v);
  }

 private:
  TDXFmodel& m_;
  int32_t bn_;
  bool ok_;
};

constexpr double kMarker = 1.25;
constexpr Pt kArrow[3] = {{0, 0}, {-7.5, kMarker}, {-7.5, -kMarker}};
constexpr Pt kSquare[4] = {
    {kMarker, kMarker}, {-kMarker, kMarker}, {-kMarker, -kMarker}, {kMarker, -kMarker}};

// The point block for point conversions 2 to 6, r the point size.
void DrawTen(BlockPen& pen, int32_t kind, double r) {
  // The corners run in order round the origin, which both the outline and the four-corner solid
  // take as given. The writer reorders solid corners itself for the file.
  const Pt diamond[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  switch (kind) {
    case 2:  // double circle
      pen.Circle(r);
      pen.Circle(r / 2);
      break;
    case 3:  // circle and cross
      pen.Circle(r);
      pen.Line({-r, 0}, {r, 0});
      pen.Line({0, r}, {0, -r});
      break;
    case 4:
      pen.Outline(diamond);
      break;
    case 5:
      pen.Solid(kByBlock, diamond[0], diamond[1], diamond[2], diamond[3]);
      break;
    // Each quarter is a four-corner solid from the centre through the points at 0, 45 and 90
    // degrees past 90q, so the disc is an octagon. For q = 1 these are 90, 135 and 180 degrees.
    default:  // 6: a disc of four quarter fans
      for (int q = 0; q < 4; ++q)
        pen.Solid(kByBlock, {0, 0}, Polar(r, 90.0 * q), Polar(r, 90.0 * q + 45.0),
                  Polar(r, 90.0 * q + 90.0));
      break;
  }
}

}  // namespace

bool AddDefaultLtypes(TDXFmodel& m, bool sxf) {
  // Without sxf only the first kPlainLtypes rows are taken, so the SXF rows must stay after the
  // plain ones.
  const size_t rows = sxf ? std::size(kLtypes) : kPlainLtypes;
  bool ok = true;
  for (size_t i = 0; i < rows; ++i) {
    const LtypeRow& row = kLtypes[i];
    ok &= m.AddLtype(row.nam, row.exp, row.n,
                     std::span<const double>(row.pt, static_cast<size_t>(row.n)));
  }
  return ok;
}

bool AddDefaultLayers(TDXFmodel& m) {
  // The add order is what makes these layers 0 to 3. Each add is tried even after an earlier one
  // fails.
  bool ok = m.AddLayer(u"0", 7, 1, 0, true, true);
  ok &= m.AddLayer(u"DEFPOINTS", 7, 1, 0, true, false);
  ok &= m.AddLayer(u"HOJO", 6, 9, 0, true, false);
  ok &= m.AddLayer(u"VP", 7, 1, 0, false, false);
  return ok;
}

bool AddDefaultStyles(TDXFmodel& m) {
  // A height of 0 (free height) is stored as the smallest height the table keeps.
  bool ok = m.AddStyle(u"Standard", u"txt", u"extfont2.shx", 0.0, 1.0, 0.0, 2.5, false);
  ok &= m.AddStyle(u"Annotative", u"txt.shx", u"extfont2.shx", 0.0, 1.0, 0.0, 2.5, false);
  return ok;
}

bool AddPointBlocks(TDXFmodel& m) {
  bool ok = true;
  // Reset first, so a drawing whose point conversion is outside 2 to 6 keeps no stale index.
  m.tenidx = -1;
  if (m.tentyp >= 2 && m.tentyp <= 6) {
    m.tenidx = m.AddBlockDef(u"_TRANS_TEN", -1);
    BlockPen pen(m, m.tenidx);
    DrawTen(pen, m.tentyp, m.tenrad);
    ok &= pen.ok();
  }
  const double k = kMarker;
  // 1.25 * sqrt(2) is about 1.768: the radius of the marker-8 arcs and the distance of their
  // centres from the origin.
  const double s2 = kMarker * std::numbers::sqrt2;
  const double tri = 5.0 / 3.0;
  // An upright equilateral triangle about the origin. Polar(5/3, 90) is about (0, 1.667), and the
  // other corners sit at 210 and 330 degrees.
  const Pt triangle[3] = {Polar(tri, 90), Polar(tri, 210), Polar(tri, 330)};
  // Each marker gets its own block. Drawing is skipped when the block could not be made, and that
  // failure still clears ok.
  auto add = [&](const char16_t* name, auto&& draw) {
    BlockPen pen(m, m.AddBlockDef(name, -1));
    if (pen.ok()) draw(pen);
    ok &= pen.ok();
  };
  // Three lines through the origin at 30, 90 and 150 degrees make a six-armed star of radius 1.25.
  add(u"_TRANS_TMARKER_1", [&](BlockPen& p) {
    for (double deg : {90.0, 30.0, 150.0})
      p.Through(k, deg);
  });
  add(u"_TRANS_TMARKER_2", [&](BlockPen& p) { p.Circle(k); });
  add(u"_TRANS_TMARKER_4", [&](BlockPen& p) {
    p.Through(k, 90);
    p.Through(k, 0);
  });
  add(u"_TRANS_TMARKER_5", [&](BlockPen& p) { p.Outline(kSquare); });
  add(u"_TRANS_TMARKER_6", [&](BlockPen& p) { p.Outline(triangle); });
  add(u"_TRANS_TMARKER_7", [&](BlockPen& p) {
    p.Through(k, 45);
    p.Through(k, 135);
  });
  add(u"_TRANS_TMARKER1", [&](BlockPen& p) {
    p.Solid(kFillColour, kArrow[0], kArrow[1], kArrow[2]);
    p.Outline(kArrow);
  });
  add(u"_TRANS_TMARKER2", [&](BlockPen& p) {
    p.Solid(kFillColour, kSquare[0], kSquare[1], kSquare[2], kSquare[3]);
    p.Outline(kSquare);
  });
  add(u"_TRANS_TMARKER3", [&](BlockPen& p) {
    p.Dot(kFillColour, k);
    p.Circle(k);
  });
  add(u"_TRANS_TMARKER4", [&](BlockPen& p) { p.Circle(k); });
  add(u"_TRANS_TMARKER5",
      [&](BlockPen& p) { p.Solid(kByBlock, kSquare[0], kSquare[1], kSquare[2], kSquare[3]); });
  add(u"_TRANS_TMARKER6", [&](BlockPen& p) { p.Solid(kByBlock, kArrow[0], kArrow[1], kArrow[2]); });
  add(u"_TRANS_TMARKER7", [&](BlockPen& p) { p.Dot(kByBlock, k); });
  add(u"_TRANS_TMARKER8", [&](BlockPen& p) {
    // Two quarter arcs of radius s2, centred on (s2, 0) and (-s2, 0). The first runs from (s2, s2)
    // at 90 degrees to the origin at 180. The second runs from (-s2, -s2) at 270 to the origin at
    // 360, giving an S through the centre.
    p.Arc(s2, 0, s2, 90, 90);
    p.Arc(-s2, 0, s2, 270, 90);
  });
  add(u"_TRANS_TMARKER9", [&](BlockPen& p) {
    p.Line(kArrow[0], kArrow[1]);
    p.Line(kArrow[0], kArrow[2]);
  });
  // A single slash of half-length 2.5 at 45 degrees, from about (-1.77, -1.77) to (1.77, 1.77).
  add(u"_TRANS_TMARKER10", [&](BlockPen& p) { p.Through(2.5, 45); });
  add(u"_TRANS_TMARKER11", [&](BlockPen& p) { p.Outline(kArrow); });
  return ok;
}

}  // namespace jwwkit
