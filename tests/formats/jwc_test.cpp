/*
 * Tests TJwcData, the fixed-layout JWC drawing. A file is a header of four 200-byte blocks
 * (identifier and comments, then three comma-separated text blocks), followed by fixed tables, the
 * line, arc, text and point records, the string area, and the layer and group names. Helpers build
 * files by hand with Bytes so offsets can be checked byte by byte. NewDrawing gives a default
 * document, to which entities are added between AddEntPre and AddEntPost. The tests cover header
 * layout, units from the paper code, entity rules, extents, editing, round trips, previews and
 * damaged input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "attributes/gra_attribute.h"
#include "formats/jwc_data.h"
#include "platform/file_system.h"
#include "support/fixed_format_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::Bytes;
using test::LineRecord;
using test::TempDir;
using test::TextBlock;
using test::Written;
namespace fs = std::filesystem;

// Shorthand for the fixture's fixed-format document factory, instantiated for JWC.
constexpr auto NewDrawing = test::NewFixedDocument<TJwcData>;

// The identifier the default drawing writes; FileCheck compares its first 20 bytes.
const char kDefaultId[] = "jw_cad(c)data.......a.f.m...............";

// Block 1: identifier and comments zero-filled, 95 blanks, a line feed.
std::string IdBlock(const std::string& id, const std::string& c1 = "", const std::string& c2 = "") {
  // The block is 40 bytes of identifier, 32 per comment, 95 blanks and a line feed: 200 in all,
  // the same size as each of the three text blocks after it, so the header ends at byte 800.
  std::string b = id;
  b.resize(40, '\0');
  std::string f1 = c1, f2 = c2;
  f1.resize(32, '\0');
  f2.resize(32, '\0');
  return b + f1 + f2 + std::string(95, ' ') + "\n";
}

// vten x, y, lay; text types; float group scales; the five flag tables.
constexpr size_t kTablesSize = 101 * 4 * 2 + 101 + 88 + 16 * 4 + 16 + 256 + 16 + 256 + 16;
// kTablesSize adds up to 1621 bytes. kNamesSize is 256 names of 8 bytes plus 16 names of 16 bytes,
// 2304 bytes.
constexpr size_t kNamesSize = 256 * 8 + 16 * 16;

// A hand-made JWC file: header, zero tables, the given records, zero names.
std::string HandJwc(const std::string& b2, const std::string& records, const std::string& b3 = "",
                    const std::string& b4 = "") {
  // Every table reads as zero, and the records go between the tables and the names, so the counts
  // in b2 must match the records given.
  Bytes b;
  b.raw(IdBlock(kDefaultId)).raw(TextBlock(b2)).raw(TextBlock(b3)).raw(TextBlock(b4));
  b.fill(kTablesSize, 0).raw(records).fill(kNamesSize, 0);
  return b.str();
}

// Packs each value as a 16-bit word, in the byte order Bytes::u16 uses.
std::string U16s(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values)
    b.u16(static_cast<uint16_t>(v));
  return b.str();
}

TEST(JwcHeader, DefaultDrawingWritesTheLayoutByteForByte) {
  TJwcData d = NewDrawing();
  std::string out = Written(d);
  std::string expected =
      IdBlock(kDefaultId) +
      TextBlock("0,0,0,0,0,3,2,2,1,1,0,0,2,1,0,0,5,10,0,1,2,3,4,5,6,5,5,0,0,0,518,0") +
      TextBlock("0.5,0,3,15,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,1000,100,200,300,400,500,0,0,1") +
      TextBlock("4000:0000,4000:0000,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,36,-23.45,1.5,0,-1");
  // The header is the first 800 bytes. The default block 2 ends with drawWidth 518, and block 4
  // starts with the two string area addresses, both 4000:0000 when there are no texts.
  ASSERT_GE(out.size(), 800u);
  EXPECT_EQ(out.substr(0, 800), expected);

  // A drawing without records is just the header, the tables and the names.
  EXPECT_EQ(out.size(), 800 + kTablesSize + kNamesSize);
  // 101 × 9 skips the vten x and y floats (808 bytes) and the 101-byte layer table to reach the
  // text type table: four runs of 11 words, checked at offsets 0, 22 and 66.
  size_t pens = 800 + 101 * 9;
  // penNo of type 0 is 0, written as JwcDefColor (1); then types 1 to 10.
  EXPECT_EQ(out.substr(pens, 22), U16s({1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
  EXPECT_EQ(out.substr(pens + 22, 22), U16s({0, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(out.substr(pens + 66, 22), U16s({0, 0, 0, 5, 5, 5, 10, 10, 10, 10, 10}));
  size_t scales = pens + 88;
  EXPECT_EQ(out.substr(scales, 8), Bytes().f32(1.0f).f32(1.0f).str());
  // The five flag tables follow the 64 bytes of scales. The last table starts after 16 + 256 + 16
  // + 256 bytes, and its byte 15 is expected to be 240.
  size_t w_lay = scales + 64 + 16 + 256 + 16 + 256;
  EXPECT_EQ(static_cast<uint8_t>(out[w_lay + 15]), 16 * 15);
}

TEST(JwcHeader, TextAddressesAreSegmentAndOffset) {
  TJwcData d = NewDrawing();
  ASSERT_TRUE(d.AddEntPre());
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 10, .ps = u"abc"}));
  ASSERT_TRUE(d.AddEntPost());
  std::string out = Written(d);
  // Ten texts of "abc" take four bytes each with their zero byte, so the area ends 40 bytes in:
  // 262184 is 0x40028, written as 4000:0028.
  EXPECT_EQ(d.Enthd.sBufAdr2, 262184);
  EXPECT_EQ(out.substr(600, 20), "4000:0000,4000:0028,");
  // Text records: offset grows by 4 a text, segment 0x4000.
  size_t texts = 800 + kTablesSize;
  EXPECT_EQ(out.substr(texts + 16, 4), Bytes().u16(0).u16(0x4000).str());
  // Text 9 sits 24 × 9 bytes into the records, and its offset is 9 × 4 = 36.
  EXPECT_EQ(out.substr(texts + 24 * 9 + 16, 4), Bytes().u16(36).u16(0x4000).str());
  // The string area follows the ten 24-byte text records directly.
  EXPECT_EQ(out.substr(texts + 24 * 10, 8), std::string("abc\0abc\0", 8));

  TJwcData r;
  ASSERT_TRUE(r.ReadBytes(out));
  ASSERT_EQ(r.mojiN, 10);
  // Reading joins the two halves as segment × 16 + offset, so segment 0x4000 with offset 36 gives
  // 0x40000 + 36.
  EXPECT_EQ(r.EntMoji[9].p, 0x40000 + 36);
  EXPECT_EQ(r.EntMoji[9].s, u"abc");
}

TEST(JwcHeader, ShortBlockLeavesLaterFieldsZeroAndDrawWidth518) {
  TJwcData d;
  // A block 2 with only five numbers leaves the later header fields at zero. The exception is
  // drawWidth, which falls back to 518, so paper code 0 gives a unit of 1189 / 518.
  ASSERT_TRUE(d.ReadBytes(HandJwc("0,0,0,0,0", "")));
  EXPECT_EQ(d.Enthd.curFno, 0);
  EXPECT_EQ(d.Enthd.psize, 0);
  EXPECT_EQ(d.Enthd.penWidth[5], 0);
  EXPECT_EQ(d.Enthd.drawWidth, 518);
  EXPECT_FLOAT_EQ(d.Enthd.dataUnit, 1189.0f / 518.0f);
  EXPECT_EQ(d.Enthd.sBufAdr1, 0);
  EXPECT_TRUE(d.Enthd.scaleF);
}

TEST(JwcHeader, DataUnitFollowsPaperCode) {
  struct Case {
    const char* block2;
    float unit;
    float x;  // of a line stored at x = 518
  } cases[] = {
      {"1,0,0,0,0,0,0,0,0,0,0,3", 420.0f / 518.0f, 420.0f},
      {"1,0,0,0,0,0,0,0,0,0,0,5", 1.0f, 518.0f},
      {"1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,259", 1189.0f / 259.0f,
       2378.0f},
  };
  // The unit is paper width over drawWidth. psize 3 gives 420 / 518, so the stored 518 reads as
  // 420 mm, and psize 5 gives a unit of 1. The third case sets field 31, drawWidth, to 259, so 518
  // reads as 2378.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block2);
    TJwcData d;
    ASSERT_TRUE(d.ReadBytes(HandJwc(c.block2, LineRecord(518, 0, 0, 0))));
    EXPECT_FLOAT_EQ(d.Enthd.dataUnit, c.unit);
    ASSERT_EQ(d.lineN, 1);
    EXPECT_FLOAT_EQ(d.EntLine[0].x1, c.x);
  }
}

// Reals are written in the shortest form that reads back as the same float:
// "0.1", not "0.100000001490116", which would overflow a block full of them.
TEST(JwcHeader, RealsWriteBackInTheirShortestForm) {
  // Values such as 0.1 and 0.3 are not exact floats, so the block comes back as given only if each
  // is written in its shortest form.
  const std::string b2 =
      "0,0,0,0,0,3,2,2,1,0.3,0,0,2,1,0.1,-0.2,5,10,0,1,2,3,4,5,6,0.1,0.1,0,0,0,518,0";
  const std::string b3 =
      "0.1,0.2,0.3,0.7,0,1,0,0,0,1,0.1,0.2,0.3,1.1,2.2,3.3,0,0,0,0.1,0.2,0.4,0.6,0.8,1000,0.1,0.3,"
      "1.7";
  const std::string b4 =
      "4000:0000,4000:0000,0.1,0.2,1,0,0,1,0,0,1,0,0,1,0,0,1,36,-23.45,1E-6,0,-1";
  const std::string bytes = HandJwc(b2, "", b3, b4);
  TJwcData d;
  ASSERT_TRUE(d.ReadBytes(bytes));
  EXPECT_EQ(d.Enthd.mvDist, 0.1f);
  EXPECT_EQ(d.Enthd.hiTaka, 1e-6f);
  std::string out;
  ASSERT_TRUE(d.WriteBytes(out));
  // Equal headers show that each real, 1E-6 included, was written back in the text it was read
  // from.
  EXPECT_EQ(out.substr(0, 800), bytes.substr(0, 800));
}

TEST(JwcHeader, GroupScalesAreFloatOnlyWithFInTheIdentifier) {
  TJwcData d = NewDrawing();
  d.Enthd.scaleF = false;
  d.Enthd.jwID = u"jw_cad(c)data.......a.x.m...............";
  d.EntLgrp[0].scale = 2.5f;
  d.EntLgrp[1].scale = 3.5f;
  d.EntLgrp[2].scale = 100.0f;
  std::string out = Written(d);
  size_t scales = 800 + 101 * 9 + 88;
  // With scaleF false, the 16 group scales are written as 16-bit integers, 32 bytes instead of 64.
  // 2.5 and 3.5 become 2 and 4, each rounded to its even neighbour.
  EXPECT_EQ(out.substr(scales, 6), Bytes().u16(2).u16(4).u16(100).str());
  EXPECT_EQ(out.size(), 800 + kTablesSize - 32 + kNamesSize);

  TJwcData r;
  ASSERT_TRUE(r.ReadBytes(out));
  EXPECT_FALSE(r.Enthd.scaleF);
  EXPECT_EQ(r.EntLgrp[0].scale, 2.0f);
  EXPECT_EQ(r.EntLgrp[1].scale, 4.0f);
  EXPECT_EQ(r.EntLgrp[15].scale, 1.0f);
}

TEST(JwcFile, FileCheckLooksAtTheIdentifier) {
  TempDir dir;
  struct Case {
    std::string bytes;
    // Only the first 20 bytes decide. A full match is enough without the rest of a file; a
    // different word, 19 bytes, an empty file or a missing file all give false.
    bool jwc;
  } cases[] = {
      {"jw_cad(c)data.......rest of the file", true},
      {"jw_cad(c)data.......", true},
      {"jw_cad(c)sym........", false},
      {"jw_cad(c)data......", false},
      {"", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    fs::path p = dir / ("f" + std::to_string(n++));
    test::WriteFile(p, c.bytes);
    EXPECT_EQ(TJwcData::FileCheck(platform::PathToU16(p)), c.jwc) << c.bytes;
  }
  EXPECT_FALSE(TJwcData::FileCheck(platform::PathToU16(dir / "missing.jwc")));
}

// --- Building ------------------------------------------------------------------

TEST(JwcBuild, ChecksLayersColoursTypesAndFlags) {
  TJwcData d = NewDrawing();
  d.Defaults.DefColor = 3;
  d.Defaults.DefLtype = 2;
  // Group 16 and layer -1 are out of range and give layer 0. Colour 7 and type 10 give way to the
  // defaults 3 and 2 set above.
  ASSERT_TRUE(
      d.AddEntLine({.lg = 16, .ly = -1, .co = 7, .tp = 10, .fl = 1 | 4 | 16, .px2 = 1, .py2 = 1}));
  // Colour 0x106 is stored as 6 and type 18 is accepted. The layer byte is ly + 16 × lg, here 5 +
  // 32.
  ASSERT_TRUE(d.AddEntLine(
      {.lg = 2, .ly = 5, .co = 0x106, .tp = 18, .fl = 2 | 8 | 32, .px2 = 1, .py2 = 1}));
  // The arc without a colour and the point with colour 9 both take DefColor 3.
  ASSERT_TRUE(d.AddEntArc({.lg = 1, .ly = 1, .fl = 1 | 2 | 16, .pr = 1, .ph = 1, .pea = 90}));
  ASSERT_TRUE(d.AddEntTen({.lg = 3, .ly = 2, .co = 9, .fl = 1 | 2 | 16 | 8}));
  ASSERT_TRUE(d.AddEntMoji({.fl = 2 | 4, .px2 = 1, .ps = u"a"}));
  ASSERT_TRUE(
      d.AddEntMoji({.mn = 11, .fl = 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1, .px2 = 1, .ps = u"b"}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 4, .px2 = 1, .ps = u"c"}));

  // The expected flg bytes fix where each fl bit goes; the same bits land in different fields for
  // lines, arcs, points and texts.
  const TEntJwcLine& a = d.EntLine[0];
  EXPECT_EQ(a.lay, 0);
  EXPECT_EQ(a.col, 3);
  EXPECT_EQ(a.typ, 2);
  EXPECT_EQ(a.flg2, 0x20 | 0x40);
  EXPECT_EQ(a.flg3, 0x90);
  const TEntJwcLine& b = d.EntLine[1];
  EXPECT_EQ(b.lay, 5 + 16 * 2);
  EXPECT_EQ(b.col, 6);
  EXPECT_EQ(b.typ, 18);
  EXPECT_EQ(b.flg2, 0x80);
  EXPECT_EQ(b.flg3, 0x20 | 0x40);
  EXPECT_EQ(d.EntArc[0].flg2, 0x20 | 0x40 | 0x80);
  EXPECT_EQ(d.EntArc[0].col, 3);
  EXPECT_EQ(d.EntArc[0].typ, 2);
  EXPECT_EQ(d.EntTen[0].lay, 2 + 16 * 3);
  EXPECT_EQ(d.EntTen[0].col, 3);
  EXPECT_EQ(d.EntTen[0].flg1, 0x20 | 0x40 | 0x80);
  // A text without mn and one with type 11 are both stored as type 10, while type 4 is kept.
  EXPECT_EQ(d.EntMoji[0].no, 10);
  EXPECT_EQ(d.EntMoji[0].flg1, 0x10 | 0x20);
  EXPECT_EQ(d.EntMoji[0].flg2, 0x40);
  EXPECT_EQ(d.EntMoji[1].no, 10);
  EXPECT_EQ(d.EntMoji[1].flg1, 0x40 | 0x80);
  EXPECT_EQ(d.EntMoji[1].flg2, 0x01 | 0x02 | 0x04 | 0x10 | 0x80);
  EXPECT_EQ(d.EntMoji[2].no, 4);
  EXPECT_EQ(d.EntMoji[2].s, u"c");
}

// Storage grows 200 entries at a time while lineN counts what is used. AddEntPost trims the list
// to lineN and copies the count to Enthd.lineCount.
TEST(JwcBuild, ListsGrowBy200AndPostCutsThem) {
  TJwcData d = NewDrawing();
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px2 = 1, .py2 = 1}));
  EXPECT_EQ(d.EntLine.size(), 200u);
  for (int i = 1; i < 200; ++i)
    ASSERT_TRUE(
        d.AddEntLine({.co = 1, .tp = 1, .px1 = static_cast<double>(i), .px2 = 1, .py2 = 1}));
  EXPECT_EQ(d.EntLine.size(), 200u);
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px2 = 1, .py2 = 1}));
  EXPECT_EQ(d.EntLine.size(), 400u);
  ASSERT_TRUE(d.AddEntPost());
  EXPECT_EQ(d.EntLine.size(), 201u);
  EXPECT_EQ(d.Enthd.lineCount, 201);
  // A loaded list at its exact size still takes an addition safely.
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px2 = 1, .py2 = 1}));
  EXPECT_EQ(d.lineN, 202);
  EXPECT_GE(d.EntLine.size(), 202u);
}

TEST(JwcBuild, VtenListHoldsOneHundredEntries) {
  TJwcData d;
  EXPECT_FALSE(d.AddEntVten(0, 0, 1, 1));  // no table before DataDefaultSet
  d.DataDefaultSet();
  // Entry 0 is never used, so 100 additions fill entries 1 to 100 and the next one is refused. The
  // stored layer is ly + 16 × lg, here 2 + 16.
  for (int i = 1; i <= 100; ++i)
    ASSERT_TRUE(d.AddEntVten(1, 2, i, -i)) << i;
  EXPECT_FALSE(d.AddEntVten(0, 0, 1, 1));
  EXPECT_EQ(d.Enthd.vtenCount, 100);
  EXPECT_EQ(d.EntVten[100], (TEntJwcVten{100, -100, 2 + 16}));
  EXPECT_EQ(d.EntVten[0], TEntJwcVten{});
}

TEST(JwcLayers, StatesScalesAndNamesGoToTheAttributeTable) {
  TJwcData d = NewDrawing();
  d.EntLgrp[0].srchF = 0;  // group 0 not editable: its shown layers are state 2
  d.EntLay[3].dispF = 0;   // hidden layer: 3
  d.EntLgrp[1].dispF = 0;  // hidden group: all its layers 3
  d.EntLgrp[2].scale = 0;  // a zero scale counts as 1
  d.EntLgrp[3].scale = 50;
  d.EntLay[36].srchF = 0;
  d.EntLgrp[3].name = u"G";
  d.EntLay[49].name = u"L";
  TgraAttribute att;
  d.SetGAttLayer(att);
  // Layer numbers are group × 16 + layer. Layer 16 is in hidden group 1, 36 is layer 4 of group 2
  // with srchF 0, and 49 is layer 1 of group 3, whose scale 50 gives 1 / 50 = 0.02. State 1 marks
  // the layers left as they were.
  struct Case {
    int n, state;
    double scale;
  } cases[] = {{0, 2, 1.0},  {3, 3, 1.0},   {16, 3, 1.0}, {33, 1, 1.0},
               {36, 2, 1.0}, {49, 1, 0.02}, {255, 1, 1.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(att.GetAttrLayerState(c.n), c.state) << c.n;
    EXPECT_DOUBLE_EQ(att.GetAttrLayerScale(c.n), c.scale) << c.n;
  }
  // Names carry their numbers: group 3 reads as "[3] G" and layer 1 of it as "(1) L".
  EXPECT_EQ(att.GetAttrLayerGName(49), u"[3] G");
  EXPECT_EQ(att.GetAttrLayerName(49), u"(1) L");
}

// --- Extents, paper, moving --------------------------------------------------------

struct Box {
  // An expected extent: min x, min y, max x, max y.
  double x0, y0, x1, y1;
};

void ExpectExtents(const ZahyoBox& v, const Box& b) {
  // All four sides are compared within 1e-4, since arc points come from sines and cosines.
  EXPECT_NEAR(v.MinX, b.x0, 1e-4);
  EXPECT_NEAR(v.MinY, b.y0, 1e-4);
  EXPECT_NEAR(v.MaxX, b.x1, 1e-4);
  EXPECT_NEAR(v.MaxY, b.y1, 1e-4);
}

TEST(JwcExtents, ArcsAddTheirEndsAndTheAxisPointsTheyPass) {
  const double s = std::sin(10 * 3.14159265358979 / 180) * 10;
  const double c = std::cos(10 * 3.14159265358979 / 180) * 10;
  // s and c are the y and x of a radius-10 point at 10°. h scales the arc's y before tt turns it,
  // so h 0.5 with tt 90 gives x ±5 and y ±10. The 350 to 10 arc crosses 0° and adds (10, 0); the
  // 80 to 100 arc passes 90° and adds (0, 10); the 10 to 20 arc passes no axis, so only its ends
  // and the centre count.
  struct Case {
    double st, et, h, tt;
    Box box;  // the centre (0, 0) seeds
  } cases[] = {
      {350, 10, 1, 0, {0, -s, 10, s}},
      {0, 360, 1, 0, {-10, -10, 10, 10}},
      {0, 360, 0.5, 0, {-10, -5, 10, 5}},
      {0, 360, 0.5, 90, {-5, -10, 5, 10}},
      {80, 100, 1, 0, {-s, 0, s, 10}},
      {10, 20, 1, 0, {0, 0, c, std::sin(20 * 3.14159265358979 / 180) * 10}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.st);
    TJwcData d = NewDrawing();
    ASSERT_TRUE(d.AddEntArc(
        {.co = 1, .tp = 1, .pr = 10, .ph = k.h, .psa = k.st, .pea = k.et, .pka = k.tt}));
    ASSERT_TRUE(d.AddEntPost());
    ExpectExtents(d.GetMinMaxZahyo(), k.box);
  }
}

TEST(JwcExtents, SeedOrderTextsAndVten) {
  {  // only vten entries: entry 0 seeds, entries 1 to vtenCount extend
    TJwcData d = NewDrawing();
    d.EntVten[0] = {1, 1, 0};
    ASSERT_TRUE(d.AddEntVten(0, 0, 5, 5));
    ASSERT_TRUE(d.AddEntVten(0, 0, -3, 7));
    // Entry 3 lies beyond vtenCount 2, so its (100, 100) is not counted.
    d.EntVten[3] = {100, 100, 0};
    // Entry 0's (1, 1) seeds the box, so min y stays 1 although neither added entry has y 1.
    ExpectExtents(d.GetMinMaxZahyo(), {-3, 1, 5, 7});
  }
  {  // a text with coinciding ends seeds nothing; the start values stay
    TJwcData d = NewDrawing();
    ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px1 = 2, .py1 = 2, .px2 = 2, .py2 = 2, .ps = u"x"}));
    ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px1 = 70, .py1 = 55, .px2 = 80, .py2 = 55, .ps = u"y"}));
    ASSERT_TRUE(d.AddEntTen({.co = 1, .px = -1, .py = -1}));
    ASSERT_TRUE(d.AddEntPost());
    // The given box {50, 50, 60, 60} is the seed. The second text's y of 55 lies inside it, so max
    // y stays 60, while that text raises max x to 80 and the point lowers both minimums to -1.
    ExpectExtents(d.GetMinMaxZahyo({50, 50, 60, 60}), {-1, -1, 80, 60});
  }
  {  // one point: widened by 10
    TJwcData d = NewDrawing();
    ASSERT_TRUE(d.AddEntTen({.co = 1, .px = 5, .py = 7}));
    ASSERT_TRUE(d.AddEntPost());
    // (5, 7) widened by 10 each way gives x from -5 to 15 and y from -3 to 17.
    ExpectExtents(d.GetMinMaxZahyo(), {-5, -3, 15, 17});
  }
}

TEST(JwcPaper, SizesByPaperCode) {
  struct Case {
    int psize;
    double w, h;
  } cases[] = {{0, 1189, 841},    {1, 841, 594},       {3, 420, 297},  {5, 1189, 841},
               {12, 10000, 7073}, {14, 100000, 70732}, {-1, 1189, 841}};
  // Codes 0 and 5 and the value -1 all give 1189 by 841.
  for (const Case& c : cases) {
    TJwcData d;
    d.Enthd.psize = c.psize;
    double w = 0, h = 0;
    d.GetPaperSize(w, h);
    EXPECT_EQ(w, c.w) << c.psize;
    EXPECT_EQ(h, c.h) << c.psize;
  }
}

TEST(JwcEdit, MoveAndScaleEveryKind) {
  TJwcData d = NewDrawing();
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = 1, .py1 = 2, .px2 = 3, .py2 = 4}));
  ASSERT_TRUE(d.AddEntArc({.co = 1, .tp = 1, .px = 1, .py = 1, .pr = 2, .ph = 1, .pea = 90}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px1 = 1, .py1 = 1, .px2 = 2, .py2 = 2, .ps = u"t"}));
  ASSERT_TRUE(d.AddEntTen({.co = 1, .px = 4, .py = 4}));
  ASSERT_TRUE(d.AddEntVten(0, 0, 6, 6));
  ASSERT_TRUE(d.AddEntPost());
  // Moving by (10, -1) shifts every kind, so the line (1, 2)-(3, 4) becomes (11, 1)-(13, 3).
  d.MoveEntALL(10, -1);
  EXPECT_EQ(d.EntLine[0], (TEntJwcLine{11, 1, 13, 3, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(d.EntArc[0].x, 11);
  EXPECT_EQ(d.EntMoji[0].y2, 1);
  EXPECT_EQ(d.EntTen[0].x, 14);
  EXPECT_EQ(d.EntVten[1].x, 16);
  EXPECT_EQ(d.EntVten[0].x, 0);  // entry 0 is not in use
  // Scaling by 2 about (10, 0): x 11 becomes 10 + 1 × 2 = 12, y 3 becomes 6, radius 2 becomes 4,
  // and vten x 16 becomes 22.
  d.ScaleEntALL(10, 0, 2);
  EXPECT_EQ(d.EntLine[0].x1, 12);
  EXPECT_EQ(d.EntLine[0].y2, 6);
  EXPECT_EQ(d.EntArc[0].r, 4);
  EXPECT_EQ(d.EntVten[1].x, 22);
}

// --- Round trip and preview ------------------------------------------------------

TJwcData SampleDrawing() {
  TJwcData d = NewDrawing();
  // A unit of 0.5 mm keeps every coordinate exact through the file form.
  d.Enthd.psize = 2;
  d.Enthd.drawWidth = 1188;
  d.Enthd.dataUnit = 0.5f;
  // The comments and one group name carry control characters, so the round trip shows how writing
  // and reading treat them.
  d.Enthd.comment1 = u"図面\x01one";
  d.Enthd.comment2 = u"two";
  EXPECT_TRUE(d.AddEntPre());
  // One shared text refers to an image with a %temp% prefix, which writing removes.
  test::AddSharedEntities(d, u"^@BM%temp%img.bmp,10,20");
  // An empty text takes a single zero byte in the string area.
  EXPECT_TRUE(d.AddEntMoji(
      {.lg = 15, .ly = 15, .mn = 10, .px1 = 1, .py1 = 8, .px2 = 31, .py2 = 8, .ps = u""}));
  EXPECT_TRUE(d.AddEntVten(1, 1, 8, 9));
  EXPECT_TRUE(d.AddEntPost());
  d.EntLay[17].name = u"壁";
  // An eight-character layer name fills its whole field.
  d.EntLay[255].name = u"12345678";
  d.EntLgrp[1].name = u"group\x02 one";
  d.EntLgrp[3].scale = 50;
  d.EntLgrp[4].dispF = 0;
  d.EntLay[40].srchF = 0;
  d.EntMjtp[3].width = 33;
  return d;
}

TEST(JwcRoundTrip, BuiltDrawingReadsBackFieldForFieldAndWritesTheSameBytes) {
  TempDir dir;
  const UString path = platform::PathToU16(dir / "a.jwc");
  TJwcData d = SampleDrawing();
  ASSERT_TRUE(d.FileOut(path));
  // Writing cleaned the texts and names and recomputed the area end.
  EXPECT_EQ(d.EntMoji[0].s, u"寸法text");
  EXPECT_EQ(d.EntMoji[1].s, u"^@BMimg.bmp,10,20");
  EXPECT_EQ(d.EntLgrp[1].name, u"group one");
  // The area end is the start plus each text's bytes and zero byte: 9 and 18 for the two shared
  // texts and 1 for the empty one.
  EXPECT_EQ(d.Enthd.sBufAdr2, 0x40000 + 9 + 18 + 1);

  ASSERT_TRUE(TJwcData::FileCheck(path));
  TJwcData r;
  ASSERT_TRUE(r.FileIn(path));
  ASSERT_TRUE(r.DrawingInfo());
  EXPECT_EQ(r.DrawingInfo()->DrawInfoFileName, path);
  // The memo joins the two comments with an ideographic space and leaves out the control
  // character.
  EXPECT_EQ(r.DrawingInfo()->DrawInfoMemo, u"図面one\u3000two");

  // The file form sets the text addresses; the unit comes from the paper code.
  for (int i = 0; i < d.mojiN; ++i)
    d.EntMoji[i].p = r.EntMoji[i].p;
  // The third text starts after the 9 + 18 bytes of the first two.
  EXPECT_EQ(r.EntMoji[2].p, 0x40000 + 27);
  d.Enthd.comment1 = u"図面\x01one";  // comments are kept as read
  EXPECT_EQ(r.Enthd, d.Enthd);
  EXPECT_EQ(r.lineN, d.lineN);
  EXPECT_EQ(r.EntLine, d.EntLine);
  EXPECT_EQ(r.EntArc, d.EntArc);
  EXPECT_EQ(r.EntMoji, d.EntMoji);
  EXPECT_EQ(r.EntTen, d.EntTen);
  EXPECT_EQ(r.EntVten, d.EntVten);
  EXPECT_EQ(r.EntLay, d.EntLay);
  EXPECT_EQ(r.EntLgrp, d.EntLgrp);
  d.EntMjtp[0].penNo = 1;  // written as JwcDefColor
  EXPECT_EQ(r.EntMjtp, d.EntMjtp);

  const UString again = platform::PathToU16(dir / "b.jwc");
  ASSERT_TRUE(r.FileOut(again));
  // Writing what was read gives the first file's bytes exactly.
  EXPECT_EQ(test::ReadFile(dir / "b.jwc"), test::ReadFile(dir / "a.jwc"));
}

TEST(JwcRoundTrip, DefaultUnitIsStableFromTheSecondWrite) {
  TJwcData d = NewDrawing();
  ASSERT_TRUE(
      d.AddEntLine({.co = 1, .tp = 1, .px1 = 0.1, .py1 = 123.456, .px2 = 841.3, .py2 = -17.77}));
  ASSERT_TRUE(d.AddEntArc(
      {.co = 1, .tp = 1, .px = 3.3, .py = 4.4, .pr = 7.7, .ph = 0.3333, .psa = 10.1, .pea = 20.2}));
  ASSERT_TRUE(d.AddEntPost());
  // The first write puts the double coordinates through the default unit, so the values read back
  // differ slightly. From then on, a read followed by a write must give the same bytes.
  std::string first = Written(d);
  TJwcData r;
  ASSERT_TRUE(r.ReadBytes(first));
  EXPECT_NEAR(r.EntLine[0].y1, 123.456, 1e-3);
  EXPECT_NEAR(r.EntArc[0].h, 0.3333, 1e-4);
  std::string second = Written(r);
  TJwcData r2;
  ASSERT_TRUE(r2.ReadBytes(second));
  EXPECT_EQ(Written(r2), second);
}

// The paper code or drawing width set after the defaults: coordinates still
// come back in millimetres.
TEST(JwcRoundTrip, PaperChangedAfterTheDefaultsKeepsMillimetres) {
  struct Case {
    int32_t psize, draw_width;
  } cases[] = {{3, 518}, {5, 518}, {4, 1000}, {14, 0}, {7, 420}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "psize " << c.psize << ", drawWidth " << c.draw_width);
    TJwcData d = NewDrawing();
    // psize and drawWidth changed after the defaults must still give a unit that the reader
    // derives the same way, so 100 mm comes back as 100 mm.
    d.Enthd.psize = c.psize;
    d.Enthd.drawWidth = c.draw_width;
    ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = 100, .py1 = 50, .px2 = 200, .py2 = -25}));
    ASSERT_TRUE(d.AddEntPost());
    TJwcData r;
    ASSERT_TRUE(r.ReadBytes(Written(d)));
    ASSERT_EQ(r.lineN, 1);
    EXPECT_NEAR(r.EntLine[0].x1, 100, 1e-3);
    EXPECT_NEAR(r.EntLine[0].y2, -25, 1e-3);
  }
}

// Float values whose millimetre form is not exact in single precision for the
// units below: file value x unit rounded to a float and divided back drifts.
constexpr float kAwkward[] = {2.5f,     2.0f,       0.1f,        -123.456f, 1e-3f,   3.14159265f,
                              1000.5f,  -7.77f,     518.0f,      420.0f,    1189.0f, 1.0f / 3.0f,
                              16777.1f, -0.000123f, 98765.4321f, 7.0f,      -2.5f,   0.3f};

// A JWC file with every kind of record, every table filled and angles that
// need more than a float's 24 bits; psize and drawWidth as given.
std::string AwkwardJwc(int psize, int draw_width) {
  // psize is field 12 and drawWidth field 31 of block 2. The first four fields count two lines,
  // one arc, one text and one point, matching the records written below.
  const std::string b2 = "2,1,1,1,1,3,2,2,1,1,0," + std::to_string(psize) +
                         ",2,1,0,0,5,10,0,1,2,3,4,5,6,5,5,0,0,0," + std::to_string(draw_width) +
                         ",0";
  const std::string b3 = "0.5,0,3,15,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,1000,100,200,300,400,500,0,0,1";
  // Block 4's string area runs from 4000:0000 to 4000:0004, the four bytes of "abc\0".
  const std::string b4 = "4000:0000,4000:0004,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,36,-23.5,1.5,0,-1";
  Bytes b;
  b.raw(IdBlock(kDefaultId)).raw(TextBlock(b2)).raw(TextBlock(b3)).raw(TextBlock(b4));
  size_t k = 0;
  // Each call takes the next values from kAwkward and wraps around, so neighbouring fields get
  // different awkward floats.
  auto floats = [&](int n) {
    for (int i = 0; i < n; ++i)
      b.f32(kAwkward[k++ % std::size(kAwkward)]);
  };
  floats(202);  // vten x and y
  // The 101-byte layer table is filled with 0x11.
  b.fill(101, 0x11);
  for (int i = 0; i < 44; ++i)  // text types: pens 1 to 6, then sizes
    b.u16(static_cast<uint16_t>(i < 11 ? 1 + i % 6 : 7 * i));
  floats(16);  // group scales
  b.fill(16 + 256 + 16 + 256 + 16, 1);
  // Two line records, each of four coordinates and then six bytes.
  for (int i = 0; i < 2; ++i) {
    floats(4);
    b.u8(1).u8(1).u8(0x21).u8(0).u8(0).u8(0);
  }
  floats(3);
  b.u16(12345).i32(23592961).i32(-16777217).i32(5898241);  // odd multiples of 1/65536 degree
  b.u8(1).u8(1).u8(0).u8(0).u8(0).u8(0);
  // One text record of four coordinates, offset 0, segment 0x4000 and four bytes; its string
  // follows the last record.
  floats(4);
  b.u16(0).u16(0x4000).u8(1).u8(0).u8(0).u8(0);
  b.raw(std::string("abc\0", 4));
  // One point record of two coordinates and four bytes; the names after it are all zero.
  floats(2);
  b.u8(0).u8(1).u8(0).u8(0);
  b.fill(kNamesSize, 0);
  return b.str();
}

TEST(JwcRoundTrip, EveryValueSurvivesAReadAndAWrite) {
  const struct { int psize, draw_width; } units[] = {{3, 518}, {0, 700}, {4, 333}, {1, 1000}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.draw_width);
    const std::string bytes = AwkwardJwc(u.psize, u.draw_width);
    TJwcData d;
    ASSERT_TRUE(d.ReadBytes(bytes));
    ASSERT_EQ(d.Enthd.drawWidth, u.draw_width);
    // Reading must keep each file value so exactly that writing reproduces every byte, under each
    // of the four psize and drawWidth pairs.
    EXPECT_TRUE(Written(d) == bytes);
  }
}

TEST(JwcPreview, StopsAfterZMaxNPlusOneRecords) {
  TJwcData d = SampleDrawing();
  std::string bytes = Written(d);
  TJwcData p;
  // With limit 0 only one line is read. The lists are cut to what was read, while the header
  // counts keep the file's totals of 2 lines and 3 texts.
  ASSERT_TRUE(p.PreviewBytes(bytes, 0));
  EXPECT_EQ(p.lineN, 1);
  EXPECT_EQ(p.EntLine.size(), 1u);
  EXPECT_EQ(p.arcN + p.mojiN + p.tenN, 0);
  EXPECT_TRUE(p.EntMoji.empty());
  EXPECT_TRUE(p.EntLay[17].name.empty());
  EXPECT_EQ(p.Enthd.lineCount, 2);
  EXPECT_EQ(p.Enthd.mojiCount, 3);
  // The walks by header count stay within the shortened lists.
  p.GetMinMaxZahyo();
  p.MoveEntALL(1, 1);
  p.ScaleEntALL(0, 0, 2);

  TJwcData q;
  ASSERT_TRUE(q.PreviewBytes(bytes, 5));  // 2 lines, 1 arc, 3 texts read; then past the limit
  EXPECT_EQ(q.mojiN, 3);
  EXPECT_EQ(q.EntMoji[0].s, u"");
  EXPECT_EQ(q.tenN, 0);

  TJwcData s;
  ASSERT_TRUE(s.PreviewBytes(bytes, 6));  // strings and the point read, no names
  EXPECT_EQ(s.EntMoji[0].s, u"寸法text");
  EXPECT_EQ(s.tenN, 1);
  EXPECT_TRUE(s.EntLay[17].name.empty());

  TJwcData all;
  // A limit of 7 reads to the end, names included.
  ASSERT_TRUE(all.PreviewBytes(bytes, 7));
  EXPECT_EQ(all.tenN, 1);
  EXPECT_EQ(all.EntLay[17].name, u"壁");
}

// --- Failures ------------------------------------------------------------------

TEST(JwcHostile, EveryTruncationFails) {
  TJwcData d = SampleDrawing();
  std::string bytes = Written(d);
  // Every strict prefix of a valid file, down to zero bytes, must be refused.
  for (size_t n = 0; n < bytes.size(); ++n) {
    TJwcData r;
    ASSERT_FALSE(r.ReadBytes(std::string_view(bytes).substr(0, n))) << n;
  }
  TJwcData r;
  EXPECT_TRUE(r.ReadBytes(bytes));
}

TEST(JwcHostile, ForgedCountsAndAreasFail) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"line count", HandJwc("2000000000", LineRecord(1, 1, 1, 1))},
      {"point count", HandJwc("0,0,0,2147483647", "")},
      {"string area", HandJwc("0", "", "", "0000:0000,FFFF:FFFF")},
  };
  for (const Case& c : cases) {
    TJwcData d;
    EXPECT_FALSE(d.ReadBytes(c.bytes)) << c.name;
  }
  // A negative count reads as none.
  TJwcData d;
  EXPECT_TRUE(d.ReadBytes(HandJwc("-5", "")));
  EXPECT_EQ(d.lineN, 0);
}

TEST(JwcHostile, TextAddressOutsideTheAreaLeavesTheTextEmpty) {
  TJwcData d = NewDrawing();
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = u"first"}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = u"second"}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = u"third"}));
  ASSERT_TRUE(d.AddEntPost());
  std::string bytes = Written(d);
  const size_t texts = 800 + kTablesSize;
  // Text 0 past the end of the area, text 1 before its start.
  bytes.replace(texts + 16, 4, Bytes().u16(200).u16(0x4000).str());
  bytes.replace(texts + 24 + 16, 4, Bytes().u16(0xFFF0).u16(0x3FF0).str());
  TJwcData r;
  ASSERT_TRUE(r.ReadBytes(bytes));
  EXPECT_EQ(r.EntMoji[0].s, u"");
  EXPECT_EQ(r.EntMoji[1].s, u"");
  // A bad address empties only its own text; reading still succeeds, and the third text keeps its
  // string.
  EXPECT_EQ(r.EntMoji[2].s, u"third");
}

TEST(JwcWrite, AddressesBeyondSixteenBitsFailWithoutAFile) {
  TempDir dir;
  const fs::path path = dir / "big.jwc";
  struct Case {
    int32_t adr1;
    size_t bytes;  // of text, plus one zero byte each
    bool ok;
  } cases[] = {
      {0x40000, 65535 - 1, true},                           // area ends at offset 0xFFFF
      {0x40000, 65535, false},                              // ... one byte more
      {0x4000F, 65535 - 16, true},                          // start offset 15 counts too
      {0x4000F, 65535 - 15, false}, {0x100000, 10, false},  // segment beyond four digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TJwcData d = NewDrawing();
    d.Enthd.sBufAdr1 = c.adr1;
    ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = UString(c.bytes, u'a')}));
    ASSERT_TRUE(d.AddEntPost());
    // A write that would go past the limit fails before any file appears, and the document's text
    // stays whole.
    EXPECT_EQ(d.FileOut(platform::PathToU16(path)), c.ok);
    EXPECT_EQ(platform::IsFile(path), c.ok);
    if (c.ok) {
      TJwcData r;
      ASSERT_TRUE(r.FileIn(platform::PathToU16(path)));
      EXPECT_EQ(r.EntMoji[0].s.size(), c.bytes);
      platform::RemoveFile(path);
    } else {
      EXPECT_EQ(d.EntMoji[0].s.size(), c.bytes);  // the document is left as it was
    }
  }
}

TEST(JwcWrite, RefusesWhatItCannotWrite) {
  TempDir dir;
  const fs::path path = dir / "x.jwc";
  TJwcData bare;  // no fixed tables after DataInit alone
  EXPECT_FALSE(bare.FileOut(platform::PathToU16(path)));
  TJwcData wide = NewDrawing();         // block 3 of 28 long numbers does not fit 199 bytes
  const float kLong = -1.2345679e-12f;  // fourteen characters at the shortest
  wide.Enthd.sOfsetXL = wide.Enthd.sOfsetXM = wide.Enthd.sOfsetXR = kLong;
  wide.Enthd.sOfsetYD = wide.Enthd.sOfsetYM = wide.Enthd.sOfsetYT = kLong;
  wide.Enthd.dlinDist = {kLong, kLong, kLong, kLong, kLong};
  wide.Enthd.svScrnOX = wide.Enthd.svScrnOY = kLong;
  EXPECT_FALSE(wide.FileOut(platform::PathToU16(path)));
  EXPECT_FALSE(platform::IsFile(path));
  TJwcData d = NewDrawing();
  // A missing directory makes the write fail too.
  EXPECT_FALSE(d.FileOut(platform::PathToU16(dir / "no" / "such" / "x.jwc")));
}

TEST(JwcPoints, RemoveAllPoints) {
  TJwcData d = SampleDrawing();
  // Removing the points leaves the other records: the written file has no points and still has
  // both lines.
  d.RemoveAllPoints();
  TJwcData r;
  ASSERT_TRUE(r.ReadBytes(Written(d)));
  EXPECT_EQ(r.tenN, 0);
  EXPECT_EQ(r.lineN, 2);
}

}  // namespace
}  // namespace jwwkit
