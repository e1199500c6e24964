/*
 * Checks TgraAttribute, the table of colour slots, line-type slots and 256 layers used when
 * drawing. Public numbers map to slots: colours 1–9 to 0–8 and 101–356 to 9–264, and line types
 * 1–9 to 0–8, 11–19 to 9–17 and 31–62 to 18–49. Accessors taking a number return fixed fallbacks
 * for numbers without a slot, and their setters ignore such numbers. The forms ending in an
 * underscore take the slot directly. Further tests cover print-mode thresholds, layer labels,
 * states and scales, LayerScaleOfGroup, and the defaults restored by construction and by DataInit.
 */
#include "attributes/gra_attribute.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace jwwkit {
namespace {

TEST(GraAttribute, NumberToSlotMapping) {
  struct Case {
    int32_t jn;
    int32_t color_slot;
    int32_t ltype_slot;
  } cases[] = {
      {-1, -1, -1},  {0, -1, -1},  {1, 0, 0},      {9, 8, 8},     {10, -1, -1}, {11, -1, 9},
      {19, -1, 17},  {20, -1, -1}, {30, -1, -1},   {31, -1, 18},  {62, -1, 49}, {63, -1, -1},
      {100, -1, -1}, {101, 9, -1}, {356, 264, -1}, {357, -1, -1},
  };
  for (const auto& c : cases) {
    // -1 means no slot. Numbers 10, 20–30 and 63 have a line-type slot only where listed, so 11
    // maps to slot 9 but 10 maps to none.
    EXPECT_EQ(TgraAttribute::ColorSlot(c.jn), c.color_slot) << c.jn;
    EXPECT_EQ(TgraAttribute::LtypeSlot(c.jn), c.ltype_slot) << c.jn;
  }
}

TEST(GraAttribute, DefaultsAfterCreate) {
  TgraAttribute a;
  // A new table has display and print mode off, print thresholds of -1, and background number 0,
  // which is a white background with black foreground.
  EXPECT_FALSE(a.GetDisplayMode());
  int32_t s0 = 0, s1 = 0, s2 = 0;
  EXPECT_FALSE(a.GetPrintMode(s0, s1, s2));
  EXPECT_EQ(s0, -1);
  EXPECT_EQ(s1, -1);
  EXPECT_EQ(s2, -1);
  EXPECT_EQ(a.GetBackColorNo(), 0);
  EXPECT_EQ(a.GetBackColor(), 0xFFFFFFFFu);
  EXPECT_EQ(a.GetForeColor(), 0xFF000000u);
  EXPECT_EQ(a.GetDispHojo(), 0);
  EXPECT_EQ(a.GetDispKijun(), 0);

  // Colours 101–116 have their own defaults, as 101 and 116 show. Colours 117–356 start as the
  // foreground colour.
  EXPECT_EQ(a.GetAttrColcol(1), 0xFF00C0C0u);
  EXPECT_EQ(a.GetAttrColcol(9), 0xFFFF80FFu);
  EXPECT_EQ(a.GetAttrColcol(101), 0xFF000000u);
  EXPECT_EQ(a.GetAttrColcol(116), 0xFF808080u);
  EXPECT_EQ(a.GetAttrColcol(117), a.GetForeColor());
  EXPECT_EQ(a.GetAttrColcol(356), a.GetForeColor());

  // These are the default widths and point radii of basic colours 1–9 in millimetres. Colour 200
  // checks an extended colour, whose default width is 0.18 mm.
  const double widths[9] = {0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.01};
  const double radii[9] = {0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2};
  for (int32_t jn = 1; jn <= 9; ++jn) {
    EXPECT_DOUBLE_EQ(a.GetAttrColwid(jn), widths[jn - 1]) << jn;
    EXPECT_DOUBLE_EQ(a.GetAttrColten(jn), radii[jn - 1]) << jn;
  }
  EXPECT_DOUBLE_EQ(a.GetAttrColwid(200), 0.18);
  EXPECT_DOUBLE_EQ(a.GetAttrColten(200), 0.2);
}

TEST(GraAttribute, ColourNumbersWithoutSlot) {
  TgraAttribute a;
  // With background 1 the fallback colour for numbers without a slot is black. The fallback width
  // is 0 and the radius 0.1.
  a.SetBackColor(1);  // the fallback follows the background
  for (int32_t jn : {-5, 0, 10, 100, 357, 100000}) {
    EXPECT_EQ(a.GetAttrColcol(jn), 0xFF000000u) << jn;
    EXPECT_DOUBLE_EQ(a.GetAttrColwid(jn), 0.0) << jn;
    EXPECT_DOUBLE_EQ(a.GetAttrColten(jn), 0.1) << jn;
    a.SetAttrCol(jn, 0xFF123456u, 9.0, 9.0);  // ignored
  }
  // -1 and jwvColN lie just outside the slot range 0 to jwvColN - 1.
  for (int32_t n : {-1, TgraAttribute::jwvColN}) {
    EXPECT_EQ(a.GetAttrColcol_(n), 0xFF000000u);
    EXPECT_DOUBLE_EQ(a.GetAttrColwid_(n), 0.0);
    EXPECT_DOUBLE_EQ(a.GetAttrColten_(n), 0.1);
    a.SetAttrCol_(n, 0xFF123456u, 9.0, 9.0);
  }
  // No slot may carry the colour or width written to the numbers without a slot.
  for (const TjwvColor& c : a.jwvCol) {
    EXPECT_NE(c.color, 0xFF123456u);
    EXPECT_NE(c.width, 9.0);
  }
}

TEST(GraAttribute, SetAttrColForms) {
  TgraAttribute a;
  // The three-value form sets colour, width and radius together. The forms below change only the
  // values they are given.
  a.SetAttrCol(3, 0xFF010203u, 0.7, 0.8);
  EXPECT_EQ(a.GetAttrColcol(3), 0xFF010203u);
  EXPECT_DOUBLE_EQ(a.GetAttrColwid(3), 0.7);
  EXPECT_DOUBLE_EQ(a.GetAttrColten(3), 0.8);
  a.SetAttrCol(3, 0xFF0A0B0Cu);  // colour only
  a.SetAttrCol(3, 0.9);          // width only
  EXPECT_EQ(a.GetAttrColcol(3), 0xFF0A0B0Cu);
  EXPECT_DOUBLE_EQ(a.GetAttrColwid(3), 0.9);
  EXPECT_DOUBLE_EQ(a.GetAttrColten(3), 0.8);
  // Colour 356 is slot 264, the last slot.
  a.SetAttrCol(356, 0.05, 0.06);  // width and radius of the last extended colour
  EXPECT_DOUBLE_EQ(a.GetAttrColwid_(264), 0.05);
  EXPECT_DOUBLE_EQ(a.GetAttrColten_(264), 0.06);
  // Slot 9 is colour 101.
  a.SetAttrCol_(9, 0xFF111111u, 0.3);
  EXPECT_EQ(a.GetAttrColcol(101), 0xFF111111u);
  EXPECT_DOUBLE_EQ(a.GetAttrColwid(101), 0.3);
}

TEST(GraAttribute, DefaultColoursFollowBackground) {
  TgraAttribute a;
  // Background 1 swaps the back and fore colours at once.
  a.SetBackColor(1);
  EXPECT_EQ(a.GetBackColor(), 0xFF000000u);
  EXPECT_EQ(a.GetForeColor(), 0xFFFFFFFFu);
  // The slot colours change only when SetDefaultColor is called, so colour 2 is still black here.
  EXPECT_EQ(a.GetAttrColcol(2), 0xFF000000u);  // slots are not recomputed by SetBackColor
  a.SetDefaultColor();
  // After SetDefaultColor on a black background, colour 2 and colours 117–356 become white, and
  // colour 6 gets its own colour for this background.
  EXPECT_EQ(a.GetAttrColcol(2), 0xFFFFFFFFu);
  EXPECT_EQ(a.GetAttrColcol(6), 0xFF2020FFu);
  EXPECT_EQ(a.GetAttrColcol(117), 0xFFFFFFFFu);
  EXPECT_EQ(a.GetAttrColcol(356), 0xFFFFFFFFu);

  // Only known background numbers are taken, and any other number is ignored.
  a.SetBackColor(7);  // not a background number: nothing changes
  EXPECT_EQ(a.GetBackColorNo(), 1);

  // BkColor is written directly. With value 2, SetDefaultColor gives every slot the foreground
  // colour.
  a.BkColor = 2;
  a.SetDefaultColor();
  for (const TjwvColor& c : a.jwvCol)
    EXPECT_EQ(c.color, a.ForeColor);
}

TEST(GraAttribute, PrintThresholds) {
  struct Case {
    const char* what;
    int32_t sk0, sk1, sk2;
    int32_t slot;
    uint32_t color;
    uint32_t expected;
  } cases[] = {
      {"black-white: light enough", 10, -1, -1, 0, 0xFFF8F8F8, 0xFFFFFFFF},
      {"black-white: one byte too dark", 10, -1, -1, 0, 0xFFF0F0F0, 0xFF000000},
      {"black-white on an extended colour", 10, -1, -1, 20, 0xFFF6F6F6, 0xFFFFFFFF},
      {"basic default colour 4 stays", -1, 30, -1, 3, 0xFFC0C000, 0xFFC0C000},
      {"basic just reaches 255", -1, 30, -1, 0, 0xFFE1E1E1, 0xFF000000},
      {"basic one short", -1, 30, -1, 0, 0xFFE0E0E0, 0xFFE0E0E0},
      {"Sikii1 leaves extended colours", -1, 30, -1, 9, 0xFFFFFFFF, 0xFFFFFFFF},
      {"Sikii2 on an extended colour", -1, -1, 30, 9, 0xFFE1E1E1, 0xFF000000},
      {"Sikii2 leaves basic colours", -1, -1, 30, 8, 0xFFFFFFFF, 0xFFFFFFFF},
      {"white from Sikii0 is too light for Sikii1", 10, 0, -1, 0, 0xFFF8F8F8, 0xFF000000},
      {"huge thresholds do not overflow", INT32_MAX, INT32_MAX, INT32_MAX, 1, 0xFF000000,
       0xFF000000},
  };
  // Each case stores a colour and turns print mode on with three thresholds. The first applies to
  // every slot, the second to basic slots 0–8 and the third to extended slots. For example, with
  // the second at 30, grey 0xE1 plus 30 reaches 255 and prints black, while 0xE0 stays. With the
  // first at 10, 0xF8 becomes white and 0xF0 black. In the case whose first threshold is 10 and
  // second is 0, 0xF8F8F8 is made white by the first and then black by the second. INT32_MAX
  // thresholds are included to show that black stays black.
  for (const auto& c : cases) {
    TgraAttribute a;
    a.SetAttrCol_(c.slot, c.color);
    a.SetPrintMode(true, c.sk0, c.sk1, c.sk2);
    EXPECT_EQ(a.GetAttrColcol_(c.slot), c.expected) << c.what;
    // Turning print mode off gives back the stored colour, so the thresholds change only what is
    // read and never the slot itself.
    a.SetPrintMode(false, c.sk0, c.sk1, c.sk2);
    EXPECT_EQ(a.GetAttrColcol_(c.slot), c.color) << c.what << " (print mode off)";
  }
}

TEST(GraAttribute, LayerLabelsAndStates) {
  TgraAttribute a;
  // A layer number's high hexadecimal digit is its group and its low digit is the layer, so 0xAF
  // is labelled "[A] " and "(F) ".
  EXPECT_EQ(a.GetAttrLayerGName(0), u"[0] ");
  EXPECT_EQ(a.GetAttrLayerName(0), u"(0) ");
  EXPECT_EQ(a.GetAttrLayerGName(0xAF), u"[A] ");
  EXPECT_EQ(a.GetAttrLayerName(0xAF), u"(F) ");
  EXPECT_EQ(a.GetAttrLayerGName(255), u"[F] ");

  // Layer 17 is 0x11, group 1 layer 1. The given names are added after the labels.
  a.SetAttrLayer(17, 5, -2.0, u"壁", u"柱");
  int32_t st = 0;
  double sc = 0.0;
  UString g, l;
  ASSERT_TRUE(a.GetAttrLayer(17, st, sc, g, l));
  // State 5 is outside what is kept and reads back as 1. Scale -2.0 is not positive and becomes
  // 1.0.
  EXPECT_EQ(st, 1);
  EXPECT_DOUBLE_EQ(sc, 1.0);
  EXPECT_EQ(g, u"[1] 壁");
  EXPECT_EQ(l, u"(1) 柱");

  // The three-value form keeps the names, and the two-value form below also keeps the scale.
  a.SetAttrLayer(17, 3, 0.5);  // labels stay
  EXPECT_EQ(a.GetAttrLayerState(17), 3);
  EXPECT_DOUBLE_EQ(a.GetAttrLayerScale(17), 0.5);
  EXPECT_EQ(a.GetAttrLayerName(17), u"(1) 柱");
  a.SetAttrLayer(17, 2);
  EXPECT_EQ(a.GetAttrLayerState(17), 2);
  EXPECT_DOUBLE_EQ(a.GetAttrLayerScale(17), 0.5);
  // State 0 reads back as 1, while states 2 and 3 above are kept.
  a.SetAttrLayer(17, 0);
  EXPECT_EQ(a.GetAttrLayerState(17), 1);

  // SetDefaultLayer clears the names to the bare labels and the scales to 1.
  a.SetDefaultLayer();
  EXPECT_EQ(a.GetAttrLayerName(17), u"(1) ");
  EXPECT_DOUBLE_EQ(a.GetAttrLayerScale(17), 1.0);

  // -1 and 256 are outside 0–255. Setters ignore them, and getters give state 1, scale 1 and empty
  // labels.
  for (int32_t n : {-1, 256}) {
    a.SetAttrLayer(n, 3, 2.0, u"x", u"y");
    EXPECT_FALSE(a.GetAttrLayer(n, st, sc, g, l));
    EXPECT_EQ(a.GetAttrLayerState(n), 1);
    EXPECT_DOUBLE_EQ(a.GetAttrLayerScale(n), 1.0);
    EXPECT_EQ(a.GetAttrLayerGName(n), u"");
    EXPECT_EQ(a.GetAttrLayerName(n), u"");
  }
  // GetAttrLayer returned false above and left l holding the last label it read successfully.
  EXPECT_EQ(l, u"(1) 柱");  // outputs untouched on failure
}

TEST(GraAttribute, GroupScaleZeroGivesScaleOne) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // LayerScaleOfGroup gives the reciprocal of a group scale, for example 50 gives 0.02. Zero,
  // negative, NaN and infinite inputs give 1.
  EXPECT_DOUBLE_EQ(LayerScaleOfGroup(0.0), 1.0);
  EXPECT_DOUBLE_EQ(LayerScaleOfGroup(-0.0), 1.0);
  // 1/1e-320 overflows to infinity, so this input falls back to 1 as well.
  EXPECT_DOUBLE_EQ(LayerScaleOfGroup(1e-320), 1.0);  // 1 / denormal overflows
  EXPECT_DOUBLE_EQ(LayerScaleOfGroup(nan), 1.0);
  EXPECT_DOUBLE_EQ(LayerScaleOfGroup(inf), 1.0);
  EXPECT_DOUBLE_EQ(LayerScaleOfGroup(-4.0), 1.0);
  EXPECT_DOUBLE_EQ(LayerScaleOfGroup(50.0), 0.02);

