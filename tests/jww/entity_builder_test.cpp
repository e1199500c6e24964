// The building interface: argument corrections, flag mapping, each record kind,
// block definitions and inserts, and a built drawing that survives a file.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "jww/built_drawing.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

// Expected angles are written in radians from this constant, since the builder converts the degree
// arguments.
constexpr double kPi = std::numbers::pi;

// Each test gets a fresh document; DataDefaultSet loads the default tables, including the text
// types and the fallback pens that several expected values depend on.
class Builder : public ::testing::Test {
 protected:
  void SetUp() override { d.DataDefaultSet(); }
  TJwwData d;
};

TEST_F(Builder, LineCorrectsLayersColoursAndLineTypes) {
  // Inputs first (layer group, layer, colour, line type), then the stored values expected after
  // correction.
  struct Case {
    int32_t lg, ly, co, tp;
    uint16_t glayer, layer, color;
    uint8_t style;
  };
  // Kept ranges shown by the rows: layer group and layer 0 to 15, colours 10, 101 and 356, line
  // types 9, 11 and 62. Colours 0, 11, 357 and -1 fall back to 1, line types 10 and 63 fall back
  // to 1, and bad layers fall back to 0. In two rows colour and type are both bad, so each row
  // checks both fallbacks at once.
  const Case cases[] = {
      {16, -1, 0, 10, 0, 0, 1, 1},         // everything out of range
      {15, 15, 356, 62, 15, 15, 356, 62},  // the largest valid values stay
      {0, 0, 10, 9, 0, 0, 10, 9},          // colour 10, line type 9
      {3, 4, 101, 11, 3, 4, 101, 11},      // SXF colour, random line
      {0, 0, 100, 20, 0, 0, 1, 1},         // gaps between the ranges
      {0, 0, 357, 30, 0, 0, 1, 1},         //
      {0, 0, 11, 63, 0, 0, 1, 1},          //
      {-5, 99, -1, 0, 0, 0, 1, 1},         //
  };
  for (const Case& c : cases) {
    // Each row's colour differs, so the trace names the failing row.
    SCOPED_TRACE(c.co);
    // Width, group number and end point are fixed so that any change to them would show as a side
    // effect of the corrections.
    ASSERT_TRUE(d.AddEntLine({.cn = 7,
                              .lg = c.lg,
                              .ly = c.ly,
                              .co = c.co,
                              .tp = c.tp,
                              .wd = 3,
                              .px1 = 1,
                              .py1 = 2,
                              .px2 = 3,
                              .py2 = 4}));
    // Each successful add appends one line, so back() is the record just made.
    const TEntJwwLine& e = d.EntLine.back();
    EXPECT_EQ(e.att.lGroup, 7u);
    EXPECT_EQ(e.att.nGLayer, c.glayer);
    EXPECT_EQ(e.att.nLayer, c.layer);
    EXPECT_EQ(e.att.nPenColor, c.color);
    EXPECT_EQ(e.att.nPenStyle, c.style);
    EXPECT_EQ(e.att.nPenWidth, 3);
    EXPECT_EQ(e.end_y, 4.0);
  }
  const int32_t n = static_cast<int32_t>(std::size(cases));
  // The line count, the header count n1 and the order list each grow by one per add; with eight
  // rows the last order entry holds line index 7.
  EXPECT_EQ(d.EntLineN, n);
  EXPECT_EQ(d.Enthd.n1, n);
  ASSERT_EQ(d.EntNo.size(), static_cast<size_t>(n));
  EXPECT_EQ(d.EntNo.back().EntType, kEntLine);
  EXPECT_EQ(d.EntNo.back().EntNo, n - 1);
}

TEST_F(Builder, FallbackNumbersComeFromTheDocumentsDefaultPens) {
  // With colour and line type left at 0, the fallbacks are the document's DefPens: the first entry
  // (5) becomes the colour, the second (2) the line type.
  d.DefPens = {5, 2};
  ASSERT_TRUE(d.AddEntLine({.px2 = 1, .py2 = 1}));
  EXPECT_EQ(d.EntLine[0].att.nPenColor, 5);
  EXPECT_EQ(d.EntLine[0].att.nPenStyle, 2);
}

TEST_F(Builder, FlagBitsMapPerKind) {
  struct Case {
    const char* kind;
    int32_t fl;
    uint16_t flags;
  };
  // Inserts with bn left at 0 need definition 0 to exist, otherwise AddEntBlock fails and block()
  // would read no new record.
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"B"}));
  auto line = [&](int32_t fl) {
    d.AddEntLine({.co = 1, .tp = 1, .fl = fl, .px2 = 1, .py2 = 1});
    return d.EntLine.back().att.sFlg;
  };
  auto arc = [&](int32_t fl) {
    d.AddEntArc({.co = 1, .tp = 1, .fl = fl, .pr = 1, .ph = 1, .pda = 90});
    return d.EntEnko.back().att.sFlg;
  };
  auto ten = [&](int32_t fl) {
    d.AddEntTen({.co = 1, .tp = 1, .fl = fl, .pb = 1});
    return d.EntTen.back().att.sFlg;
  };
  auto moji = [&](int32_t fl) {
    d.AddEntMoji(
        MojiArgs{.co = 1, .tp = 1, .fl = fl, .px2 = 1, .pw = 1, .ph = 1, .pf = u"", .ps = u"a"});
    return d.EntMoji.back().att.sFlg;
  };
  auto solid = [&](int32_t fl) {
    d.AddEntSolid(Solid2Args{.co = 1, .tp = 1, .fl = fl, .px2 = 1, .py2 = 1});
    return d.EntSolid.back().att.sFlg;
  };
  auto block = [&](int32_t fl) {
    d.AddEntBlock({.co = 1, .tp = 1, .fl = fl, .pbx = 1, .pby = 1});
    return d.EntBlock.back().att.sFlg;
  };
  auto def = [&](int32_t fl) {
    d.AddBlkDef({.co = 1, .tp = 1, .fl = fl, .bf = 1, .ps = u"F"});
    return d.EntBlockDef.back().att.sFlg;
  };
  // Lines map bits 1, 2, 4, 8 and 16 each to one attribute bit; bits 32 and 64 have no effect on a
  // line.
  EXPECT_EQ(line(1), 0x20);
  EXPECT_EQ(line(2), 0x2000);
  EXPECT_EQ(line(4), 0x800);
  EXPECT_EQ(line(8), 0x8000);
  EXPECT_EQ(line(16), 0x1000);
  EXPECT_EQ(line(32 | 64), 0);
  // Arcs and points share a mapping of their own: 1 to 0x20, 2 to 0x40, 4 to 0x10, 16 to 0x80.
  EXPECT_EQ(arc(1 | 2 | 4 | 16), 0x20 | 0x40 | 0x10 | 0x80);
  EXPECT_EQ(ten(1 | 2 | 4 | 16), 0x20 | 0x40 | 0x10 | 0x80);
  // Text ignores bit 1 and maps bit 2 to the pair 0x4010; bits 4 to 2048 each map to one attribute
  // bit in the order listed.
  EXPECT_EQ(moji(1), 0);
  EXPECT_EQ(moji(2), 0x4010);
  EXPECT_EQ(moji(4 | 8 | 16), 0x20 | 0x40 | 0x80);
  EXPECT_EQ(moji(32 | 64 | 128), 0x100 | 0x200 | 0x400);
  EXPECT_EQ(moji(256 | 512 | 1024 | 2048), 0x1000 | 0x8000 | 0x2000 | 0x800);
  // Solids, inserts and definitions use the line mapping for bits 1 to 8; bit 16 is dropped for
  // solids and definitions.
  EXPECT_EQ(solid(1 | 2 | 4 | 8 | 16), 0x20 | 0x2000 | 0x800 | 0x1000);
  EXPECT_EQ(block(1 | 2 | 4 | 8), 0x20 | 0x2000 | 0x800 | 0x1000);
  EXPECT_EQ(def(1 | 2 | 4 | 8 | 16), 0x20 | 0x2000 | 0x800 | 0x1000);
  // Bit 16 of an insert goes to its pen style instead.
  block(16);
  EXPECT_EQ(d.EntBlock.back().att.sFlg, 0);
  // Line type 1 combined with the 0x40 that bit 16 adds gives pen style 65.
  EXPECT_EQ(d.EntBlock.back().att.nPenStyle, 1 | 0x40);
}

