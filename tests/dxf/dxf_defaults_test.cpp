/*
 * Checks what the dxf_defaults helpers add to an empty TDXFmodel. These are the default line types
 * with and without the SXF rows, the four default layers and two text styles, and the marker and
 * point blocks chosen by SetTenTransType. Each helper returns true and fills the model's vectors
 * in a fixed order. The tests therefore address line types, layers and blocks by position, and use
 * GetBlockIdx through Block to find a block by name. Marker geometry is compared with values
 * worked out from the marker sizes, within a small tolerance wherever sines or square roots are
 * involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dxf/dxf_defaults.h"
#include "dxf/dxf_model.h"

namespace jwwkit {
namespace {

TEST(DxfDefaults, LineTypesWithAndWithoutSxfRows) {
  TDXFmodel plain;
  ASSERT_TRUE(AddDefaultLtypes(plain, false));
  EXPECT_EQ(plain.ltps.size(), 18u);

  // The true flag keeps the same 18 plain rows and appends 14 SXF rows after them, so rows 19 to
  // 32 are the SXF types.
  TDXFmodel m;
  ASSERT_TRUE(AddDefaultLtypes(m, true));
  ASSERT_EQ(m.ltps.size(), 32u);
  struct Row {
    size_t row;  // 1-based
    const char16_t* nam;
    const char16_t* exp;
    std::vector<double> pt;
  } const rows[] = {
      {1, u"Continuous", u"Solid line", {}},
      {2, u"DOT", u"Dot . . . . . . . . . . . . . . . . . . . . . . . .", {0, -6.35}},
      {7,
       u"PHANTOM",
       u"Phantom ______  __  __  ______  __  __  ______",
       {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}},
      {10, u"RAND1", u"ランダム線1", {1, -2, 3, -4}},
      {14, u"RAND5", u"ランダム線5", {5, -6, 7, -8}},
      {18, u"DASHEDX4", u"Dashed (4x) ________  ________  _______  ____", {50.8, -12.7}},
      {19, u"SXF_破線", u"02 dashed -- -- -- -- -- --", {6, -1.5}},
      {23,
       u"SXF_三点長鎖線",
       u"06 long_dashed_triplicate-dotted ---- ... ----",
       {12, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}},
      {28,
       u"SXF_一点二短鎖線",
       u"11 double-dashed_dotted -- -- . -- --",
       {6, -1.5, 6, -1.5, 0.25, -1.5}},
      {32,
       u"SXF_三点二短鎖線",
       u"15 double-dashed triplicate-dotted -- -- . . . -- --",
       {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    // The row numbers are 1-based, so row 1 is ltps[0].
    const TDXF_Ltype& lt = m.ltps[r.row - 1];
    EXPECT_EQ(lt.nam, r.nam);
    EXPECT_EQ(lt.exp, r.exp);
    EXPECT_EQ(lt.pt, r.pt);
    // n must match the number of pattern entries, and pl the sum of their absolute values. For
    // PHANTOM that is 31.75 + 5 × 6.35 = 63.5, with negative entries counted by size.
    EXPECT_EQ(lt.n, static_cast<int32_t>(r.pt.size()));
    double pl = 0;
    for (double e : r.pt)
      pl += std::fabs(e);
    EXPECT_DOUBLE_EQ(lt.pl, pl);
  }
}

TEST(DxfDefaults, LayersAndTextStyles) {
  TDXFmodel m;
  ASSERT_TRUE(AddDefaultLayers(m));
  ASSERT_TRUE(AddDefaultStyles(m));
  struct Layer {
    const char16_t* nam;
    int32_t col, ltp;
    bool dsp, prn;
  } const layers[] = {{u"0", 7, 1, true, true},
                      {u"DEFPOINTS", 7, 1, true, false},
                      {u"HOJO", 6, 9, true, false},
                      {u"VP", 7, 1, false, false}};
  // The four layers come in this fixed order, each with width 0, and only layer 0 is both
  // displayed and printed.
  ASSERT_EQ(m.lays.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m.lays[i].nam, layers[i].nam);
    EXPECT_EQ(m.lays[i].col, layers[i].col);
    EXPECT_EQ(m.lays[i].ltp, layers[i].ltp);
    EXPECT_EQ(m.lays[i].wid, 0);
    EXPECT_EQ(m.lays[i].dsp, layers[i].dsp);
    EXPECT_EQ(m.lays[i].prn, layers[i].prn);
  }
  ASSERT_EQ(m.msts.size(), 2u);
  EXPECT_EQ(m.msts[0].nam, u"Standard");
  EXPECT_EQ(m.msts[0].fo1, u"txt");
  EXPECT_EQ(m.msts[1].nam, u"Annotative");
  EXPECT_EQ(m.msts[1].fo1, u"txt.shx");
  // Both styles share the same fo2, mh, mw, mhl and fla; they differ only in name and fo1.
  for (const TDXF_Style& s : m.msts) {
    EXPECT_EQ(s.fo2, u"extfont2.shx");
    EXPECT_EQ(s.mh, 1.0e-10);  // free height, clamped
    EXPECT_EQ(s.mw, 1.0);
    EXPECT_EQ(s.mhl, 2.5);
    EXPECT_FALSE(s.fla);
  }
}

// Looks a block up by name. On a miss it records a failure and falls back to index 0, so the
// caller still gets a reference instead of indexing with -1.
const TDXF_EntityLists& Block(const TDXFmodel& m, const char16_t* name) {
  const int32_t i = m.GetBlockIdx(UStringView(name));
  EXPECT_GE(i, 0) << "no block";
  return m.deBlockDef[static_cast<size_t>(std::max(i, 0))].dm;
}

TEST(DxfDefaults, MarkerBlocksWithoutPointBlock) {
  TDXFmodel m;
  AddDefaultLayers(m);
  m.SetTenTransType(1, 0.5);
  ASSERT_TRUE(AddPointBlocks(m));
  // Kind 1 makes no point block, so tenidx stays -1 and only the seventeen marker blocks are
  // added; the kinds in PointBlockForEachConversion add one more block first.
  EXPECT_EQ(m.tenidx, -1);
  const char16_t* names[] = {u"_TRANS_TMARKER_1", u"_TRANS_TMARKER_2", u"_TRANS_TMARKER_4",
                             u"_TRANS_TMARKER_5", u"_TRANS_TMARKER_6", u"_TRANS_TMARKER_7",
                             u"_TRANS_TMARKER1",  u"_TRANS_TMARKER2",  u"_TRANS_TMARKER3",
                             u"_TRANS_TMARKER4",  u"_TRANS_TMARKER5",  u"_TRANS_TMARKER6",
                             u"_TRANS_TMARKER7",  u"_TRANS_TMARKER8",  u"_TRANS_TMARKER9",
                             u"_TRANS_TMARKER10", u"_TRANS_TMARKER11"};
  // The markers come in this fixed order, so each name is checked by its position.
  ASSERT_EQ(m.deBlockDef.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(m.deBlockDef[i].nam, names[i]);

  // Three lines through the origin at 90, 30 and 150 degrees.
  const TDXF_EntityLists& star = Block(m, u"_TRANS_TMARKER_1");
  ASSERT_EQ(star.Line.size(), 3u);
  EXPECT_NEAR(star.Line[0].x1, 0, 1e-12);
  EXPECT_NEAR(star.Line[0].y1, 1.25, 1e-12);
  EXPECT_NEAR(star.Line[0].y2, -1.25, 1e-12);
  // Each line runs 1.25 out from the origin, so the 30 degree one starts at (1.25·cos 30°,
  // 1.25·sin 30°) ≈ (1.083, 0.625).
  EXPECT_NEAR(star.Line[1].x1, 1.25 * std::sqrt(3.0) / 2, 1e-12);
  EXPECT_NEAR(star.Line[1].y1, 0.625, 1e-12);
  // Marker lines sit on layer index 0 with -1 in col, typ and wid, the same -1 colour that the
  // plain solids below carry.
  for (const TDXF_Line& l : star.Line) {
    EXPECT_EQ(l.lay, 0);
    EXPECT_EQ(l.col, -1);
    EXPECT_EQ(l.typ, -1);
    EXPECT_EQ(l.wid, -1);
  }
  // Triangle through 90, 210 and 330 degrees on a circle of radius 5/3.
  const TDXF_EntityLists& tri = Block(m, u"_TRANS_TMARKER_6");
  ASSERT_EQ(tri.Line.size(), 3u);
  EXPECT_NEAR(tri.Line[0].y1, 5.0 / 3.0, 1e-12);
  // The first side runs from the top vertex at 90 degrees to the one at 210, whose x is (5/3)·cos
  // 210° ≈ -1.443.
  EXPECT_NEAR(tri.Line[0].x2, -5.0 / 3.0 * std::sqrt(3.0) / 2, 1e-12);
  EXPECT_NEAR(tri.Line[2].x2, 0, 1e-12);  // closes at the top
  // Filled arrowhead in colour 255 plus its outline.
  const TDXF_EntityLists& arrow = Block(m, u"_TRANS_TMARKER1");
  ASSERT_EQ(arrow.Sld3.size(), 1u);
  EXPECT_EQ(arrow.Sld3[0].col, 255);
  // The three-corner solid's base lies at x -7.5 and spans y 1.25 to -1.25; the three lines trace
  // its outline.
  EXPECT_EQ(arrow.Sld3[0].x2, -7.5);
  EXPECT_EQ(arrow.Sld3[0].y2, 1.25);
  EXPECT_EQ(arrow.Sld3[0].y3, -1.25);
  EXPECT_EQ(arrow.Line.size(), 3u);
  EXPECT_EQ(Block(m, u"_TRANS_TMARKER6").Sld3[0].col, -1);
  // Filled square in colour 255 plus its outline; the plain one by block.
  const TDXF_EntityLists& square = Block(m, u"_TRANS_TMARKER2");
  ASSERT_EQ(square.Sld4.size(), 1u);
  EXPECT_EQ(square.Sld4[0].col, 255);
  EXPECT_EQ(square.Line.size(), 4u);
  EXPECT_EQ(Block(m, u"_TRANS_TMARKER5").Sld4[0].col, -1);
  // Dot: a closed two-vertex polyline of half circles, 1.25 wide, and a circle.
  const TDXF_EntityLists& dot = Block(m, u"_TRANS_TMARKER3");
  ASSERT_EQ(dot.PLin.size(), 1u);
  EXPECT_TRUE(dot.PLin[0].clf);
  EXPECT_EQ(dot.PLin[0].col, 255);
  EXPECT_EQ(dot.PLin[0].wd1, 1.25);
  EXPECT_EQ(dot.PLin[0].wd2, 1.25);
  const auto v = dot.Vertices(dot.PLin[0]);
  ASSERT_EQ(v.size(), 2u);
  // The vertices lie 1.25 apart on the x axis, so the half circles between them have radius 0.625.
  // Drawn 1.25 wide, they reach out to radius 1.25, the radius of the circle beside them.
  EXPECT_EQ(v[0].x, -0.625);
  EXPECT_EQ(v[1].x, 0.625);
  EXPECT_DOUBLE_EQ(v[0].a, std::numbers::pi);
  EXPECT_DOUBLE_EQ(v[1].a, std::numbers::pi);
  ASSERT_EQ(dot.Circ.size(), 1u);
  EXPECT_EQ(dot.Circ[0].r, 1.25);
  // Two quarter arcs meeting at the origin.
  const TDXF_EntityLists& wave = Block(m, u"_TRANS_TMARKER8");
  ASSERT_EQ(wave.Arc.size(), 2u);
  // r = 1.25·√2 ≈ 1.768 is both the arcs' radius and the distance of their centres left and right
  // of the origin.
  const double r = 1.25 * std::sqrt(2.0);
  EXPECT_DOUBLE_EQ(wave.Arc[0].x, r);
  EXPECT_DOUBLE_EQ(wave.Arc[0].r, r);
  EXPECT_EQ(wave.Arc[0].sa, 90);
  EXPECT_EQ(wave.Arc[0].da, 90);
  EXPECT_DOUBLE_EQ(wave.Arc[1].x, -r);
  EXPECT_EQ(wave.Arc[1].sa, 270);
  // One diagonal, half length 2.5.
  const TDXF_EntityLists& slash = Block(m, u"_TRANS_TMARKER10");
  ASSERT_EQ(slash.Line.size(), 1u);
  // Both components are 2.5/√2 ≈ 1.768, so the ends lie 2.5 from the origin on a diagonal.
  EXPECT_NEAR(slash.Line[0].x1, 2.5 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(slash.Line[0].y2, -2.5 / std::sqrt(2.0), 1e-12);
}

TEST(DxfDefaults, PointBlockForEachConversion) {
  // For each point kind at size 2, the number of circles, lines, and three- and four-corner solids
  // expected in the _TRANS_TEN block.
  struct Case {
    int32_t kind;
    size_t circles, lines, solids3, solids4;
  } const cases[] = {
      {2, 2, 0, 0, 0},  // circles r and r/2
      {3, 1, 2, 0, 0},  // circle and cross
      {4, 0, 4, 0, 0},  // diamond outline
      {5, 0, 0, 0, 1},  // filled diamond
      {6, 0, 0, 0, 4},  // disc of four fans
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TDXFmodel m;
    AddDefaultLayers(m);
    m.SetTenTransType(c.kind, 2.0);
    ASSERT_TRUE(AddPointBlocks(m));
    // With a point block, tenidx is 0 and _TRANS_TEN comes before the seventeen markers, making 18
    // blocks.
    ASSERT_EQ(m.tenidx, 0);
    EXPECT_EQ(m.deBlockDef.size(), 18u);
    const TDXF_EntityLists& b = m.deBlockDef[0].dm;
    EXPECT_EQ(m.deBlockDef[0].nam, u"_TRANS_TEN");
    EXPECT_EQ(b.Circ.size(), c.circles);
    EXPECT_EQ(b.Line.size(), c.lines);
    EXPECT_EQ(b.Sld3.size(), c.solids3);
    EXPECT_EQ(b.Sld4.size(), c.solids4);
    if (c.kind == 2) {
      // The inner circle has half the size: 2 / 2 = 1.
      EXPECT_EQ(b.Circ[1].r, 1.0);
    }
    if (c.kind == 5) {
      EXPECT_EQ(b.Sld4[0].x1, 2.0);  // outline order: (r,0), (0,r), (-r,0), (0,-r)
      EXPECT_EQ(b.Sld4[0].y2, 2.0);
      EXPECT_EQ(b.Sld4[0].x3, -2.0);
      EXPECT_EQ(b.Sld4[0].y4, -2.0);
    }
    if (c.kind == 6) {
      // Second fan: centre, (0, r), the point at 135 degrees, (-r, 0).
      const TDXF_Solid4& s = b.Sld4[1];
      // At size 2 the 135 degree corner is (2·cos 135°, 2·sin 135°) = (-√2, √2), which sits
      // between (0, 2) and (-2, 0).
      EXPECT_EQ(s.x1, 0.0);
      EXPECT_NEAR(s.y2, 2.0, 1e-12);
      EXPECT_NEAR(s.x3, -std::sqrt(2.0), 1e-12);
      EXPECT_NEAR(s.y3, std::sqrt(2.0), 1e-12);
      EXPECT_NEAR(s.x4, -2.0, 1e-12);
    }
  }
}

}  // namespace
}  // namespace jwwkit