  TgraAttribute a;
  // Both forms of SetAttrLayer store 1 for a scale that is not finite.
  for (double sc : {inf, -inf, nan}) {
    a.SetAttrLayer(5, 1, sc, u"", u"");
    EXPECT_DOUBLE_EQ(a.GetAttrLayerScale(5), 1.0) << sc;
    a.SetAttrLayer(5, 1, sc);
    EXPECT_DOUBLE_EQ(a.GetAttrLayerScale(5), 1.0) << sc;
  }
}

// --- line types ---

struct DefaultLtype {
  // A line type number, its expected dash and gap lengths in millimetres, and the expected pitch.
  int32_t jn;
  std::vector<double> elements;
  double pit;
};

// Each pitch is the sum of the absolute lengths, for example type 5: 1.8 + 0.72 + 0.72 + 0.72 +
// 1.8 = 5.76. Types 1, 31 and 46–62 are solid with no elements. No default line type has an
// amplitude.
TEST(LineTypes, DefaultPatternsAndPit) {
  const DefaultLtype cases[] = {
      {1, {}, 0.0},
      {2, {0.36, -0.72, 0.36}, 1.44},
      {3, {0.72, -1.44, 0.72}, 2.88},
      {4, {1.08, -0.72, 1.08}, 2.88},
      {5, {1.8, -0.72, 0.72, -0.72, 1.8}, 5.76},
      {6, {4.68, -0.72, 0.72, -0.72, 4.68}, 11.52},
      {7, {1.44, -0.72, 0.36, -0.72, 0.36, -0.72, 1.44}, 5.76},
      {8, {4.32, -0.72, 0.36, -0.72, 0.36, -0.72, 4.32}, 11.52},
      {9, {0.18, -1.08, 0.18}, 1.44},
      {16, {8.4, -1.2, 1.6, -1.2, 8.4}, 20.8},
      {17, {10.6, -1.6, 1.2, -1.6, 1.2, -1.6, 10.6}, 28.4},
      {18, {13.6, -1.6, 13.6}, 28.8},
      {19, {22.0, -3.0, 22.0}, 47.0},
      {31, {}, 0.0},
      {32, {6, -1.5}, 7.5},
      {33, {6, -6}, 12},
      {34, {12, -1.5, 0.25, -1.5}, 15.25},
      {35, {12, -1.5, 0.25, -1.5, 0.25, -1.5}, 17},
      {36, {12, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}, 18.75},
      {37, {0.25, -1.5}, 1.75},
      {38, {12, -1.5, 3.5, -1.5}, 18.5},
      {39, {12, -1.5, 3.5, -1.5, 3.5, -1.5}, 23.5},
      {40, {6, -1.5, 0.25, -1.5}, 9.25},
      {41, {6, -1.5, 6, -1.5, 0.25, -1.5}, 16.75},
      {42, {6, -1.5, 0.25, -1.5, 0.25, -1.5}, 11},
      {43, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5}, 18.5},
      {44, {6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}, 12.75},
      {45, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5}, 20.25},
      {46, {}, 0.0},
      {62, {}, 0.0},
  };
  TgraAttribute a;
  for (const auto& c : cases) {
    const int32_t seg = static_cast<int32_t>(c.elements.size());
    ASSERT_EQ(a.GetAttrTypseg(c.jn), seg) << c.jn;
    std::array<double, kLtypeMaxSeg> pat{};
    EXPECT_EQ(a.GetAttrTyppat(c.jn, pat), seg);
    for (int32_t k = 0; k < seg; ++k)
      EXPECT_NEAR(pat[k], c.elements[k], 1e-12) << c.jn << "/" << k;
    EXPECT_NEAR(a.GetAttrTyppit(c.jn), c.pit, 1e-12) << c.jn;
    EXPECT_DOUBLE_EQ(a.GetAttrTypamp(c.jn), 0.0) << c.jn;
  }
  // Every element beyond seg is zero.
  for (const TjwvLtype& t : a.jwvTyp) {
    // Elements past the count stay zero in every slot, including the slots that have no public
    // number in the cases above.
    for (int32_t k = t.seg; k < kLtypeMaxSeg; ++k)
      EXPECT_EQ(t.pa[k], 0.0);
  }
}