TEST_F(Builder, ArcsInRadiansAndFullCircles) {
  // fl 8 turns the arc into a full circle, so the given 30 and 90 degrees are replaced by start 0
  // and sweep 2π; tilt 45 degrees becomes π/4 and ratio 0.5 is kept.
  ASSERT_TRUE(d.AddEntArc({.co = 1,
                           .tp = 1,
                           .fl = 8,
                           .px = 1,
                           .py = 2,
                           .pr = 3,
                           .ph = 0.5,
                           .psa = 30,
                           .pda = 90,
                           .pka = 45}));
  const TEntJwwEnko& full = d.EntEnko[0];
  EXPECT_EQ(full.radKaishiKaku, 0.0);
  EXPECT_DOUBLE_EQ(full.radEnkoKaku, 2 * kPi);
  EXPECT_EQ(full.bZenEnFlg, 1u);
  EXPECT_DOUBLE_EQ(full.radKatamukiKaku, kPi / 4);
  EXPECT_EQ(full.dHankei, 3.0);
  EXPECT_EQ(full.dHenpeiRitsu, 0.5);
  EXPECT_EQ(full.start_x, 1.0);

  // Without fl 8 the angles are only converted: 30 degrees to π/6 and 90 degrees to π/2.
  ASSERT_TRUE(
      d.AddEntArc({.co = 1, .tp = 1, .px = 1, .py = 2, .pr = 3, .ph = 1, .psa = 30, .pda = 90}));
  const TEntJwwEnko& arc = d.EntEnko[1];
  EXPECT_DOUBLE_EQ(arc.radKaishiKaku, kPi / 6);
  EXPECT_DOUBLE_EQ(arc.radEnkoKaku, kPi / 2);
  EXPECT_EQ(arc.bZenEnFlg, 0u);
}

TEST_F(Builder, PointsCodesTemporaryPointsAndScales) {
  // Inputs (code, flags, scale), then the expected temporary flag, code, pen style and scale.
  struct Case {
    int32_t tp, fl;
    double pb;
    uint32_t kariten;
    int32_t code;
    uint8_t style;
    double scale;
  };
  // Temporary points store code 0 and pen style 1 but keep their scale. Codes 12 and -8 are out of
  // range and give code 0, style 1, scale 1. A point with a valid code takes pen style 100; its
  // scale becomes 1 when negative or when as small as 1e-11.
  const Case cases[] = {
      {5, 8, 2, 1, 0, 1, 2},                                       // temporary point: no code
      {12, 0, 1, 0, 0, 1, 1},                                      // code out of range
      {-8, 0, 1, 0, 0, 1, 1},                                      //
      {-7, 0, -2, 0, -7, 100, 1},                                  // negative scale
      {11, 0, 0.5, 0, 11, 100, 0.5}, {3, 0, 1e-11, 0, 3, 100, 1},  // scale too small
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tp);
    // Colour 356 and the 90-degree angle pass unchanged in every row, so only code, style and
    // scale vary.
    ASSERT_TRUE(
        d.AddEntTen({.co = 356, .tp = c.tp, .fl = c.fl, .px = 4, .py = 5, .pa = 90, .pb = c.pb}));
    const TEntJwwTen& e = d.EntTen.back();
    EXPECT_EQ(e.bKariten, c.kariten);
    EXPECT_EQ(static_cast<int32_t>(e.nCode), c.code);
    EXPECT_EQ(e.att.nPenStyle, c.style);
    EXPECT_EQ(e.dBairitsu, c.scale);
    EXPECT_EQ(e.att.nPenColor, 356);
    EXPECT_DOUBLE_EQ(e.radKaitenKaku, kPi / 2);
    EXPECT_EQ(e.start_y, 5.0);
  }
}

TEST_F(Builder, TextTypesFromTheKindNumber) {
  // Type 3 of a new drawing: 3 x 3, spacing 0.5, colour 2.
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{.co = 7,
                                    .tp = 4,
                                    .ms = 20003,
                                    .px2 = 1,
                                    .pw = 9,
                                    .ph = 9,
                                    .pd = 9,
                                    .pa = 30,
                                    .pf = u"f",
                                    .ps = u"s"}));
  // With type 3 found in the table, its sizes, spacing and colour replace the given 9, 9, 9 and
  // colour 7; tp 4 is stored as pen style 4.
  const TEntJwwMoji& typed = d.EntMoji[0];
  EXPECT_EQ(typed.nMojiShu, 20003u);
  EXPECT_EQ(typed.dSizeX, 3.0);
  EXPECT_EQ(typed.dSizeY, 3.0);
  EXPECT_EQ(typed.dKankaku, 0.5);
  EXPECT_EQ(typed.att.nPenColor, 2);
  EXPECT_EQ(typed.att.nPenStyle, 4);  // reference position
  EXPECT_EQ(typed.degKakudo, 30.0);   // kept in degrees
  EXPECT_EQ(typed.strFontName, u"f");
  EXPECT_EQ(typed.str, u"s");

  struct Case {
    int32_t ms, tp;
    uint32_t stored;
    uint8_t style;
  };
  // 20011 names no type, so the stored kind drops to 20000 and the given sizes and colour stay.
  // Line types 0 and 10 fall outside 1 to 9 and give pen style 1. Plain kind 7 is type 7 of the
  // table, whose size 7 and colour 4 replace the inputs.
  const Case cases[] = {
      {20011, 0, 20000, 1},  // no such type: kind rounded, sizes as given
      {10000, 10, 10000, 1},
      {7, 9, 7, 9},  // plain type 7 takes its sizes (below)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    ASSERT_TRUE(d.AddEntMoji(MojiArgs{.co = 7,
                                      .tp = c.tp,
                                      .ms = c.ms,
                                      .px2 = 1,
                                      .pw = 9,
                                      .ph = 8,
                                      .pd = 0.25,
                                      .pf = u"",
                                      .ps = u"x"}));
    const TEntJwwMoji& e = d.EntMoji.back();
    EXPECT_EQ(e.nMojiShu, c.stored);
    EXPECT_EQ(e.att.nPenStyle, c.style);
    if (c.ms == 7) {
      EXPECT_EQ(e.dSizeX, 7.0);
      EXPECT_EQ(e.att.nPenColor, 4);
    } else {
      EXPECT_EQ(e.dSizeX, 9.0);
      EXPECT_EQ(e.dSizeY, 8.0);
      EXPECT_EQ(e.dKankaku, 0.25);
      EXPECT_EQ(e.att.nPenColor, 7);
    }
  }
}

