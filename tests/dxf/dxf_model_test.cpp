/*
 * Tests TDXFmodel, the in-memory DXF drawing that the writer later serialises. Covered are its
 * name tables (layers, line types, styles, block definitions), the entity adders for model space
 * and block definitions, the layer-name rules per DXF version, viewport and layout setup from
 * group scales and frames, the image file list, and DataInit. Entity adders check that the layer
 * index exists, so most tests call AddLayers first. Each entity add records a (kind, index) row in
 * de.No, which keeps the drawing order across the per-kind vectors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/strings.h"
#include "dxf/dxf_model.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

// Converts a UString through the platform path conversion so gtest failure messages can print the
// input name.
std::string Narrow(const UString& s) {
  return platform::PathFromU16(s).string();
}

// A model with three layers: "0" (colour 7, line type 1, lineweight 0), "A"
// (colour 1, line type 2, lineweight 25) and "B" (colour 3, line type 1, off).
void AddLayers(TDXFmodel& m) {
  // ASSERT_TRUE in a void helper only returns from the helper, so a failed add here does not stop
  // the calling test by itself.
  ASSERT_TRUE(m.AddLayer(u"0", 7, 1, 0, true, true));
  ASSERT_TRUE(m.AddLayer(u"A", 1, 2, 25, true, true));
  ASSERT_TRUE(m.AddLayer(u"B", 3, 1, 0, false, true));
}

TEST(DxfModel, NamesAreMadeUniqueIgnoringCase) {
  TDXFmodel m;
  struct Case {
    UString in, out;
  } layers[] = {
      {u"ABC", u"ABC"},       {u"abc", u"abc_1"},       {u"Abc", u"Abc_2"},
      {u"abc_4", u"abc_4"},   {u"aBc", u"aBc_3"},       {u"ABC", u"ABC_5"},  // _4 is taken
      {u"\uFF41", u"\uFF41"}, {u"\uFF21", u"\uFF21_1"},  // full-width letters have a case too
  };
  // Suffixes count per name, ignoring case: "abc" clashes with "ABC" and gets _1, and "Abc" gets
  // _2. "abc_4" is new as given; "aBc" takes _3, so the last "ABC" would take _4, finds it used
  // and goes on to _5.
  for (const Case& c : layers) {
    ASSERT_TRUE(m.AddLayer(c.in, 7, 1, 0, true, true));
    EXPECT_EQ(m.lays.back().nam, c.out) << Narrow(c.in);
  }

  // Blank block names (blanks, ideographic spaces, control characters) become NONAME.
  EXPECT_EQ(m.AddBlockDef(u"  ", 10), 0);
  // Tabs and ideographic spaces count as blank too. AddBlockDef returns the index in deBlockDef.
  // "noname" clashes, ignoring case, with both NONAME and NONAME_1, so it ends up with _2.
  EXPECT_EQ(m.AddBlockDef(u"\u3000\t", 11), 1);
  EXPECT_EQ(m.AddBlockDef(u"noname", 12), 2);
  EXPECT_EQ(m.deBlockDef[0].nam, u"NONAME");
  EXPECT_EQ(m.deBlockDef[1].nam, u"NONAME_1");
  EXPECT_EQ(m.deBlockDef[2].nam, u"noname_2");
  EXPECT_EQ(m.deBlockDef[2].IDno, 12);
  EXPECT_TRUE(m.deBlockDef[2].dm.No.empty());
  // Name lookup ignores case and finds the stored, suffixed name. The integer overload looks up
  // the IDno given to AddBlockDef (11), not the vector index.
  EXPECT_EQ(m.GetBlockIdx(u"Noname_1"), 1);
  EXPECT_EQ(m.GetBlockIdx(u"missing"), -1);
  EXPECT_EQ(m.GetBlockIdx(11), 1);
  EXPECT_EQ(m.GetBlockIdx(99), -1);

  // Each table has its own names.
  ASSERT_TRUE(m.AddLtype(u"abc", u"", 0, {}));
  // The line-type table ignores the layer named "abc", so its row keeps the plain name. Among
  // styles the first "ABC" keeps its name and the later "abc" clashes with it.
  ASSERT_TRUE(m.AddStyle(u"ABC", u"", u"", 1, 1, 0, 0, false));
  ASSERT_TRUE(m.AddStyle(u"abc", u"", u"", 1, 1, 0, 0, false));
  EXPECT_EQ(m.ltps[0].nam, u"abc");
  EXPECT_EQ(m.msts[1].nam, u"abc_1");
}

// A name used more than 99999 times still gets a name of its own: two rows of
// one name would make a table that DXF readers reject.
TEST(DxfModel, UniqueNamesGoOnPastTheLastNumberedOne) {
  TDXFmodel m;
  for (int i = 0; i <= 100001; ++i)
    ASSERT_TRUE(m.AddLayer(u"L", 7, 1, 0, true, true));
  // The first call keeps the plain "L" and each later call i gets "L_i", so the counter has to run
  // on past five digits.
  EXPECT_EQ(m.lays[99999].nam, u"L_99999");
  EXPECT_EQ(m.lays[100000].nam, u"L_100000");
  EXPECT_EQ(m.lays[100001].nam, u"L_100001");
}

TEST(DxfModel, LayerNames) {
  struct Case {
    int32_t type, l;
    UString group, layer, name;
  } defaults[] = {
      {0, 0, u"A", u"x", u"1"},
      {0, 255, u"A", u"x", u"256"},
      {1, 3, u"A", u" x y", u" x y"},
      {2, 5, u"A", u"", u"A-5"},
      {2, 26, u" G\u3000", u"w a", u"G-wa"},
      {2, 27, u"", u"y", u"y"},
      {2, 28, u"  ", u"", u""},
      {2, 14, u"G", u" ", u"G-E"},
  };
  // Type 0 gives the one-based layer number (255 becomes "256"). Type 1 keeps the layer name as
  // is, blanks included. Type 2 joins group and layer with "-" after removing blanks, ideographic
  // ones too. A blank layer name is replaced by the number in hexadecimal (14 becomes "E"), a
  // blank group leaves only the layer part, and both blank give "".
  for (const Case& c : defaults) {
    TDXFmodel m;
    m.SetLayerNameType(c.type);
    EXPECT_EQ(m.DefautLayerName(c.l, c.group, c.layer), c.name) << c.type << " " << c.l;
  }
  struct Adjust {
    int32_t ver;
    UString in, out;
  } adjusted[] = {
      {kDxfAC1015, u"a b!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~z", u"ab$-_z"},
      {kDxfAC1015,
       u"\u56F3\uFF01\u201D\uFF03\uFF04\uFF05\uFF06\u2019\uFF08\uFF09\uFF0A\uFF0B"
       u"\uFF0C\uFF0E\uFF0F\uFF1A\uFF1B\uFF1C\uFF1D\uFF1E\uFF1F\uFF20\uFF3B\uFFE5"
       u"\uFF3D\uFF3E\uFF40\uFF5B\uFF5C\uFF5D\uFF5E\uFF0D\u9762",
       u"\u56F3\uFF0D\u9762"},  // 図, full-width hyphen and 面 stay
      {kDxfAC1009, u"A-1_$b\u56F3\uFF21\uFF10\uFF3F\u3000.", u"A-1_$b\uFF21\uFF10\uFF3F"},
      {kDxfAC1009, u"\u56F3\u9762", u"2-A"},  // nothing left: group and layer in hexadecimal
      {kDxfAC1021, u" !! ", u"2-A"},
  };
  // AC1015 drops blanks and ASCII punctuation except $, - and _, and drops full-width punctuation
  // except the full-width hyphen, while ideographs stay. AC1009 keeps only ASCII letters, digits,
  // -, _ and $, plus full-width letters, digits and low line. When nothing is left, group 2 and
  // layer 10 give "2-A".
  for (const Adjust& c : adjusted) {
    TDXFmodel m;
    m.SetDXFVer(c.ver, 0);
    EXPECT_EQ(m.AdjustLayerName(2, 10, c.in), c.out) << c.ver;
  }
}

TEST(DxfModel, TablesStoreTheirRows) {
  TDXFmodel m;
  const double pattern[] = {12.7, -6.35, 0.0, -6.35};
  // pl is the sum of absolute element lengths: 12.7 + 6.35 + 0 + 6.35 = 25.4.
  ASSERT_TRUE(m.AddLtype(u"DASHDOT", u"Dash dot", 4, pattern));
  // The count is cut to the span size, so 9 requested with 2 values stores n = 2.
  ASSERT_TRUE(m.AddLtype(u"SHORT", u"", 9, std::span(pattern, 2)));  // count beyond the array
  EXPECT_EQ(m.ltps[0].n, 4);
  EXPECT_DOUBLE_EQ(m.ltps[0].pl, 25.4);
  EXPECT_EQ(m.ltps[0].exp, u"Dash dot");
  EXPECT_EQ(m.ltps[1].n, 2);
  EXPECT_EQ(m.ltps[1].pt, (std::vector<double>{12.7, -6.35}));

  struct Case {
    double h, w;
    double mh, mw;
  } styles[] = {
      {0.0, 1.0, 1.0E-10, 1.0},
      {2.5, 1.0E12, 2.5, 1.0E10},
      {-3.0, -0.5, 3.0, 0.5},
      {1.0E-11, 1.0E10, 1.0E-10, 1.0E10},
  };
  // Height and width are stored as absolute values held within [1e-10, 1e10]: 0 becomes 1e-10, -3
  // becomes 3 and 1e12 becomes 1e10. EXPECT_EQ checks the exact bound values.
  for (const Case& c : styles) {
    ASSERT_TRUE(m.AddStyle(u"S", u"arial.ttf", u"", c.h, c.w, 15.0, 4.0, true));
    EXPECT_EQ(m.msts.back().mh, c.mh) << c.h;
    EXPECT_EQ(m.msts.back().mw, c.mw) << c.w;
  }
  // The first row keeps its angle, its last height argument (mhl), its flag and its font file
  // unchanged.
  EXPECT_EQ(m.msts[0].ang, 15.0);
  EXPECT_EQ(m.msts[0].mhl, 4.0);
  EXPECT_TRUE(m.msts[0].fla);
  EXPECT_EQ(m.msts[0].fo1, u"arial.ttf");
}

TEST(DxfModel, ArcBecomesCircleArcOrEllipse) {
  struct Case {
    double ph, ps, pd, pk;
    int32_t kind;
    double sa, da;
  } cases[] = {
      {1.0, 30, 360, 0, kDxfCircle, 0, 0},
      {1.0, 30, -360, 0, kDxfCircle, 0, 0},
      {1.0, 30, 0, 0, kDxfCircle, 0, 0},
      {1.0 + 1e-15, 30, 360 + 1e-15, 0, kDxfCircle, 0, 0},
      {1.0, 350, -90, 20, kDxfArc, 10, -90},  // start 350 + tilt 20, normalised
      {1.0, -30, 90, 0, kDxfArc, 330, 90},
      {1.0, 720, 45, 0, kDxfArc, 0, 45},
      {1.0, 360 - 1e-11, 45, 0, kDxfArc, 0, 45},  // within 1e-10 of 360 is 0
      {0.5, 30, 360, 10, kDxfEllipse, 30, 0},
      {0.5, 30, 1e-15, 10, kDxfEllipse, 30, 0},
      {0.5, 400, -90, 10, kDxfEllipse, 400, -90},  // ellipse angles stay as given
  };
  // With ratio 1, a sweep of 0 or of ±360 (even 1e-15 past it) gives a circle. Any other sweep
  // gives an arc whose start is the start plus tilt, normalised: 350 + 20 = 370 becomes 10, -30
  // becomes 330. Another ratio gives an ellipse that keeps start, ratio and tilt as given and
  // stores a full sweep as 0.
  for (const Case& c : cases) {
    TDXFmodel m;
    AddLayers(m);
    // Layer 1 is "A". The circle checks show that x is 10 and the radius is 4.
    ASSERT_TRUE(m.AddArc(0, 1, 5, 3, 0, 10, 20, 4, c.ph, c.ps, c.pd, c.pk));
    ASSERT_EQ(m.de.No.size(), 1u);
    EXPECT_EQ(m.de.No[0].tp, c.kind) << c.ph << " " << c.pd;
    if (c.kind == kDxfCircle) {
      EXPECT_EQ(m.de.Circ[0].r, 4.0);
      EXPECT_EQ(m.de.Circ[0].x, 10.0);
    } else if (c.kind == kDxfArc) {
      EXPECT_NEAR(m.de.Arc[0].sa, c.sa, 1e-9) << c.ps;
      EXPECT_EQ(m.de.Arc[0].da, c.da);
    } else {
      const TDXF_Ellipse& e = m.de.Elli[0];
      EXPECT_EQ(e.sa, c.sa);
      EXPECT_EQ(e.da, c.da);
      EXPECT_EQ(e.he, c.ph);
      EXPECT_EQ(e.ka, c.pk);
      EXPECT_EQ(e.r, 4.0);
    }
  }
}

TEST(DxfModel, AngleNormalisation) {
  struct Case {
    double in, out;
  } cases[] = {{0, 0},          {-90, 270},           {360, 0},   {725, 5},
               {-1e-11, 0},     {359.99999999999, 0}, {1e-11, 0}, {1e300, std::fmod(1e300, 360.0)},
               {-7200.5, 359.5}};
  // Results fall in [0, 360), and values within 1e-10 of 0 or 360 snap to 0. For example, -7200.5
  // is -20 × 360 - 0.5, which gives 359.5. NaN comes back as NaN and infinity as infinity, not as
  // fmod's NaN.
  for (const Case& c : cases)
    EXPECT_NEAR(DxfNormalizeAngle(c.in), c.out, 1e-9) << c.in;
  EXPECT_TRUE(std::isnan(DxfNormalizeAngle(NAN)));
  EXPECT_TRUE(std::isinf(DxfNormalizeAngle(INFINITY)));
}

TEST(DxfModel, FourCornerSolidWithEqualLastCornersHasThree) {
  TDXFmodel m;
  AddLayers(m);
  // The fourth corner is within 1e-13 of the third, so the row goes to Sld3 with three corners.
  // The second call has a distinct fourth corner and keeps all four in Sld4.
  ASSERT_TRUE(m.AddSolid4(0, 0, 1, 0, 0, 1, 0, 1, 1, 1 + 1e-13, 1 - 1e-13));
  ASSERT_TRUE(m.AddSolid4(0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1));
  ASSERT_EQ(m.de.No.size(), 2u);
  EXPECT_EQ(m.de.No[0].tp, kDxfSolid3);
  EXPECT_EQ(m.de.No[1].tp, kDxfSolid4);
  EXPECT_EQ(m.de.Sld3[0].x3, 1.0);
  EXPECT_EQ(m.de.Sld4[0].x4, 0.0);
  EXPECT_EQ(m.de.Sld4[0].y4, 1.0);
}

// Layer "A": colour 1, line type 2, lineweight 25.
TEST(DxfModel, AttributesEqualToTheLayersGoByLayer) {
  TDXFmodel m;
  AddLayers(m);
  // Values equal to layer "A"'s (1, 2, 25) are stored as 0, meaning by layer. The -1 values of the
  // next line stay -1, and differing values such as 3, 4, 13 stay as given.
  ASSERT_TRUE(m.AddLine(0, 1, 1, 2, 25, 0, 0, 1, 1));
  ASSERT_TRUE(m.AddLine(0, 1, -1, -1, -1, 0, 0, 1, 1));
  ASSERT_TRUE(m.AddLine(0, 1, 3, 4, 13, 0, 0, 1, 1));
  ASSERT_TRUE(m.AddArc(0, 1, 1, 2, 25, 0, 0, 1, 1, 0, 90, 0));
  ASSERT_TRUE(m.AddArc(0, 1, 1, 2, 25, 0, 0, 1, 1, 0, 360, 0));
  ASSERT_TRUE(m.AddArc(0, 1, 1, 2, 25, 0, 0, 1, 0.5, 0, 360, 0));
  ASSERT_TRUE(m.AddTen(0, 1, 1, 25, 0, 0, 0, 0, 1));
  ASSERT_TRUE(m.AddSolid3(0, 1, 1, 0, 0, 1, 0, 1, 1));
  ASSERT_TRUE(m.AddSolid4(0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1));
  ASSERT_TRUE(m.AddMojiA(0, 1, 1, 2, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"f", u"t"));
  const TDXF_PLinePoint v[] = {{0, 0, 0}, {1, 0, 0}};
  ASSERT_TRUE(m.AddPLine(0, 1, 1, 2, 25, 0, 0, false, 2, v));
  ASSERT_TRUE(m.AddDim(0, 1, 1, 2, 25, -1, 0, 0, false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0, 0, -1, 0, 0, 0, u"", u""));
  ASSERT_TRUE(m.AddBlock(0, 1, 1, 2, 25, -1, 0, 0, 0, 1, 1));

  // Arc, circle and ellipse rows come from the three AddArc calls above: a sweep of 90, a full
  // sweep at ratio 1, and a full sweep at ratio 0.5.
  const TDXF_Line& kept = m.de.Line[2];
  EXPECT_EQ((std::vector<int>{m.de.Line[0].col, m.de.Line[0].typ, m.de.Line[0].wid}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{m.de.Line[1].col, m.de.Line[1].typ, m.de.Line[1].wid}),
            (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ((std::vector<int>{kept.col, kept.typ, kept.wid}), (std::vector<int>{3, 4, 13}));
  EXPECT_EQ((std::vector<int>{m.de.Arc[0].col, m.de.Arc[0].typ, m.de.Arc[0].wid}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{m.de.Circ[0].col, m.de.Circ[0].typ, m.de.Circ[0].wid}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{m.de.Elli[0].col, m.de.Elli[0].typ, m.de.Elli[0].wid}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{m.de.Ten[0].col, m.de.Ten[0].wid}), (std::vector<int>{0, 0}));
  EXPECT_EQ(m.de.Sld3[0].col, 1);  // solids keep their colour
  EXPECT_EQ(m.de.Sld4[0].col, 1);
  EXPECT_EQ(m.de.Moji[0].col, 0);
  EXPECT_EQ(m.de.Moji[0].typ, 2);  // a text type is no line type
  EXPECT_EQ((std::vector<int>{m.de.PLin[0].col, m.de.PLin[0].typ, m.de.PLin[0].wid}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{m.de.Dim[0].col, m.de.Dim[0].typ, m.de.Dim[0].wid}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{m.de.Block[0].col, m.de.Block[0].typ, m.de.Block[0].wid}),
            (std::vector<int>{0, 0, 0}));
}

TEST(DxfModel, EntitiesKeepTheirDrawingOrderAcrossKinds) {
  TDXFmodel m;
  AddLayers(m);
  const int32_t b = m.AddBlockDef(u"B", 1);
  ASSERT_TRUE(m.AddLine(0, 0, 1, 1, 0, 0, 0, 1, 1));
  ASSERT_TRUE(m.AddMojiA(1, 0, 1, 2, 0, 3, 0, 0, 1, 0, 1, 1, 0, 0, u"f", u"t"));
  ASSERT_TRUE(m.AddBlockLine(b, 0, 0, 2, 1, 0, 0, 0, 2, 2));
  ASSERT_TRUE(m.AddLine(0, 0, 1, 1, 0, 5, 5, 6, 6));
  ASSERT_TRUE(m.AddImage(0, 0, 1, 2, 100, 50, 20, 10, 0, u"a.png"));
  ASSERT_TRUE(m.AddBlock(0, 0, 1, 1, 0, b, 0, 0, 0, 1, 1));
  ASSERT_TRUE(m.AddVPort(1, 1, 0, 0, 0, 0, 297, 210, 148.5, 105, 210));
  const std::vector<std::pair<int, int>> order = {{kDxfLine, 0},   {kDxfText, 0},
                                                  {kDxfLine, 1},   {kDxfImage, 0},
                                                  {kDxfInsert, 0}, {kDxfViewport, 0}};
  ASSERT_EQ(m.de.No.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(m.de.No[i].tp, order[i].first) << i;
    EXPECT_EQ(m.de.No[i].no, order[i].second) << i;
  }
  ASSERT_EQ(m.deBlockDef[0].dm.No.size(), 1u);
  EXPECT_EQ(m.deBlockDef[0].dm.Line[0].x2, 2.0);
  EXPECT_EQ(m.de.Vport[0].id, 1);
  // Vertical wins over slanted.
  EXPECT_TRUE(m.de.Moji[0].tate);
  EXPECT_FALSE(m.de.Moji[0].syat);
}

TEST(DxfModel, InvalidTargetsStoreNothing) {
  TDXFmodel m;
  AddLayers(m);
  const int32_t b = m.AddBlockDef(u"B", 1);
  const TDXF_PLinePoint v[] = {{0, 0, 0}};
  // No block definition 1 and no layer 3; block twins never reach the model.
  EXPECT_FALSE(m.AddBlockLine(1, 0, 0, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_FALSE(m.AddBlockLine(-1, 0, 0, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_FALSE(m.AddBlockArc(-2, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 90, 0));
  EXPECT_FALSE(m.AddBlockTen(5, 0, 0, 1, 0, 0, 0, 0, 0, 1));
  EXPECT_FALSE(m.AddBlockSolid3(-1, 0, 0, 1, 0, 0, 1, 0, 1, 1));
  EXPECT_FALSE(m.AddBlockSolid4(1, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1));
  EXPECT_FALSE(m.AddBlockMoji(-1, 0, 0, 1, 2, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"", u"t"));
  EXPECT_FALSE(m.AddBlockMojiA(1, 0, 0, 1, 2, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"", u"t"));
  EXPECT_FALSE(m.AddBlockImage(-1, 0, 0, 0, 0, 1, 1, 1, 1, 0, u"a.png"));
  EXPECT_FALSE(m.AddBlockPLine(1, 0, 0, 1, 1, 0, 0, 0, false, 1, v));
  EXPECT_FALSE(m.AddBlockDim(-1, 0, 0, 1, 1, 0, -1, 0, 0, false, false, false, false, 0, 0, 0, 0, 0,
                             0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, u"", u""));
  EXPECT_FALSE(m.AddBlockBlock(b, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1));  // no definition 1
  EXPECT_FALSE(m.AddBlockBlock(b, 0, 0, 1, 1, 0, -1, 0, 0, 0, 1, 1));
  // Only layers 0 to 2 exist, and both model space and block definitions reject 3 and -1.
  EXPECT_FALSE(m.AddLine(0, 3, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_FALSE(m.AddLine(0, -1, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_FALSE(m.AddBlockLine(b, 0, 3, 1, 1, 0, 0, 0, 1, 1));
  // Rejected calls leave no partial rows behind, not even in the order list or the shared polyline
  // vertex store.
  EXPECT_TRUE(m.de.No.empty());
  EXPECT_TRUE(m.deBlockDef[0].dm.No.empty());
  EXPECT_TRUE(m.de.Line.empty());
  EXPECT_TRUE(m.deBlockDef[0].dm.PLinV.empty());
}

TEST(DxfModel, TextsAndPolylinesAreStoredAsGiven) {
  TDXFmodel m;
  AddLayers(m);
  // Width 0 is raised to 1e-10, and height -1e12 becomes 1e10, the same absolute-and-bounded rule
  // as styles. Font and text are read back through accessors, not from fields of the row.
  ASSERT_TRUE(m.AddMoji(2, 0, 3, 5, 7, 2, 1, 2, 3, 4, 0.0, -1.0E12, 0.5, 30, u"font", u"text"));
  const TDXF_Moji& t = m.de.Moji[0];
  EXPECT_EQ(t.spc, 2);
  EXPECT_EQ(t.typ, 5);
  EXPECT_EQ(t.bas, 7);
  EXPECT_FALSE(t.tate);
  EXPECT_TRUE(t.syat);
  EXPECT_EQ(t.w, 1.0E-10);
  EXPECT_EQ(t.h, 1.0E10);
  EXPECT_EQ(t.d, 0.5);
  EXPECT_EQ(t.a, 30.0);
  EXPECT_EQ(m.Font(t), u"font");
  EXPECT_EQ(m.de.Text(t), u"text");

  const TDXF_PLinePoint v[] = {{0, 0, 0}, {1, 0, 0.5}, {1, 1, 0}};
  ASSERT_TRUE(m.AddPLine(0, 0, 1, 1, 0, 0.1, 0.2, true, -3, v));  // |n|
  ASSERT_TRUE(m.AddPLine(0, 0, 1, 1, 0, 0, 0, false, 9, std::span(v, 2)));
  // The first polyline's count -3 is stored as 3, and 9 with two given points is cut to 2.
  // Vertices are read through de.Vertices.
  ASSERT_EQ(m.de.PLin.size(), 2u);
  EXPECT_EQ(m.de.PLin[0].vn, 3);
  EXPECT_TRUE(m.de.PLin[0].clf);
  EXPECT_EQ(m.de.Vertices(m.de.PLin[0])[1].a, 0.5);
  EXPECT_EQ(m.de.PLin[1].vn, 2);
  EXPECT_EQ(m.de.Vertices(m.de.PLin[1])[1].x, 1.0);
}

// Group scales 1, 1/100, 1/100, 1/50 with base 0: viewport numbers 0, 1, 1, 2.
TEST(DxfModel, ViewportsPerDistinctScale) {
  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 1);
  m.SetPap(0, 0, 100, 100, 400, 300);
  const double scales[16] = {1, 0.01, 0.01, 0.02, 0.01, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 16; ++i)
    m.deLgp[static_cast<size_t>(i)].sc = scales[i];
  m.SetLgp(0, 0);

  // The base group 0 gets number 0. Other scales are numbered by first appearance: 0.01 is 1, 0.02
  // is 2, and scale 1 in groups 5 to 15 is 3, distinct from the base group.
  const int expected_n[16] = {0, 1, 1, 2, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(m.deLgp[static_cast<size_t>(i)].n, expected_n[i]) << i;
  EXPECT_EQ(m.deLgp[0].sc, 1.0);
  EXPECT_EQ(m.deLgp[1].dx, 0.0);
  EXPECT_EQ(m.deLgp[2].dx, 0.0);
  // Each new viewport is shifted by the previous viewport's scale × 400 × 2, summed: group 3 has
  // 8, group 5 has 8 + 16 = 24.
  EXPECT_DOUBLE_EQ(m.deLgp[3].dx, 400 * 0.01 * 2);
  EXPECT_DOUBLE_EQ(m.deLgp[5].dx, 400 * 0.01 * 2 + 400 * 0.02 * 2);

  // There is one paper viewport (index 0), then one viewport per number 1 to 3. Ids are one-based,
  // so index 3 has id 4.
  ASSERT_EQ(m.de.Vport.size(), 4u);
  const TDXF_ViewPort& paper = m.de.Vport[0];
  EXPECT_EQ(paper.spc, 1);
  EXPECT_EQ(paper.sc, 1.0);
  EXPECT_EQ(paper.w, 400.0);
  EXPECT_EQ(paper.vx, 200.0);
  EXPECT_EQ(paper.vh, 300.0);
  EXPECT_EQ(m.de.Vport[2].sc, 0.02);
  EXPECT_DOUBLE_EQ(m.de.Vport[2].dx, 8.0);
  EXPECT_EQ(m.de.Vport[3].id, 4);

  // Extents collected on paper become the viewport's geometry.
  m.SetVPortMinMax(1, 10, 20);
  m.SetVPortMinMax(1, 30, 25);
  m.SetVPortMinMax(1, 20, 10);
  m.SetVPortMinMax(7, 0, 0);  // no such viewport
  m.SetVPortArea();
  const TDXF_ViewPort& v = m.de.Vport[1];
  // Points (10,20), (30,25) and (20,10) span 10..30 by 10..25. The result shows a margin of 5 on
  // every side: 5..35 by 5..30, so w is 30, h is 25 and the centre is (20, 17.5). vh is 25 × the
  // scale 0.01.
  EXPECT_EQ(v.x1, 5.0);
  EXPECT_EQ(v.y2, 30.0);
  EXPECT_EQ(v.cx, 20.0);
  EXPECT_EQ(v.cy, 17.5);
  EXPECT_EQ(v.w, 30.0);
  EXPECT_EQ(v.h, 25.0);
  EXPECT_DOUBLE_EQ(v.vx, 40 * 0.01 / 2);
  EXPECT_DOUBLE_EQ(v.vh, 0.25);
  EXPECT_EQ(paper.x1, 0.0);  // the paper viewport keeps its geometry

  // Again: the viewports are replaced, not added to, in the drawing order too.
  m.SetLgp(0, 0);
  EXPECT_EQ(m.de.Vport.size(), 4u);
  EXPECT_EQ(m.de.No.size(), 4u);

  m.SetDXFVer(kDxfAC1015, 0);
  m.deLgp[3].sc = 0.5;
  // In mode 0 every group takes base group 3's scale and number 0, and no viewport rows are made.
  m.SetLgp(3, 0);
  for (const TDXF_LGroup& g : m.deLgp) {
    EXPECT_EQ(g.n, 0);
    EXPECT_EQ(g.sc, 0.5);
  }
  EXPECT_TRUE(m.de.Vport.empty());
  EXPECT_TRUE(m.de.No.empty());
}

TEST(DxfModel, OneLayoutPerFrame) {
  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 2);
  m.SetPap(0, 0, 100, 100, 400, 300);
  m.deLgp[2].sc = 0.5;
  m.zw_w = {{1, 0, 0, 40, 20}, {2, 100, 0, 140, 30}, {3, 0, 100, 10, 110}};
  m.SetLgp(0, 2);
  // Each frame in zw_w gives one layout, and each layout has two viewport rows: the full paper
  // (width 400) followed by the frame's view.
  EXPECT_EQ(m.Ltn, 3);
  ASSERT_EQ(m.de.Vport.size(), 6u);
  const TDXF_ViewPort& p = m.de.Vport[2];
  const TDXF_ViewPort& d = m.de.Vport[3];
  EXPECT_EQ(p.spc, 2);
  EXPECT_EQ(p.w, 400.0);
  EXPECT_EQ(d.spc, 2);
  EXPECT_EQ(d.sc, 0.5);
  EXPECT_EQ(d.cx, 20.0);
  EXPECT_EQ(d.cy, 15.0);
  EXPECT_EQ(d.w, 40.0);
  EXPECT_EQ(d.vx, 0.5 * (120 + 200));
  EXPECT_EQ(d.vy, 0.5 * (15 + 150));
  EXPECT_EQ(d.vh, 15.0);

  m.zw_w.resize(1);
  m.SetLgp(0, 2);
  EXPECT_EQ(m.Ltn, 2);  // never fewer than two layouts
}

// Paths are compared ignoring case, so the second call is a duplicate and the first call's values
// (ix 10) stay. The destination avoids pic.png, which exists on disk, so it becomes pic_1.png; the
// ".PNG" source still gives ".png".
TEST(DxfModel, ImageFilesAreListedOnceWithFreeNames) {
  test::TempDir dir;
  const UString out = platform::PathToU16(dir.path()) + u"/";
  test::WriteFile(dir / "pic.png", "taken");
  TDXFmodel m;
  m.AddFList(u"C:\\img\\pic.PNG", out, 10, 20, 1, 2, 0);
  m.AddFList(u"c:\\IMG\\Pic.png", out, 99, 99, 9, 9, 0);  // the same file
  m.AddFList(u"D:\\other\\pic.png", out, 30, 40, 3, 4, 0);
  m.AddFList(u"D:\\other\\noext", out, 1, 1, 1, 1, 0);
  ASSERT_EQ(m.deFList.size(), 3u);
  EXPECT_EQ(m.deFList[0].dst, out + u"pic_1.png");
  EXPECT_EQ(m.deFList[0].ix, 10.0);
  // Not yet on disk, but taken by the first entry.
  EXPECT_EQ(m.deFList[1].dst, out + u"pic_2.png");
  EXPECT_EQ(m.deFList[2].dst, out + u"noext");
  // Lookup needs the whole source path, ignoring case; a bare file name does not match.
  EXPECT_EQ(m.GetFList(u"C:\\IMG\\PIC.png"), 0);
  EXPECT_EQ(m.GetFList(u"d:\\other\\pic.png"), 1);
  EXPECT_EQ(m.GetFList(u"pic.png"), -1);
}

TEST(DxfModel, DataInitEmptiesEverything) {
  TDXFmodel m;
  AddLayers(m);
  m.SetDXFVer(kDxfAC1021, 1);
  m.SetPap(1, 2, 3, 4, 5, 6);
  m.SetTenTransType(3, 2.0);
  m.AddBlockDef(u"B", 4);
  m.AddLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
  m.AddFList(u"a.png", u"", 1, 1, 1, 1, 0);
  // DataInit resets the version, layout count, sizes and point settings to their defaults. It
  // empties every table, entity and file list, and also the name records, so "0" is stored again
  // without a suffix.
  m.DataInit();
  EXPECT_EQ(m.Ver, kDxfAC1009);
  EXPECT_EQ(m.Ltn, 2);
  EXPECT_EQ(m.MaxWx, 10.0);
  EXPECT_EQ(m.papx, 297.0);
  EXPECT_EQ(m.tenrad, 0.5);
  EXPECT_EQ(m.tenidx, -1);
  EXPECT_TRUE(m.lays.empty());
  EXPECT_TRUE(m.de.No.empty());
  EXPECT_TRUE(m.deFList.empty());
  EXPECT_EQ(m.GetBlockIdx(u"B"), -1);
  EXPECT_EQ(m.GetFList(u"a.png"), -1);
  // Names are free again.
  m.AddLayer(u"0", 7, 1, 0, true, true);
  EXPECT_EQ(m.lays[0].nam, u"0");
}

}  // namespace
}  // namespace jwwkit
