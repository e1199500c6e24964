/*
 * Tests that MeasureExtents, ExtentsSeedPoint and GetMinMaxZahyo find a drawing's box, and that
 * layer states, paper sizes, font name lists and whole-drawing move and scale match tables of
 * cases. Each builder appends one entity and records it in EntNo under the running count, so every
 * list and its count stay in step unless a test changes them on purpose. Measure hands a copy of a
 * start box, by default (0, 0)-(400, 400), to MeasureExtents. When the drawing gives a seed point,
 * the box starts there; otherwise the start box is kept and only extended. Tests with inserts call
 * MakeBlockTree after adding definitions and inserts, because inserted contents are placed through
 * the tree nodes.
 */
#include "jww/extents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "attributes/gra_attribute.h"
#include "jww/drawing_summary.h"
#include "jww/jww_data.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

// Angles given to arcs and curved solids are radians, so a quarter turn is written as kPi / 2.
constexpr double kPi = 3.14159265358979323846;

// Small builders for the entity lists; each adds one entity and counts it.
void AddLine(TJwwEntities& d, double x1, double y1, double x2, double y2) {
  TEntJwwLine l;
  l.start_x = x1, l.start_y = y1, l.end_x = x2, l.end_y = y2;
  d.EntLine.push_back(l);
  // The post-increment records the count before adding as the new entry's index. That matches its
  // position in EntLine only while the count and the list size agree.
  d.EntNo.push_back({kEntLine, d.EntLineN++});
}

// The centre goes into start_x/start_y, and bZenEnFlg is set only for `full`. The full-circle
// cases show the flag gives a whole circle even with a sweep of 0, and that k with tilt gives a
// flattened, turned ellipse.
TEntJwwEnko Arc(double cx, double cy, double r, double start, double sweep, double k = 1,
                double tilt = 0, bool full = false) {
  TEntJwwEnko e;
  e.start_x = cx, e.start_y = cy, e.dHankei = r, e.radKaishiKaku = start, e.radEnkoKaku = sweep;
  e.dHenpeiRitsu = k, e.radKatamukiKaku = tilt, e.bZenEnFlg = full ? 1 : 0;
  return e;
}
void AddArc(TJwwEntities& d, const TEntJwwEnko& e) {
  d.EntEnko.push_back(e);
  d.EntNo.push_back({kEntEnko, d.EntEnkoN++});
}

void AddPoint(TJwwEntities& d, double x, double y) {
  TEntJwwTen t;
  t.start_x = x, t.start_y = y;
  d.EntTen.push_back(t);
  d.EntNo.push_back({kEntTen, d.EntTenN++});
}

// The default string has no image prefix, so the box comes from the two ends alone; the image
// cases pass their own string.
TEntJwwMoji Text(double x1, double y1, double x2, double y2, const char16_t* s = u"A",
                 const char16_t* font = u"MS Gothic") {
  TEntJwwMoji m;
  m.start_x = x1, m.start_y = y1, m.end_x = x2, m.end_y = y2, m.str = s, m.strFontName = font;
  return m;
}
void AddText(TJwwEntities& d, const TEntJwwMoji& m) {
  d.EntMoji.push_back(m);
  d.EntNo.push_back({kEntMoji, d.EntMojiN++});
}

// With pen styles 101, 111 and 121 the tests treat the first pair as a centre and end_x as a
// radius. Moving leaves that radius alone and scaling doubles it. A plain style uses all four
// corner pairs.
void AddSolid(TJwwEntities& d, uint8_t style, double a, double b, double c, double e, double f,
              double g, double h, double i) {
  TEntJwwSolid s;
  s.att.nPenStyle = style;
  s.start_x = a, s.start_y = b, s.end_x = c, s.end_y = e;
  s.DPoint2_x = f, s.DPoint2_y = g, s.DPoint3_x = h, s.DPoint3_y = i;
  d.EntSolid.push_back(s);
  d.EntNo.push_back({kEntSolid, d.EntSolidN++});
}

