// Drawings built in memory, exported to DXF and read back group by group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "attributes/gra_attribute.h"
#include "common/geometry.h"
#include "common/strings.h"
#include "dxf/dxf_colors.h"
#include "dxf/dxf_export.h"
#include "dxf/dxf_model.h"
#include "dxf/dxf_test_util.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "jww/entity_list.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit::test {
namespace {

namespace fs = std::filesystem;

// One entity as written: its type, the block it sits in ("" for the ENTITIES
// section) and its groups.
struct Ent {
  std::string type, block;
  std::vector<std::pair<int, std::string>> g;

  // Returns the first group with that code, or "" when there is none; later repeats of the code
  // are not seen.
  std::string Str(int code) const {
    for (const auto& [c, v] : g)
      if (c == code) return v;
    return "";
  }
  // A missing group parses as NaN, so a comparison with it fails instead of stod throwing on an
  // empty string; a value that is not a number still throws.
  double Num(int code) const { return std::stod(Str(code).empty() ? "nan" : Str(code)); }
  bool Has(int code) const {
    for (const auto& [c, v] : g)
      if (c == code) return true;
    return false;
  }
};

// The entities of the ENTITIES and BLOCKS sections.
std::vector<Ent> EntitiesOf(const std::string& dxf) {
  // Relies on SectionOf listing one group per line, as the code, a bar and the value padded with
  // blanks.
  std::vector<Ent> out;
  for (const char* section : {"ENTITIES", "BLOCKS"}) {
    std::istringstream in(SectionOf(dxf, section));
    std::string line, block;
    bool in_entity = false;
    while (std::getline(in, line)) {
      const size_t bar = line.find('|');
      const int code = std::stoi(line.substr(0, bar));
      std::string value = line.substr(bar + 1);
      value.erase(0, value.find_first_not_of(' '));
      // A 0 group ends the current entity. SECTION, ENDSEC and ENDBLK are skipped. BLOCK marks the
      // name as pending with "?" until its first 2 group. Any other value starts a new entity.
      if (code == 0) {
        in_entity = false;
        if (value == "SECTION" || value == "ENDSEC" || value == "ENDBLK") continue;
        if (value == "BLOCK") {
          block = "?";
          continue;
        }
        in_entity = true;
        // block is declared inside the section loop, so ENTITIES entities always get "", while
        // BLOCKS entities take the name of the last BLOCK seen.
        out.push_back({value, section == std::string("BLOCKS") ? block : "", {}});
        continue;
      }
      if (in_entity)
        out.back().g.emplace_back(code, value);
      else if (code == 2 && block == "?")
        block = value;
    }
  }
  return out;
}

// A compact listing without the blanks that pad numbers.
std::string Unpadded(std::string s) {
  // The search resumes at the same bar after each erase, so a run of padding blanks goes one at a
  // time: "62|   3" becomes "62|3".
  for (size_t p = s.find("| "); p != std::string::npos; p = s.find("| ", p))
    s.erase(p + 1, 1);
  return s;
}

// The default empty block selects only the ENTITIES section, so block contents and other layouts
// are left out.
std::vector<Ent> OfType(const std::vector<Ent>& all, const std::string& type,
                        const std::string& block = "") {
  std::vector<Ent> r;
  for (const Ent& e : all)
    if (e.type == type && e.block == block) r.push_back(e);
  return r;
}

void NewDrawing(TJwwData& d) {
  // Entities may be added only after this reset and AddEntPre; each builder below ends with
  // AddEntPost.
  d.DataFree();
  d.DataDefaultSet();
  d.Enthd.jwVer = 700;
  d.Enthd.nZumen = 3;  // A3
  for (TEntJwwLayerGroup& g : d.EntLgrp)
    g.anGLay = 2;
  for (TEntJwwLayer& l : d.EntLay)
    l.aanLay = 2;
  ASSERT_TRUE(d.AddEntPre());
}

std::string Export(const TJwwData& d, DxfExportSettings& s, int32_t ver = kDxfAC1021,
                   DxfExportStats* st = nullptr, const UString& image_folder = UString()) {
  TgraAttribute ga;
  DxfExportInput in;
  PrepareDxfExport(d, ga, in);
  // image_folder is set after the preparation, so the folder a test passes is the one the export
  // sees.
  in.image_folder = image_folder;
  std::string out;
  // The output is returned even when the export fails; the failure then shows only as this
  // expectation.
  EXPECT_TRUE(DxfOfDocument(d, UString(), ver, s, in, out, st));
  return out;
}

// Model space points come out shifted by half the paper size, so the tests add these halves (W and
// H) to the drawing coordinates they expect, e.g. x 10 becomes 10 + W.
double PaperW(const TJwwData& d) {
  double w = 0, h = 0;
  d.GetPaperSize(w, h);
  return w;
}
double PaperH(const TJwwData& d) {
  double w = 0, h = 0;
  d.GetPaperSize(w, h);
  return h;
}

// Every entity kind once, in group 0 (scale 1) and group 1 (scale 1/2).
void BuildEveryKind(TJwwData& d) {
  NewDrawing(d);
  // adScale 2 is the scale 1/2 of the comment above; in model space the export uses group 0's
  // scale, so the group 1 line keeps its length.
  d.EntLgrp[1].adScale = 2;
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"BOX"}));
  ASSERT_TRUE(d.AddBlkLine(
      0, {.ly = 1, .co = 2, .tp = 1, .wd = 1, .px1 = 1, .py1 = 2, .px2 = 3, .py2 = 4}));
  // cn, lg, ly, co, tp, wd, fl, p1, p2
  ASSERT_TRUE(d.AddEntLine({.ly = 1,
                            .co = 2,
                            .tp = 2,
                            .wd = 30,
                            .px1 = 10,
                            .py1 = 20,
                            .px2 = 30,
                            .py2 = 40}));                                     // LINE on 0-1
  ASSERT_TRUE(d.AddEntLine({.ly = 1, .co = 9, .tp = 1, .wd = 1, .px2 = 5}));  // pen colour 9: HOJO
  ASSERT_TRUE(d.AddEntLine({.ly = 1, .co = 1, .tp = 9, .wd = 1, .py2 = 5}));  // pen style 9: HOJO
  ASSERT_TRUE(d.AddEntLine(
      {.ly = 1, .co = 1, .tp = 1, .wd = 1, .px1 = 7, .py1 = 7, .px2 = 7, .py2 = 7}));  // no length:
                                                                                       // left out
  ASSERT_TRUE(
      d.AddEntLine({.lg = 1, .ly = 2, .co = 1, .tp = 1, .wd = 1, .px2 = 10}));  // group 1: scaled
  // Sweeping -45 degrees from 90 covers 45 to 90 degrees, which is written counter-clockwise as
  // start 45 and end 90.
  ASSERT_TRUE(d.AddEntArc({.ly = 1,
                           .co = 1,
                           .tp = 1,
                           .wd = 1,
                           .px = 5,
                           .py = 5,
                           .pr = 2,
                           .ph = 1,
                           .psa = 90,
                           .pda = -45}));  // negative sweep
  ASSERT_TRUE(d.AddEntArc({.ly = 1,
                           .co = 1,
                           .tp = 1,
                           .wd = 1,
                           .fl = 8,
                           .px = 5,
                           .py = 5,
                           .pr = 3,
                           .ph = 1,
                           .pda = 360}));  // whole circle
  // This becomes a circle of radius 0.5 on HOJO at (3 + W, 4 + H), the second CIRCLE after the
  // whole arc.
  ASSERT_TRUE(d.AddEntTen(
      {.ly = 1, .co = 1, .tp = 1, .wd = 1, .fl = 8, .px = 3, .py = 4, .pb = 1}));    // temporary
                                                                                     // point
  ASSERT_TRUE(d.AddEntTen({.ly = 1, .co = 1, .wd = 1, .px = 6, .py = 7, .pb = 1}));  // point
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{.ly = 1,
                                    .co = 1,
                                    .tp = 1,
                                    .wd = 1,
                                    .ms = 3,
                                    .py1 = 50,
                                    .px2 = 10,
                                    .py2 = 50,
                                    .pw = 3,
                                    .ph = 3,
                                    .pf = u"ＭＳ ゴシック",
                                    .ps = u"横"}));
  // This vertical text at -90 degrees gets the style MOJI3T, where the horizontal text above gets
  // MOJI3.
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{.ly = 1,
                                    .co = 1,
                                    .tp = 1,
                                    .wd = 1,
                                    .fl = 4,
                                    .ms = 3,
                                    .py1 = 60,
                                    .py2 = 50,
                                    .pw = 3,
                                    .ph = 3,
                                    .pa = -90,
                                    .pf = u"ＭＳ ゴシック",
                                    .ps = u"縦"}));
  ASSERT_TRUE(d.AddEntSolid(SolidArgs{
      .ly = 1, .co = 1, .tp = 1, .wd = 1, .px2 = 4, .px3 = 4, .py3 = 4, .py4 = 4}));  // four
                                                                                      // corners
  ASSERT_TRUE(
      d.AddEntSolid(Solid2Args{.ly = 1, .co = 1, .tp = 1, .wd = 1, .px2 = 4}));  // two: a line
  ASSERT_TRUE(d.AddEntSolid(
      Solid3Args{.ly = 1, .co = 1, .tp = 1, .wd = 1, .px2 = 4, .px3 = 4, .py3 = 4}));  // three
  // The filled circle, the sector and the ring together give the CIRCLE of radius 10 and the 144
  // solid pieces counted in the test.
  ASSERT_TRUE(d.AddEntSolidA(SolidAArgs{
      .ly = 1, .co = 1, .wd = 1, .px = 100, .py = 100, .pr = 10, .ph = 1}));  // filled circle
  ASSERT_TRUE(d.AddEntSolidC({.ly = 1,
                              .co = 1,
                              .wd = 1,
                              .px = 100,
                              .py = 100,
                              .pr = 10,
                              .ph = 1,
                              .pda = 90,
                              .tp = 2}));  // sector
  ASSERT_TRUE(d.AddEntSolidD({.ly = 1,
                              .co = 1,
                              .wd = 1,
                              .px = 100,
                              .py = 100,
                              .pr = 10,
                              .pri = 5,
                              .ph = 1,
                              .pda = 90,
                              .tp = 1}));  // ring
  // Only this insert reaches the file: the next one's block number is changed to 999 after
  // AddEntPost.
  ASSERT_TRUE(d.AddEntBlock(
      {.ly = 1, .co = 1, .tp = 1, .wd = 1, .px = 50, .py = 60, .pbx = 2, .pby = 3, .pa = 90}));
  ASSERT_TRUE(
      d.AddEntBlock({.ly = 1, .co = 1, .tp = 1, .wd = 1, .px = 50, .py = 60, .pbx = 1, .pby = 1}));
  ASSERT_TRUE(d.AddEntPost());
  d.EntBlock.back().nNumber = 999;  // no such block: left out
}