TEST(BuilderNoTables, TextTypeWithoutTablesKeepsTheGivenSizes) {
  // The document stays without tables, so kind 5 finds no type: the given 2 by 3 size and colour 3
  // are kept while the kind number is stored as given.
  TJwwData d;  // no DataDefaultSet: no text types
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{
      .co = 3, .tp = 1, .ms = 5, .px2 = 1, .pw = 2, .ph = 3, .pd = 0.5, .pf = u"", .ps = u"x"}));
  EXPECT_EQ(d.EntMoji[0].dSizeX, 2.0);
  EXPECT_EQ(d.EntMoji[0].dSizeY, 3.0);
  EXPECT_EQ(d.EntMoji[0].att.nPenColor, 3);
  EXPECT_EQ(d.EntMoji[0].nMojiShu, 5u);
}

TEST_F(Builder, TextPointFormPlacesEachReferencePosition) {
  // "ab": two half-width characters of width 2 with spacing 1 -> 1 + 0.5 + 1.
  const double l = 2.5, h = 3;
  // Codes 1 to 9 cover three columns (left, centre, right) in three rows from bottom to top.
  for (int32_t code = 1; code <= 9; ++code) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(d.AddEntMoji(MojiAtArgs{.co = 1,
                                        .tp = code,
                                        .px = 10,
                                        .py = 20,
                                        .pw = 2,
                                        .ph = 3,
                                        .pd = 1,
                                        .pf = u"",
                                        .ps = u"ab"}));
    const TEntJwwMoji& e = d.EntMoji.back();
    // u is the column as a fraction of the length and v the row as a fraction of the height. Code
    // 5 gives u = v = 0.5, so the baseline starts at (10 - 1.25, 20 - 1.5) = (8.75, 18.5) and ends
    // at x 11.25.
    const double u = ((code - 1) % 3) / 2.0, v = ((code - 1) / 3) / 2.0;
    EXPECT_DOUBLE_EQ(e.start_x, 10 - u * l);
    EXPECT_DOUBLE_EQ(e.start_y, 20 - v * h);
    EXPECT_DOUBLE_EQ(e.end_x, 10 - u * l + l);
    EXPECT_DOUBLE_EQ(e.end_y, 20 - v * h);
  }
  // Full-width characters count whole: 2 + 1 + 2.
  ASSERT_TRUE(d.AddEntMoji(
      MojiAtArgs{.co = 1, .tp = 1, .pw = 2, .ph = 3, .pd = 1, .pf = u"", .ps = u"日本"}));
  // Two full-width characters of width 2 with spacing 1 give 2 + 1 + 2 = 5, starting at the origin
  // for code 1.
  EXPECT_DOUBLE_EQ(d.EntMoji.back().end_x, 5.0);
  // Bottom-right ends exactly at the point, also when turned.
  ASSERT_TRUE(d.AddEntMoji(MojiAtArgs{.co = 1,
                                      .tp = 3,
                                      .px = 0.1,
                                      .py = 0.7,
                                      .pw = 2,
                                      .ph = 3,
                                      .pd = 1,
                                      .pa = 33,
                                      .pf = u"",
                                      .ps = u"abc"}));
  // Exact equality even at 33 degrees: for code 3 the end point is stored as the given point
  // itself, not recomputed through the rotation.
  EXPECT_EQ(d.EntMoji.back().end_x, 0.1);
  EXPECT_EQ(d.EntMoji.back().end_y, 0.7);
  // Top-right turned by 90 degrees: the box lies right of and below the point.
  ASSERT_TRUE(d.AddEntMoji(MojiAtArgs{.co = 1,
                                      .tp = 9,
                                      .px = 10,
                                      .py = 20,
                                      .pw = 2,
                                      .ph = 3,
                                      .pd = 1,
                                      .pa = 90,
                                      .pf = u"",
                                      .ps = u"ab"}));
  // Turned 90 degrees, the baseline runs up from (13, 17.5) to (13, 20): the top-right corner
  // stays at (10, 20) and the height h now lies along +x.
  EXPECT_NEAR(d.EntMoji.back().start_x, 10 + h, 1e-12);
  EXPECT_NEAR(d.EntMoji.back().start_y, 20 - l, 1e-12);
  EXPECT_NEAR(d.EntMoji.back().end_x, 10 + h, 1e-12);
  EXPECT_NEAR(d.EntMoji.back().end_y, 20, 1e-12);
}

TEST_F(Builder, TextPointFormVerticalAndTyped) {
  // Vertical: three characters of height 3 with spacing 1 -> 11 long, width 2 across.
  ASSERT_TRUE(d.AddEntMoji(
      MojiAtArgs{.co = 1, .tp = 5, .fl = 4, .pw = 2, .ph = 3, .pd = 1, .pf = u"@f", .ps = u"abc"}));
  // Code 5 centres the box on the origin: length 3 x 3 + 2 x 1 = 11 runs from x -5.5 to 5.5, and
  // half the width 2 sets y to -1. Text flag bit 4 gives attribute 0x20.
  const TEntJwwMoji& v = d.EntMoji.back();
  EXPECT_DOUBLE_EQ(v.start_x, -5.5);
  EXPECT_DOUBLE_EQ(v.start_y, -1.0);
  EXPECT_DOUBLE_EQ(v.end_x, 5.5);
  EXPECT_EQ(v.att.sFlg, 0x20);
  // Sizes of the text type measure the box: type 1 is 2 x 2, no spacing.
  ASSERT_TRUE(d.AddEntMoji(
      MojiAtArgs{.co = 1, .tp = 2, .ms = 1, .pw = 9, .ph = 9, .pd = 9, .pf = u"", .ps = u"日本"}));
  // Type 1 makes each full-width character 2 wide with no spacing, so the length is 4 and code 2
  // (bottom-centre) places it from -2 to 2.
  EXPECT_DOUBLE_EQ(d.EntMoji.back().start_x, -2.0);
  EXPECT_DOUBLE_EQ(d.EntMoji.back().end_x, 2.0);
  EXPECT_EQ(d.EntMoji.back().nMojiShu, 1u);
  // Empty vertical text has no length.
  ASSERT_TRUE(d.AddEntMoji(MojiAtArgs{.co = 1,
                                      .tp = 3,
                                      .fl = 4,
                                      .px = 1,
                                      .py = 1,
                                      .pw = 2,
                                      .ph = 3,
                                      .pd = 1,
                                      .pf = u"",
                                      .ps = u""}));
  // An empty vertical string has length 0, so even for code 3 the box starts at the point itself.
  EXPECT_EQ(d.EntMoji.back().start_x, 1.0);
}