TEntJwwBlock Insert(uint32_t number, double x, double y, double sx = 1, double sy = 1,
                    double rad = 0) {
  TEntJwwBlock b;
  b.nNumber = number;
  b.DPKijunTen_x = x, b.DPKijunTen_y = y, b.dBairitsuX = sx, b.dBairitsuY = sy;
  b.radKaitenKaku = rad;
  return b;
}
void AddInsert(TJwwEntities& d, const TEntJwwBlock& b) {
  d.EntBlock.push_back(b);
  d.EntNo.push_back({kEntBlock, d.EntBlockN++});
}

// The returned reference points into EntBlockDef, so it holds only until the next push; each test
// finishes filling one definition before adding another.
TEntJwwBlockDef& AddDef(TJwwEntities& d, uint32_t number) {
  TEntJwwBlockDef b;
  b.nNumber = number;
  d.EntBlockDef.push_back(b);
  d.EntBlockDefN++;
  return d.EntBlockDef.back();
}

// The box is taken by value, so each call starts from (0, 0)-(400, 400) unless another box is
// given, and returns what MeasureExtents wrote.
ZahyoBox Measure(const TJwwEntities& d, ZahyoBox box = {0, 0, 400, 400}) {
  MeasureExtents(d, box);
  return box;
}

// A tolerance of 0 demands exact values for boxes built from plain coordinates; the default 1e-9
// absorbs rounding where sines and square roots enter.
void ExpectBox(const ZahyoBox& b, double x1, double y1, double x2, double y2, double tol = 1e-9) {
  EXPECT_NEAR(b.MinX, x1, tol);
  EXPECT_NEAR(b.MinY, y1, tol);
  EXPECT_NEAR(b.MaxX, x2, tol);
  EXPECT_NEAR(b.MaxY, y2, tol);
}

TEST(Extents, LonePointIsWidenedByTen) {
  TJwwEntities d;
  AddPoint(d, 5, 7);
  // One point has no width or height, so the box is widened by 10 on every side: (5, 7) gives (-5,
  // -3)-(15, 17).
  ExpectBox(Measure(d), -5, -3, 15, 17, 0);
}

TEST(Extents, EmptyDrawingLeavesExtents) {
  TJwwEntities d;
  // A definition that nothing inserts does not count either.
  TEntJwwBlockDef& def = AddDef(d, 1);
  def.mTen.push_back({});
  def.mTenN = 1;
  // The tree is built, but no insert places the definition, so its point at the origin is never
  // measured.
  d.MakeBlockTree();
  // Even a box of no size stays as it is: nothing was measured.
  for (const ZahyoBox before : {ZahyoBox{1, 2, 3, 4}, ZahyoBox{5, 5, 5, 5}}) {
    ExpectBox(Measure(d, before), before.MinX, before.MinY, before.MaxX, before.MaxY, 0);
  }
}

TEST(Extents, SeedOrderOfKinds) {
  // Each drawing holds one entity of every kind from `first` on; the seed is
  // the first of them, in the fixed order of kinds.
  struct Case {
    int32_t first;
    double x, y;
  } cases[] = {
      {kEntLine, 1, 2},   {kEntEnko, 3, 4},    {kEntTen, 5, 6},     {kEntMoji, 7, 8},
      {kEntSunpo, 9, 10}, {kEntSolid, 11, 12}, {kEntBlock, 13, 14},
  };
  for (const auto& c : cases) {
    TJwwEntities d;
    // Adding every kind from `first` on relies on the kind constants rising in the order the cases
    // list them.
    if (c.first <= kEntLine) AddLine(d, 1, 2, 0, 0);
    if (c.first <= kEntEnko) AddArc(d, Arc(3, 4, 1, 0, 1));
    if (c.first <= kEntTen) AddPoint(d, 5, 6);
    if (c.first <= kEntMoji) AddText(d, Text(7, 8, 9, 9));
    if (c.first <= kEntSunpo) {
      TEntJwwSunpo s;
      s.Sen.start_x = 9, s.Sen.start_y = 10;
      d.EntSunpo.push_back(s);
      // No EntNo entry is added here, yet the seed still finds (9, 10), so dimensions are reached
      // through EntSunpo and its count.
      d.EntSunpoN++;
    }
    if (c.first <= kEntSolid) AddSolid(d, 101, 11, 12, 1, 1, 0, 0, 1, 0);  // curved: its centre
    // Number 99 has no definition, yet the insert's base point still seeds when it is the only
    // kind present.
    AddInsert(d, Insert(99, 13, 14));
    double x = 0, y = 0;
    ASSERT_TRUE(ExtentsSeedPoint(d, x, y)) << c.first;
    EXPECT_EQ(x, c.x) << c.first;
    EXPECT_EQ(y, c.y) << c.first;
  }
  TJwwEntities none;
  double x = 0, y = 0;
  // With no entity of any kind there is no seed, and the call reports false.
  EXPECT_FALSE(ExtentsSeedPoint(none, x, y));
}