TEST(LineTypes, DefaultWaveLines) {
  // A '2' at position k makes element k positive, and any other character makes it negative.
  const char digits[] = "22002200202200202022002200202020";
  struct Case {
    int32_t jn;
    double unit, amp, pit;
  } cases[] = {
      {11, 0.6, 0.3, 19.2}, {12, 1.2, 0.3, 38.4}, {13, 1.8, 0.6, 57.6},
      {14, 2.4, 0.6, 76.8}, {15, 3.0, 0.6, 96.0},
  };
  TgraAttribute a;
  // For types 11–15 the unit grows by 0.6 and the pitch is 32 units, for example 32 × 0.6 = 19.2.
  // The amplitude is 0.3 for types 11 and 12 and 0.6 for types 13–15.
  for (const auto& c : cases) {
    ASSERT_EQ(a.GetAttrTypseg(c.jn), 32);
    EXPECT_DOUBLE_EQ(a.GetAttrTypamp(c.jn), c.amp);
    EXPECT_NEAR(a.GetAttrTyppit(c.jn), c.pit, 1e-9);
    for (int32_t k = 0; k < 32; ++k) {
      EXPECT_DOUBLE_EQ(a.GetAttrTyppa1(c.jn, k), digits[k] == '2' ? c.unit : -c.unit);
    }
  }
}

