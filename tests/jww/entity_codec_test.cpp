/*
 * Tests the entity-list codec by round-tripping bytes built with test::Bytes in the archive's wire
 * form. ReadEntityList parses them, WriteEntityList re-encodes them, and the result must match
 * byte for byte. Helpers build the attribute block, the new-class tag and one sample body per
 * entity kind, each with its expected length. Other cases check version-dependent rewriting of pen
 * styles, colours and SXF dimensions, text-size clamping, skipping of dead index entries,
 * image-path rewriting in text, and IoError on truncated or oversized input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "jww/entity_codec.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::Bytes;

// Attribute block bytes as the layout gives them.
Bytes& Attr(Bytes& b, int32_t version, uint32_t group, uint8_t style, uint16_t color,
            uint16_t width, uint16_t layer, uint16_t glayer, uint16_t flg) {
  // Fields run group, style, colour, [width], layer, group layer, flags. That is 15 bytes from
  // version 351 on and 13 below it, because the width WORD only exists from 351.
  b.u32(group).u8(style).u16(color);
  if (version >= 351) b.u16(width);
  return b.u16(layer).u16(glayer).u16(flg);
}

// A new-class tag is 0xFFFF, the schema version and the name length as WORDs, then the name with
// no terminator. For example, "CDataSen" takes 2+2+2+8 = 14 bytes.
Bytes& NewClass(Bytes& b, int32_t version, const char* name) {
  return b.u16(0xFFFF)
      .u16(static_cast<uint16_t>(version))
      .u16(static_cast<uint16_t>(strlen(name)))
      .raw(name);
}

// Encodes the whole list at the target version. source_version decides whether SXF dimension parts
// are expanded (see the seven-object test), and opt feeds both the archive writer and the text
// image-path options.
std::string WriteList(const TJwwEntities& d, int32_t version, int32_t source_version = 700,
                      int32_t opt = 0) {
  ByteWriter out;
  ArchiveWriter aw(out, version, opt);
  WriteEntityList(aw, d, EntityWriteOptions{.source_version = source_version, .file_out_opt = opt});
  return out.Take();
}

// Checks that the count the reader reports equals the index entries it built. If consumed is
// given, it receives the reader position, so a test can prove no byte was left unread.
TJwwEntities ReadList(const std::string& bytes, int32_t version, size_t* consumed = nullptr) {
  TJwwEntities d;
  ByteReader in(bytes);
  ArchiveReader ar(in, version, nullptr);
  int32_t n1 = 0;
  ReadEntityList(ar, d, n1, nullptr);
  EXPECT_EQ(n1, static_cast<int32_t>(d.EntNo.size()));
  if (consumed) *consumed = in.Position();
  return d;
}

// One entity of every kind, in version 700 form, with its expected size after the tag.
struct KindCase {
  const char* cls;
  int32_t kind;
  std::string body;
  // Length of the body alone, without the count or class tag: 15 for the attribute block, plus 8
  // per double and 4 per DWORD.
  size_t size;
};

std::vector<KindCase> KindCases() {
  std::vector<KindCase> v;
  Bytes line;
  // The line is 15 + 4×8 = 47 bytes. Its distinct attribute values 7, 2, 3, 4, 5, 6 and 0x40 let
  // the field test see each one land in the right member.
  Attr(line, 700, 7, 2, 3, 4, 5, 6, 0x40).f64(1).f64(2).f64(3).f64(4);
  v.push_back({"CDataSen", kEntLine, line.str(), 47});
  Bytes arc;
  Attr(arc, 700, 0, 1, 1, 0, 0, 0, 0)
      .f64(10)
      .f64(20)
      .f64(5)
      .f64(0.5)
      .f64(1.5)
      .f64(0.25)
      .f64(0.8)
      .u32(1);
  // The arc is 15 + 7×8 + 4 = 75 bytes.
  v.push_back({"CDataEnko", kEntEnko, arc.str(), 75});
  Bytes pt;
  Attr(pt, 700, 0, 1, 2, 0, 0, 0, 0).f64(1).f64(2).u32(1);
  v.push_back({"CDataTen", kEntTen, pt.str(), 35});
  Bytes pt100;
  // Style 100 switches on the point extension: a DWORD and two doubles after the flag DWORD, so 35
  // grows to 55.
  Attr(pt100, 700, 0, 100, 2, 0, 0, 0, 0).f64(1).f64(2).u32(0).u32(7).f64(0.5).f64(2.0);
  v.push_back({"CDataTen", kEntTen, pt100.str(), 55});
  Bytes text;
  Attr(text, 700, 0, 1, 3, 0, 1, 2, 0)
      .f64(0)
      .f64(0)
      .f64(10)
      .f64(0)
      .u32(2)
      .f64(3)
      .f64(4)
      .f64(0.5)
      .f64(30);
  // Each string is a length byte plus raw bytes, adding 1+4 for the font name and 1+2 for the
  // text. The field test expects these to read as u"MS G" and u"あ".
  text.u8(4).raw("MS G").u8(2).raw("\x82\xa0");
  v.push_back({"CDataMoji", kEntMoji, text.str(), 83 + 5 + 3});
  Bytes solid;
  Attr(solid, 700, 0, 1, 5, 0, 0, 0, 0).f64(0).f64(0).f64(1).f64(0).f64(1).f64(1).f64(0).f64(1);
  v.push_back({"CDataSolid", kEntSolid, solid.str(), 79});
  Bytes solid10;
  Attr(solid10, 700, 0, 1, 10, 0, 0, 0, 0)
      .f64(0)
      .f64(0)
      .f64(1)
      .f64(0)
      .f64(1)
      .f64(1)
      .f64(0)
      .f64(1)
      .u32(0x123456);
  // With colour 10 a solid carries an extra DWORD colour, so 79 becomes 83. The colour-5 solid
  // reads its colour as 0.
  v.push_back({"CDataSolid", kEntSolid, solid10.str(), 83});
  Bytes block;
  Attr(block, 700, 0, 1, 1, 0, 0, 0, 0).f64(5).f64(6).f64(2).f64(3).f64(0.5).u32(0);
  // The block is 15 + 5×8 + 4 = 59 bytes.
  v.push_back({"CDataBlock", kEntBlock, block.str(), 59});
  Bytes dim;
  // A dimension holds its own attribute block, a line, a text (empty font, string "10"), a WORD
  // SXF mode, two lines and four points. That is 15+47+83+4+2+94+140 = 385 bytes.
  Attr(dim, 700, 0, 1, 1, 0, 0, 0, 0);
  Attr(dim, 700, 0, 1, 1, 0, 0, 0, 0).f64(0).f64(0).f64(10).f64(0);
  Attr(dim, 700, 0, 1, 1, 0, 0, 0, 0)
      .f64(0)
      .f64(0)
      .f64(10)
      .f64(0)
      .u32(1)
      .f64(3)
      .f64(3)
      .f64(0)
      .f64(0);
  dim.u8(0).u8(2).raw("10");
  dim.u16(1);
  Attr(dim, 700, 0, 1, 1, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(-1);
  Attr(dim, 700, 0, 1, 1, 0, 0, 0, 0).f64(10).f64(0).f64(10).f64(-1);
  // Only the first sub-point has its flag set, which the field test reads back as Te1.bKariten.
  for (int i = 0; i < 4; ++i)
    Attr(dim, 700, 0, 1, 1, 0, 0, 0, 0).f64(i).f64(0).u32(i == 0);
  v.push_back({"CDataSunpou", kEntSunpo, dim.str(), 15 + 47 + 83 + 1 + 3 + 2 + 2 * 47 + 4 * 35});
  return v;
}

TEST(EntityCodec, EachKindReadsAndWritesBackIdentically) {
  for (const auto& c : KindCases()) {
    SCOPED_TRACE(c.cls);
    ASSERT_EQ(c.body.size(), c.size);
    Bytes file;
    // The list count of 1 comes before the tagged body.
    file.u16(1);
    NewClass(file, 700, c.cls).raw(c.body);
    size_t consumed = 0;
    TJwwEntities d = ReadList(file.str(), 700, &consumed);
    // The reader must stop exactly at the end of the body.
    EXPECT_EQ(consumed, file.size());
    ASSERT_EQ(d.EntNo.size(), 1u);
    EXPECT_EQ(d.EntNo[0].EntType, c.kind);
    EXPECT_EQ(d.EntNo[0].EntNo, 0);
    d.EntBlockDefN = 0;
    // The re-encoded bytes must reproduce the new-class tag as well as the body.
    EXPECT_EQ(WriteList(d, 700), file.str());
  }
}

TEST(EntityCodec, FieldsLandWhereTheLayoutSays) {
  auto cases = KindCases();
  Bytes file;
  // One count covers all nine bodies, so CDataTen and CDataSolid each appear twice as new-class
  // tags.
  file.u16(static_cast<uint16_t>(cases.size()));
  for (const auto& c : cases)
    NewClass(file, 700, c.cls).raw(c.body);  // new-class form each time
  // Reading tolerates a class registered twice; each registration takes an index.
  TJwwEntities d = ReadList(file.str(), 700);
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].att.lGroup, 7u);
  EXPECT_EQ(d.EntLine[0].att.nPenStyle, 2);
  EXPECT_EQ(d.EntLine[0].att.nPenColor, 3);
  EXPECT_EQ(d.EntLine[0].att.nPenWidth, 4);
  EXPECT_EQ(d.EntLine[0].att.nLayer, 5);
  EXPECT_EQ(d.EntLine[0].att.nGLayer, 6);
  EXPECT_EQ(d.EntLine[0].att.sFlg, 0x40);
  EXPECT_EQ(d.EntLine[0].end_y, 4.0);
  EXPECT_EQ(d.EntEnko[0].dHenpeiRitsu, 0.8);
  EXPECT_EQ(d.EntEnko[0].bZenEnFlg, 1u);
  ASSERT_EQ(d.EntTenN, 2);
  EXPECT_EQ(d.EntTen[0].bKariten, 1u);
  EXPECT_EQ(d.EntTen[0].dBairitsu, 1.0);  // no extension: 1.0 in the drawing
  EXPECT_EQ(d.EntTen[1].nCode, 7u);
  EXPECT_EQ(d.EntTen[1].dBairitsu, 2.0);
  EXPECT_EQ(d.EntMoji[0].strFontName, u"MS G");
  EXPECT_EQ(d.EntMoji[0].str, u"あ");
  EXPECT_EQ(d.EntMoji[0].degKakudo, 30.0);
  EXPECT_EQ(d.EntSolid[0].Color, 0u);
  EXPECT_EQ(d.EntSolid[1].Color, 0x123456u);
  EXPECT_EQ(d.EntBlock[0].radKaitenKaku, 0.5);
  EXPECT_EQ(d.EntSunpo[0].bSxfMode, 1);
  EXPECT_EQ(d.EntSunpo[0].Moji.str, u"10");
  EXPECT_EQ(d.EntSunpo[0].Te1.bKariten, 1u);
  EXPECT_EQ(d.EntSunpo[0].Kt2.start_x, 3.0);
  EXPECT_EQ(d.EntSunpo[0].Te1.dBairitsu, 0.0);  // sub-points without extension: 0
}

TEST(EntityCodec, Version350AttributeBlockHas13Bytes) {
  Bytes file;
  file.u16(1);
  NewClass(file, 350, "CDataSen");
  Attr(file, 350, 0, 1, 2, 0, 3, 4, 0).f64(1).f64(2).f64(3).f64(4);
  // The file is a 2-byte count, a 14-byte tag and a 13+32 byte body, with no width WORD.
  EXPECT_EQ(file.size(), 2 + 14 + 45u);
  TJwwEntities d = ReadList(file.str(), 350);
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].att.nPenWidth, 0);
  EXPECT_EQ(d.EntLine[0].att.nLayer, 3);
  // Written back at 350, the width is again omitted and the bytes are identical.
  EXPECT_EQ(WriteList(d, 350), file.str());
  // Written as version 351 the block grows by the width WORD.
  EXPECT_EQ(WriteList(d, 351).size(), 2 + 14 + 47u);
}

TEST(EntityCodec, DimensionBefore420HasNoSubRecords) {
  Bytes file;
  file.u16(1);
  NewClass(file, 400, "CDataSunpou");
  // The dimension's own block has style 1, colour 2 and layer 3. At version 400 no SXF mode,
  // sub-lines or sub-points follow the text.
  Attr(file, 400, 0, 1, 2, 0, 3, 0, 0);
  Attr(file, 400, 0, 1, 1, 0, 0, 0, 0).f64(0).f64(0).f64(10).f64(0);
  Attr(file, 400, 0, 1, 1, 0, 0, 0, 0)
      .f64(0)
      .f64(0)
      .f64(10)
      .f64(0)
      .u32(1)
      .f64(3)
      .f64(3)
      .f64(0)
      .f64(0);
  // Empty font name, then the one-byte string "x"; this ends the body at this version.
  file.u8(0).u8(1).raw("x");
  size_t consumed = 0;
  TJwwEntities d = ReadList(file.str(), 400, &consumed);
  EXPECT_EQ(consumed, file.size());
  const TEntJwwSunpo& s = d.EntSunpo[0];
  EXPECT_EQ(s.bSxfMode, 0);
  EXPECT_EQ(s.Ho1.att.nLayer, 3);  // copies of the dimension's own block
  EXPECT_EQ(s.Kt2.att.nPenColor, 2);
  // The copied blocks keep the colour, but the style reads back as 0.
  EXPECT_EQ(s.Kt2.att.nPenStyle, 0);
  EXPECT_EQ(s.Te1.dBairitsu, 0.0);
  // Written at 400 with source 400, no sub-records are added and the input is reproduced.
  EXPECT_EQ(WriteList(d, 400, 400), file.str());
}

TEST(EntityCodec, DownConversionOfStylesAndColours) {
  // Each row gives the input attributes, the target version and the expected written values. Style
  // 33 / colour 105 is rewritten at 400 but kept at 420, points and texts fall back to style 1,
  // colour 11 on a solid falls to 1 while colour 10 stays, and inserts keep every value.
  struct Case {
    int32_t kind;
    uint8_t style;
    uint16_t color;
    uint16_t layer, glayer, width;
    int32_t version;
    uint8_t want_style;
    uint16_t want_color;
    uint16_t want_layer, want_glayer, want_width;
  } cases[] = {
      {kEntLine, 33, 105, 1, 1, 5, 400, 3, 4, 1, 1, 5},
      {kEntLine, 33, 105, 1, 1, 5, 420, 33, 105, 1, 1, 5},
      {kEntLine, 44, 116, 0, 0, 0, 419, 17, 2, 0, 0, 0},
      {kEntLine, 50, 200, 0, 0, 0, 400, 1, 1, 0, 0, 0},
      {kEntLine, 10, 1, 0, 0, 0, 700, 1, 1, 0, 0, 0},
      {kEntLine, 20, 1, 0, 0, 0, 700, 1, 1, 0, 0, 0},
      {kEntLine, 15, 10, 0, 0, 0, 700, 15, 1, 0, 0, 0},  // colour 10 is for solids only
      {kEntEnko, 62, 356, 16, 17, 30001, 700, 62, 356, 0, 0, 0},
      {kEntTen, 5, 1, 0, 0, 0, 700, 1, 1, 0, 0, 0},
      {kEntMoji, 12, 0, 0, 0, 0, 700, 1, 1, 0, 0, 0},
      {kEntSolid, 1, 10, 0, 0, 0, 400, 1, 10, 0, 0, 0},
      {kEntSolid, 1, 11, 0, 0, 0, 700, 1, 1, 0, 0, 0},
      {kEntBlock, 77, 999, 0, 0, 0, 700, 77, 999, 0, 0, 0},  // inserts keep both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kind " << c.kind << " style " << int(c.style) << " v" << c.version);
    TEntJwwAttr a;
    a.nPenStyle = c.style;
    a.nPenColor = c.color;
    a.nLayer = c.layer;
    a.nGLayer = c.glayer;
    a.nPenWidth = c.width;
    ByteWriter out;
    ArchiveWriter aw(out, c.version, 0);
    // Only the attribute block is written, so it is compared with Attr built from the expected
    // values at the same version (width present from 351).
    WriteEntityAttr(aw, a, c.kind);
    Bytes want;
    Attr(want, c.version, 0, c.want_style, c.want_color, c.want_width, c.want_layer, c.want_glayer,
         0);
    EXPECT_EQ(out.Buffer(), want.str());
  }
}

TEST(EntityCodec, FallbackNumbersComeFromTheWriteOptions) {
  const DefaultPens pens{5, 2};
  TEntJwwAttr a;
  a.nPenStyle = 10;
  a.nPenColor = 0;
  ByteWriter out;
  ArchiveWriter aw(out, 700, 0);
  // With these pens, the line's style 10 and colour 0 become style 2 and colour 5.
  WriteEntityAttr(aw, a, kEntLine, pens);
  WriteEntityAttr(aw, a, kEntTen, pens);  // points fall back to style 1 itself
  Bytes want;
  Attr(want, 700, 0, 2, 5, 0, 0, 0, 0);
  Attr(want, 700, 0, 1, 5, 0, 0, 0, 0);
  EXPECT_EQ(out.Buffer(), want.str());
}

// Builds an SXF-mode dimension whose parts share its attributes. Te1 is left non-temporary, and
// Kt1 has style 100 with factor 1.5 so its extension can be checked after down-conversion.
TEntJwwSunpo SxfDimension() {
  TEntJwwSunpo s;
  s.att.nPenStyle = 1;
  s.att.nPenColor = 1;
  s.Sen.att = s.att;
  s.Moji.att = s.att;
  s.Moji.dSizeX = s.Moji.dSizeY = 2.5;
  s.bSxfMode = 2;
  s.Ho1.att = s.Ho2.att = s.att;
  for (TEntJwwTen* t : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2})
    t->att = s.att;
  s.Te1.bKariten = 0;
  s.Kt1.att.nPenStyle = 100;
  s.Kt1.dBairitsu = 1.5;
  return s;
}

TEST(EntityCodec, SxfDimensionWrittenBelow420BecomesSevenObjects) {
  TJwwEntities d;
  d.EntSunpo.push_back(SxfDimension());
  d.EntSunpoN = 1;
  d.EntNo.push_back({kEntSunpo, 0});
  TEntJwwSunpo plain = SxfDimension();
  plain.bSxfMode = 0;
  d.EntSunpo.push_back(plain);
  d.EntSunpoN = 2;
  d.EntNo.push_back({kEntSunpo, 1});

  // At 400 from a 700 source, the SXF dimension becomes itself plus two lines and four points (7
  // objects). The plain one stays 1, giving 8.
  EXPECT_EQ(CountWrittenObjects(d, 400, {.source_version = 700}), 8u);
  EXPECT_EQ(CountWrittenObjects(d, 420, {.source_version = 700}), 2u);
  EXPECT_EQ(CountWrittenObjects(d, 400, {.source_version = 400}),
            2u);  // an old drawing has no SXF parts

  // The read-back order shows the expanded parts written after their dimension and before the next
  // entry.
  TJwwEntities back = ReadList(WriteList(d, 400, 700), 400);
  ASSERT_EQ(back.EntNo.size(), 8u);
  const int32_t kinds[] = {kEntSunpo, kEntLine, kEntLine, kEntTen,
                           kEntTen,   kEntTen,  kEntTen,  kEntSunpo};
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(back.EntNo[i].EntType, kinds[i]) << i;
  ASSERT_EQ(back.EntTenN, 4);
  EXPECT_EQ(back.EntTen[0].bKariten, 0u);  // Te1 keeps its flag
  EXPECT_EQ(back.EntTen[2].bKariten, 1u);  // Kt1 and Kt2 are written as temporary points
  EXPECT_EQ(back.EntTen[3].bKariten, 1u);
  EXPECT_EQ(back.EntTen[2].dBairitsu, 1.5);  // with its style-100 extension
}

TEST(EntityCodec, TextSizesAreClampedOnWriting) {
  TJwwEntities d;
  TEntJwwMoji m;
  m.att.nPenStyle = 1;
  m.att.nPenColor = 1;
  m.dSizeX = -2.5;
  m.dSizeY = 0;
  m.dKankaku = -1;
  d.EntMoji.push_back(m);
  d.EntMojiN = 1;
  d.EntNo.push_back({kEntMoji, 0});
  // On writing, dSizeX -2.5 becomes 2.5 and dSizeY 0 becomes 1e-10, while the spacing -1 is left
  // as it is.
  TJwwEntities back = ReadList(WriteList(d, 700), 700);
  EXPECT_EQ(back.EntMoji[0].dSizeX, 2.5);
  EXPECT_EQ(back.EntMoji[0].dSizeY, 1e-10);
  EXPECT_EQ(back.EntMoji[0].dKankaku, -1.0);
}

TEST(EntityCodec, OnlyLiveEntriesAreWrittenAndCounted) {
  TJwwEntities d;
  for (int i = 0; i < 3; ++i) {
    TEntJwwTen t;
    t.att.nPenStyle = 1;
    t.att.nPenColor = 1;
    t.start_x = i;
    d.EntTen.push_back(t);
    d.EntNo.push_back({kEntTen, i});
  }
  d.EntTenN = 3;
  // Entries with type 0, or with an index not below EntTenN, are neither written nor counted, so
  // the count is 2.
  d.EntNo[1].EntType = 0;           // removed
  d.EntNo.push_back({kEntTen, 3});  // stale: index not below the count
  const std::string bytes = WriteList(d, 700);
  Bytes want;
  want.u16(2);
  NewClass(want, 700, "CDataTen");
  Attr(want, 700, 0, 1, 1, 0, 0, 0, 0).f64(0).f64(0).u32(0);
  // The second point refers back with tag 0x8001, because the first new-class tag registered
  // CDataTen at index 1.
  want.u16(0x8001);
  Attr(want, 700, 0, 1, 1, 0, 0, 0, 0).f64(2).f64(0).u32(0);
  EXPECT_EQ(bytes, want.str());
}

TEST(EntityCodec, ImagePathOptionsOnTexts) {
  // Per the rows: opt 8 removes %temp% and one pass of ^m and control characters; opt 1 cuts a
  // path down to its file name only when a comma follows; 9 does both.
  struct Case {
    UString in;
    int32_t opt;
    UString out;
  } cases[] = {
      {u"^@BM%temp%a.jpg,120,80", 8, u"^@BMa.jpg,120,80"},
      {u"^@BM%temp%a.jpg,120,80", 0, u"^@BM%temp%a.jpg,120,80"},
      {u"^@BMC:\\pic\\b.png,1,2", 1, u"^@BMb.png,1,2"},
      {u"^@BM/x/y/c.png,1", 1, u"^@BMc.png,1"},
      {u"^@BMC:x.png,3", 1, u"^@BMx.png,3"},              // a drive without a folder
      {u"^@BMC:\\pic\\b.png", 1, u"^@BMC:\\pic\\b.png"},  // no comma: unchanged
      {u"^@BM%temp%d.png,5", 9, u"^@BMd.png,5"},
      {u"plain^mtext", 9, u"plaintext"},
      {u"plain text", 9, u"plain text"},
      {u"\x01^@BM%temp%e.png,5", 8, u"^@BMe.png,5"},    // the prefix shows after the clean-up
      {u"^@BM%temp%^^mmf.png,5", 8, u"^@BM^mf.png,5"},  // cleaned once only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextStrForWrite(c.in, c.opt), c.out);
    UString scratch;
    // The overload that takes a scratch string must give the same result as the one that returns a
    // fresh string.
    EXPECT_EQ(TextStrForWrite(c.in, c.opt, scratch), c.out) << "view form";
  }
}

TEST(EntityCodec, ShortBodyDropsTheEntityAndTheNextReadFails) {
  Bytes file;
  file.u16(2);
  NewClass(file, 700, "CDataSen");
  Attr(file, 700, 0, 1, 1, 0, 0, 0, 0).f64(1).f64(2).f64(3).f64(4);
  file.u16(0x8001);
  // The second line ends after its attribute block and one double.
  Attr(file, 700, 0, 1, 1, 0, 0, 0, 0).f64(1);  // cut short
  TJwwEntities d;
  ByteReader in(file.str());
  ArchiveReader ar(in, 700, nullptr);
  int32_t n1 = 0;
  ReadEntityList(ar, d, n1, nullptr);  // the cut entity counts towards n
  int32_t n2 = 0;
  // The reader is left inside the cut record, so the next list read raises IoError.
  EXPECT_THROW(ReadBlockDefList(ar, d, n2, nullptr), IoError);
  EXPECT_EQ(n1, 2);
  EXPECT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine.size(), 1u);
  ASSERT_EQ(d.EntNo.size(), 2u);
  EXPECT_EQ(d.EntNo[0].EntType, kEntLine);
  EXPECT_EQ(d.EntNo[1].EntType, 0);  // unused entry stays (0, 0)
}

TEST(EntityCodec, HostileCountsAndClassesFailWithoutAllocating) {
  // The cases are a 0xFFFF escape followed by a maximal 32-bit count, a count of one million with
  // only 100 bytes, a non-entity class name, a 60000-byte name, and a count of 3 with no tags.
  const std::string cases[] = {
      Bytes().u16(0xFFFF).u32(4294967295u).str(),
      Bytes().u16(0xFFFF).u32(1000000).fill(100, 0).str(),
      Bytes().u16(1).u16(0xFFFF).u16(1).u16(9).raw("CDataList").fill(80, 0).str(),
      Bytes().u16(1).u16(0xFFFF).u16(1).u16(60000).fill(60000, 'C').str(),
      Bytes().u16(3).str(),  // ends where a tag should be
  };
  for (const auto& bytes : cases) {
    TJwwEntities d;
    ByteReader in(bytes);
    ArchiveReader ar(in, 700, nullptr);
    int32_t n1 = 0;
    EXPECT_THROW(ReadEntityList(ar, d, n1, nullptr), IoError);
  }
}

TEST(EntityCodec, UnregisteredClassIndexIsSkippedAndNotCounted) {
  Bytes file;
  file.u16(1).u16(0x8077);  // names no class: nothing more is read
  NewClass(file, 700, "CDataSen");
  Attr(file, 700, 0, 1, 1, 0, 0, 0, 0).f64(1).f64(2).f64(3).f64(4);
  size_t consumed = 0;
  TJwwEntities d = ReadList(file.str(), 700, &consumed);
  // The unregistered tag does not use up the count of 1, so the line after it is still read and
  // every byte is consumed.
  EXPECT_EQ(consumed, file.size());
  EXPECT_EQ(d.EntLineN, 1);
}

}  // namespace
}  // namespace jwwkit