TEST(Extents, ArcsSeedWithTheirCentre) {
  TJwwEntities d;
  // The upper quarter of a circle around (100, 100): the centre lies outside it.
  AddArc(d, Arc(100, 100, 10, kPi / 4, kPi / 2));
  const double h = 10 * std::sqrt(0.5);
  // Ends at 45 and 135 degrees give x from 100 - h to 100 + h, with h about 7.07. The top of the
  // circle gives y 110, and the seeding centre pulls the bottom down to 100.
  ExpectBox(Measure(d), 100 - h, 100, 100 + h, 110);
}

TEST(Extents, FirstTextWithCoincidingEndsSeedsNothing) {
  TJwwEntities d;
  AddText(d, Text(1000, 1000, 1000, 1000));  // no extent, not even later
  AddText(d, Text(500, 10, 600, 20));
  AddText(d, Text(-7, -7, -7, -7));
  // The first text seeds nothing, so the start box is kept and only extended. The second text
  // moves MaxX to 600, while the third, whose ends coincide, would have lowered the minimum to -7
  // and does not.
  ExpectBox(Measure(d), 0, 0, 600, 400, 0);
}

TEST(Extents, ClampsAtOneHundredMillionIgnoresBeyondFiveHundredBillion) {
  TJwwEntities d;
  AddPoint(d, 0, 0);
  AddPoint(d, 2e8, -2e8);
  AddPoint(d, 6e11, 1);
  AddPoint(d, 1, -6e11);
  AddPoint(d, std::numeric_limits<double>::quiet_NaN(), 5);
  AddPoint(d, std::numeric_limits<double>::infinity(), 5);
  // The box is seeded at (0, 0), and (2e8, -2e8) is clamped to (1e8, -1e8). The points with 6e11,
  // -6e11, NaN or infinity are dropped whole, since their other coordinate would have moved the
  // box; the result is (0, -1e8)-(1e8, 0).
  ExpectBox(Measure(d), 0, -1e8, 1e8, 0, 0);

  // A first point out of range seeds nothing; the rest only extend.
  TJwwEntities far;
  AddPoint(far, 6e11, 0);
  AddPoint(far, 500, 500);
  ExpectBox(Measure(far), 0, 0, 500, 500, 0);

  // A NaN left in the shared extents is clamped away by the next measurement.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TJwwEntities text_only;
  AddText(text_only, Text(1, 1, 1, 1));
  AddText(text_only, Text(2, 2, 3, 3));
  // Neither text seeds, so only the NaN start box is extended. The expected result is the full
  // clamp range on every side, not the text's (2, 2)-(3, 3).
  ExpectBox(Measure(text_only, {nan, nan, nan, nan}), -1e8, -1e8, 1e8, 1e8, 0);
}

TEST(Extents, FullCircleAndTheSameCircleAsArc) {
  struct Case {
    TEntJwwEnko arc;
    double x1, y1, x2, y2;
  } cases[] = {
      {Arc(0, 0, 10, 0, 0, 1, 0, true), -10, -10, 10, 10},
      {Arc(0, 0, 10, 0, 2 * kPi), -10, -10, 10, 10},
      // A flattened ellipse tilted upright.
      {Arc(0, 0, 10, 0, 0, 0.5, kPi / 2, true), -5, -10, 5, 10},
      {Arc(0, 0, 10, 0, 2 * kPi, 0.5, kPi / 2), -5, -10, 5, 10},
  };
  // Cases 1 and 3 set bZenEnFlg with a sweep of 0, and cases 2 and 4 sweep 2π without the flag;
  // each pair must give the same box.
  for (const auto& c : cases) {
    TJwwEntities d;
    AddArc(d, c.arc);
    // Seeded at the centre, so the box is the curve's own.
    ExpectBox(Measure(d), c.x1, c.y1, c.x2, c.y2);
  }
}