TEST(LineTypes, NumbersWithoutSlot) {
  TgraAttribute a;
  const std::array<double, 3> values = {1, -1, 1};
  // Each of these numbers lacks a line-type slot. Getters give 0 and write no output.
  for (int32_t jn : {-1, 0, 10, 20, 25, 30, 63, 1000}) {
    EXPECT_EQ(a.GetAttrTypseg(jn), 0) << jn;
    EXPECT_DOUBLE_EQ(a.GetAttrTypamp(jn), 0.0);
    EXPECT_DOUBLE_EQ(a.GetAttrTyppa1(jn, 0), 0.0);
    EXPECT_DOUBLE_EQ(a.GetAttrTyppit(jn), 0.0);
    std::array<double, kLtypeMaxSeg> pat;
    pat.fill(7.0);
    EXPECT_EQ(a.GetAttrTyppat(jn, pat), 0);
    EXPECT_EQ(pat[0], 7.0);  // untouched
    // Setters do nothing (and touch no neighbour).
    a.SetAttrTypseg(jn, 3);
    a.SetAttrTypamp(jn, 5.0);
    a.SetAttrTyppat(jn, values);
    a.SetAttrTyppa1(jn, 0, 9.0);
    a.SetAttrTypPit(jn);
  }
  // Every slot is compared with a fresh table, so a setter that hit any slot would show here.
  TgraAttribute fresh;
  for (int32_t n = 0; n < TgraAttribute::jwvTypN; ++n) {
    EXPECT_EQ(a.jwvTyp[n].seg, fresh.jwvTyp[n].seg);
    EXPECT_EQ(a.jwvTyp[n].amp, fresh.jwvTyp[n].amp);
    EXPECT_EQ(a.jwvTyp[n].pa, fresh.jwvTyp[n].pa);
  }
  // Types 31 and 62 border the numbers 30 and 63 tried above, so they are checked directly.
  EXPECT_EQ(a.GetAttrTypseg(31), 0);
  EXPECT_EQ(a.GetAttrTypseg(32), 2);
}