TEST_F(Builder, BasicDimensionHasNoSxfParts) {
  // Without extension-line and point arguments the dimension is the plain form. tp 99 and colour 0
  // fall back to 1; wd2, co2 and fl2 go to the text only.
  ASSERT_TRUE(d.AddEntSunpo(SunpoArgs{.cn = 1,
                                      .lg = 2,
                                      .ly = 3,
                                      .tp = 99,
                                      .wd = 4,
                                      .fl = 1 | 2 | 4 | 8 | 16,
                                      .px2 = 10,
                                      .co2 = 5,
                                      .wd2 = 6,
                                      .fl2 = 4 | 32,
                                      .ms = 20005,
                                      .px3 = 4,
                                      .py3 = 1,
                                      .px4 = 6,
                                      .py4 = 1,
                                      .pw = 1,
                                      .ph = 1,
                                      .pd = 1,
                                      .pf = u"f",
                                      .ps = u"10"}));
  const TEntJwwSunpo& s = d.EntSunpo[0];
  EXPECT_EQ(s.bSxfMode, 0);
  EXPECT_EQ(s.att.nPenColor, 1);
  EXPECT_EQ(s.att.nPenStyle, 1);
  // The dimension's own attribute takes only 0x2000; its line takes 0x2000 plus the line mapping
  // of fl (1, 4, 8, 16).
  EXPECT_EQ(s.att.sFlg, 0x2000);
  EXPECT_EQ(s.Sen.att.sFlg, 0x2000 | 0x20 | 0x800 | 0x8000 | 0x1000);
  EXPECT_EQ(s.Sen.end_x, 10.0);
  EXPECT_EQ(s.Sen.att.nLayer, 3);
  // Text: type 5 (5 x 5, spacing 0.5, colour 3), reference position 1.
  EXPECT_EQ(s.Moji.att.sFlg, 0x4010 | 0x20 | 0x100);
  EXPECT_EQ(s.Moji.att.nPenColor, 3);
  EXPECT_EQ(s.Moji.att.nPenStyle, 1);
  EXPECT_EQ(s.Moji.att.nPenWidth, 6);
  EXPECT_EQ(s.Moji.dSizeX, 5.0);
  EXPECT_EQ(s.Moji.nMojiShu, 20005u);
  EXPECT_EQ(s.Moji.start_x, 4.0);
  EXPECT_EQ(s.Moji.end_x, 6.0);
  // Extension lines and points are copies of the dimension's attribute, empty.
  for (const TEntJwwLine* l : {&s.Ho1, &s.Ho2}) {
    EXPECT_EQ(l->att.sFlg, 0x2000);
    EXPECT_EQ(l->end_y, 0.0);
  }
  for (const TEntJwwTen* t : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2}) {
    // The four points carry pen style 0 and scale 0, so they are not like builder-made points with
    // a code.
    EXPECT_EQ(t->att.nPenStyle, 0);
    EXPECT_EQ(t->att.nPenColor, 1);
    EXPECT_EQ(t->dBairitsu, 0.0);
    EXPECT_EQ(t->bKariten, 0u);
  }
  // One dimension adds one entry of its kind to the drawing's order and header count.
  EXPECT_EQ(d.Enthd.n1, 1);
  EXPECT_EQ(d.EntNo[0].EntType, kEntSunpo);
}

TEST_F(Builder, BasicDimensionWithTextPoint) {
  // Text "ab" (width 2.5) bottom-centre at (5, 1).
  ASSERT_TRUE(d.AddEntSunpo(SunpoAtArgs{.co = 1,
                                        .tp = 1,
                                        .px2 = 10,
                                        .co2 = 1,
                                        .tp2 = 2,
                                        .px = 5,
                                        .py = 1,
                                        .pw = 2,
                                        .ph = 3,
                                        .pd = 1,
                                        .pf = u"",
                                        .ps = u"ab"}));
  // "ab" measures 2.5 as in the point-form text test; code 2 centres it on x 5, so it runs from
  // 3.75 to 6.25, and the code is stored as pen style 2.
  const TEntJwwMoji& m = d.EntSunpo[0].Moji;
  EXPECT_DOUBLE_EQ(m.start_x, 3.75);
  EXPECT_DOUBLE_EQ(m.end_x, 6.25);
  EXPECT_EQ(m.start_y, 1.0);
  EXPECT_EQ(m.att.nPenStyle, 2);
}

TEST_F(Builder, SxfDimensionPartsAndPointCodes) {
  // Any part with ex not 0 switches the dimension to the SXF form; each part is corrected the way
  // a standalone line or point would be.
  ASSERT_TRUE(d.AddEntSunpo(SunpoArgs{
      .co = 1,
      .tp = 1,
      .px2 = 10,
      .co2 = 1,
      .tp2 = 1,
      .px3 = 4,
      .py3 = 1,
      .px4 = 6,
      .py4 = 1,
      .pw = 1,
      .ph = 1,
      .pf = u"",
      .ps = u"10",
      .Ho1 = {.ex = 1, .co = 356, .tp = 99, .wd = 7, .fl = 1, .py1 = -5, .py2 = 1},
      // Extension line 2 is absent (ex 0) whatever else it says.
      .Ho2 = {.co = 3, .tp = 3, .wd = 3, .fl = 3, .px1 = 10, .py1 = -5, .px2 = 10, .py2 = 1},
      .Te1 = {.ex = 1, .co = 2, .tp = 12, .pb = -1},               // code out of range
      .Te2 = {.ex = 2, .co = 2, .tp = 4, .fl = 8 | 1, .pb = 0.5},  // temporary
      .Kt1 = {.ex = 1, .co = 2, .tp = 1, .py = -5, .pb = 3},       // code 1 not allowed
      .Kt2 = {.ex = 1, .co = 2, .tp = -7, .fl = 4 | 16, .px = 10, .py = -5, .pb = 3}}));
  const TEntJwwSunpo& s = d.EntSunpo[0];
  EXPECT_EQ(s.bSxfMode, 1);
  // Colour 356 and width 7 stay; line type 99 falls back to 1; fl 1 adds 0x20 to the 0x2000 every
  // dimension part carries.
  EXPECT_EQ(s.Ho1.att.nPenColor, 356);
  EXPECT_EQ(s.Ho1.att.nPenStyle, 1);
  EXPECT_EQ(s.Ho1.att.nPenWidth, 7);
  EXPECT_EQ(s.Ho1.att.sFlg, 0x2000 | 0x20);
  EXPECT_EQ(s.Ho1.start_y, -5.0);
  EXPECT_EQ(s.Ho1.end_y, 1.0);
  // Ho2 has ex 0, so the builder ignores its own attributes and points and copies the dimension's
  // attribute.
  EXPECT_EQ(s.Ho2.att.nPenColor, 1);  // absent: the dimension's attribute, no points
  EXPECT_EQ(s.Ho2.end_x, 0.0);

  // Code 12 is out of range, so the point takes code 0, style 1 and the fallback scale 1 instead
  // of -1. Every point of this dimension carries 0x40 in its flags.
  EXPECT_EQ(s.Te1.nCode, 0u);
  EXPECT_EQ(s.Te1.att.nPenStyle, 1);
  EXPECT_EQ(s.Te1.dBairitsu, 1.0);
  EXPECT_EQ(s.Te1.bKariten, 0u);
  EXPECT_EQ(s.Te1.att.sFlg, 0x40);
  EXPECT_DOUBLE_EQ(s.Te1.radKaitenKaku, kPi);  // ex 1: towards p1 from p2
  EXPECT_EQ(s.Te1.start_x, 0.0);

  // fl 8 makes it temporary: code 0, and bit 1 adds 0x20. ex 2 places it at the second end (x 10),
  // yet it still points towards the first end at angle π.
  EXPECT_EQ(s.Te2.nCode, 0u);  // temporary: no code
  EXPECT_EQ(s.Te2.bKariten, 1u);
  EXPECT_EQ(s.Te2.dBairitsu, 0.5);
  EXPECT_EQ(s.Te2.att.sFlg, 0x40 | 0x20);
  EXPECT_DOUBLE_EQ(s.Te2.radKaitenKaku, kPi);  // ex 2: towards p1
  EXPECT_EQ(s.Te2.start_x, 10.0);

  // Code 1 is refused for these points and the point becomes temporary, with style 1.
  EXPECT_EQ(s.Kt1.nCode, 0u);
  EXPECT_EQ(s.Kt1.bKariten, 1u);
  EXPECT_EQ(s.Kt1.att.nPenStyle, 1);
  // Code -7 is valid: pen style 100, the given scale 3, and bits 4 and 16 mapped as for points to
  // 0x10 and 0x80.
  EXPECT_EQ(static_cast<int32_t>(s.Kt2.nCode), -7);
  EXPECT_EQ(s.Kt2.att.nPenStyle, 100);
  EXPECT_EQ(s.Kt2.att.sFlg, 0x40 | 0x10 | 0x80);
  EXPECT_EQ(s.Kt2.start_x, 10.0);
  EXPECT_EQ(s.Kt2.radKaitenKaku, 0.0);
  EXPECT_EQ(s.Kt2.dBairitsu, 3.0);
}