TEST(Extents, BlockInsertedTwiceCountsAtBothPlaces) {
  TJwwEntities d;
  TEntJwwBlockDef& a = AddDef(d, 1);
  a.mLine.push_back({});
  a.mLine.back().end_x = 1, a.mLine.back().end_y = 1;
  a.mLineN = 1;
  TEntJwwBlockDef& unused = AddDef(d, 2);
  unused.mTen.push_back({});
  unused.mTen.back().start_x = unused.mTen.back().start_y = 1000;
  unused.mTenN = 1;
  // The line (0, 0)-(1, 1) lands at (10, 0)-(11, 1) and at (20, 5)-(21, 6), giving (10, 0)-(21,
  // 6). The point at 1000 in definition 2 is never inserted.
  AddInsert(d, Insert(1, 10, 0));
  AddInsert(d, Insert(1, 20, 5));
  AddInsert(d, Insert(77, -50, -50));  // no such definition: the base point does not count
  d.MakeBlockTree();
  // Seeded by the first insert's base point; the inserts themselves count only
  // through what they place.
  ExpectBox(Measure(d), 10, 0, 21, 6, 0);
}

TEST(Extents, RotatedScaledAndNestedInserts) {
  TJwwEntities d;
  TEntJwwBlockDef& a = AddDef(d, 1);
  a.mLine.push_back({});
  a.mLine.back().end_x = 1;  // (0, 0)-(1, 0)
  a.mLineN = 1;
  a.mTen.push_back({});
  a.mTen.back().start_y = 1;  // (0, 1)
  a.mTenN = 1;
  TEntJwwBlockDef& outer = AddDef(d, 2);
  outer.mBlock.push_back(Insert(1, 5, 5));
  outer.mBlockN = 1;
  // This zero-length line at (99, 1) seeds the box but lies inside the expected result, so only
  // the insert decides the edges.
  AddLine(d, 99, 1, 99, 1);
  // Quarter turn and scales (2, 3) at (100, 0): (1, 0) -> (100, 2), (0, 1) -> (97, 0).
  AddInsert(d, Insert(1, 100, 0, 2, 3, kPi / 2));
  d.MakeBlockTree();
  ExpectBox(Measure(d), 97, 0, 100, 2);

  // The outer block scaled by 2 places the inner one at (10, 10) with scale 2.
  AddInsert(d, Insert(2, 0, 0, 2, 2));
  // The tree is rebuilt so the new insert and the inner insert it places get nodes. The inner line
  // becomes (10, 10)-(12, 10) and the point becomes (10, 12).
  d.MakeBlockTree();
  ExpectBox(Measure(d), 10, 0, 100, 12);
}

TEST(Extents, ImageTextsReachByTheirSize) {
  struct Case {
    const char16_t* str;
    double x2, y2;
  } cases[] = {
      {u"^@BM%temp%/a.bmp,100,50", 100, 50},
      {u"^@BMa.bmp,30", 30, 30},
      {u"^@BMa.bmp,40,20,0,0,1,0", 40, 20},
      {u"^@BMa.bmp", 10, 2},  // no size: the text's own ends
      {u"a.bmp,100,50", 10, 2},
  };
  // The zero-length line seeds at the origin, so each box runs from (0, 0) to the image size or to
  // the text's far end (10, 2). A single size serves as both width and height, and a string
  // without the prefix counts as plain text.
  for (const auto& c : cases) {
    TJwwEntities d;
    AddLine(d, 0, 0, 0, 0);
    AddText(d, Text(0, 0, 10, 2, c.str));
    ExpectBox(Measure(d), 0, 0, c.x2, c.y2, 0);
  }
}

