#include <gtest/gtest.h>

#include "dxf/dxf_defaults.h"
#include "dxf/dxf_model.h"

namespace jwwkit {
namespace {

// A model with the default layers and layer 4 (colour 3), expanding both kinds
// of codes for the drawing C:\work\plan.jww.
void Prepare(TDXFmodel& m, bool codes, bool formatting) {
  AddDefaultLayers(m);
  m.AddLayer(u"1", 3, 1, 0, true, true);
  std::array<double, 16> scales;
  scales.fill(1.0);
  std::array<int32_t, 9> pens{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const TStr2List refs[] = {{u"%%cut", u"AB\uFF65CD"}};
  m.SetMojiExpInfo(codes, formatting, u"C:\\work\\plan.jww", u"memo", u"", 45296.5, 45300.25, 60,
                   1.0, scales, pens, refs);
}

bool Add(TDXFmodel& m, const UString& s, int32_t fl = 0, double pa = 0, int32_t bn = -1) {
  // Colour 2, text type 3, pen style 1; width 2, height 4, spacing 1.
  if (bn >= 0)
    return m.AddBlockMoji(bn, 0, 4, 2, 3, 1, fl, 10, 20, 99, 99, 2, 4, 1, pa, u"font", s);
  return m.AddMoji(0, 4, 2, 3, 1, fl, 10, 20, 99, 99, 2, 4, 1, pa, u"font", s);
}

TEST(MojiExpansion, WholeTextCodesAreStoredExpandedWithTheirLength) {
  TDXFmodel m;
  Prepare(m, true, false);
  ASSERT_TRUE(Add(m, u"%f"));            // "plan.jww": 8 half-width characters
  ASSERT_TRUE(Add(m, u"%%cut", 0, 90));  // cut before the half-width dot
  ASSERT_TRUE(Add(m, u"%f", 1));         // vertical: every character full width
  ASSERT_TRUE(Add(m, u"m^u2"));          // formatting is not expanded
  ASSERT_EQ(m.de.Moji.size(), 4u);
  const TDXF_Moji& a = m.de.Moji[0];
  EXPECT_EQ(m.de.Text(a), u"plan.jww");
  EXPECT_DOUBLE_EQ(a.x2, 10 + 8 * 1.0 + 7 * 0.5);
  EXPECT_DOUBLE_EQ(a.y2, 20);
  EXPECT_EQ(a.w, 2);
  EXPECT_EQ(a.h, 4);
  EXPECT_EQ(a.d, 1);
  EXPECT_EQ(a.col, 2);
  EXPECT_EQ(a.typ, 3);  // the text type picks the style
  EXPECT_EQ(a.bas, 1);
  EXPECT_EQ(m.Font(a), u"font");
  const TDXF_Moji& b = m.de.Moji[1];
  EXPECT_EQ(m.de.Text(b), u"AB");
  EXPECT_NEAR(b.x2, 10, 1e-12);
  EXPECT_NEAR(b.y2, 20 + 2.5, 1e-12);
  EXPECT_DOUBLE_EQ(m.de.Moji[2].x2, 10 + 8 * 2.0 + 7 * 1.0);
  EXPECT_TRUE(m.de.Moji[2].tate);
  EXPECT_EQ(m.de.Text(m.de.Moji[3]), u"m^u2");
}

TEST(MojiExpansion, FormattedTextsBecomePiecesAndLines) {
  TDXFmodel m;
  Prepare(m, false, true);
  ASSERT_TRUE(Add(m, u"%f"));  // whole-text codes are not expanded
  // One visible character "m": length 1 (half width), so the advance is 1.
  ASSERT_TRUE(Add(m, u"m^u2"));
  // "ab": length 1 + 0.5 + 1 = 2.5, advance 1.25; underlined.
  ASSERT_TRUE(Add(m, u"^_ab^_"));
  ASSERT_TRUE(Add(m, u"x^c3y"));  // "y" in the colour of pen 3
  ASSERT_TRUE(Add(m, u"^_^_"));   // nothing visible: stored as it stands
  ASSERT_EQ(m.de.Moji.size(), 7u);
  EXPECT_EQ(m.de.Text(m.de.Moji[0]), u"%f");
  const TDXF_Moji& base = m.de.Moji[1];
  EXPECT_EQ(m.de.Text(base), u"m");
  EXPECT_EQ(base.x1, 10);
  EXPECT_EQ(base.x2, 11);
  EXPECT_EQ(base.w, 1);
  EXPECT_EQ(base.h, 4);
  EXPECT_EQ(base.d, 0);
  const TDXF_Moji& sup = m.de.Moji[2];
  EXPECT_EQ(m.de.Text(sup), u"2");
  EXPECT_EQ(sup.x1, 11);
  EXPECT_EQ(sup.y1, 22);
  EXPECT_EQ(sup.w, 0.5);
  EXPECT_EQ(sup.h, 2);
  EXPECT_EQ(sup.typ, 3);
  EXPECT_EQ(m.de.Text(m.de.Moji[3]), u"ab");
  EXPECT_EQ(m.de.Moji[3].x2, 12.5);
  EXPECT_EQ(m.de.Text(m.de.Moji[4]), u"x");
  EXPECT_EQ(m.de.Moji[4].col, 2);
  EXPECT_EQ(m.de.Text(m.de.Moji[5]), u"y");
  EXPECT_EQ(m.de.Moji[5].col, 0);  // pen 3 is colour 3, the layer's: by layer
  EXPECT_EQ(m.de.Moji[5].x1, 11.25);
  EXPECT_EQ(m.de.Text(m.de.Moji[6]), u"^_^_");
  ASSERT_EQ(m.de.Line.size(), 1u);
  const TDXF_Line& l = m.de.Line[0];
  EXPECT_EQ(l.lay, 4);
  EXPECT_EQ(l.col, 2);
  EXPECT_EQ(l.typ, 0);
  EXPECT_DOUBLE_EQ(l.x1, 10);
  EXPECT_DOUBLE_EQ(l.y1, 20 - 0.4);
  EXPECT_DOUBLE_EQ(l.x2, 12.5);
  // Drawing order: the line, then the pieces, for each text.
  ASSERT_GE(m.de.No.size(), 5u);
  EXPECT_EQ(m.de.No[3].tp, kDxfLine);
  EXPECT_EQ(m.de.No[4].tp, kDxfText);
  EXPECT_TRUE(m.mexp.eLine.empty());
  EXPECT_TRUE(m.mexp.eMoji.empty());
}

TEST(MojiExpansion, SetMojiExpInfoStoresTheContextAndEmptiesThePieces) {
  TDXFmodel m;
  m.mexp.eLine.resize(2);
  m.mexp.eMoji.resize(3);
  m.mexp.refs.resize(4);
  std::array<double, 16> scales;
  scales.fill(0.5);
  m.SetMojiExpInfo(true, false, u"a.jww", u"m1", u"m2", 1.5, 2.5, 3, 4.0, scales,
                   {9, 8, 7, 6, 5, 4, 3, 2, 1});
  const TDXF_Moji_Exp_Info& e = m.mexp;
  EXPECT_TRUE(e.flag1);
  EXPECT_FALSE(e.flag2);
  EXPECT_EQ(e.filename, u"a.jww");
  EXPECT_EQ(e.memo1, u"m1");
  EXPECT_EQ(e.memo2, u"m2");
  EXPECT_EQ(e.filedate, 1.5);
  EXPECT_EQ(e.nowdate, 2.5);
  EXPECT_EQ(e.drawtime, 3);
  EXPECT_EQ(e.prtscale, 4.0);
  EXPECT_EQ(e.scale[15], 0.5);
  EXPECT_EQ(e.col[0], 9);
  EXPECT_TRUE(e.refs.empty());
  EXPECT_TRUE(e.eLine.empty());
  EXPECT_TRUE(e.eMoji.empty());
}

TEST(MojiExpansion, BlockTextsAndFlagsOff) {
  TDXFmodel m;
  Prepare(m, true, true);
  const int32_t bn = m.AddBlockDef(u"B", 1);
  ASSERT_TRUE(Add(m, u"%f", 0, 0, bn));
  ASSERT_TRUE(Add(m, u"a^_b", 0, 0, bn));
  const TDXF_EntityLists& dm = m.deBlockDef[static_cast<size_t>(bn)].dm;
  ASSERT_EQ(dm.Moji.size(), 2u);
  EXPECT_EQ(dm.Text(dm.Moji[0]), u"plan.jww");
  EXPECT_EQ(dm.Text(dm.Moji[1]), u"ab");
  EXPECT_EQ(dm.Line.size(), 1u);  // the underline left open runs to the end
  EXPECT_TRUE(m.de.Moji.empty());
  EXPECT_FALSE(Add(m, u"%f", 0, 0, 7));  // no such block

  TDXFmodel off;
  Prepare(off, false, false);
  ASSERT_TRUE(Add(off, u"%f"));
  ASSERT_TRUE(Add(off, u"a^_b"));
  EXPECT_EQ(off.de.Text(off.de.Moji[0]), u"%f");
  EXPECT_EQ(off.de.Text(off.de.Moji[1]), u"a^_b");
  EXPECT_TRUE(off.de.Line.empty());
}

}  // namespace
}  // namespace jwwkit
