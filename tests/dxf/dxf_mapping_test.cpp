#include <gtest/gtest.h>

#include <cstdint>

#include "dxf/dxf_colors.h"
#include "dxf/layer_count.h"

namespace jwwkit {
namespace {

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | r << 16 | g << 8 | b;
}

TEST(NearestAci, ExactAndNearestColours) {
  struct Case {
    uint32_t color;
    int32_t aci;
  } const cases[] = {
      {Rgb(0, 0, 0), 7},          // exact at 7, before 250
      {Rgb(255, 255, 255), 7},    // exact at 0, which becomes 7
      {Rgb(255, 0, 0), 1},        // before 10
      {Rgb(0, 0, 255), 5},        // before 170
      {Rgb(128, 128, 128), 8},    //
      {Rgb(45, 45, 45), 251},     //
      {Rgb(165, 82, 82), 13},     //
      {Rgb(38, 19, 23), 249},     // the last hue entry
      {Rgb(179, 179, 179), 255},  //
      {Rgb(100, 100, 100), 252},  // in between
      {Rgb(250, 5, 5), 1},
      {Rgb(200, 100, 50), 23},
      {Rgb(128, 0, 64), 234},
      {Rgb(250, 250, 250), 7},  // nearest is 0, given as 7
      // Distance by differences of squares, not squared differences (which
      // would give 173).
      {Rgb(60, 60, 200), 162},
      {0x00FF0000u, 1},  // alpha is ignored
  };
  for (const Case& c : cases)
    EXPECT_EQ(NearestAci(c.color), c.aci) << std::hex << c.color;
}

TEST(NearestAci, EveryTableEntryGivesTheFirstIndexHoldingIt) {
  const auto& table = DxfColorTable();
  for (int32_t i = 0; i < 256; ++i) {
    int32_t first = 0;
    while (table[first].r != table[i].r || table[first].g != table[i].g ||
           table[first].b != table[i].b)
      ++first;
    const TDxfRgb& c = table[i];
    EXPECT_EQ(NearestAci(Rgb(c.r, c.g, c.b)), first == 0 ? 7 : first) << i;
  }
  // Spot checks of the hue rows: pure hue, then mixed with white.
  EXPECT_EQ(table[21].r, 255);
  EXPECT_EQ(table[21].g, 159);
  EXPECT_EQ(table[21].b, 127);
  EXPECT_EQ(table[143].g, 145);
  EXPECT_EQ(table[188].r, 9);
  EXPECT_EQ(table[188].b, 38);
}

TEST(DxfMappings, LineTypes) {
  struct Case {
    int32_t jww, row;
  } const jww[] = {{1, 1},   {9, 9},  {10, 1},  {11, 10}, {19, 18}, {20, 1}, {30, 1}, {31, 19},
                   {45, 33}, {46, 1}, {47, 34}, {62, 49}, {63, 1},  {0, 1},  {-5, 1}, {100, 1}};
  for (const Case& c : jww)
    EXPECT_EQ(JwwLtypeToDxf(c.jww), c.row) << c.jww;
  const Case jwc[] = {{1, 1}, {9, 9}, {10, 1}, {11, 10}, {18, 17}, {19, 1}, {0, 1}};
  for (const Case& c : jwc)
    EXPECT_EQ(JwcLtypeToDxf(c.jww), c.row) << c.jww;
}

TEST(DxfMappings, JwcColours) {
  const int32_t expected[] = {7, 4, 7, 3, 2, 6, 5, 7};  // numbers 0..7
  for (int32_t n = 0; n < 8; ++n)
    EXPECT_EQ(JwcColorToAci(n), expected[n]) << n;
  EXPECT_EQ(JwcColorToAci(-1), 7);
}

TEST(DxfMappings, WidthToLineweightAtEveryBoundary) {
  struct Case {
    int32_t width, weight;
  } const cases[] = {
      {0, 0},     {1, 5},     {7, 5},     {8, 9},     {11, 9},       {12, 13},   {14, 13},
      {15, 15},   {16, 15},   {17, 18},   {19, 18},   {20, 20},      {22, 20},   {23, 25},
      {27, 25},   {28, 30},   {32, 30},   {33, 35},   {37, 35},      {38, 40},   {45, 40},
      {46, 50},   {51, 50},   {52, 53},   {56, 53},   {57, 60},      {65, 60},   {66, 70},
      {75, 70},   {76, 80},   {85, 80},   {86, 90},   {95, 90},      {96, 100},  {103, 100},
      {104, 106}, {113, 106}, {114, 120}, {130, 120}, {131, 140},    {149, 140}, {150, 158},
      {179, 158}, {180, 200}, {205, 200}, {206, 211}, {100000, 211},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WidthToLineweight(c.width), c.weight) << c.width;
}

TEST(LayerCount, MostUsedColourAndLineTypePerLayerFirstMaximumWins) {
  TJwLayerCount lc;
  lc.JWW_Init();
  // Layer 3 of group 1: colours 1 (red), 5 (blue) and 7 (white, black) twice
  // each; line-type rows 2 and 3 three times each.
  for (int i = 0; i < 2; ++i) {
    lc.JWW_CountUp(1, 3, Rgb(0, 0, 255), 3);
    lc.JWW_CountUp(1, 3, Rgb(255, 0, 0), 2);
  }
  lc.JWW_CountUp(1, 3, Rgb(255, 255, 255), 2);  // white -> 7
  lc.JWW_CountUp(1, 3, Rgb(0, 0, 0), 3);        // black -> 7
  lc.JWW_CountUp(1, 3, Rgb(0, 255, 0), -1);     // no line type
  // Out of range: not counted anywhere.
  lc.JWW_CountUp(16, 0, Rgb(0, 0, 0), 1);
  lc.JWW_CountUp(0, -1, Rgb(0, 0, 0), 1);
  // Line type 62 gives row 49, past the 49 counters: the colour still counts.
  lc.JWW_CountUp(2, 0, Rgb(255, 0, 0), 62);
  lc.gnmaxr = 1;
  lc.CaluMax();

  const TJwLayerCount_Work& w = lc.cn[1 * 16 + 3];
  EXPECT_EQ(w.colman, 1);  // three-way tie: the lowest index
  EXPECT_EQ(w.colmax, 2);
  EXPECT_EQ(w.col[7], 2);
  EXPECT_EQ(w.col[3], 1);
  EXPECT_EQ(w.ltpman, 2);  // rows 2 and 3 tie at 3
  EXPECT_EQ(w.ltpmax, 3);
  const TJwLayerCount_Work& unused = lc.cn[0];
  EXPECT_EQ(unused.colman, -1);
  EXPECT_EQ(unused.ltpman, -1);
  EXPECT_EQ(lc.cn[2 * 16].colman, 1);
  EXPECT_EQ(lc.cn[2 * 16].ltpman, -1);
  EXPECT_EQ(lc.gn[1], 7);
  EXPECT_EQ(lc.gn[2], 1);
  EXPECT_EQ(lc.gn[0], 0);
  EXPECT_EQ(lc.gnmax, 2);  // group 1 is left out of the search
}

TEST(LayerCount, GroupSearchTiesAndNothingCounted) {
  TJwLayerCount lc;
  lc.JWW_Init();
  lc.CaluMax();
  EXPECT_EQ(lc.gnmax, -1);

  lc.JWW_CountUp(5, 0, Rgb(0, 0, 0), 1);
  lc.JWW_CountUp(3, 0, Rgb(0, 0, 0), 1);
  lc.CaluMax();
  EXPECT_EQ(lc.gnmax, 3);  // tie: the lower group first
  lc.JWW_Init();           // clears everything, gnmaxr too
  EXPECT_EQ(lc.gnmaxr, -1);
  EXPECT_EQ(lc.gn[3], 0);
  EXPECT_EQ(lc.cn[3 * 16].col[7], 0);
}

TEST(LayerCount, JwcCountsSourceColoursAndLineTypeRows) {
  TJwLayerCount lc;
  lc.JWC_Init();
  EXPECT_EQ(lc.cn[0].coln, 6);
  EXPECT_EQ(lc.cn[0].ltpn, 17);
  lc.JWC_CountUp(37, 6, 18);  // group 2; colour 6 at counter 5; row 17 at counter 16
  lc.JWC_CountUp(37, 6, -1);
  lc.JWC_CountUp(37, 9, 12);  // colour outside the counters; row 11
  lc.JWC_CountUp(256, 1, 1);  // no such layer
  lc.CaluMax();
  EXPECT_EQ(lc.cn[37].colman, 5);
  EXPECT_EQ(lc.cn[37].colmax, 2);
  EXPECT_EQ(lc.cn[37].ltp[16], 1);
  EXPECT_EQ(lc.cn[37].ltpman, 10);  // tie between counters 10 and 16
  EXPECT_EQ(lc.gn[2], 3);
  EXPECT_EQ(lc.gnmax, 2);
}

}  // namespace
}  // namespace jwwkit