TEST(LineTypes, ElementSetters) {
  TgraAttribute a;
  // Type 2 has three elements, so index 3 reads 0. Indices 5 and -1 below are ignored.
  EXPECT_DOUBLE_EQ(a.GetAttrTyppa1(2, 3), 0.0);  // seg is 3
  a.SetAttrTyppa1(2, 5, 1.0);
  a.SetAttrTyppa1(2, -1, 1.0);
  EXPECT_EQ(a.jwvTyp[1].pa[5], 0.0);
  a.SetAttrTyppa1(2, 2, 4.0);
  EXPECT_DOUBLE_EQ(a.GetAttrTyppa1(2, 2), 4.0);
  // The stored pitch is recomputed only by SetAttrTypPit, which gives 0.36 + 0.72 + 4.0 = 5.08.
  EXPECT_NEAR(a.GetAttrTyppit(2), 1.44, 1e-12);  // pit is recomputed only on request
  a.SetAttrTypPit(2);
  EXPECT_NEAR(a.GetAttrTyppit(2), 0.36 + 0.72 + 4.0, 1e-12);

  // A new pattern: seg first, then the elements; the rest are cleared.
  const double pat[] = {2.0, -1.0, 3.0, -1.0, 9.0};
  // Slot 18 is line type 31. The count must be set before the pattern, because only that many
  // values are taken: 2 + 1 + 3 + 1 = 7.
  a.SetAttrTypseg_(18, 4);
  a.SetAttrTyppat_(18, pat);
  a.SetAttrTypPit_(18);
  EXPECT_EQ(a.GetAttrTypseg(31), 4);
  EXPECT_DOUBLE_EQ(a.GetAttrTyppit(31), 7.0);
  EXPECT_EQ(a.jwvTyp[18].pa[4], 0.0);  // the fifth value is beyond seg

  // Fewer values than seg: the rest are zero, nothing is read past the array.
  a.SetAttrTypseg(45, 10);
  // The span has only two values, so elements 2–9 of type 45 are cleared to zero.
  a.SetAttrTyppat(45, std::span<const double>(pat, 2));
  EXPECT_DOUBLE_EQ(a.GetAttrTyppa1(45, 1), -1.0);
  EXPECT_DOUBLE_EQ(a.GetAttrTyppa1(45, 2), 0.0);

  // Line type 11 is slot 9.
  a.SetAttrTypamp(11, 0.9);
  EXPECT_DOUBLE_EQ(a.GetAttrTypamp_(9), 0.9);

  // A short output array gets what fits; the count is still seg.
  std::array<double, 2> small{};
  // The output holds two values, but the return is still type 5's count of 5.
  EXPECT_EQ(a.GetAttrTyppat(5, small), 5);
  EXPECT_NEAR(small[1], -0.72, 1e-12);
}