TEST_F(Builder, SxfFormWithAllPartsAbsentIsNotSxf) {
  // Every part has ex 0, so the SXF form is not taken and each part keeps the empty copy of the
  // plain form, whatever coordinates were given.
  ASSERT_TRUE(
      d.AddEntSunpo(SunpoArgs{.co = 1,
                              .tp = 1,
                              .px2 = 10,
                              .co2 = 1,
                              .tp2 = 1,
                              .px3 = 4,
                              .py3 = 1,
                              .px4 = 6,
                              .py4 = 1,
                              .pw = 1,
                              .ph = 1,
                              .pf = u"",
                              .ps = u"10",
                              .Ho1 = {.co = 1, .tp = 1, .px1 = 1, .py1 = 1, .px2 = 1, .py2 = 1},
                              .Ho2 = {.co = 1, .tp = 1, .px1 = 1, .py1 = 1, .px2 = 1, .py2 = 1},
                              .Te1 = {.co = 1, .tp = 1, .pb = 1},
                              .Te2 = {.co = 1, .tp = 1, .pb = 1},
                              .Kt1 = {.co = 1, .tp = 1, .px = 1, .py = 1, .pb = 1},
                              .Kt2 = {.co = 1, .tp = 1, .px = 1, .py = 1, .pb = 1}}));
  const TEntJwwSunpo& s = d.EntSunpo[0];
  EXPECT_EQ(s.bSxfMode, 0);
  EXPECT_EQ(s.Ho1.start_x, 0.0);
  EXPECT_EQ(s.Kt1.start_x, 0.0);
  EXPECT_EQ(s.Kt1.att.nPenStyle, 0);
}

TEST_F(Builder, DimensionExtensionLinesFromReferencePoints) {
  // Dimension line at y = 10; reference points on y = 0; start 1 from them,
  // end 2 past the line.
  // A dimension line from (0, y) to (20, y), measured from reference points
  // whose text stands at (10, text_y).
  auto dimension = [](double y, double text_y) {
    return SunpoFromRefArgs{.co = 1,
                            .tp = 1,
                            .py1 = y,
                            .px2 = 20,
                            .py2 = y,
                            .co2 = 1,
                            .tp2 = 2,
                            .px = 10,
                            .py = text_y,
                            .pw = 2,
                            .ph = 2,
                            .pf = u"",
                            .ps = u"20",
                            .Ho1 = {.ex = 1, .co = 1, .tp = 1},
                            .d1 = 1,
                            .Ho2 = {.ex = 1, .co = 1, .tp = 1},
                            .d2 = 2,
                            .Te1 = {.ex = 1, .co = 1, .tp = 1, .pb = 1},
                            .Te2 = {.ex = 1, .co = 1, .tp = 1, .pb = 1},
                            .Kt1 = {.ex = 1, .co = 1, .tp = -1, .pb = 1},
                            .Kt2 = {.ex = 1, .co = 1, .tp = -1, .px = 20, .pb = 1}};
  };
  // Reference points at (0, 0) and (20, 0): Ho1 starts 1 above its reference point (d1) and ends 2
  // past the line at y 10 (d2), so it runs from (0, 1) to (0, 12).
  ASSERT_TRUE(d.AddEntSunpo(dimension(10, 11)));
  const TEntJwwSunpo& s = d.EntSunpo[0];
  EXPECT_EQ(s.bSxfMode, 1);
  EXPECT_NEAR(s.Ho1.start_x, 0, 1e-12);
  EXPECT_NEAR(s.Ho1.start_y, 1, 1e-12);
  EXPECT_NEAR(s.Ho1.end_x, 0, 1e-12);
  EXPECT_NEAR(s.Ho1.end_y, 12, 1e-12);
  EXPECT_NEAR(s.Ho2.start_x, 20, 1e-12);
  EXPECT_NEAR(s.Ho2.end_y, 12, 1e-12);
  EXPECT_EQ(s.Kt2.start_x, 20.0);
  // "20" is two half-width characters of width 2 with no spacing, length 2, so centred at x 10 it
  // starts at 9.
  EXPECT_DOUBLE_EQ(s.Moji.start_x, 10 - 1.0);  // "20" centred at x 10
  // A reference point on the line's end still gives finite lines.
  ASSERT_TRUE(d.AddEntSunpo(dimension(0, 1)));
  EXPECT_TRUE(std::isfinite(d.EntSunpo[1].Ho1.end_x));
  EXPECT_TRUE(std::isfinite(d.EntSunpo[1].Ho2.end_y));
}

