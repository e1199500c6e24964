/*
 * Tests TJwkData, which builds, writes, reads and edits a symbol file laid out as a 200-byte
 * identifier block, a comma-separated text header, fixed-size line, arc, point and text records in
 * that order, and a string area of zero-terminated texts. Documents are either built with
 * AddEntPre, the Add calls and AddEntPost and then serialised through Written, or assembled by
 * hand from raw bytes with HandJwk and Bytes and parsed with ReadBytes. The tests check exact
 * bytes, header defaults, extents, moves and scaling, file round trips and preview limits, and
 * that forged or truncated input fails to read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "attributes/gra_attribute.h"
#include "formats/jwk_data.h"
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

// Built documents come from the shared fixture helper; documents that are only read start as a
// default TJwkData instead.
constexpr auto NewSymbol = test::NewFixedDocument<TJwkData>;

const char kSymId[] = "jw_cad(c)sym...........................";

// Pads the identifier with zeros to 104 bytes, then adds 95 spaces and a newline, so the block is
// 104 + 95 + 1 = 200 bytes and the header text begins at offset 200.
std::string IdBlock(const std::string& id) {
  std::string b = id;
  b.resize(104, '\0');
  return b + std::string(95, ' ') + "\n";
}

// The fields become the text header, and rest is appended raw, so it must carry the records and
// the string area in file order.
std::string HandJwk(const std::string& fields, const std::string& rest = "") {
  return IdBlock(kSymId) + TextBlock(fields) + rest;
}

// The tolerance absorbs the float storage of coordinates and the division by the scale.
void ExpectExtents(const ZahyoBox& v, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(v.MinX, x0, 1e-6);
  EXPECT_NEAR(v.MinY, y0, 1e-6);
  EXPECT_NEAR(v.MaxX, x1, 1e-6);
  EXPECT_NEAR(v.MaxY, y1, 1e-6);
}

TEST(JwkHeader, SymbolWritesTheLayoutByteForByte) {
  TJwkData d = NewSymbol();
  d.Enthd.scale = 100;
  d.Enthd.org_x = 1.5f;
  ASSERT_TRUE(d.AddEntPre());
  ASSERT_TRUE(d.AddEntLine({.co = 2, .tp = 3, .px1 = 100, .px2 = 300}));
  ASSERT_TRUE(d.AddEntPost());
  // The origin counts: the extents are (0, 0)-(3, 0) mm, so dispScale is 100 / 3.
  ExpectExtents(d.GetMinMaxZahyo(), 0, 0, 3, 0);
  EXPECT_FLOAT_EQ(d.Enthd.dispScale, 100.0f / 3.0f);
  // Header fields in order: line, arc, point and text counts, origin x and y, display scale,
  // string-area size, scale; the line record follows as four floats, then tp before co, then four
  // zero bytes.
  std::string expected = IdBlock(kSymId) + TextBlock("1,0,0,0,1.5,0,33.333332,0,100") +
                         Bytes().f32(100).f32(0).f32(300).f32(0).u8(3).u8(2).fill(4, 0).str();
  EXPECT_EQ(Written(d), expected);
}

TEST(JwkHeader, TextPositionsAndStringArea) {
  TJwkData d = NewSymbol();
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = u"ab"}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = u"\x01"}));  // nothing left after cleaning
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = u"寸法x"}));
  ASSERT_TRUE(d.AddEntPost());
  std::string out = Written(d);
  // The area holds "ab" and its zero (3 bytes), the emptied text's lone zero (1), and two two-byte
  // kanji, "x" and a zero (6): 3 + 1 + 6 = 10.
  EXPECT_EQ(d.Enthd.strSpace, 10);
  EXPECT_EQ(out.substr(200, 20), std::string("0,0,0,3,0,0,100,10,1\0", 20));
  const size_t texts = 400;
  for (int i = 0; i < 3; ++i) {
    const uint16_t pos[] = {0, 3, 4};
    // Each text record is 24 bytes, with its string position at offset 16 as a low and a high
    // 16-bit word; positions 0, 3 and 4 follow from the sizes above.
    EXPECT_EQ(out.substr(texts + 24 * i + 16, 4), Bytes().u16(pos[i]).u16(0).str()) << i;
  }
  EXPECT_EQ(out.substr(texts + 72), std::string("ab\0\0\x90\xA1\x96\x40x\0", 10));

  TJwkData r;
  // Reading resolves each text from its position, and p keeps that position.
  ASSERT_TRUE(r.ReadBytes(out));
  EXPECT_EQ(r.EntMoji[0].s, u"ab");
  EXPECT_EQ(r.EntMoji[1].s, u"");
  EXPECT_EQ(r.EntMoji[2].s, u"寸法x");
  EXPECT_EQ(r.EntMoji[2].p, 4);
}

TEST(JwkHeader, PositionsBeyond64KiBKeepTheirHighWord) {
  TJwkData d = NewSymbol();
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = UString(70000, u'a')}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px2 = 1, .ps = u"tail"}));
  ASSERT_TRUE(d.AddEntPost());
  std::string out = Written(d);
  // 70,000 characters plus a zero put the second text at 70,001, stored as low word 70001 - 65536
  // = 4465 and high word 1.
  EXPECT_EQ(out.substr(400 + 24 + 16, 4), Bytes().u16(70001 - 65536).u16(1).str());
  TJwkData r;
  ASSERT_TRUE(r.ReadBytes(out));
  EXPECT_EQ(r.EntMoji[1].s, u"tail");
  EXPECT_EQ(r.EntMoji[0].s.size(), 70000u);
}

TEST(JwkHeader, ScaleOfZeroOrMissingReadsAsOne) {
  struct Case {
    const char* fields;
    float scale;
  } cases[] = {{"0,0,0,0,0,0,1,0,0", 1},
               {"0,0,0,0", 1},
               {"0,0,0,0,0,0,1,0,-5", 1},
               {"0,0,0,0,0,0,1,0,50", 50},
               {"0,0,0,0,0,0,1,0,1e-15", 1}};
  // The ninth header field is the scale; zero, a missing field, a negative value and a value as
  // small as 1e-15 all read as 1, while 50 is kept.
  for (const Case& c : cases) {
    TJwkData d;
    ASSERT_TRUE(d.ReadBytes(HandJwk(c.fields))) << c.fields;
    EXPECT_EQ(d.Enthd.scale, c.scale) << c.fields;
  }
}

TEST(JwkFile, FileCheckLooksAtTheIdentifier) {
  TempDir dir;
  struct Case {
    std::string bytes;
    bool jwk;
  } cases[] = {{"jw_cad(c)sym........", true},
               {"jw_cad(c)sym........ and more", true},
               {"jw_cad(c)data.......", false},
               {"jw_cad(c)sym", false}};
  // A file whose leading bytes match the identifier prefix passes even with more bytes after it; a
  // different identifier, or a file that ends inside the prefix, fails.
  int n = 0;
  for (const Case& c : cases) {
    fs::path p = dir / ("f" + std::to_string(n++));
    test::WriteFile(p, c.bytes);
    EXPECT_EQ(TJwkData::FileCheck(platform::PathToU16(p)), c.jwk) << c.bytes;
  }
}

TEST(JwkDefaults, TextTypesFromTheDefaultsTable) {
  TJwkData d;
  // Besides the 30.5 case, 0.25 becomes exactly 2.5 and is stored as 2, another half-to-even
  // rounding.
  d.Defaults.DefMojiType[2] = {4, 2.44, 3.05, 0.25};
  d.DataInit();
  ASSERT_EQ(d.EntMjtp.size(), 12u);
  EXPECT_EQ(d.EntMjtp[0], TEntJwcMojiType{});
  EXPECT_EQ(d.EntMjtp[2], (TEntJwcMojiType{4, 24, 30, 2}));  // x 10, rounded (30.5 to even)
  EXPECT_EQ(d.EntMjtp[10], (TEntJwcMojiType{5, 100, 100, 10}));
  EXPECT_EQ(d.EntMjtp[11], TEntJwcMojiType{});
  // After DataFree, DataDefaultSet gives entry 2 {1, 25, 25, 5}, so the edited Defaults entry no
  // longer shows.
  d.DataFree();
  EXPECT_TRUE(d.EntMjtp.empty());
  d.DataDefaultSet();
  EXPECT_EQ(d.EntMjtp[2], (TEntJwcMojiType{1, 25, 25, 5}));
}

// --- Extents and edits -----------------------------------------------------------

TEST(JwkExtents, OriginSeedsAndScaleDivides) {
  {
    TJwkData d = NewSymbol();
    // With no entities the extents fall back to -10..10 on both axes.
    ExpectExtents(d.GetMinMaxZahyo(), -10, -10, 10, 10);
  }
  {  // an arc at scale 10; a text with coinciding ends is skipped
    TJwkData d = NewSymbol();
    d.Enthd.scale = 10;
    ASSERT_TRUE(
        d.AddEntArc({.co = 1, .tp = 1, .px = 100, .py = 100, .pr = 50, .ph = 1, .pea = 360}));
    ASSERT_TRUE(
        d.AddEntMoji({.mn = 1, .px1 = -500, .py1 = -500, .px2 = -500, .py2 = -500, .ps = u"x"}));
    ASSERT_TRUE(d.AddEntTen({.co = 1, .px = -20, .py = 30}));
    ASSERT_TRUE(d.AddEntPost());
    // The arc spans 50..150 drawing units, 5..15 mm at scale 10, and the point gives x = -2; no
    // entity reaches y = 0, so (0, 0) is taken into the box, and the text at -50 mm is left out.
    ExpectExtents(d.GetMinMaxZahyo(), -2, 0, 15, 15);
  }
  {  // a scale of 0 set by a caller counts as 1
    TJwkData d = NewSymbol();
    ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = 100, .px2 = 300}));
    ASSERT_TRUE(d.AddEntPost());
    d.Enthd.scale = 0;
    // With scale 0 treated as 1, the line's 100..300 stays undivided.
    ExpectExtents(d.GetMinMaxZahyo(), 0, 0, 300, 0);
    TgraAttribute att;
    d.SetGAttLayer(att);
    // SetGAttLayer gives the checked layers the reciprocal of the scale: 1 for scale 0 and 0.25
    // for scale 4, with layer state 1.
    EXPECT_EQ(att.GetAttrLayerScale(7), 1.0);
    EXPECT_EQ(att.GetAttrLayerState(7), 1);
    d.Enthd.scale = 4;
    d.SetGAttLayer(att);
    EXPECT_EQ(att.GetAttrLayerScale(255), 0.25);
  }
}

TEST(JwkEdit, MoveIsInMillimetresScaleInDrawingUnits) {
  TJwkData d = NewSymbol();
  d.Enthd.scale = 50;
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px2 = 10, .py2 = 10}));
  ASSERT_TRUE(d.AddEntArc({.co = 1, .tp = 1, .px = 5, .py = 5, .pr = 2, .ph = 1, .pea = 90}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .px1 = 1, .py1 = 1, .px2 = 2, .py2 = 1, .ps = u"t"}));
  ASSERT_TRUE(d.AddEntTen({.co = 1, .px = 3, .py = 3}));
  ASSERT_TRUE(d.AddEntPost());
  d.MoveEntALL(1, 0);
  EXPECT_EQ(d.EntLine[0].x1, 50);
  EXPECT_EQ(d.EntLine[0].x2, 60);
  EXPECT_EQ(d.EntArc[0].x, 55);
  EXPECT_EQ(d.EntMoji[0].x2, 52);
  EXPECT_EQ(d.EntTen[0].x, 53);
  EXPECT_EQ(d.EntTen[0].y, 3);
  // Scaling by 2 about (50, 0) in drawing units takes x2 60 to 50 + 2 * 10 = 70, y2 10 to 20 and
  // the radius 2 to 4.
  d.ScaleEntALL(50, 0, 2);
  EXPECT_EQ(d.EntLine[0].x2, 70);
  EXPECT_EQ(d.EntLine[0].y2, 20);
  EXPECT_EQ(d.EntArc[0].r, 4);
}

// --- Round trip, preview, failures --------------------------------------------------

TJwkData SampleSymbol() {
  // Shared sample with a comment, scale 20, an origin and the entities from AddSharedEntities, one
  // of whose texts carries a %temp% segment.
  TJwkData d = NewSymbol();
  d.Enthd.comment1 = u"記号";
  d.Enthd.scale = 20;
  d.Enthd.org_x = 12.5f;
  d.Enthd.org_y = -3;
  EXPECT_TRUE(d.AddEntPre());
  test::AddSharedEntities(d, u"^@BM%temp%a.bmp");
  EXPECT_TRUE(d.AddEntPost());
  return d;
}

TEST(JwkRoundTrip, BuiltSymbolReadsBackFieldForFieldAndWritesTheSameBytes) {
  TempDir dir;
  const UString path = platform::PathToU16(dir / "a.jwk");
  TJwkData d = SampleSymbol();
  ASSERT_TRUE(d.FileOut(path));
  // Writing also changes the in-memory texts: the %temp% segment is dropped from the second one.
  EXPECT_EQ(d.EntMoji[0].s, u"寸法text");
  EXPECT_EQ(d.EntMoji[1].s, u"^@BMa.bmp");
  ASSERT_TRUE(TJwkData::FileCheck(path));

  TJwkData r;
  ASSERT_TRUE(r.FileIn(path));
  // comment1 comes back as the drawing memo.
  ASSERT_TRUE(r.DrawingInfo());
  EXPECT_EQ(r.DrawingInfo()->DrawInfoMemo, u"記号");
  // The first text takes 8 bytes plus its zero, so the second starts at 9.
  EXPECT_EQ(r.EntMoji[1].p, 9);
  // Positions are copied from the read copy so the comparisons below cover every other field.
  for (int i = 0; i < d.mojiN; ++i)
    d.EntMoji[i].p = r.EntMoji[i].p;
  EXPECT_EQ(r.Enthd, d.Enthd);
  EXPECT_EQ(r.EntLine, d.EntLine);
  EXPECT_EQ(r.EntArc, d.EntArc);
  EXPECT_EQ(r.EntTen, d.EntTen);
  EXPECT_EQ(r.EntMoji, d.EntMoji);

  ASSERT_TRUE(r.FileOut(platform::PathToU16(dir / "b.jwk")));
  // Writing the read document again yields byte-identical output.
  EXPECT_EQ(test::ReadFile(dir / "b.jwk"), test::ReadFile(dir / "a.jwk"));
}

// Angles are stored as multiples of 1/65536 degree; odd multiples beyond
// 256 degrees need more bits than a float holds.
TEST(JwkRoundTrip, EveryValueSurvivesAReadAndAWrite) {
  Bytes b;
  // The header declares one line, two arcs, one point, one text and a 4-byte string area at scale
  // 100, matching the records and "abc\0" that follow.
  b.raw(HandJwk("1,2,1,1,0.5,-2.25,1,4,100"));
  b.f32(2.5f).f32(0.1f).f32(-123.456f).f32(1.0f / 3.0f).u8(1).u8(1).u8(0).u8(0).u8(0).u8(0);
  const int32_t angles[][3] = {{23592961, -16777217, 5898241},
                               {2147483647, -2147483647 - 1, 16777219}};
  for (const auto& a : angles) {
    // Arc record: three floats, a 16-bit field, three 32-bit integers and six bytes.
    b.f32(98765.4321f).f32(-7.77f).f32(3.14159265f).u16(65535);
    b.i32(a[0]).i32(a[1]).i32(a[2]);
    b.u8(1).u8(1).u8(0).u8(0).u8(0).u8(0);
  }
  b.f32(1e-3f).f32(16777.1f).u8(0).u8(1).u8(0).u8(0);
  b.f32(0.3f).f32(-2.5f).f32(1189.0f).f32(-0.000123f).u16(0).u16(0).u8(1).u8(0).u8(0).u8(0);
  b.raw(std::string("abc\0", 4));
  TJwkData d;
  ASSERT_TRUE(d.ReadBytes(b.str()));
  ASSERT_EQ(d.arcN, 2);
  EXPECT_TRUE(Written(d) == b.str());
}

// Each text is decoded from its own bytes. When every text decoded the whole
// rest of the string area, 80,000 texts took 21 s to read.
TEST(JwkRoundTrip, ManyTextsReadInLinearTime) {
  constexpr int kTexts = 80000;
  TJwkData d = NewSymbol();
  ASSERT_TRUE(d.AddEntPre());
  for (int i = 0; i < kTexts; ++i)
    ASSERT_TRUE(d.AddEntMoji({.mn = 1,
                              .px1 = static_cast<double>(i),
                              .px2 = i + 1.0,
                              .ps = u"文字" + UString(1, u'a' + i % 26)}));
  ASSERT_TRUE(d.AddEntPost());
  // Timing starts after writing, so only reading is measured.
  const std::string bytes = Written(d);
  const auto start = std::chrono::steady_clock::now();
  TJwkData r;
  ASSERT_TRUE(r.ReadBytes(bytes));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(r.mojiN, kTexts);
  EXPECT_EQ(r.EntMoji[kTexts - 1].s, u"文字" + UString(1, u'a' + (kTexts - 1) % 26));
  EXPECT_LT(took.count(), 5.0);  // about a tenth of a second
}

TEST(JwkPreview, StopsAfterZMaxNPlusOneRecords) {
  TJwkData d = SampleSymbol();
  std::string bytes = Written(d);
  TJwkData p;
  // A limit of 0 reads a single record, one of the two lines, and no arcs, points or texts, while
  // the header still counts two lines.
  ASSERT_TRUE(p.PreviewBytes(bytes, 0));
  EXPECT_EQ(p.lineN, 1);
  EXPECT_EQ(p.EntLine.size(), 1u);
  EXPECT_EQ(p.arcN + p.tenN + p.mojiN, 0);
  EXPECT_EQ(p.Enthd.lineCount, 2);
  p.GetMinMaxZahyo();  // walks by header count stay within the lists
  // Moves and scaling are run over the part-read lists as well.
  p.MoveEntALL(1, 1);
  p.ScaleEntALL(0, 0, 2);

  TJwkData q;
  ASSERT_TRUE(q.PreviewBytes(bytes, 5));  // all six records, then past the limit: no strings
  EXPECT_EQ(q.mojiN, 2);
  EXPECT_EQ(q.EntMoji[1].s, u"");
  // A limit of 6 lets the reader go on to the string area, so the texts get their strings.
  ASSERT_TRUE(q.PreviewBytes(bytes, 6));
  EXPECT_EQ(q.EntMoji[1].s, u"^@BMa.bmp");
}

TEST(JwkHostile, EveryTruncationFails) {
  TJwkData d = SampleSymbol();
  std::string bytes = Written(d);
  // Every prefix shorter than the full file fails to read, down to the empty one.
  for (size_t n = 0; n < bytes.size(); ++n) {
    TJwkData r;
    ASSERT_FALSE(r.ReadBytes(std::string_view(bytes).substr(0, n))) << n;
  }
  TJwkData r;
  EXPECT_TRUE(r.ReadBytes(bytes));
}

TEST(JwkHostile, ForgedCountsAndAreas) {
  // Each case claims far more records or string bytes than the single line record supplies.
  const std::string line = LineRecord(1, 2, 3, 4);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"line count", HandJwk("2000000000", line)},
      {"text count", HandJwk("0,0,0,2147483647", line)},
      {"string area", HandJwk("1,0,0,0,0,0,1,2147483647,1", line)},
  };
  for (const Case& c : cases) {
    TJwkData d;
    EXPECT_FALSE(d.ReadBytes(c.bytes)) << c.name;
  }
  // A text whose position lies outside the string area stays empty.
  std::string text = Bytes().f32(0).f32(0).f32(1).f32(0).u16(9).u16(0).u8(1).fill(3, 0).str();
  TJwkData d;
  // One text pointing at position 9 of a 3-byte area; the read still succeeds.
  ASSERT_TRUE(d.ReadBytes(HandJwk("0,0,0,1,0,0,1,3,1", text + std::string("ab\0", 3))));
  EXPECT_EQ(d.mojiN, 1);
  EXPECT_EQ(d.EntMoji[0].s, u"");
}

TEST(JwkHostile, TextsThatPointIntoEachOtherCostNoMoreThanTheArea) {
  auto text_at = [](uint16_t pos) {
    return Bytes().f32(0).f32(0).f32(1).f32(0).u16(pos).u16(0).u8(1).fill(3, 0).str();
  };
  // Texts sharing one string read as usual.
  std::string shared = text_at(0) + text_at(0) + text_at(3);
  TJwkData ok;
  ASSERT_TRUE(ok.ReadBytes(HandJwk("0,0,0,3,0,0,1,6,1", shared + std::string("ab\0cd\0", 6))));
  EXPECT_EQ(ok.EntMoji[1].s, u"ab");
  EXPECT_EQ(ok.EntMoji[2].s, u"cd");

  // 3,000 texts each starting one byte further into a 30,000-byte run
  // without a zero would decode 45 MB from a 100 KB file.
  constexpr int kTexts = 3000, kArea = 30000;
  std::string records;
  for (int i = 0; i < kTexts; ++i)
    records += text_at(static_cast<uint16_t>(i));
  std::string area(kArea - 1, 'A');
  area.push_back('\0');
  TJwkData bad;
  EXPECT_FALSE(bad.ReadBytes(
      HandJwk("0,0,0," + std::to_string(kTexts) + ",0,0,1," + std::to_string(kArea) + ",1",
              records + area)));
  // The read fails, and LastError names the overlap.
  EXPECT_EQ(bad.LastError().detail, "texts overlap in the string area");
}

TEST(JwkPoints, RemoveAllPointsAndWriteBack) {
  TJwkData d = SampleSymbol();
  // Points are removed, while the texts and their strings survive the write and the read.
  d.RemoveAllPoints();
  TJwkData r;
  ASSERT_TRUE(r.ReadBytes(Written(d)));
  EXPECT_EQ(r.tenN, 0);
  EXPECT_EQ(r.mojiN, 2);
  EXPECT_EQ(r.EntMoji[0].s, u"寸法text");
}

}  // namespace
}  // namespace jwwkit
