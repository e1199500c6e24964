// The SVG text itself: dash patterns, numbers, what hostile drawings can and
// cannot make, the other document kinds, embedded images and text codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "platform/file_system.h"
#include "render/render_fixture.h"
#include "render/svg_canvas.h"
#include "support/test_support.h"

namespace jwwkit::test {
namespace {

// Counts overlapping matches too, because each search restarts one character past the last match;
// "aaa" holds "aa" twice.
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
    ++n;
  return n;
}

// A positive entry is a dash and a negative one a gap. The expected offset is how far into the
// merged pattern the original start lies. For {-1, 2, -3, 4, -5}, the end gap 5 and the start gap
// 1 merge into 6, giving 2 3 4 6 (total 15), and the original start sits 1 mm before that merged
// gap ends, at 15 - 1 = 14.
TEST(SvgDash, PatternsBecomeDashGapPairsWithTheirOffset) {
  struct Case {
    std::vector<double> pattern;
    std::vector<double> lengths;
    double offset;
  };
  const Case cases[] = {
      {{}, {}, 0},                             // solid
      {{5}, {}, 0},                            // a dash only: solid
      {{-5}, {}, 0},                           // a gap only: drawn as solid, never lost
      {{5, -5}, {5, 5}, 0},                    //
      {{-5, 5}, {5, 5}, 5},                    // begins with its gap
      {{1, -2, 1}, {2, 2}, 1},                 // the end's dash joins the start's
      {{1, 2, -3, -1, 4}, {7, 4}, 4},          // neighbours of one sign merge
      {{-1, 2, -3, 4, -5}, {2, 3, 4, 6}, 14},  // gaps at both ends merge
      {{0.001, -0.001}, {0.02, 0.02}, 0},      // too fine for a viewer: lengthened
      {{5, std::nan(""), -5}, {}, 0},          // not a number: solid
  };
  for (const Case& c : cases) {
    // The third argument is the shortest dash or gap allowed; the 0.001 case shows both lengths
    // raised to that 0.02.
    const SvgDash d = MakeSvgDash(c.pattern.data(), static_cast<int32_t>(c.pattern.size()), 0.02);
    // Stops the case on a size mismatch, since the loop below indexes c.lengths by the length of
    // d.lengths.
    ASSERT_EQ(d.lengths.size(), c.lengths.size()) << ::testing::PrintToString(c.pattern);
    for (size_t i = 0; i < d.lengths.size(); ++i)
      EXPECT_NEAR(d.lengths[i], c.lengths[i], 1e-12) << ::testing::PrintToString(c.pattern);
    EXPECT_NEAR(d.offset, c.offset, 1e-12) << ::testing::PrintToString(c.pattern);
  }
}

// The expected text shows rounding to three decimals. 0.0005 becomes 0.001, -0.0001 becomes a bare
// 0 with no minus sign, and 1e8 is written in full rather than with an exponent.
TEST(SvgCanvas, NumbersAreFixedPointWithoutTrailingZeros) {
  std::string out;
  SvgCanvas cv(out, 3, 1e9);
  for (double v : {0.0, -0.0001, 1.5, -2.25, 1234.56789, 0.0005, -148.5, 1e8})
    cv.Num(v), out += ' ';
  EXPECT_EQ(out, "0 0 1.5 -2.25 1234.568 0.001 -148.5 100000000 ");
}

// Each of the first six entities carries a NaN, an infinity or 1e300 in one coordinate, so six are
// left out and only the final finite line becomes an element. The text checks confirm that no such
// value reaches the SVG as "nan", "inf" or exponent notation.
TEST(SvgRender, CoordinatesThatAreNotNumbersLeaveTheirEntityOut) {
  TJwwData d;
  NewA4(d);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  AddLine(d, 0, 0, nan, 5);
  AddLine(d, 1e300, 0, 0, 0);
  AddArc(d, 0, 0, inf, 1, 0, 0, 1, false);
  AddText(d, nan, 0, 10, 0, 3, 3, u"x");
  AddSolid(d, {0, 0, inf, 0, 5, 5, 0, 5}, Pen(3));
  AddPoint(d, 0, nan, false);
  AddLine(d, -10, -10, 10, -10);
  Finish(d);
  const Picture p = Draw(d);
  EXPECT_EQ(p.stats.left_out, 6);
  EXPECT_EQ(p.stats.elements, 1);
  EXPECT_EQ(p.svg.find("nan"), std::string::npos);
  EXPECT_EQ(p.svg.find("inf"), std::string::npos);
  EXPECT_EQ(p.svg.find("e+"), std::string::npos);
}

TEST(SvgRender, NestedInsertsStopAtTheElementCap) {
  // 300 inserts of a definition holding 30 inserts of one with 100 lines:
  // 900,000 lines, against a cap of 20,000 elements.
  TJwwData d;
  NewA4(d);
  const int leaf = AddDefinition(d, 1);
  for (int i = 0; i < 100; ++i)
    AddLine(d.EntBlockDef[leaf], 0, i * 0.1, 10, i * 0.1);
  const int mid = AddDefinition(d, 2);
  for (int i = 0; i < 30; ++i)
    AddInsert(d.EntBlockDef[mid], Insert(1, i, 0, 1, 1, 0));
  for (int i = 0; i < 300; ++i)
    AddInsert(d, Insert(2, 0, 0, 1, 1, 0));
  AddLine(d, -10, -10, 10, -10);  // the drawing's own entities come whole
  Finish(d);
  SvgOptions o;
  o.max_inserted = 20000;
  const Picture p = Draw(d, o);
  EXPECT_TRUE(p.stats.inserts_cut);
  // The extra 1 is the drawing's own line, which the cap on inserted elements does not cover.
  EXPECT_LE(p.stats.elements, 20000 + 1);
  // Shows that inserting stops close to the cap instead of far below it.
  EXPECT_GE(p.stats.elements, 19000);
  // Bounds the output at an average of 200 bytes per element, so capping the elements also caps
  // the text size.
  EXPECT_LT(p.svg.size(), 20001u * 200);

  // A definition that inserts itself ends where the tree ends.
  TJwwData loop;
  NewA4(loop);
  const int self = AddDefinition(loop, 7);
  AddLine(loop.EntBlockDef[self], 0, 0, 1, 0);
  // Definition 7 inserts itself, so only the block tree can end the recursion.
  AddInsert(loop.EntBlockDef[self], Insert(7, 1, 0, 1, 1, 0));
  AddInsert(loop, Insert(7, 0, 0, 1, 1, 0));
  Finish(loop);
  const Picture q = Draw(loop);
  // The cycle ends without reaching the cap, so no cut is reported.
  EXPECT_FALSE(q.stats.inserts_cut);
  EXPECT_EQ(q.stats.elements, 2);  // the insert and the one below it; then the cycle stops
}

TEST(SvgRender, DashesStayFewEnoughForAViewerToDraw) {
  TJwwData d;
  NewA4(d);
  AddLine(d, -100, 0, 100, 0, Pen(2, 2));    // dashed, 200 mm
  AddLine(d, -1e6, 10, 1e6, 10, Pen(2, 2));  // dashed, but far longer than the view
  AddLine(d, -100, 20, 100, 20, Pen(2, 9));  // a dotted line of the defaults
  Finish(d);
  TgraAttribute ga;
  // Draw and its test pens are bypassed here, so line type 9 keeps the pattern
  // PrepareRenderAttributes gives it while type 2 is overridden just below.
  PrepareRenderAttributes(d, SvgBackground::kWhite, ga);
  const double fine[] = {1e-6, -1e-6};
  ga.SetAttrTypseg(2, 2);
  ga.SetAttrTyppat(2, fine);
  std::string svg;
  RenderSvg(d, ga, {}, svg);
  // The fine pattern is lengthened: never finer than 0.02 mm (or a
  // twenty-thousandth of a larger view).
  const double min_len = 0.02;
  // 17 is the length of "stroke-dasharray:", so the number parsed is the first dash length.
  const size_t dash = svg.find("stroke-dasharray:");
  ASSERT_NE(dash, std::string::npos);
  EXPECT_NEAR(std::stod(svg.substr(dash + 17)), min_len, 1e-3);
  // Two classes with dashes (types 2 and 9), and the long line in neither.
  EXPECT_EQ(Count(svg, "stroke-dasharray"), 2u);
  // The line at drawing y 10 appears at -10 because SVG's y axis points down.
  const size_t long_line = svg.find("M-1000000 -10");
  ASSERT_NE(long_line, std::string::npos);
  // Finds the class attribute nearest before the long line's path; skipping the 7 characters of
  // class=" leaves the class name, whose stylesheet rule must hold no dash property.
  const size_t cls = svg.rfind("class=\"s", long_line);
  const std::string name = svg.substr(cls + 7, svg.find('"', cls + 7) - cls - 7);
  const size_t rule = svg.find("." + name + "{");
  ASSERT_NE(rule, std::string::npos);
  EXPECT_EQ(svg.substr(rule, svg.find('}', rule) - rule).find("dash"), std::string::npos);
}

TEST(SvgRender, TextsAreEscapedAndLoseControlCharacters) {
  TJwwData d;
  NewA4(d);
  UString hostile = u"a<b&\"c'";
  hostile += u'\x01';
  hostile += u'\x7F';
  hostile += static_cast<char16_t>(0xD800);  // a lone surrogate
  hostile += u"]]>z";
  AddText(d, 0, 0, 30, 0, 3, 3, hostile);
  // The font name tries to close a style block and open a script, so the checks below cover
  // attribute and stylesheet text as well as the string.
  d.EntMoji.back().strFontName = u"x'</style><script>";
  Finish(d);
  const Picture p = Draw(d);
  for (const char* escaped : {"&lt;", "&amp;", "&quot;", "&apos;", "&gt;"})
    EXPECT_NE(p.svg.find(escaped), std::string::npos) << escaped;
  EXPECT_EQ(p.svg.find("<script"), std::string::npos);
  EXPECT_EQ(p.svg.find("<b"), std::string::npos);
  // Every byte below a space other than a newline must be gone, including the 0x01 added above.
  for (unsigned char c : p.svg)
    EXPECT_TRUE(c >= 0x20 || c == '\n') << static_cast<int>(c);
  EXPECT_EQ(p.svg.find("\xED\xA0\x80"), std::string::npos) << "no encoded lone surrogate";
  EXPECT_EQ(Count(p.svg, "<tspan"), 11u) << "a < b & \" c ' ] ] > z: one element each";
}

// The drawing's file name and the scale of layer group 0 (adScale 50, shown as 1/50) are what the
// two codes must produce.
TEST(SvgRender, TextCodesAreExpandedAsTheExportExpandsThem) {
  TJwwData d;
  NewA4(d);
  AddText(d, 0, 0, 9, 0, 3, 3, u"%f");
  AddText(d, 0, 10, 9, 10, 3, 3, u"%SS");
  d.EntLgrp[0].adScale = 50;
  Finish(d);
  TgraAttribute ga;
  PrepareRenderAttributes(d, SvgBackground::kWhite, ga);
  TCurrentDrawingInfo info;
  info.DrawInfoFileName = u"/work/plan.jww";
  SvgOptions o;
  SetTextCodeContext(o.text_codes, ga, info, 0, 0, 0);
  std::string svg;
  RenderSvg(d, ga, o, svg);
  std::string glyphs;
  // Text is emitted one glyph per tspan, so the expected words appear only after the tspan
  // contents are joined.
  for (size_t p = svg.find("<tspan"); p != std::string::npos; p = svg.find("<tspan", p + 1)) {
    const size_t open = svg.find('>', p) + 1;
    glyphs += svg.substr(open, svg.find("</tspan>", open) - open);
  }
  EXPECT_NE(glyphs.find("plan.jww"), std::string::npos) << glyphs;
  EXPECT_NE(glyphs.find("1/50"), std::string::npos) << glyphs;
}

TEST(SvgRender, EmbeddedImagesComeFromTheDrawingsOwnListOnly) {
  TempDir dir;
  // A PNG of one pixel.
  const std::string png = Bytes()
                              .raw("\x89PNG\r\n\x1a\n")
                              .u32(0x0D000000)
                              .raw("IHDR")
                              .u32(0x01000000)
                              .u32(0x01000000)
                              .raw(std::string("\x08\x02\x00\x00\x00", 5))
                              .u32(0x773D53DE)  // CRC of IHDR, as stored
                              .str();
  WriteFile(dir / "pic.png", png);
  WriteFile(dir / "secret.png", png);
  TJwwData d;
  NewA4(d);
  // The folder in which the file written above can be found, ending in a separator.
  d.BindImageFolder = platform::PathToU16(dir.path()) + u"/";
  d.BindImage.push_back({u"pic.png.gz", 100, false});
  d.BindImageN = 1;
  AddText(d, 0, 0, 1, 0, 3, 3, u"^@BM%temp%pic.png,40,20");
  // secret.png exists in the same folder, but no list entry names it.
  AddText(d, 0, 50, 1, 50, 3, 3, u"^@BM%temp%secret.png,40,20");  // not in the list
  // The same file named by its full path rather than through %temp%.
  AddText(d, 0, 90, 1, 90, 3, 3, u"^@BM" + platform::PathToU16(dir / "pic.png") + u",40,20");
  AddText(d, 50, 0, 51, 0, 3, 3, u"^@BM%temp%pic.png,40,20");  // the same image again
  Finish(d);
  const Picture p = Draw(d);
  EXPECT_EQ(Count(p.svg, "data:image/png;base64,"), 1u) << "one image, defined once";
  EXPECT_EQ(Count(p.svg, "<use "), 2u);
  // The first and fourth texts share one embedded image; the second and third fall back to frames.
  EXPECT_EQ(p.stats.elements, 4) << "two images and two frames for what is not embedded";
}

TEST(SvgRender, SymbolsComeOntoThePaperAtTheirScale) {
  TJwkData k;
  k.DataDefaultSet();
  k.Enthd.scale = 100;
  ASSERT_TRUE(k.AddEntPre());
  ASSERT_TRUE(k.AddEntLine({.co = 2, .tp = 1, .px2 = 1000}));
  ASSERT_TRUE(k.AddEntPost());
  TgraAttribute ga;
  PrepareRenderAttributes(k, SvgBackground::kWhite, ga);
  std::string svg;
  const SvgStats st = RenderSvg(k, ga, {}, svg);
  // The symbol's 1000 units at scale 100 give 10 mm, so the line runs from 0 to 10.
  EXPECT_NE(svg.find(" d=\"M0 0L10 0\""), std::string::npos) << "1000 units at 1:100 are 10 mm";
  // The width is the 10 mm extent plus a 3% margin on each side: 10 × 1.06 = 10.6.
  EXPECT_NEAR(st.width, 10 * 1.06, 1e-9) << "the extents and their margin";

  TJwcData c;
  c.DataDefaultSet();
  c.Enthd.psize = 3;  // A3
  ASSERT_TRUE(c.AddEntPre());
  ASSERT_TRUE(c.AddEntMoji({.mn = 5, .px2 = 40, .ps = u"AB"}));  // text type 5: 5 mm
  ASSERT_TRUE(c.AddEntPost());
  PrepareRenderAttributes(c, SvgBackground::kWhite, ga);
  svg.clear();
  const SvgStats sc = RenderSvg(c, ga, {}, svg);
  // Paper size 3 gives an A3 page, 420 × 297 mm, rather than the extents.
  EXPECT_EQ(sc.width, 420);
  EXPECT_EQ(sc.height, 297);
  EXPECT_NE(svg.find("font-size=\"5\""), std::string::npos);
  EXPECT_EQ(sc.elements, 1);
}

TEST(SvgRender, FiguresShowTheirExtents) {
  TJwsData s;
  s.DataDefaultSet();
  s.Enthd.BasePoint_x = 0;
  s.Enthd.BasePoint_y = 0;
  TEntJwwLine l;
  l.att = Pen();
  l.end_x = 100;
  l.end_y = 50;
  s.EntLine.push_back(l);
  s.EntNo.push_back({kEntLine, s.EntLineN++});
  s.Enthd.n1 = 1;
  TgraAttribute ga;
  PrepareRenderAttributes(s, SvgBackground::kWhite, ga);
  std::string svg;
  const SvgStats st = RenderSvg(s, ga, {}, svg);
  // The 100 × 50 line gets a 3 mm margin on every side (6% of the larger extent), so x and y start
  // at -3, the width is 106 and the height is 50 + 6 = 56.
  EXPECT_NEAR(st.x, -3, 1e-9);
  EXPECT_NEAR(st.y, -3, 1e-9);
  EXPECT_NEAR(st.width, 106, 1e-9);
  EXPECT_NEAR(st.height, 56, 1e-9);
  // The viewBox y is -53 because the y axis is flipped: -(50 + 3).
  EXPECT_NE(svg.find("viewBox=\"-3 -53 106 56\""), std::string::npos);
}

}  // namespace
}  // namespace jwwkit::test