TEST(DxfExport, EveryEntityRuleInModelSpace) {
  TJwwData d;
  BuildEveryKind(d);
  DxfExportSettings s;
  DxfExportStats st;
  const std::string dxf = Export(d, s, kDxfAC1021, &st);
  const auto all = EntitiesOf(dxf);
  // W and H are half the paper width and height, the shift added to every model space point.
  const double W = PaperW(d) / 2, H = PaperH(d) / 2;

  const auto lines = OfType(all, "LINE");
  ASSERT_EQ(lines.size(), 5u);  // three lines, the group-1 line, the two-corner solid
  EXPECT_EQ(lines[0].Str(8), "0-1");
  EXPECT_DOUBLE_EQ(lines[0].Num(10), 10 + W);
  EXPECT_DOUBLE_EQ(lines[0].Num(20), 20 + H);
  EXPECT_DOUBLE_EQ(lines[0].Num(11), 30 + W);
  EXPECT_EQ(lines[1].Str(8), "HOJO");
  EXPECT_EQ(lines[2].Str(8), "HOJO");
  // Group 1 has scale 1/2, and all groups use the base group's scale in model space.
  EXPECT_DOUBLE_EQ(lines[3].Num(11), 10 + W);

  const auto arcs = OfType(all, "ARC");
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_DOUBLE_EQ(arcs[0].Num(50), 45);  // start moved to the former end
  EXPECT_DOUBLE_EQ(arcs[0].Num(51), 90);

  const auto circles = OfType(all, "CIRCLE");
  ASSERT_EQ(circles.size(), 3u);  // whole arc, temporary point, outline of the filled circle
  EXPECT_DOUBLE_EQ(circles[0].Num(40), 3);
  EXPECT_EQ(circles[1].Str(8), "HOJO");
  EXPECT_DOUBLE_EQ(circles[1].Num(40), 0.5);
  EXPECT_DOUBLE_EQ(circles[1].Num(10), 3 + W);
  EXPECT_DOUBLE_EQ(circles[2].Num(40), 10);

  ASSERT_EQ(OfType(all, "POINT").size(), 1u);

  const auto texts = OfType(all, "TEXT");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Str(7), "MOJI3");
  EXPECT_EQ(texts[1].Str(7), "MOJI3T");

  // Four corners, three corners, 72 fan pieces and 72 ring pieces.
  EXPECT_EQ(OfType(all, "SOLID").size(), 2u + 72 + 72);

  // Group 41 holds the x scale 2 and group 50 the rotation 90; the second insert, with block 999,
  // is not written.
  const auto inserts = OfType(all, "INSERT");
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].Str(2), "BOX");
  EXPECT_DOUBLE_EQ(inserts[0].Num(41), 2);
  EXPECT_DOUBLE_EQ(inserts[0].Num(50), 90);

  // Block contents keep their own coordinates.
  const auto in_block = OfType(all, "LINE", "BOX");
  // The line inside BOX keeps (1, 2)-(3, 4) with no paper shift.
  ASSERT_EQ(in_block.size(), 1u);
  EXPECT_DOUBLE_EQ(in_block[0].Num(10), 1);
  EXPECT_DOUBLE_EQ(in_block[0].Num(21), 4);
  // The single written block definition is counted in the stats.
  EXPECT_EQ(st.blocks, 1);
  EXPECT_EZDXF_CLEAN();
}