TEST(Extents, DimensionsUseLinesAndTextNotPoints) {
  TJwwEntities d;
  TEntJwwSunpo s;
  s.Sen = {{}, 0, 0, 10, 0};
  s.Moji.start_x = 2, s.Moji.start_y = 1, s.Moji.end_x = 8, s.Moji.end_y = 3;
  s.Ho1 = {{}, 0, -5, 0, 0};
  s.Ho2 = {{}, 10, -5, 10, 20};
  s.Te1.start_x = 500;  // the point records never count
  d.EntSunpo.push_back(s);
  d.EntSunpoN = 1;
  // Without bSxfMode only the dimension line and its text count, giving (0, 0)-(10, 3); with it
  // set, Ho1 and Ho2 widen the box to (0, -5)-(10, 20).
  ExpectBox(Measure(d), 0, 0, 10, 3, 0);
  d.EntSunpo[0].bSxfMode = 1;
  ExpectBox(Measure(d), 0, -5, 10, 20, 0);
}

TEST(Extents, SolidsPlainAndCurved) {
  const double h = 10 * std::sqrt(0.5);
  struct Case {
    uint8_t style;
    double kind;
    double x1, y1, x2, y2;
  } cases[] = {
      {101, 0, -h, 0, h, 10},                                  // sector: the centre counts
      {101, -1, -h, h, h, 2 * h},                              // tangents meet above the arc
      {101, 100, -10, -10, 10, 10},                            // full turn whatever the sweep
      {111, 100, -10, -10, 10, 10}, {121, 100, -h, h, h, 10},  // other styles: the arc only
      {111, 0, -h, h, h, 10},       {101, 2, -h, h, h, 10},
  };
  // The last solid argument picks the shape. With style 101, 0 adds the centre, and -1 adds the
  // point where the end tangents meet, 10 / cos 45° ≈ 14.14 above the centre. 100 takes the whole
  // circle for styles 101 and 111; the other pairs measure the arc alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.style) << " " << c.kind);
    TJwwEntities d;
    // The zero-length line at (0, 9) seeds inside every expected box, so only the solid sets the
    // edges.
    AddLine(d, 0, 9, 0, 9);
    // The upper quarter of a circle of radius 10 around the origin.
    AddSolid(d, c.style, 0, 0, 10, 1, 0, kPi / 4, kPi / 2, c.kind);
    ExpectBox(Measure(d), c.x1, c.y1, c.x2, c.y2);
  }
  TJwwEntities plain;
  // The corners (0, 0), (4, -1), (5, 6) and (-2, 3) give (-2, -1)-(5, 6).
  AddSolid(plain, 1, 0, 0, 4, -1, 5, 6, -2, 3);
  ExpectBox(Measure(plain), -2, -1, 5, 6, 0);
}

TEST(Extents, CountsBeyondTheListsAreNotRead) {
  TJwwEntities d;
  AddPoint(d, 1, 1);
  AddPoint(d, 3, 4);
  d.EntTenN = 1;   // the count wins over the list
  d.EntLineN = 5;  // a count the list does not hold
  d.EntBlockTreeN = 3;
  // Only the first point is read, and alone it is widened by 10. The line count of 5 and the tree
  // count of 3 point at empty lists and are not followed.
  ExpectBox(Measure(d), -9, -9, 11, 11, 0);
}

TEST(Extents, GetMinMaxZahyoReturnsTheExtents) {
  TJwwData doc;
  AddLine(doc, -1, -2, 3, 4);
  const ZahyoBox box = doc.GetMinMaxZahyo({0, 0, 400, 400});
  EXPECT_EQ(box.MinX, -1);
  EXPECT_EQ(box.MinY, -2);
  EXPECT_EQ(box.MaxX, 3);
  EXPECT_EQ(box.MaxY, 4);
  // A drawing without geometry gives the start box as it is.
  const ZahyoBox empty = TJwwData().GetMinMaxZahyo({1, 2, 3, 4});
  EXPECT_EQ(empty.MinX, 1);
  EXPECT_EQ(empty.MaxY, 4);
}