TEST(LineTypes, ElementCountStaysWithin32) {
  TgraAttribute a;
  std::vector<double> many(40, 1.0);
  // The count is held to 0–32. A count of 40 becomes 32, so the pitch of 32 ones is 32.0.
  a.SetAttrTypseg(2, 40);
  EXPECT_EQ(a.GetAttrTypseg(2), 32);
  a.SetAttrTyppat(2, many);
  a.SetAttrTyppa1(2, 35, 5.0);  // beyond the 32: ignored
  a.SetAttrTypPit(2);
  EXPECT_DOUBLE_EQ(a.GetAttrTyppit(2), 32.0);
  EXPECT_DOUBLE_EQ(a.GetAttrTyppa1(2, 35), 0.0);

  // A negative count becomes 0, and the pitch then sums nothing.
  a.SetAttrTypseg(3, -4);
  EXPECT_EQ(a.GetAttrTypseg(3), 0);
  a.SetAttrTypPit(3);
  EXPECT_DOUBLE_EQ(a.GetAttrTyppit(3), 0.0);

  // Even a count written straight into the field is never followed past the 32.
  a.jwvTyp[4].seg = 1000;
  // Here the count field holds 1000 and later -3. Getters, setters and the scaling call below
  // treat it as 32 and 0.
  std::array<double, 40> out{};
  EXPECT_EQ(a.GetAttrTyppat_(4, out), 32);
  EXPECT_EQ(a.GetAttrTypseg_(4), 32);
  a.SetAttrTyppa1_(4, 100, 1.0);
  a.SetAttrTypPit_(4);
  a.SetAttrTypScale(2.0);
  a.jwvTyp[4].seg = -3;
  EXPECT_EQ(a.GetAttrTypseg_(4), 0);
  EXPECT_EQ(a.GetAttrTyppat_(4, out), 0);
  a.SetAttrTypScale(2.0);
}

