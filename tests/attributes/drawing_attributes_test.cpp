/*
 * Checks how a JWW document's header, colour tables and line-type tables are carried into a
 * TgraAttribute by JwwFileColorSet and JwwFileLtypeSet, and checks DecodeDashBits on its own. Each
 * fixture test starts from a document filled with defaults and a freshly built attribute table. It
 * then changes a few header fields or table entries, runs the setters and reads the result back
 * through the Get accessors. JwwFileColorSet returns the background number it chose, and
 * JwwFileLtypeSet returns the dot pitch in millimetres. Both return nullopt for a document without
 * tables and then change nothing.
 */
#include "attributes/drawing_attributes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "attributes/gra_attribute.h"
#include "jww/jww_data.h"

namespace jwwkit {
namespace {

class DrawingAttributes : public ::testing::Test {
 protected:
  // Without these defaults the document has no tables, and both setters return nullopt without
  // touching att, as the last test shows.
  void SetUp() override { doc.DataDefaultSet(); }

  // GetAttrTyppat fills the whole array but returns the element count, so only that many values
  // are kept. For example, default line type 2 gives three values.
  std::vector<double> Pattern(int32_t jn) const {
    std::array<double, kLtypeMaxSeg> pat{};
    const int32_t seg = att.GetAttrTyppat(jn, pat);
    return std::vector<double>(pat.begin(), pat.begin() + seg);
  }