TEST(DxfExport, LayerNames) {
  struct Case {
    int32_t version, name_type;
    UString group, layer;
    int32_t index;
    std::string want;
  } cases[] = {
      {kDxfAC1021, 0, u"", u"", 0, "1"},    {kDxfAC1021, 0, u"", u"", 255, "256"},
      {kDxfAC1021, 2, u"A", u"", 5, "A-5"}, {kDxfAC1021, 2, u"A B", u"壁 1", 5, "AB-壁1"},
      {kDxfAC1021, 1, u"", u"壁", 5, "壁"}, {kDxfAC1009, 1, u"", u"漢字", 42, "2-A"},
  };
  // index is group × 16 + layer. Name type 0 writes index + 1 ("256" for group 15, layer 15). Type
  // 2 joins the group name and the layer, dropping blanks. Type 1 uses the layer name alone. In
  // AC1009 the non-ASCII layer name of index 42 (group 2, layer 10) falls back to "2-A".
  for (const Case& c : cases) {
    TJwwData d;
    NewDrawing(d);
    d.EntLgrp[static_cast<size_t>(c.index / 16)].aStrGLayName = c.group;
    d.EntLay[static_cast<size_t>(c.index)].aStrLayName = c.layer;
    ASSERT_TRUE(d.AddEntLine(
        {.lg = c.index / 16, .ly = c.index % 16, .co = 1, .tp = 1, .wd = 1, .px2 = 1, .py2 = 1}));
    ASSERT_TRUE(d.AddEntPost());
    DxfExportSettings s;
    s.LayerNameType = c.name_type;
    const auto lines = OfType(EntitiesOf(Export(d, s, c.version)), "LINE");
    ASSERT_EQ(lines.size(), 1u);
    // Every name is unique in the table, so the line's layer is the row of its layer.
    EXPECT_EQ(lines[0].Str(8), c.want) << c.index;
  }
}

TEST(DxfExport, LayersTakeTheMostUsedColourAndLineType) {
  TJwwData d;
  NewDrawing(d);
  // Three lines in pen 2 and line type 2 against one in pen 3 and type 3, all on layer 2 of group
  // 0, whose name type 0 makes it "3".
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(d.AddEntLine({.ly = 2,
                              .co = 2,
                              .tp = 2,
                              .wd = 1,
                              .py1 = static_cast<double>(i),
                              .px2 = 1,
                              .py2 = static_cast<double>(i)}));
  ASSERT_TRUE(d.AddEntLine({.ly = 2, .co = 3, .tp = 3, .wd = 1, .py1 = 9, .px2 = 1, .py2 = 9}));
  ASSERT_TRUE(d.AddEntPost());
  DxfExportSettings s;
  s.LayerNameType = 0;
  const std::string dxf = Export(d, s);
  const std::string layers = Unpadded(TableOf(dxf, "LAYER"));
  // Layer 3 ("3"): the colour of pen 2 and line type 2 ("DOT" in the default table).
  const size_t at = layers.find("2|3\n");
  ASSERT_NE(at, std::string::npos);
  const std::string row = layers.substr(at, layers.find("0|LAYER", at) - at);
  TgraAttribute ga;
  DxfExportInput in;
  PrepareDxfExport(d, ga, in);
  // The expected 62 value is the nearest ACI to pen 2's colour in a freshly prepared
  // TgraAttribute.
  EXPECT_NE(row.find("62|" + std::to_string(NearestAci(ga.GetAttrColcol(2))) + "\n"),
            std::string::npos)
      << row;
  EXPECT_NE(row.find("6|DOT\n"), std::string::npos) << row;
  // The lines of that colour and type are then "by layer": no colour group of their own.
  const auto lines = OfType(EntitiesOf(dxf), "LINE");
  ASSERT_EQ(lines.size(), 4u);
  // The three majority lines match their layer and are written without a 62 group; the fourth
  // still needs one.
  EXPECT_FALSE(lines[0].Has(62));
  EXPECT_TRUE(lines[3].Has(62));
}

// Space mode 1: the base group on paper, the others in model space behind one
// viewport per distinct scale.
TEST(DxfExport, SpaceModeOnePutsTheBaseGroupOnPaper) {
  TJwwData d;
  NewDrawing(d);
  d.EntLgrp[1].adScale = 100;
  d.EntLgrp[2].adScale = 100;
  d.EntLgrp[3].adScale = 50;
  // Group 0 has the base scale 1, groups 1 and 2 share 1/100 and group 3 is at 1/50; each gets one
  // line from (0, 0) to (10, 10).
  for (int g = 0; g < 4; ++g)
    ASSERT_TRUE(d.AddEntLine({.lg = g, .co = 1, .tp = 1, .wd = 1, .px2 = 10, .py2 = 10}));
  ASSERT_TRUE(d.AddEntTen(
      {.co = 1, .tp = 1, .wd = 1, .fl = 8, .px = 1, .py = 1, .pb = 1}));  // temporary point on
                                                                          // paper
  ASSERT_TRUE(d.AddEntPost());
  DxfExportSettings s;
  s.SpaceMode = 1;
  const std::string dxf = Export(d, s);
  const auto all = EntitiesOf(dxf);
  const auto lines = OfType(all, "LINE");
  ASSERT_EQ(lines.size(), 4u);
  // Group 67 set to 1 marks the paper space entity; the other groups stay in model space without
  // it.
  EXPECT_EQ(lines[0].Str(67), "1");
  for (int g = 1; g < 4; ++g)
    EXPECT_FALSE(lines[g].Has(67)) << g;
  const double W = PaperW(d) / 2;
  EXPECT_DOUBLE_EQ(lines[0].Num(11), 10 + W);
  // At 1/100 the model space point is the shifted paper point divided by 100: (10 + W) / 100.
  EXPECT_DOUBLE_EQ(lines[1].Num(11), (10 + W) / 100);
  // Groups of one scale share their place in model space.
  EXPECT_DOUBLE_EQ(lines[2].Num(10), lines[1].Num(10));
  EXPECT_NE(lines[3].Num(10), lines[1].Num(10));
  const auto circle = OfType(all, "CIRCLE");
  ASSERT_EQ(circle.size(), 1u);
  EXPECT_EQ(circle[0].Str(67), "1");
  // The paper, one viewport for 1/100, one for 1/50 and one for the unused
  // groups of scale 1 (the base group's own scale is not shared), all on the
  // first paper space.
  int viewports = 0;
  // Each viewport on the first paper space has 67 set to 1, and all four must be there.
  for (const Ent& v : OfType(all, "VIEWPORT")) {
    viewports += v.Str(67) == "1";
  }
  EXPECT_EQ(viewports, 4);
  EXPECT_EZDXF_CLEAN();
}