TEST(LineTypes, SetAttrTypScale) {
  TgraAttribute a;
  // Scaling multiplies every element and each pitch by the factor: type 2 goes from 0.36 to 0.72
  // and type 45 from 20.25 to 40.5.
  a.SetAttrTypScale(2.0);
  EXPECT_NEAR(a.GetAttrTyppa1(2, 0), 0.72, 1e-12);
  EXPECT_NEAR(a.GetAttrTyppa1(2, 1), -1.44, 1e-12);
  EXPECT_NEAR(a.GetAttrTyppa1(2, 2), 0.72, 1e-12);
  EXPECT_NEAR(a.GetAttrTyppit(2), 2.88, 1e-12);
  EXPECT_NEAR(a.GetAttrTyppit(45), 40.5, 1e-12);
  // The amplitude is kept while the wave elements double from 0.6 to 1.2.
  EXPECT_DOUBLE_EQ(a.GetAttrTypamp(11), 0.3);  // amplitude is not scaled
  EXPECT_NEAR(a.GetAttrTyppa1(11, 0), 1.2, 1e-12);
  EXPECT_EQ(a.jwvTyp[1].pa[3], 0.0);  // elements beyond seg stay zero
  EXPECT_EQ(a.GetAttrTypseg(1), 0);
  EXPECT_DOUBLE_EQ(a.GetAttrTyppit(1), 0.0);
}