TEST_F(Builder, SolidCornersAndOwnColour) {
  // Colour 10 keeps fill 0x123456; the fourth corner is stored in DPoint3, so DPoint3_y is py4 =
  // 8.
  ASSERT_TRUE(d.AddEntSolid(SolidArgs{.co = 10,
                                      .tp = 5,
                                      .fc = 0x123456,
                                      .px1 = 1,
                                      .py1 = 2,
                                      .px2 = 3,
                                      .py2 = 4,
                                      .px3 = 5,
                                      .py3 = 6,
                                      .px4 = 7,
                                      .py4 = 8}));
  // Line type 99 falls back to 1, and colour 3 stores fill 0 even though fc is valid.
  ASSERT_TRUE(d.AddEntSolid(
      Solid2Args{.co = 3, .tp = 99, .fc = 0x123456, .px1 = 1, .py1 = 2, .px2 = 3, .py2 = 4}));
  // Fill 0x1000000 does not fit in 24 bits, so it is stored as 0 even under colour 10.
  ASSERT_TRUE(d.AddEntSolid(Solid3Args{.co = 10,
                                       .tp = 1,
                                       .fc = 0x1000000,
                                       .px1 = 1,
                                       .py1 = 2,
                                       .px2 = 3,
                                       .py2 = 4,
                                       .px3 = 5,
                                       .py3 = 6}));
  const TEntJwwSolid& four = d.EntSolid[0];
  EXPECT_EQ(four.Color, 0x123456u);
  EXPECT_EQ(four.att.nPenColor, 10);
  EXPECT_EQ(four.att.nPenStyle, 5);
  EXPECT_EQ(four.DPoint3_y, 8.0);
  // The second point (3, 4) is copied into the end and the remaining corners, as the end_x,
  // DPoint2_x and DPoint3_y checks show.
  const TEntJwwSolid& two = d.EntSolid[1];
  EXPECT_EQ(two.Color, 0u);  // own colour only with colour number 10
  EXPECT_EQ(two.att.nPenStyle, 1);
  EXPECT_EQ(two.end_x, 3.0);
  EXPECT_EQ(two.DPoint2_x, 3.0);
  EXPECT_EQ(two.DPoint3_y, 4.0);
  // With three corners, DPoint2 takes the third point (5, 6) and DPoint3 repeats the first (1, 2).
  const TEntJwwSolid& three = d.EntSolid[2];
  EXPECT_EQ(three.Color, 0u);  // out of range
  EXPECT_EQ(three.DPoint2_y, 6.0);
  EXPECT_EQ(three.DPoint3_x, 1.0);
  EXPECT_EQ(three.DPoint3_y, 2.0);
}

// Every curved solid stores centre in start, radius and ratio in end, tilt and start angle in
// DPoint2, and sweep and kind in DPoint3.
TEST_F(Builder, CurvedSolidKinds) {
  ASSERT_TRUE(d.AddEntSolidA(
      SolidAArgs{.co = 10, .fc = 0xABCDEF, .px = 1, .py = 2, .pr = 3, .ph = 0.5, .pka = 90}));
  ASSERT_TRUE(d.AddEntSolidA(SolidASectorArgs{
      .co = 1, .px = 1, .py = 2, .pr = 3, .ph = 0.5, .pka = 90, .psa = 30, .pda = 60}));
  ASSERT_TRUE(d.AddEntSolidC(
      {.co = 1, .px = 1, .py = 2, .pr = 3, .ph = 0.5, .pka = 90, .psa = 30, .pda = 60, .tp = 1}));
  ASSERT_TRUE(d.AddEntSolidC(
      {.co = 1, .px = 1, .py = 2, .pr = 3, .ph = 0.5, .pka = 90, .psa = 30, .pda = 60, .tp = 2}));
  ASSERT_TRUE(d.AddEntSolidC(
      {.co = 1, .px = 1, .py = 2, .pr = 3, .ph = 0.5, .pka = 90, .psa = 30, .pda = 60, .tp = 3}));
  ASSERT_TRUE(d.AddEntSolidC(
      {.co = 1, .px = 1, .py = 2, .pr = 3, .ph = 0.5, .pka = 90, .psa = 30, .pda = 60, .tp = 7}));
  ASSERT_TRUE(d.AddEntSolidD({.co = 1,
                              .px = 1,
                              .py = 2,
                              .pr = 3,
                              .pri = 1.5,
                              .ph = 0.5,
                              .pka = 90,
                              .psa = 30,
                              .pda = 60,
                              .tp = 2}));
  ASSERT_TRUE(d.AddEntSolidD({.co = 1,
                              .px = 1,
                              .py = 2,
                              .pr = 3,
                              .pri = 1.5,
                              .ph = 0.5,
                              .pka = 90,
                              .psa = 30,
                              .pda = 60,
                              .tp = 1}));
  struct Expect {
    uint8_t style;
    double start, sweep, kind;
  };
  // Full elliptic solid: style 111, 0 to 2π, kind 100. Sector: style 111, kind 0. Curved form type
  // 1, 2 and 3: style 101 with kinds 0, 5 and -1; type 7 falls back to the full shape. Ring form:
  // type 2 gives style 106, type 1 gives 105, with kind 1.5, the inner radius.
  const Expect expect[] = {
      {111, 0, 2 * kPi, 100},       {111, kPi / 6, kPi / 3, 0},   {101, kPi / 6, kPi / 3, 0},
      {101, kPi / 6, kPi / 3, 5},   {101, kPi / 6, kPi / 3, -1},  {101, 0, 2 * kPi, 100},
      {106, kPi / 6, kPi / 3, 1.5}, {105, kPi / 6, kPi / 3, 1.5},
  };
  ASSERT_EQ(d.EntSolidN, 8);
  for (size_t i = 0; i < std::size(expect); ++i) {
    SCOPED_TRACE(i);
    const TEntJwwSolid& s = d.EntSolid[i];
    EXPECT_EQ(s.att.nPenStyle, expect[i].style);
    EXPECT_DOUBLE_EQ(s.DPoint2_y, expect[i].start);
    EXPECT_DOUBLE_EQ(s.DPoint3_x, expect[i].sweep);
    EXPECT_EQ(s.DPoint3_y, expect[i].kind);
    EXPECT_EQ(s.start_x, 1.0);
    EXPECT_EQ(s.start_y, 2.0);
    EXPECT_EQ(s.end_x, 3.0);
    EXPECT_EQ(s.end_y, 0.5);
    EXPECT_DOUBLE_EQ(s.DPoint2_x, kPi / 2);
  }
  // Only the first solid uses colour 10, so only it keeps its own colour.
  EXPECT_EQ(d.EntSolid[0].Color, 0xABCDEFu);
}