// Space mode 2: two frames drawn with the frame pen give two layouts; the base
// group inside the second frame lands on the second layout relative to its
// lower left corner.
TEST(DxfExport, SpaceModeTwoGivesOneLayoutPerFrame) {
  TJwwData d;
  NewDrawing(d);
  d.EntLgrp[1].adScale = 10;
  auto frame = [&](double x1, double y1, double x2, double y2) {
    ASSERT_TRUE(
        d.AddEntLine({.co = 9, .tp = 16, .wd = 200, .px1 = x1, .py1 = y1, .px2 = x2, .py2 = y1}));
    ASSERT_TRUE(
        d.AddEntLine({.co = 9, .tp = 16, .wd = 200, .px1 = x2, .py1 = y1, .px2 = x2, .py2 = y2}));
    ASSERT_TRUE(
        d.AddEntLine({.co = 9, .tp = 16, .wd = 200, .px1 = x2, .py1 = y2, .px2 = x1, .py2 = y2}));
    ASSERT_TRUE(
        d.AddEntLine({.co = 9, .tp = 16, .wd = 200, .px1 = x1, .py1 = y2, .px2 = x1, .py2 = y1}));
  };
  // Frame 1 spans x -200..-10 and frame 2 spans 10..200. The line from (20, -90) lies in frame 2
  // and becomes (10, 10)-(20, 20) relative to (10, -100). The line from (-190, -90) gets the same
  // numbers in frame 1.
  frame(-200, -100, -10, 100);
  frame(10, -100, 200, 100);
  ASSERT_TRUE(d.AddEntLine({.ly = 1,
                            .co = 1,
                            .tp = 1,
                            .wd = 1,
                            .px1 = 20,
                            .py1 = -90,
                            .px2 = 30,
                            .py2 = -80}));  // in frame 2
  ASSERT_TRUE(d.AddEntLine({.ly = 1,
                            .co = 1,
                            .tp = 1,
                            .wd = 1,
                            .px1 = -190,
                            .py1 = -90,
                            .px2 = -180,
                            .py2 = -80}));  // in frame 1
  ASSERT_TRUE(
      d.AddEntLine({.lg = 1, .ly = 1, .co = 1, .tp = 1, .wd = 1, .px2 = 10}));  // another group
  ASSERT_TRUE(d.AddEntPost());
  DxfExportSettings s;
  s.SpaceMode = 2;
  // s is reused for both versions, so the second export starts with the MostUsedLayerGroup written
  // back by the first.
  for (int32_t ver : {kDxfAC1015, kDxfAC1021}) {
    const std::string dxf = Export(d, s, ver);
    // The export writes its choice back into the settings: group 1 is the only group in use
    // besides the base one.
    EXPECT_EQ(s.MostUsedLayerGroup, 1);
    const auto all = EntitiesOf(dxf);
    std::vector<Ent> second;
    for (const Ent& e : OfType(all, "LINE", "*Paper_Space0"))
      if (e.Str(8) != "HOJO") second.push_back(e);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(second[0].Num(10), 10);
    EXPECT_DOUBLE_EQ(second[0].Num(20), 10);
    const auto first = OfType(all, "LINE");
    int on_paper = 0;
    for (const Ent& e : first) {
      if (e.Str(67) != "1") continue;
      ++on_paper;
      if (e.Str(8) != "HOJO") {
        EXPECT_DOUBLE_EQ(e.Num(10), 10);
        EXPECT_DOUBLE_EQ(e.Num(21), 20);
      }
    }
    EXPECT_EQ(on_paper, 8 + 1 - 4);  // frame 2's own lines lie on layout 2
    // The other group in model space at its own scale 1/10.
    const double W = PaperW(d) / 2;
    bool found = false;
    for (const Ent& e : first)
      if (!e.Has(67) && std::fabs(e.Num(11) - (10 + W) / 10) < 1e-9) found = true;
    EXPECT_TRUE(found);
    const std::string layouts = ObjectOf(dxf, "LAYOUT");
    EXPECT_FALSE(layouts.empty());
    EXPECT_EZDXF_CLEAN();
  }
}

// Without a group besides the base one, space mode 2 scales by the base group.
TEST(DxfExport, SpaceModeTwoWithOnlyTheBaseGroupUsesItsScale) {
  TJwwData d;
  NewDrawing(d);
  d.EntLgrp[0].adScale = 4;
  ASSERT_TRUE(d.AddEntLine(
      {.co = 1, .tp = 1, .wd = 1, .px1 = 10000, .px2 = 10010}));  // outside every frame
  ASSERT_TRUE(d.AddEntPost());
  DxfExportSettings s;
  s.SpaceMode = 2;
  const auto lines = OfType(EntitiesOf(Export(d, s)), "LINE");
  // With no group in use besides the base one, the written-back value is -1 and the base group's
  // scale 4 divides the shifted point.
  EXPECT_EQ(s.MostUsedLayerGroup, -1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].Num(10), (10000 + PaperW(d) / 2) / 4);
}