TEST(LayerStates, StricterOfGroupAndLayerWins) {
  struct Case {
    int32_t g, l, state;
  } cases[] = {
      {0, 0, 3}, {0, 2, 3}, {1, 0, 3}, {1, 1, 2},  {1, 2, 2},  {2, 0, 3},
      {2, 1, 2}, {2, 2, 1}, {3, 3, 1}, {-1, 0, 3}, {-1, 1, 2}, {2, -1, 1},
  };
  // A 0 in either value gives 3; otherwise a 1 in either gives 2; anything else, negatives and 3
  // included, gives 1.
  for (const auto& c : cases)
    EXPECT_EQ(LayerAttrState(c.g, c.l), c.state) << c.g << " " << c.l;
}

TEST(LayerStates, SetGAttLayerFromTables) {
  TgraAttribute att;
  TJwwData doc;
  doc.DataDefaultSet();
  doc.EntLgrp[0].anGLay = 1;
  doc.EntLay[3].aanLay = 0;
  doc.EntLay[4].aanLay = 2;
  doc.EntLgrp[1].adScale = 0;  // a group scale of 0 must not give inf or NaN
  doc.EntLgrp[2].adScale = 50;
  doc.EntLgrp[2].anGLay = 2;
  // EntLay is indexed as group × 16 + layer, so 32 + 5 is layer 5 of group 2, which lands on
  // attribute layer 37.
  doc.EntLay[32 + 5].aanLay = 2;
  doc.EntLgrp[2].aStrGLayName = u"Plan";
  doc.EntLay[32 + 5].aStrLayName = u"Walls";
  att.SetAttrLayer(200, 2, 7.0);  // reset before anything is set
  doc.SetGAttLayer(att);

  EXPECT_EQ(att.GetAttrLayerState(3), 3);
  EXPECT_EQ(att.GetAttrLayerState(4), 2);
  // A layer's scale is the inverse of its group's adScale, 1 / 50 = 0.02, while the group scale of
  // 0 leaves layer 16 at 1.0.
  EXPECT_DOUBLE_EQ(att.GetAttrLayerScale(16), 1.0);
  EXPECT_DOUBLE_EQ(att.GetAttrLayerScale(37), 0.02);
  EXPECT_EQ(att.GetAttrLayerState(37), 1);
  EXPECT_EQ(att.GetAttrLayerGName(37), u"[2] Plan");
  EXPECT_EQ(att.GetAttrLayerName(37), u"(5) Walls");
  for (int32_t n = 0; n < TgraAttribute::jwvLayN; ++n) {
    EXPECT_TRUE(std::isfinite(att.GetAttrLayerScale(n))) << n;
  }
  // Without tables every layer keeps its default.
  TJwwData empty;
  att.SetAttrLayer(200, 2, 7.0);
  empty.SetGAttLayer(att);
  // An empty TJwwData has no tables, so layer 200 returns to state 1 and scale 1 instead of
  // keeping the 2 and 7.0 set just before.
  EXPECT_EQ(att.GetAttrLayerState(200), 1);
  EXPECT_DOUBLE_EQ(att.GetAttrLayerScale(200), 1.0);
}

TEST(PaperSize, TableOfCodes) {
  struct Case {
    int32_t code;
    double w, h;
  } cases[] = {
      {0, 1189, 841},    {1, 841, 594},      {2, 594, 420},       {3, 420, 297},
      {4, 297, 210},     {5, 1189, 841},     {6, 1189, 841},      {7, 1189, 841},
      {8, 1682, 1189},   {9, 2378, 1682},    {10, 3364, 2378},    {11, 4756, 3364},
      {12, 10000, 7073}, {13, 50000, 35366}, {14, 100000, 70732}, {15, 1189, 841},
      {-1, 1189, 841},
  };
  TJwwData doc;
  // Codes 0 to 4 and 8 to 14 have their own sizes; 5 to 7, 15 and -1 all fall back to 1189 by 841.
  for (const auto& c : cases) {
    doc.Enthd.nZumen = c.code;
    double w = 0, h = 0;
    doc.GetPaperSize(w, h);
    EXPECT_EQ(w, c.w) << c.code;
    EXPECT_EQ(h, c.h) << c.code;
  }
}