TEST_F(Builder, BlockDefinitionNamesAndNumbers) {
  struct Case {
    int32_t bf;
    const char16_t* name;
    const char16_t* stored;
  };
  // bf 0 and 5 are stored as 4. Unless the name already holds "@@Sfig" in any letter case,
  // "@@SfigorgFlag@@" and the flag are appended. A base name already taken gets "~1", "~2" and so
  // on, inserted before the "@@" part: DOOR~1 collides with the base name of the second row and
  // becomes DOOR~1~1.
  const Case cases[] = {
      {4, u"DOOR", u"DOOR@@SfigorgFlag@@4"},
      {0, u"DOOR", u"DOOR~1@@SfigorgFlag@@4"},  // bf 0 becomes 4
      {2, u"DOOR", u"DOOR~2@@SfigorgFlag@@2"},
      {1, u"DOOR~1", u"DOOR~1~1@@SfigorgFlag@@1"},
      {3, u"win@@sfigX", u"win@@sfigX"},  // an "@@Sfig" part of any case is kept
      {3, u"win@@SfigY", u"win~1@@SfigY"},
      {5, u"", u"@@SfigorgFlag@@4"},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // Layer group 16 falls back to 0 while layer 3 and width 2 stay; colour and line type left at
    // 0 become 1.
    ASSERT_TRUE(d.AddBlkDef({.cn = 1, .lg = 16, .ly = 3, .wd = 2, .bf = c.bf, .ps = c.name}));
    ++n;
    ASSERT_EQ(d.EntBlockDefN, n);
    EXPECT_EQ(d.Enthd.n2, n);
    const TEntJwwBlockDef& b = d.EntBlockDef.back();
    EXPECT_EQ(b.strName, c.stored);
    // A new definition takes the number one above the largest so far, starting at 0, and is not
    // yet referenced: ref_no -1, no records.
    EXPECT_EQ(b.nNumber, static_cast<uint32_t>(n - 1));
    EXPECT_EQ(d.GetBlkNumber(n - 1), n - 1);
    EXPECT_EQ(b.att.nGLayer, 0);
    EXPECT_EQ(b.att.nLayer, 3);
    EXPECT_EQ(b.att.nPenColor, 1);
    EXPECT_EQ(b.att.nPenStyle, 1);
    EXPECT_EQ(b.ref_no, -1);
    EXPECT_EQ(b.N, 0);
  }
  // Lookup by name ignores the stored "@@" suffix, so DOOR~2 finds index 2.
  EXPECT_EQ(d.GetBlkNo(u"DOOR~2"), 2);
  // The next number follows the largest, not the count.
  d.EntBlockDef[1].nNumber = 40;
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = u"NEXT"}));
  // Numbering follows the largest existing number: 40 + 1 = 41, although only eight definitions
  // exist.
  EXPECT_EQ(d.EntBlockDef.back().nNumber, 41u);
}

TEST_F(Builder, BlockInsertsNeedAValidDefinition) {
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = u"A"}));
  // bn is a definition index and must lie in 0 to EntBlockDefN - 1; failed adds change no count,
  // order entry or header value.
  EXPECT_FALSE(
      d.AddEntBlock({.co = 1, .tp = 1, .bn = 1, .pbx = 1, .pby = 1}));  // bn == EntBlockDefN
  EXPECT_FALSE(d.AddEntBlock({.co = 1, .tp = 1, .bn = -1, .pbx = 1, .pby = 1}));
  EXPECT_EQ(d.EntBlockN, 0);
  EXPECT_EQ(d.Enthd.n1, 0);
  EXPECT_TRUE(d.EntNo.empty());

  // bn left at 0 names definition 0. An x scale of 0 is stored as 1 while the negative y scale
  // stays; line type 0 becomes pen style 1.
  ASSERT_TRUE(d.AddEntBlock({.co = 1, .px = 5, .py = 6, .pby = -2, .pa = 90}));
  const TEntJwwBlock& b = d.EntBlock[0];
  EXPECT_EQ(b.DPKijunTen_x, 5.0);
  EXPECT_EQ(b.dBairitsuX, 1.0);  // zero scale
  EXPECT_EQ(b.dBairitsuY, -2.0);
  EXPECT_DOUBLE_EQ(b.radKaitenKaku, kPi / 2);
  EXPECT_EQ(b.nNumber, 0u);
  EXPECT_EQ(b.att.nPenStyle, 1);
  EXPECT_EQ(d.Enthd.n1, 1);
}

TEST_F(Builder, InsertNamesItsDefinitionByNumber) {
  // As read from a file: numbers that do not follow the indices.
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = u"A"}));
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = u"B"}));
  // Numbers set by hand stand apart from indices, so the insert below shows that bn is an index
  // whose definition number is stored.
  d.EntBlockDef[0].nNumber = 7;
  d.EntBlockDef[1].nNumber = 0;
  ASSERT_TRUE(d.AddEntBlock({.co = 1, .tp = 1, .pbx = 1, .pby = 1}));
  // The insert names definition index 0, so it stores that definition's number 7.
  EXPECT_EQ(d.EntBlock[0].nNumber, 7u);
  ASSERT_TRUE(d.AddEntPost());
  ASSERT_EQ(d.EntBlockTreeN, 1);
  // Building the tree maps number 7 back to index 0.
  EXPECT_EQ(d.EntBlockTree[0].defno, 0);
}

TEST_F(Builder, TwinsAppendToTheirDefinition) {
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = u"A"}));
  // Index 1 does not exist and -1 is below range, so every AddBlk kind fails there.
  EXPECT_FALSE(d.AddBlkLine(1, {.co = 1, .tp = 1, .px2 = 1, .py2 = 1}));
  EXPECT_FALSE(d.AddBlkLine(-1, {.co = 1, .tp = 1, .px2 = 1, .py2 = 1}));
  EXPECT_FALSE(d.AddBlkSolidA(1, SolidAArgs{.co = 1, .pr = 1, .ph = 1}));
  EXPECT_FALSE(
      d.AddBlkMoji(1, MojiAtArgs{.co = 1, .tp = 1, .pw = 1, .ph = 1, .pf = u"", .ps = u"x"}));
  ASSERT_TRUE(d.AddBlkLine(0, {.lg = 16, .tp = 10, .px2 = 1, .py2 = 1}));
  ASSERT_TRUE(d.AddBlkTen(0, {.co = 1, .tp = 5, .fl = 8, .px = 3, .py = 3}));
  ASSERT_TRUE(d.AddBlkSolidD(0, {.co = 1, .pr = 2, .pri = 1, .ph = 1, .pda = 90, .tp = 2}));
  const TEntJwwBlockDef& b = d.EntBlockDef[0];
  // N counts the definition's records of all kinds, and mNo records their order; the drawing's
  // count and order stay empty.
  EXPECT_EQ(b.N, 3);
  EXPECT_EQ(b.mLineN, 1);
  EXPECT_EQ(b.mTenN, 1);
  EXPECT_EQ(b.mSolidN, 1);
  ASSERT_EQ(b.mNo.size(), 3u);
  EXPECT_EQ(b.mNo[1].EntType, kEntTen);
  EXPECT_EQ(b.mNo[2].EntType, kEntSolid);
  // Inside definitions the same corrections apply: layer group 16 to 0 and line type 10 to 1.
  EXPECT_EQ(b.mLine[0].att.nGLayer, 0);
  EXPECT_EQ(b.mLine[0].att.nPenStyle, 1);
  EXPECT_EQ(b.mTen[0].bKariten, 1u);
  // fl 8 makes the point temporary; the ring solid of type 2 takes pen style 106 as it would in
  // the drawing.
  EXPECT_EQ(b.mSolid[0].att.nPenStyle, 106);
  EXPECT_EQ(d.Enthd.n1, 0);
  EXPECT_TRUE(d.EntNo.empty());
}