TEST(DxfExport, PrintOriginTextsMakeFrames) {
  TJwwData d;
  NewDrawing(d);
  d.Enthd.nPrtSet = 0;  // origin at the lower left corner
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{.co = 9,
                                    .tp = 1,
                                    .wd = 1,
                                    .ms = 100,
                                    .px1 = 50,
                                    .py1 = 50,
                                    .px2 = 60,
                                    .py2 = 50,
                                    .pw = 3,
                                    .ph = 3,
                                    .pf = u"",
                                    .ps = u"【印刷原点】50% N=2"}));
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{.co = 9,
                                    .tp = 1,
                                    .wd = 1,
                                    .ms = 100,
                                    .px1 = -500,
                                    .py1 = -500,
                                    .px2 = -490,
                                    .py2 = -500,
                                    .pw = 3,
                                    .ph = 3,
                                    .pf = u"",
                                    .ps = u"【印刷原点】N=1"}));
  ASSERT_TRUE(d.AddEntLine(
      {.ly = 1, .co = 1, .tp = 1, .wd = 1, .px1 = 60, .py1 = 60, .px2 = 70, .py2 = 70}));
  ASSERT_TRUE(d.AddEntPost());
  DxfExportSettings s;
  s.SpaceMode = 2;
  // Each origin text opens a frame of this paper size, numbered by its N. Frame 2 at 50 % covers
  // 200 by 100 from (50, 50), so the line from (60, 60) lands at x 10 on the second layout.
  s.FramePaperWidth = 100;
  s.FramePaperHeight = 50;
  const auto all = EntitiesOf(Export(d, s));
  // Frame 1 from (-500, -500); frame 2 at 50 % twice as large from (50, 50).
  const auto second = OfType(all, "LINE", "*Paper_Space0");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_DOUBLE_EQ(second[0].Num(10), 10);
}

TEST(DxfExport, JoinedPolylines) {
  TJwwData d;
  NewDrawing(d);
  ASSERT_TRUE(d.AddEntLine({.cn = 5, .ly = 1, .co = 1, .tp = 1, .wd = 1, .px2 = 10}));
  ASSERT_TRUE(
      d.AddEntLine({.cn = 5, .ly = 1, .co = 1, .tp = 1, .wd = 1, .px1 = 10, .px2 = 10, .py2 = 10}));
  // Group 5 runs (0, 0) to (10, 0), up to (10, 10), then along the half circle about (5, 10) to
  // (0, 10). Joined, these make one polyline of four vertices, and the vertex at (10, 10) carries
  // the arc.
  ASSERT_TRUE(d.AddEntArc({.cn = 5,
                           .ly = 1,
                           .co = 1,
                           .tp = 1,
                           .wd = 1,
                           .px = 5,
                           .py = 10,
                           .pr = 5,
                           .ph = 1,
                           .pda = 180}));
  ASSERT_TRUE(d.AddEntLine({.ly = 1,
                            .co = 1,
                            .tp = 1,
                            .wd = 1,
                            .px1 = 50,
                            .py1 = 50,
                            .px2 = 60,
                            .py2 = 60}));  // no group: stays a line
  // This one-line group still becomes a polyline, on HOJO because of pen colour 9, adding two
  // vertices.
  ASSERT_TRUE(d.AddEntLine({.cn = 6,
                            .ly = 1,
                            .co = 9,
                            .tp = 1,
                            .wd = 1,
                            .px1 = 70,
                            .py1 = 70,
                            .px2 = 80,
                            .py2 = 80}));  // pen colour 9
  ASSERT_TRUE(d.AddEntPost());
  DxfExportSettings s;
  s.JoinPolylines = true;
  const auto all = EntitiesOf(Export(d, s));
  EXPECT_EQ(OfType(all, "LINE").size(), 1u);
  EXPECT_TRUE(OfType(all, "ARC").empty());
  const auto poly = OfType(all, "POLYLINE");
  ASSERT_EQ(poly.size(), 2u);
  EXPECT_EQ(poly[1].Str(8), "HOJO");
  // Three segments joined: four vertices, the last one after the half circle.
  const auto vertices = OfType(all, "VERTEX");
  ASSERT_EQ(vertices.size(), 4u + 2u);
  // A bulge of 1 is tan(180°/4), the value for a half circle.
  EXPECT_DOUBLE_EQ(vertices[2].Num(42), 1);  // the arc's bulge: a half turn
}

TEST(DxfExport, ImagesNeedAReadableSizeAndStayInTheImageFolder) {
  TempDir tmp;
  const fs::path dir = tmp.path();
  fs::create_directories(dir / "img");
  // A 4 x 2 PNG header is all the size reader needs.
  static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x02\x08\x02\0\0\0";
  // sizeof - 1 drops the literal's terminating zero, and the length form of the constructor keeps
  // the embedded zero bytes.
  const std::string png(kPng, sizeof kPng - 1);
  WriteFile(dir / "img" / "a.png", png);
  WriteFile(dir / "outside.png", png);
  std::string empty_png = png;
  empty_png[19] = 0;  // width 0
  WriteFile(dir / "img" / "zero.png", empty_png);
  TJwwData d;
  NewDrawing(d);
  auto ref = [&](const std::string& path) {
    const UString p = platform::PathToU16(fs::path(path));
    ASSERT_TRUE(d.AddEntMoji(MojiArgs{.ly = 1,
                                      .co = 1,
                                      .tp = 1,
                                      .wd = 1,
                                      .ms = 1,
                                      .px2 = 10,
                                      .pw = 3,
                                      .ph = 3,
                                      .pf = u"",
                                      .ps = u"^@BM" + p + u",40,30"}));
  };
  // %temp% stands for the image folder handed to Export. a.png resolves inside it, ../outside.png
  // climbs out of it, zero.png has no width and missing.png does not exist. Only the first becomes
  // an IMAGE, and none of the four is written as text.
  ref("%temp%a.png");
  ref("%temp%../outside.png");
  ref("%temp%zero.png");
  ref(U8(dir / "img" / "missing.png"));
  ASSERT_TRUE(d.AddEntPost());
  DxfExportSettings s;
  DxfExportStats st;
  const std::string dxf = Export(d, s, kDxfAC1021, &st, platform::PathToU16(dir / "img"));
  const auto images = OfType(EntitiesOf(dxf), "IMAGE");
  ASSERT_EQ(images.size(), 1u);
  // 40 wide, and as high as the picture's proportions say.
  EXPECT_DOUBLE_EQ(images[0].Num(11) * 4, 40);
  EXPECT_DOUBLE_EQ(images[0].Num(22) * 2, 20);
  EXPECT_TRUE(OfType(EntitiesOf(dxf), "TEXT").empty());
}