TEST(FontNames, VerticalNamesShareTheirPlainEntry) {
  const char16_t* orders[][3] = {
      {u"N", u"@N", u"@@N"}, {u"@@N", u"@N", u"N"}, {u"@N", u"@@N", u"N"}};
  for (const auto& order : orders) {
    TJwwData doc;
    for (const char16_t* f : order)
      AddText(doc, Text(0, 0, 1, 1, u"x", f));
    doc.GetFontNames();
    ASSERT_EQ(doc.FontNameN, 1);
    EXPECT_EQ(doc.FontNames[0], u"N");
    EXPECT_EQ(doc.GetFontNamesIndex(u"@@@N"), 0);
    EXPECT_EQ(doc.GetFontNamesIndex(u"@@@@N"), -1);  // at most three marks go
    // Matching is case-sensitive, so a lower-case name finds nothing.
    EXPECT_EQ(doc.GetFontNamesIndex(u"n"), -1);
  }
}

TEST(FontNames, DrawingThenDimensionsThenDefinitions) {
  TJwwData doc;
  TEntJwwBlockDef& def = AddDef(doc, 1);
  def.mSunpo.emplace_back().Moji.strFontName = u"D";
  def.mSunpoN = 1;
  def.mMoji.push_back(Text(0, 0, 1, 1, u"x", u"C"));
  def.mMojiN = 1;
  TEntJwwSunpo s;
  s.Moji.strFontName = u"B";
  doc.EntSunpo.push_back(s);
  doc.EntSunpoN = 1;
  AddText(doc, Text(0, 0, 1, 1, u"x", u"A"));
  AddText(doc, Text(0, 0, 1, 1, u"x", u"@B"));
  doc.FontNames = {u"stale"};
  doc.GetFontNames();
  // Drawing texts come first (A, then B from @B), so the dimension's B is a duplicate; after it
  // come the definition's text C and its dimension D. The stale entry set beforehand does not
  // survive.
  EXPECT_EQ(doc.FontNames, (std::vector<UString>{u"A", u"B", u"C", u"D"}));
  EXPECT_EQ(doc.FontNameN, 4);
  EXPECT_EQ(doc.GetFontNamesIndex(u"@D"), 3);
}

TEST(MoveScale, EveryListedPointMoves) {
  TJwwData doc;
  AddLine(doc, 1, 2, 3, 4);
  AddArc(doc, Arc(1, 1, 5, 0, 1));
  AddPoint(doc, 2, 2);
  doc.EntTen[0].dBairitsu = 1;
  AddText(doc, Text(1, 1, 2, 1));
  TEntJwwSunpo s;
  s.Sen = {{}, 0, 0, 2, 0};
  s.Te1.start_x = 1, s.Te1.dBairitsu = 1;
  doc.EntSunpo.push_back(s);
  doc.EntSunpo.push_back(s);
  doc.EntSunpo[1].bSxfMode = 1;
  doc.EntSunpoN = 2;
  AddSolid(doc, 1, 0, 0, 1, 0, 1, 1, 0, 1);
  AddSolid(doc, 101, 1, 1, 3, 0.5, 0, 0, 1, 0);
  AddInsert(doc, Insert(1, 2, 3, 1, 1));
  TEntJwwBlockDef& def = AddDef(doc, 1);
  def.mTen.push_back({});
  def.mTenN = 1;

  // Moving shifts drawing coordinates by (10, 20). It leaves definition contents, the point of a
  // dimension without bSxfMode, and a curved solid's end_x untouched.
  doc.MoveEntALL(10, 20);
  EXPECT_EQ(doc.EntLine[0].start_x, 11);
  EXPECT_EQ(doc.EntLine[0].end_y, 24);
  EXPECT_EQ(doc.EntEnko[0].start_y, 21);
  EXPECT_EQ(doc.EntMoji[0].end_x, 12);
  EXPECT_EQ(doc.EntSunpo[0].Te1.start_x, 1);  // not an SXF dimension
  EXPECT_EQ(doc.EntSunpo[1].Te1.start_x, 11);
  EXPECT_EQ(doc.EntSolid[0].DPoint3_y, 21);
  EXPECT_EQ(doc.EntSolid[1].start_x, 11);
  EXPECT_EQ(doc.EntSolid[1].end_x, 3);  // a curved solid's radius stays
  EXPECT_EQ(doc.EntBlock[0].DPKijunTen_y, 23);
  EXPECT_EQ(doc.EntBlockDef[0].mTen[0].start_x, 0);

  // Scaling by 2 about (10, 20) maps x to 10 + 2(x - 10). So 11 becomes 12, end_y 24 becomes 20 +
  // 2·4 = 28, and the insert base 12 becomes 14. Radii and scale fields double, except the non-SXF
  // dimension's and the curved solid's end_y.
  doc.ScaleEntALL(10, 20, 2);
  EXPECT_EQ(doc.EntLine[0].start_x, 12);
  EXPECT_EQ(doc.EntLine[0].end_y, 28);
  EXPECT_EQ(doc.EntEnko[0].dHankei, 10);
  EXPECT_EQ(doc.EntTen[0].dBairitsu, 2);
  EXPECT_EQ(doc.EntSunpo[0].Te1.dBairitsu, 1);
  EXPECT_EQ(doc.EntSunpo[1].Te1.dBairitsu, 2);
  EXPECT_EQ(doc.EntSunpo[1].Te1.start_x, 12);
  EXPECT_EQ(doc.EntSolid[1].end_x, 6);
  EXPECT_EQ(doc.EntSolid[1].end_y, 0.5);
  EXPECT_EQ(doc.EntBlock[0].dBairitsuX, 2);
  EXPECT_EQ(doc.EntBlock[0].DPKijunTen_x, 14);
}