  TgraAttribute att;
  TJwwData doc;
};

// The width step of the basic colours and the dot pitch of the line types both
// depend on the header; the printer resolution counts only after version 420.
TEST_F(DrawingAttributes, WidthStepAndDotPitchFromHeader) {
  // Each case gives a file version, printer dpi and maximum width, and the expected millimetres
  // per pen-width unit and dot pitch. Negative widths give 1/n mm (-4 gives 0.25), held at 0.01
  // from -100 on. Version 420 ignores the dpi. In these cases a positive width of 7 acts like 0.
  struct Case {
    int32_t ver, dpi, max_wid;
    double step, pitch;
  } cases[] = {
      {600, 1, -1, 1.0, 0.035},    {600, 1, -4, 0.25, 0.035}, {600, 1, -100, 0.01, 0.035},
      {600, 1, -200, 0.01, 0.035}, {420, 1, 0, 0.042, 0.035}, {600, 1, 0, 0.085, 0.085},
      {600, 2, 0, 0.042, 0.042},   {600, 0, 0, 0.042, 0.035}, {700, 1, 7, 0.085, 0.085},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ver << " " << c.dpi << " " << c.max_wid);
    doc.Enthd.jwVer = c.ver;
    doc.Enthd.nPrtDpi = c.dpi;
    doc.Enthd.nMaxDrawWid = c.max_wid;
    doc.EntCol[3].anPrtPenWidth = 10;
    // All 32 bits set give one solid run of 32 dots, times the pitch factor 2 and the dot pitch.
    // Entry 0 of this table is line type 2.
    doc.EntLtp1[0].alLType = static_cast<int32_t>(0xFFFFFFFFu);
    doc.EntLtp1[0].anPrtTokushuSenPich = 2;
    JwwFileColorSet(doc, att);
    const std::optional<double> pitch = JwwFileLtypeSet(doc, att);
    // Colour 3 is pen width 10 units times the step. For example, at -4 it is 10 × 0.25 = 2.5 mm.
    EXPECT_DOUBLE_EQ(att.GetAttrColwid(3), 10 * c.step);
    ASSERT_TRUE(pitch);
    EXPECT_DOUBLE_EQ(*pitch, c.pitch);
    // At version 600 with dpi 1 this is 32 × 2 × 0.085 = 5.44 mm.
    EXPECT_EQ(Pattern(2), std::vector<double>{32 * 2 * c.pitch});
  }
}

TEST_F(DrawingAttributes, ColoursFromPrinterSettings) {
  // A maximum width of -1 makes one width unit 1 mm, so pen width 3 reads back as 3.0 below.
  doc.Enthd.nMaxDrawWid = -1;
  doc.EntCol[1].aPrtPenColor = 0x00332211;  // red in the low byte
  doc.EntCol[1].aPenColor = 0x00FFFFFF;     // screen colour, not used
  doc.EntCol[1].anPrtPenWidth = 3;
  doc.EntCol[1].adPrtTenHankei = 0.7;
  doc.EntCol[9].aPrtPenColor = 0x00123456;
  // Entry k of the extended table becomes colour 100 + k, so this is colour 101 and entry 256 is
  // colour 356.
  doc.EntColS[1].aPrtPenColor = 0x000000FF;
  doc.EntColS[1].anPrtPenWidth = 25;
  doc.EntColS[256].anPrtPenWidth = 50;
  doc.EntColS[256].adPrtTenHankei = 1.5;
  // Colour 9 is read before the call so the test can show that table entry 9 is not taken over.
  const uint32_t nine = att.GetAttrColcol(9);
  const double nine_wid = att.GetAttrColwid(9);

  JwwFileColorSet(doc, att);
  // The bytes are reversed and an opaque alpha byte is added in front, so 0x00332211 reads back as
  // 0xFF112233.
  EXPECT_EQ(att.GetAttrColcol(1), 0xFF112233u);
  EXPECT_DOUBLE_EQ(att.GetAttrColwid(1), 3.0);
  EXPECT_DOUBLE_EQ(att.GetAttrColten(1), 0.7);
  // Colour 9 stays the program's own.
  EXPECT_EQ(att.GetAttrColcol(9), nine);
  EXPECT_DOUBLE_EQ(att.GetAttrColwid(9), nine_wid);
  // Extended colours always step by 0.01 mm.
  EXPECT_EQ(att.GetAttrColcol(101), 0xFFFF0000u);
  // Width 25 becomes 0.25 mm even though the header asks for 1 mm per unit.
  EXPECT_DOUBLE_EQ(att.GetAttrColwid(101), 0.25);
  EXPECT_DOUBLE_EQ(att.GetAttrColwid(356), 0.5);
  EXPECT_DOUBLE_EQ(att.GetAttrColten(356), 1.5);
}

TEST_F(DrawingAttributes, BackgroundFromPaperColour) {
  // The paper is table entry 0. In these cases all bytes at most 0x14 give background 1, and all
  // at least 0xEB give background 0. Mixed or middle greys, and 0x151414 one step above the dark
  // end, keep the number set before.
  struct Case {
    int32_t paper;
    int32_t before, after;
  } cases[] = {
      {0x000A0A0A, 0, 1}, {0x00141414, 0, 1}, {0x00F0F0F0, 1, 0}, {0x00EBEBEB, 1, 0},
      {0x00808080, 1, 1}, {0x00808080, 0, 0}, {0x00F00A0A, 1, 1}, {0x00151414, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.paper);
    att.SetBackColor(c.before);
    doc.EntCol[0].aPrtPenColor = c.paper;
    // Neither dark nor light: the background number stays as it was.
    EXPECT_EQ(JwwFileColorSet(doc, att).value_or(c.before), c.after);
    // The chosen number is stored in att as well as returned, so both must agree.
    EXPECT_EQ(att.GetBackColorNo(), c.after);
  }
}

// Bits are read from bit 31 down. Each run of equal bits becomes one element: set bits give a
// positive dash and clear bits a negative gap, each scaled by the unit of 0.5. For example,
// 0xF0000000 gives {2, -14}.
TEST(DashBits, RunsFromBit31) {
  struct Case {
    uint32_t bits;
    std::vector<double> runs;
  } cases[] = {
      {0xFF00FF00u, {8, -8, 8, -8}}, {0xF0000000u, {4, -28}}, {0xFFFFFFFFu, {32}},
      {0x00000000u, {-32}},          {0x00000001u, {-31, 1}},
  };
  for (const auto& c : cases) {
    std::array<double, 32> out{};
    // The return value is the number of runs written into out.
    const int32_t seg = DecodeDashBits(static_cast<int32_t>(c.bits), 0.5, out);
    std::vector<double> got(out.begin(), out.begin() + seg);
    std::vector<double> want;
    for (double r : c.runs)
      want.push_back(r * 0.5);
    EXPECT_EQ(got, want) << std::hex << c.bits;
  }
}

TEST_F(DrawingAttributes, BitPatternOfSixteenRunsReplacesShorterDefault) {
  // Default line type 3 has three elements, so the 16 decoded runs must overwrite it and lengthen
  // it.
  ASSERT_EQ(att.GetAttrTypseg(3), 3);
  doc.Enthd.jwVer = 600;
  doc.Enthd.nPrtDpi = 1;
  doc.Enthd.nMaxDrawWid = 0;
  // Entry 1 of this table is line type 3.
  doc.EntLtp1[1].alLType = static_cast<int32_t>(0xCCCCCCCCu);  // 11001100...: 16 runs
  doc.EntLtp1[1].anPrtTokushuSenPich = 4;
  JwwFileLtypeSet(doc, att);
  // The unit is the pitch factor 4 times the 0.085 dot pitch, 0.34 mm. Each 2-bit run is therefore
  // 0.68 mm and the whole pattern is 32 × 0.34 = 10.88 mm.
  const double u = 4 * 0.085;
  std::vector<double> want;
  for (int32_t i = 0; i < 8; ++i) {
    want.push_back(2 * u);
    want.push_back(-2 * u);
  }
  EXPECT_EQ(Pattern(3), want);
  EXPECT_DOUBLE_EQ(att.GetAttrTyppit(3), 32 * u);
  EXPECT_DOUBLE_EQ(att.GetAttrTypamp(3), 0.0);
  // Line type 1 is always solid.
  EXPECT_EQ(att.GetAttrTypseg(1), 0);
  EXPECT_DOUBLE_EQ(att.GetAttrTyppit(1), 0.0);
}

TEST_F(DrawingAttributes, WaveAndLongDashLines) {
  doc.Enthd.jwVer = 600;
  doc.Enthd.nPrtDpi = 2;
  doc.Enthd.nMaxDrawWid = 0;
  // Entry 4 of the second table is wave line type 15, and entry 3 of the third table is line type
  // 19.
  doc.EntLtp2[4].alLType = static_cast<int32_t>(0xF0000000u);
  doc.EntLtp2[4].anPrtTokushuSenPich = 1;
  // The wave width of 10 dots becomes the amplitude, 10 × 0.042 = 0.42 mm at dpi 2. Type 19 has no
  // such field and keeps amplitude 0.
  doc.EntLtp2[4].anPrtRandSenWide = 10;
  doc.EntLtp3[3].alLType = static_cast<int32_t>(0xFF00FF00u);
  doc.EntLtp3[3].anPrtTokushuSenPich = 1;
  JwwFileLtypeSet(doc, att);
  EXPECT_DOUBLE_EQ(att.GetAttrTypamp(15), 10 * 0.042);
  EXPECT_EQ(Pattern(15), (std::vector<double>{4 * 0.042, -28 * 0.042}));
  EXPECT_DOUBLE_EQ(att.GetAttrTypamp(19), 0.0);
  EXPECT_EQ(Pattern(19), (std::vector<double>{8 * 0.042, -8 * 0.042, 8 * 0.042, -8 * 0.042}));
}

TEST_F(DrawingAttributes, ExtendedLineTypesClampSegments) {
  auto& over = doc.EntLtpS[1];  // line type 31
  // Entry k of this table is line type 30 + k. A count of 12 is cut to the ten stored values.
  over.anUDLTypeSegment = 12;
  over.aadUDLTypePitch = {5, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  auto& negative = doc.EntLtpS[32];  // line type 62
  negative.anUDLTypeSegment = -3;
  negative.aadUDLTypePitch = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  auto& three = doc.EntLtpS[2];  // line type 32
  three.anUDLTypeSegment = 3;
  three.aadUDLTypePitch = {6, 1.5, 2, 9, 9, 9, 9, 9, 9, 9};
  doc.Enthd.nPrtDpi = 1;  // millimetres as they are, without the dot pitch
  doc.Enthd.jwVer = 700;
  JwwFileLtypeSet(doc, att);

  // Values at odd positions become gaps, so their sign is negative. The pitch is the sum of the
  // lengths: 5 + 1 + 2 + … + 9 = 50.
  EXPECT_EQ(Pattern(31), (std::vector<double>{5, -1, 2, -3, 4, -5, 6, -7, 8, -9}));
  EXPECT_DOUBLE_EQ(att.GetAttrTyppit(31), 50.0);
  // A negative count gives a solid line with no elements.
  EXPECT_EQ(att.GetAttrTypseg(62), 0);
  EXPECT_EQ(Pattern(32), (std::vector<double>{6, -1.5, 2}));
}

TEST_F(DrawingAttributes, DocumentWithoutTablesChangesNothing) {
  TJwwData empty;
  // Colour 1 and pattern 2 are taken before the call so the test can show they are unchanged
  // afterwards.
  const uint32_t col = att.GetAttrColcol(1);
  const std::vector<double> pat = Pattern(2);
  // No background number and no dot pitch to take over either.
  EXPECT_EQ(JwwFileColorSet(empty, att), std::nullopt);
  EXPECT_EQ(JwwFileLtypeSet(empty, att), std::nullopt);
  EXPECT_EQ(att.GetAttrColcol(1), col);
  EXPECT_EQ(Pattern(2), pat);
}

}  // namespace
}  // namespace jwwkit