TEST(DxfExport, GroupScalesOfZeroOrNotFiniteCountAsOne) {
  // -3 is treated like the others. The temporary point keeps the radius 0.5 it has at scale 1, so
  // each bad value must act as scale 1 in all three space modes.
  for (double bad : {0.0, std::nan(""), HUGE_VAL, -3.0}) {
    TJwwData d;
    NewDrawing(d);
    d.EntLgrp[0].adScale = bad;
    ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .wd = 1, .px2 = 10}));
    ASSERT_TRUE(d.AddEntTen({.co = 1, .tp = 1, .wd = 1, .fl = 8, .px = 1, .py = 1, .pb = 1}));
    ASSERT_TRUE(d.AddEntPost());
    for (int32_t mode : {0, 1, 2}) {
      DxfExportSettings s;
      s.SpaceMode = mode;
      const auto all = EntitiesOf(Export(d, s));
      const auto lines = OfType(all, "LINE");
      ASSERT_EQ(lines.size(), 1u) << bad << " " << mode;
      EXPECT_TRUE(std::isfinite(lines[0].Num(10)));
      const auto circles = OfType(all, "CIRCLE");
      ASSERT_EQ(circles.size(), 1u);
      EXPECT_DOUBLE_EQ(circles[0].Num(40), 0.5) << bad << " " << mode;
    }
  }
}

TEST(DxfExport, EveryVersionAndSpaceModeReadsCleanly) {
  TJwwData d;
  BuildEveryKind(d);
  TempDir tmp;
  const fs::path dir = tmp.path();
  std::vector<fs::path> files;
  // Three versions, three space modes and both join settings make eighteen files, all checked
  // together at the end.
  for (int32_t ver : {kDxfAC1009, kDxfAC1015, kDxfAC1021})
    for (int32_t mode : {0, 1, 2})
      for (bool join : {false, true}) {
        DxfExportSettings s;
        s.SpaceMode = mode;
        s.JoinPolylines = join;
        s.TextStyleMode = mode;
        s.PointConversion = 3;
        // The name carries version, mode and join flag, so no combination overwrites another.
        const fs::path f = dir / ("m" + std::to_string(ver) + std::to_string(mode) +
                                  std::to_string(join) + ".dxf");
        WriteFile(f, Export(d, s, ver));
        files.push_back(f);
      }
  EXPECT_EZDXF_CLEAN(files);
}

// Grouped lines and texts of a linear, a radius, a diameter and an angular
// dimension; a group that is no dimension; the same linear group inside a block.
// Pen 1 on layer 0-1 in group cn: what every entity of the dimension groups
// below shares.
LineArgs GroupLine(int32_t cn, double x1, double y1, double x2, double y2) {
  return {.cn = cn, .ly = 1, .co = 1, .tp = 1, .wd = 1, .px1 = x1, .py1 = y1, .px2 = x2, .py2 = y2};
}
MojiArgs GroupText(int32_t cn, double x1, double y1, double x2, double y2, const UString& text,
                   double size = 3, double angle = 0) {
  return {.cn = cn,
          .ly = 1,
          .co = 1,
          .tp = 1,
          .wd = 1,
          .px1 = x1,
          .py1 = y1,
          .px2 = x2,
          .py2 = y2,
          .pw = size,
          .ph = size,
          .pa = angle,
          .pf = u"ＭＳ ゴシック",
          .ps = text};
}

void BuildDimensionGroups(TJwwData& d) {
  NewDrawing(d);
  // Linear, group 11: the line, two extension lines and the text along it.
  ASSERT_TRUE(d.AddEntLine(GroupLine(11, 0, 0, 100, 0)));
  ASSERT_TRUE(d.AddEntLine(GroupLine(11, 0, -20, 0, 2)));
  ASSERT_TRUE(d.AddEntLine(GroupLine(11, 100, -20, 100, 2)));
  ASSERT_TRUE(d.AddEntMoji(GroupText(11, 40, 1, 60, 1, u"100")));
  ASSERT_TRUE(d.AddEntLine(GroupLine(0, 0, 50, 10, 50)));  // not grouped: stays a line
  // Radius, group 12: centre (200, 0), the arrow at the curve end.
  ASSERT_TRUE(d.AddEntLine(GroupLine(12, 200, 0, 230, 0)));
  ASSERT_TRUE(d.AddEntLine(GroupLine(12, 230, 0, 227, 1)));
  ASSERT_TRUE(d.AddEntLine(GroupLine(12, 230, 0, 227, -1)));
  ASSERT_TRUE(d.AddEntMoji(GroupText(12, 210, 1, 220, 1, u"R30")));
  // Diameter, group 13, with a filled arrow.
  ASSERT_TRUE(d.AddEntLine(GroupLine(13, 300, -20, 300, 20)));
  ASSERT_TRUE(d.AddEntSolid(Solid3Args{.cn = 13,
                                       .ly = 1,
                                       .co = 1,
                                       .tp = 1,
                                       .wd = 1,
                                       .px1 = 300,
                                       .py1 = 20,
                                       .px2 = 299,
                                       .py2 = 17,
                                       .px3 = 301,
                                       .py3 = 17}));
  ASSERT_TRUE(d.AddEntMoji(GroupText(13, 298, -5, 298, 5, u"φ40", 3, 90)));
  // Angular, group 14: an arc of 45 degrees about (400, 0).
  ASSERT_TRUE(d.AddEntArc(
      {.cn = 14, .ly = 1, .co = 1, .tp = 1, .wd = 1, .px = 400, .pr = 20, .ph = 1, .pda = 45}));
  ASSERT_TRUE(d.AddEntLine(GroupLine(14, 400, 0, 425, 0)));
  ASSERT_TRUE(d.AddEntMoji(GroupText(14, 421, 8, 426, 13, u"45°", 3, 45)));
  // Group 15 is a room label: no number in its text, so no dimension.
  ASSERT_TRUE(d.AddEntLine(GroupLine(15, 0, 100, 30, 100)));
  ASSERT_TRUE(d.AddEntLine(GroupLine(15, 0, 100, 0, 120)));
  ASSERT_TRUE(d.AddEntMoji(GroupText(15, 5, 105, 15, 105, u"居間")));
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"DIMS"}));
  // This group lives inside block DIMS, which is inserted at (0, -50); its dimension must stay in
  // block coordinates.
  ASSERT_TRUE(d.AddBlkLine(0, GroupLine(21, 0, 0, 10, 0)));
  ASSERT_TRUE(d.AddBlkMoji(0, GroupText(21, 4, 1, 6, 1, u"10", 1)));
  ASSERT_TRUE(d.AddEntBlock({.ly = 1, .co = 1, .tp = 1, .wd = 1, .py = -50, .pbx = 1, .pby = 1}));
  ASSERT_TRUE(d.AddEntPost());
}