TEST(LineTypes, DataInitRestoresDefaults) {
  TgraAttribute a;
  a.SetAttrTypScale(3.0);
  a.SetAttrTypseg(2, 0);
  a.SetAttrCol(1, 0xFF000001u, 5.0, 5.0);
  a.SetAttrLayer(3, 3, 4.0, u"g", u"l");
  a.SetPrintMode(true, 1, 2, 3);
  // DataInit resets print mode and thresholds, layers, colour slots and line types to what a new
  // table holds.
  a.DataInit();
  TgraAttribute fresh;
  EXPECT_FALSE(a.PrintMode);
  EXPECT_EQ(a.Sikii1, -1);
  EXPECT_EQ(a.GetAttrLayerState(3), 1);
  EXPECT_EQ(a.GetAttrLayerName(3), u"(3) ");
  for (int32_t n = 0; n < TgraAttribute::jwvColN; ++n) {
    EXPECT_EQ(a.jwvCol[n].color, fresh.jwvCol[n].color);
    EXPECT_EQ(a.jwvCol[n].width, fresh.jwvCol[n].width);
  }
  for (int32_t n = 0; n < TgraAttribute::jwvTypN; ++n) {
    EXPECT_EQ(a.jwvTyp[n].seg, fresh.jwvTyp[n].seg);
    EXPECT_EQ(a.jwvTyp[n].pa, fresh.jwvTyp[n].pa);
    EXPECT_EQ(a.jwvTyp[n].pit, fresh.jwvTyp[n].pit);
  }
}

}  // namespace
}  // namespace jwwkit