TEST_F(Builder, DefinitionCannotContainItself) {
  for (const char16_t* name : {u"A", u"B", u"C"})
    ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = name}));
  auto insert = [&](int32_t into, int32_t of) {
    return d.AddBlkBlock(into, {.co = 1, .tp = 1, .bn = of, .pbx = 1, .pby = 1});
  };
  // An insert is refused whenever it would let a definition reach itself through any chain of
  // inserts; a second path to the same definition, as with A holding C, is allowed.
  EXPECT_FALSE(insert(0, 0));  // directly
  EXPECT_TRUE(insert(0, 1));   // A holds B
  EXPECT_TRUE(insert(1, 2));   // B holds C
  EXPECT_TRUE(insert(0, 2));   // A holds C as well: no cycle
  EXPECT_FALSE(insert(2, 0));  // C -> A -> B -> C
  EXPECT_FALSE(insert(2, 1));  // C -> B -> C
  EXPECT_FALSE(insert(1, 0));  // B -> A -> B
  EXPECT_FALSE(insert(0, 3));  // no such definition
  EXPECT_EQ(d.EntBlockDef[0].mBlockN, 2);
  EXPECT_EQ(d.EntBlockDef[1].mBlockN, 1);
  EXPECT_EQ(d.EntBlockDef[2].mBlockN, 0);
  // C stays empty: both refused inserts into it left its count, N and order untouched.
  EXPECT_EQ(d.EntBlockDef[2].N, 0);
  EXPECT_TRUE(d.EntBlockDef[2].mNo.empty());

  ASSERT_TRUE(d.AddEntBlock({.co = 1, .tp = 1, .pbx = 1, .pby = 1}));
  ASSERT_TRUE(d.AddEntPost());
  // The tree expands every path from the drawing's insert of A: A, B under A, C under B and C
  // under A, four nodes over three definitions.
  EXPECT_EQ(d.EntBlockTreeN, 4);  // A, its B and C, and B's C
  EXPECT_EQ(d.EntBlockNum, 3);
}

TEST_F(Builder, PreAndPostKeepCountsAndTrimLists) {
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = u"A"}));
  ASSERT_TRUE(d.AddEntPre());
  for (int i = 0; i < 1500; ++i)
    ASSERT_TRUE(d.AddEntLine({.co = 1,
                              .tp = 1,
                              .px1 = static_cast<double>(i),
                              .px2 = static_cast<double>(i),
                              .py2 = 1}));
  ASSERT_TRUE(d.AddBlkLine(0, {.co = 1, .tp = 1, .px2 = 1, .py2 = 1}));
  ASSERT_TRUE(d.AddEntBlock({.co = 1, .tp = 1, .pbx = 1, .pby = 1}));
  EXPECT_EQ(d.EntLineN, 1500);
  // Inside the batch the header count covers 1500 lines and the insert, 1501; the line added to
  // the definition does not count.
  EXPECT_EQ(d.Enthd.n1, 1501);
  // The block tree is only rebuilt when the batch ends, so it still shows no nodes.
  EXPECT_EQ(d.EntBlockTreeN, 0);  // stale until the batch ends
  // Records past a count are not part of the drawing: the trim drops them.
  d.EntLine.push_back(TEntJwwLine{});
  d.EntBlockDef[0].mLine.push_back(TEntJwwLine{});
  ASSERT_TRUE(d.AddEntPost());
  EXPECT_EQ(d.EntLine.size(), 1500u);
  EXPECT_EQ(d.EntNo.size(), 1501u);
  EXPECT_EQ(d.EntBlockDef[0].mLine.size(), 1u);
  // The batch close builds the tree: one node for the insert, and definition A marked as
  // referenced.
  EXPECT_EQ(d.EntBlockTreeN, 1);
  EXPECT_TRUE(d.EntBlockDef[0].ref_flag);
  EXPECT_EQ(d.EntLine[1499].start_x, 1499.0);
}

TEST_F(Builder, AppendingAfterAStaleCountUsesTheCount) {
  // A record past the count (dropped by marking) gives way to the new one.
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = 1, .py1 = 1, .px2 = 1, .py2 = 1}));
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = 2, .py1 = 2, .px2 = 2, .py2 = 2}));
  d.EntLineN = 1;
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = 3, .py1 = 3, .px2 = 3, .py2 = 3}));
  EXPECT_EQ(d.EntLineN, 2);
  ASSERT_EQ(d.EntLine.size(), 2u);
  EXPECT_EQ(d.EntLine[1].start_x, 3.0);
  // A count larger than the list (a forged file) is not trusted.
  d.Enthd.n1 = 1'000'000'000;
  // The header count is recomputed from the order list: four entries after four adds, not one past
  // the forged value; the new line takes index 2.
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = 4, .py1 = 4, .px2 = 4, .py2 = 4}));
  EXPECT_EQ(d.Enthd.n1, 4);
  EXPECT_EQ(d.EntNo.back().EntNo, 2);
}

// Lists grow by a factor, not by one entry per add: a list that was copied on
// every add made building quadratic.
TEST_F(Builder, ListsGrowGeometrically) {
  ASSERT_TRUE(d.AddEntPre());
  // Counts how often each list's storage moves; with growth by a factor, 20000 adds need about 15
  // moves, well under the bound of 30.
  size_t line_moves = 0, order_moves = 0;
  for (int i = 0; i < 20000; ++i) {
    const TEntJwwLine* line = d.EntLine.data();
    const TEntJwwNo* order = d.EntNo.data();
    ASSERT_TRUE(d.AddEntLine({.co = 1,
                              .tp = 1,
                              .wd = 1,
                              .px1 = static_cast<double>(i),
                              .px2 = static_cast<double>(i),
                              .py2 = 1}));
    line_moves += d.EntLine.data() != line;
    order_moves += d.EntNo.data() != order;
  }
  EXPECT_LE(line_moves, 30u);
  EXPECT_LE(order_moves, 30u);
  // Closing the batch trims any spare capacity from the count, leaving size and count both at
  // 20000.
  EXPECT_TRUE(d.AddEntPost());
  EXPECT_EQ(d.EntLineN, 20000);
  EXPECT_EQ(d.EntLine.size(), 20000u);
}

TEST_F(Builder, BuiltDrawingSurvivesTheFile) {
  test::BuildSampleDrawing(d);
  // ASSERTs inside BuildSampleDrawing only leave that helper, so a failure there must stop this
  // test here.
  ASSERT_FALSE(HasFatalFailure());
  // All three definitions are reached: WINDOW directly, and DOOR~1, which holds DOOR, which holds
  // WINDOW.
  EXPECT_EQ(d.EntBlockNum, 3);
  // 19 drawing records: 2 lines, 2 arcs, 2 points, 2 texts, 2 dimensions, 7 solids of all forms
  // and 2 inserts.
  EXPECT_EQ(d.Enthd.n1, 19);
  EXPECT_EQ(d.EntBlockDef[2].N, 2);
  test::TempDir dir;
  const UString path = platform::PathToU16(dir / "built.jww");
  // Writing with the header's own version, so nothing the version selects differs between the two
  // stores.
  ASSERT_TRUE(d.FileOut(path, d.Enthd.jwVer)) << d.LastError().message;
  TJwwData back;
  ASSERT_TRUE(back.FileIn(path)) << back.LastError().message;
  EXPECT_EQ(back.Enthd.n1, d.Enthd.n1);
  EXPECT_EQ(back.Enthd.n2, d.Enthd.n2);
  // Compares every record and the tree counts; it only passes when the written file keeps each
  // value exactly.
  test::ExpectSameEntities(d, back);
}

}  // namespace
}  // namespace jwwkit