TEST(DxfExport, DimensionGroupsBecomeDimensions) {
  TJwwData d;
  BuildDimensionGroups(d);
  const double W = PaperW(d) / 2, H = PaperH(d) / 2;
  DxfExportSettings off;
  const auto plain = EntitiesOf(Export(d, off));
  EXPECT_TRUE(OfType(plain, "DIMENSION").empty());
  // Unconverted, the 11 lines are group 11's three, the ungrouped one, group 12's three, one each
  // from groups 13 and 14, and group 15's two.
  EXPECT_EQ(OfType(plain, "LINE").size(), 11u);

  DxfExportSettings s;
  s.ConvertDimensionGroups = true;
  const auto all = EntitiesOf(Export(d, s));
  const auto dims = OfType(all, "DIMENSION");
  ASSERT_EQ(dims.size(), 4u);
  // Type (with the flags: own block, text placed by hand), and the points.
  struct Want {
    int type;
    std::string text;
    std::vector<std::pair<int, double>> at;
  };
  // 160 is linear type 0 plus the flags 32 and 128; 163, 164 and 165 add the same 160 to diameter
  // 3, radius 4 and three-point angular 5.
  const std::vector<Want> want = {
      {160, "100", {{10, 100 + W}, {20, H}, {13, W}, {23, -20 + H}, {14, 100 + W}, {50, 0}}},
      {164, "R30", {{10, 200 + W}, {20, H}, {15, 230 + W}, {25, H}}},
      {163, "", {{10, 300 + W}, {20, 20 + H}, {15, 300 + W}, {25, -20 + H}}},
      {165, "", {{13, 420 + W}, {23, H}, {15, 400 + W}, {25, H}}},
  };
  std::vector<std::string> pictures;
  for (size_t i = 0; i < want.size(); ++i) {
    const Ent& e = dims[i];
    EXPECT_EQ(std::stoi(e.Str(70)), want[i].type) << i;
    if (!want[i].text.empty()) {
      EXPECT_EQ(e.Str(1), want[i].text);
    }
    for (const auto& [code, v] : want[i].at)
      EXPECT_NEAR(e.Num(code), v, 1e-9) << i << " group " << code;
    // Each dimension points to an anonymous block named *D and something more, which holds its
    // picture.
    EXPECT_EQ(e.Str(2).rfind("*D", 0), 0u) << e.Str(2);
    EXPECT_EQ(e.Str(3), "ISO-25");
    EXPECT_EQ(e.Str(8), "0-1");
    pictures.push_back(e.Str(2));
  }
  // Each picture holds its group's own entities where they were drawn.
  EXPECT_EQ(OfType(all, "LINE", pictures[0]).size(), 3u);
  EXPECT_EQ(OfType(all, "TEXT", pictures[0]).size(), 1u);
  EXPECT_NEAR(OfType(all, "LINE", pictures[0])[0].Num(11), 100 + W, 1e-9);
  EXPECT_EQ(OfType(all, "LINE", pictures[1]).size(), 3u);
  EXPECT_EQ(OfType(all, "SOLID", pictures[2]).size(), 1u);
  EXPECT_EQ(OfType(all, "ARC", pictures[3]).size(), 1u);
  // What is no dimension stays as it was: the ungrouped line and the label.
  EXPECT_EQ(OfType(all, "LINE").size(), 3u);
  const auto texts = OfType(all, "TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(OfType(all, "ARC").empty());
  // Inside a block the dimension keeps the block's own coordinates.
  const auto inner = OfType(all, "DIMENSION", "DIMS");
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_DOUBLE_EQ(inner[0].Num(10), 10);
  EXPECT_DOUBLE_EQ(inner[0].Num(14), 10);
  EXPECT_TRUE(OfType(all, "LINE", "DIMS").empty());
  // The block's group line moves out of DIMS into the picture of its dimension.
  EXPECT_EQ(OfType(all, "LINE", inner[0].Str(2)).size(), 1u);

  TempDir tmp;
  std::vector<fs::path> files;
  for (int32_t ver : {kDxfAC1009, kDxfAC1015, kDxfAC1021})
    for (int32_t mode : {0, 1, 2}) {
      DxfExportSettings t;
      t.ConvertDimensionGroups = true;
      t.SpaceMode = mode;
      t.JoinPolylines = mode == 1;
      // Each combination is exported twice: once to count the dimensions and once for the file
      // that the check reads.
      const auto got = EntitiesOf(Export(d, t, ver));
      EXPECT_EQ(OfType(got, "DIMENSION").size(), 4u) << ver << " " << mode;
      files.push_back(tmp.path() / ("d" + std::to_string(ver) + std::to_string(mode) + ".dxf"));
      WriteFile(files.back(), Export(d, t, ver));
    }
  EXPECT_EZDXF_CLEAN(files);
}

// The other document kinds go through the same routine.
TEST(DxfExport, FiguresAndOlderFormats) {
  TJwsData jws;
  jws.DataDefaultSet();
  ASSERT_TRUE(jws.AddEntPre());
  ASSERT_TRUE(jws.AddEntLine({.co = 9, .tp = 1, .wd = 1, .px2 = 10}));
  ASSERT_TRUE(jws.AddEntLine({.ly = 3, .co = 2, .tp = 1, .wd = 1, .py2 = 10}));
  ASSERT_TRUE(jws.AddEntPost());
  TgraAttribute ga;
  DxfExportInput in;
  PrepareDxfExport(jws, ga, in);
  DxfExportSettings s;
  std::string out;
  ASSERT_TRUE(DxfOfDocument(jws, UString(), kDxfAC1021, s, in, out));
  auto lines = OfType(EntitiesOf(out), "LINE");
  ASSERT_EQ(lines.size(), 2u);
  // The JWS pen colour 9 sends the first line to HOJO, as in a JWW drawing.
  EXPECT_EQ(lines[0].Str(8), "HOJO");
  EXPECT_DOUBLE_EQ(lines[1].Num(21), 10 + in.paper_h / 2);

  TJwcData jwc;
  jwc.DataDefaultSet();
  ASSERT_TRUE(jwc.AddEntPre());
  ASSERT_TRUE(jwc.AddEntLine({.ly = 2, .co = 3, .tp = 2, .px2 = 10}));  // JWC colour 3 is green (3)
  ASSERT_TRUE(
      jwc.AddEntArc({.ly = 5, .co = 1, .tp = 1, .px = 5, .py = 5, .pr = 2, .ph = 1, .pea = 90}));
  ASSERT_TRUE(jwc.AddEntMoji({.ly = 4, .mn = 3, .px2 = 10, .ps = u"JWC"}));
  ASSERT_TRUE(jwc.AddEntPost());
  TgraAttribute ga2;
  DxfExportInput in2;
  PrepareDxfExport(jwc, ga2, in2);
  out.clear();
  ASSERT_TRUE(DxfOfDocument(jwc, UString(), kDxfAC1021, s, in2, out));
  const auto all = EntitiesOf(out);
  lines = OfType(all, "LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Str(8), "0-2");
  EXPECT_EQ(OfType(all, "ARC").size(), 1u);
  ASSERT_EQ(OfType(all, "TEXT").size(), 1u);
  EXPECT_EQ(OfType(all, "TEXT")[0].Str(7), "MOJI3");
  // The layer takes the JWC colour 3 (green, index 3).
  const std::string layers = Unpadded(TableOf(out, "LAYER"));
  const size_t at = layers.find("2|0-2\n");
  ASSERT_NE(at, std::string::npos);
  // In the 0-2 row the colour group 62 with 3 is followed directly by line type group 6 with DOT,
  // the JWC line type 2.
  EXPECT_NE(layers.find("62|3\n6|DOT\n", at), std::string::npos) << layers.substr(at, 80);

  TJwkData jwk;
  jwk.DataDefaultSet();
  jwk.Enthd.scale = 10;
  ASSERT_TRUE(jwk.AddEntPre());
  ASSERT_TRUE(jwk.AddEntLine({.co = 1, .tp = 1, .px2 = 100}));
  ASSERT_TRUE(jwk.AddEntPost());
  TgraAttribute ga3;
  DxfExportInput in3;
  PrepareDxfExport(jwk, ga3, in3);
  out.clear();
  ASSERT_TRUE(DxfOfDocument(jwk, UString(), kDxfAC1021, s, in3, out));
  lines = OfType(EntitiesOf(out), "LINE");
  ASSERT_EQ(lines.size(), 1u);
  // Drawing units at 1:10 become millimetres on paper.
  EXPECT_DOUBLE_EQ(lines[0].Num(11), (100 + in3.paper_w / 2) / 10);
}

// What a drawing's own entities must become, kind by kind, with points as
// DXF points and texts unexpanded.
std::map<std::string, int> ExpectedKinds(const TJwwEntities& d) {
  std::map<std::string, int> n;
  // Entities that are not live are skipped, as the export skips them.
  for (const TEntJwwNo& e : d.EntNo) {
    if (!ListOf(d).IsLive(e)) continue;
    const size_t i = static_cast<size_t>(e.EntNo);
    switch (e.EntType) {
      case kEntLine: {
        const TEntJwwLine& l = d.EntLine[i];
        // A line with both ends at one point is not written, so it is not expected.
        if (!SamePoint12(l.start_x, l.start_y, l.end_x, l.end_y)) ++n["line"];
        break;
      }
      case kEntEnko:
        ++n["curve"];
        break;
      case kEntTen:
        // A temporary point is written as a circle, so it counts with the curves.
        ++n[d.EntTen[i].bKariten ? "curve" : "point"];
        break;
      case kEntMoji: {
        const TEntJwwMoji& t = d.EntMoji[i];
        // A text is expected only if its ends differ and its string is not just blanks.
        if (!SamePoint12(t.start_x, t.start_y, t.end_x, t.end_y) && !StripBlanks(t.str).empty())
          ++n["text"];
        break;
      }
      case kEntBlock:
        ++n["insert"];
        break;
      default:
        ++n["other"];
        break;
    }
  }
  return n;
}

std::map<std::string, int> WrittenKinds(const std::vector<Ent>& all) {
  std::map<std::string, int> n;
  for (const Ent& e : all) {
    // Only the ENTITIES section counts; block contents belong to the block definitions, not to the
    // drawing's own entities.
    if (!e.block.empty()) continue;
    if (e.type == "LINE") ++n["line"];
    if (e.type == "ARC" || e.type == "CIRCLE" || e.type == "ELLIPSE") ++n["curve"];
    if (e.type == "TEXT") ++n["text"];
    // Depending on the point conversion, a point may be written as an INSERT of a _TRANS block, so
    // those inserts count as points and not as inserts.
    if (e.type == "POINT" || (e.type == "INSERT" && e.Str(2).starts_with("_TRANS")))
      ++n["point"];
    else if (e.type == "INSERT")
      ++n["insert"];
  }
  return n;
}

// Every real drawing exports in every version; ezdxf reads each file without
// an audit error, and each kind of entity arrives as often as the drawing has it.
TEST(DxfExportCorpus, EveryDrawingInEveryVersion) {
  const fs::path dir = CorpusDir();
  // Without a corpus folder the test is skipped rather than failed.
  if (dir.empty()) GTEST_SKIP() << "no corpus beside the repository";
  TempDir tmp;
  const fs::path out = tmp.path();
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::path p = entry.path();
    if (p.extension() != ".jww" && p.extension() != ".jws") continue;
    SCOPED_TRACE(p.filename().string());
    TJwwData jww;
    TJwsData jws;
    TgraAttribute ga;
    DxfExportInput in;
    const TJwwEntities* ents = nullptr;
    if (p.extension() == ".jww") {
      ASSERT_TRUE(jww.FileIn(platform::PathToU16(p)));
      PrepareDxfExport(jww, ga, in);
      ents = &jww;
    } else {
      ASSERT_TRUE(jws.FileIn(platform::PathToU16(p)));
      PrepareDxfExport(jws, ga, in);
      ents = &jws;
    }
    const auto expected = ExpectedKinds(*ents);
    EXPECT_EQ(expected.count("other"), 0u);  // no kind this test cannot count yet
    for (int32_t ver : {kDxfAC1009, kDxfAC1015, kDxfAC1021}) {
      DxfExportSettings s;
      // With code and formatting expansion off, each text stays a single TEXT, so the counts can
      // match.
      s.ExpandTextCodes = s.ExpandTextFormatting = false;
      std::string dxf;
      DxfExportStats st;
      const bool ok = p.extension() == ".jww" ? DxfOfDocument(jww, UString(), ver, s, in, dxf, &st)
                                              : DxfOfDocument(jws, UString(), ver, s, in, dxf, &st);
      ASSERT_TRUE(ok);
      auto written = WrittenKinds(EntitiesOf(dxf));
      // The comparison runs over the expected kinds; written[kind] reads 0 for a kind the file
      // lacks.
      for (const auto& [kind, count] : expected)
        EXPECT_EQ(written[kind], count) << kind << " in version " << ver;
      // The written block count must equal the number of block definitions whose ref_flag is set.
      EXPECT_EQ(st.blocks, std::count_if(ents->EntBlockDef.begin(), ents->EntBlockDef.end(),
                                         [](const TEntJwwBlockDef& b) { return b.ref_flag; }));
      // The stem and version keep the file names apart across drawings and versions.
      files.push_back(out / (p.stem().string() + "_" + std::to_string(ver) + ".dxf"));
      WriteFile(files.back(), dxf);
    }
  }
  ASSERT_FALSE(files.empty());
  EXPECT_EZDXF_CLEAN(files);
}

}  // namespace
}  // namespace jwwkit::test