// Every insert of the real drawing, placed through the tree, lies inside its
// extents; and so do the transformed entities of the inserted definitions.
TEST(CorpusExtents, SampleDrawing) {
  const auto dir = test::CorpusDir();
  // The test is skipped rather than failed when the corpus directory or the sample file is absent.
  if (dir.empty() || !std::filesystem::exists(dir / "sample.jww")) GTEST_SKIP();
  TJwwData doc;
  ASSERT_TRUE(doc.FileIn((dir / "sample.jww").u16string()));
  const JwwDrawingSummary s = SummarizeDrawing(doc);
  ASSERT_TRUE(s.HasExtents);
  for (double v : {s.MinX, s.MinY, s.MaxX, s.MaxY}) {
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_LE(std::fabs(v), kZahyoLimit);
  }
  EXPECT_LT(s.MinX, s.MaxX);
  EXPECT_LT(s.MinY, s.MaxY);
  std::printf(
      "sample.jww: extents (%.6f, %.6f)-(%.6f, %.6f), paper %gx%g, %d fonts, "
      "%d inserts, %d tree nodes\n",
      s.MinX, s.MinY, s.MaxX, s.MaxY, s.PaperWidth, s.PaperHeight,
      static_cast<int>(s.FontNames.size()), doc.EntBlockN, doc.EntBlockTreeN);

  int32_t checked = 0;
  for (const TEntJwwBlockTree& node : doc.EntBlockTree) {
    EXPECT_TRUE(std::isfinite(node.x) && std::isfinite(node.y));
    // A negative defno places no definition, so the node has nothing to check.
    if (node.defno < 0) continue;
    const TEntJwwBlockDef& b = doc.EntBlockDef[static_cast<size_t>(node.defno)];
    for (int32_t i = 0; i < b.mLineN; ++i) {
      const TEntJwwLine& l = b.mLine[static_cast<size_t>(i)];
      for (auto [x, y] : {std::pair{l.start_x, l.start_y}, std::pair{l.end_x, l.end_y}}) {
        // A definition point (x, y) maps to (r1·x + r2·y + node.x, r3·x + r4·y + node.y), and each
        // result must fall inside the extents within 1e-6.
        const double px = node.r1 * x + node.r2 * y + node.x;
        const double py = node.r3 * x + node.r4 * y + node.y;
        EXPECT_GE(px, s.MinX - 1e-6);
        EXPECT_LE(px, s.MaxX + 1e-6);
        EXPECT_GE(py, s.MinY - 1e-6);
        EXPECT_LE(py, s.MaxY + 1e-6);
        ++checked;
      }
    }
  }
  std::printf("sample.jww: %d line ends of inserted blocks checked\n", checked);
}

}  // namespace
}  // namespace jwwkit
