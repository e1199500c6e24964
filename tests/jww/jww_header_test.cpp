/*
 * Tests for the header section of a JWW drawing. HeaderBytes builds a header field by field in the
 * order the reader expects, and version gates decide which rows appear. Each test passes such
 * bytes through a temporary file to FileIn and checks where every value lands. Writing back with
 * FileOutToBuffer must give the fixture's bytes again, with the reserved bytes at the values the
 * writer uses. Further tests cover the line-width helpers, repair of non-finite text sizes, the
 * writer's clamps and version-dependent print value, naming and filling of the SXF tables, and the
 * state after construction, DataDefaultSet and DataFree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::Bytes;
using test::TempDir;

// Copies each char into one code unit without decoding, so only ASCII input gives the intended
// text.
UString U(std::string_view s) {
  return UString(s.begin(), s.end());
}

// Writes a one-byte length and then the raw bytes. The length is cast to uint8_t, so callers must
// pass at most 255 bytes.
Bytes& Str(Bytes& b, std::string_view s) {
  return b.u8(static_cast<uint8_t>(s.size())).raw(s);
}

// Values the fixture puts into the header; the rest are running numbers.
struct HeaderOpts {
  // 700 is above every version gate in HeaderBytes and FileBytes, so the default fixture has every
  // optional row.
  int32_t ver = 700;
  uint8_t reserved = 0x20;  // the 56 reserved bytes (the writer always writes 0x20)
  uint8_t reserved4 = 0;    // the 4 reserved bytes (the writer always writes 0)
  int32_t max_draw_wid = -50;
  int32_t print_value = -1;  // -1: 37 from version 600 on, 7 before
  double moji_x0 = 2.0;      // EntMoj[0].adMojiX
  double moji_d0 = 0.5;      // EntMoj[0].adMojiD
  double size_x = 3.0;       // dMojiSizeX
  double kankaku = 0.5;      // dMojiKankaku
  std::string memo = "memo";
};

// Running numbers, so every field holds a value of its own.
struct Seq {
  // i() and d() both advance n, so every call uses up one number whatever its type. For example,
  // i() gives 1000 and then d() gives 1001.5. The .5 keeps each double exact and different from
  // the integers.
  int32_t n = 1000;
  int32_t i() { return n++; }
  double d() { return n++ + 0.5; }
};

// Values the reader must find where the layout puts them.
struct Marks {
  // Running numbers taken at chosen positions, mostly near the ends of the tables, so a reader
  // that drifts by even one field fails these checks.
  int32_t lay17_state = 0;
  double lgrp15_scale = 0;
  double fukusen9 = 0;
  int32_t ltp2_4_prt_pitch = 0;
  double ltps32_pitch9 = 0;
  double zure_y2 = 0;
};

// The header section of a file, built from the layout row by row.
std::string HeaderBytes(const HeaderOpts& o, Marks* marks = nullptr) {
  // Marks are collected locally and copied out only at the end, so callers passing nullptr need no
  // buffer.
  Marks m;
  Seq s;
  Bytes b;
  const int32_t v = o.ver;
  // 8 identifier bytes and a 4-byte version, so the memo starts at offset 12.
  b.raw("JwwData.").i32(v);
  Str(b, o.memo);
  b.i32(4).i32(1);  // nZumen, nWriteGLay
  // Each group takes 4+4+8+4 bytes plus 16 layers of 8 bytes, which is 148 bytes. The
  // reserved-bytes test relies on this size.
  for (int g = 0; g < 16; ++g) {
    b.i32(s.i()).i32(s.i());
    double scale = s.d();
    if (g == 15) m.lgrp15_scale = scale;
    b.f64(scale).i32(s.i());
    for (int l = 0; l < 16; ++l) {
      int32_t state = s.i();
      // Group 1, layer 1 is flat layer index 1*16+1 = 17, checked as EntLay[17].
      if (g == 1 && l == 1) m.lay17_state = state;
      b.i32(state).i32(s.i());
    }
  }
  // The reader does not keep these bytes. The version test fills them with 0xAB and still expects
  // the writer's 0x20 back.
  b.fill(56, o.reserved);
  for (int k = 0; k < 5; ++k)
    b.i32(s.i());  // lnSunpou1..5
  b.fill(4, o.reserved4);
  b.i32(o.max_draw_wid);
  b.f64(s.d()).f64(s.d()).f64(2.5);  // print origin, dPrtBairitsu
  b.i32(s.i()).i32(s.i());
  for (int k = 0; k < 5; ++k)
    b.f64(s.d());
  // 256 layer names and then 16 group names, each with a length prefix. "L255" and "G15" are the
  // last of each.
  for (int k = 0; k < 256; ++k)
    Str(b, "L" + std::to_string(k));
  for (int k = 0; k < 16; ++k)
    Str(b, "G" + std::to_string(k));
  b.f64(s.d()).f64(s.d()).i32(s.i()).f64(s.d());
  // Only files of version 300 or later have these two doubles. Older ones leave the fields at 0.0.
  if (v >= 300) b.f64(301.5).f64(302.5);  // dTenkuuZuLevel, dTenkuuZuEnkoR
  b.i32(s.i());
  for (int k = 0; k < 6; ++k)
    b.f64(s.d());
  // From 231 on, eight zoom entries each carry a group-layer int, and the block ends with nMojiBG
  // (77). Before that, only four entries without the int are stored, so entries 4..7 keep their
  // 1.0 default and every group stays -1.
  if (v >= 231) {
    for (int k = 0; k < 8; ++k)
      b.f64(10 + k).f64(s.d()).f64(s.d()).i32(k);
    b.f64(s.d()).f64(s.d()).f64(s.d()).i32(s.i()).f64(s.d()).f64(s.d()).f64(s.d()).i32(77);
  } else {
    for (int k = 0; k < 4; ++k)
      b.f64(10 + k).f64(s.d()).f64(s.d());
  }
  for (int k = 0; k < 10; ++k) {
    double f = s.d();
    if (k == 9) m.fukusen9 = f;
    b.f64(f);
  }
  b.f64(s.d());
  // Pen colours are k*0x111111 and widths 1+k, so entry 9 must read back as 9*0x111111.
  for (int k = 0; k < 10; ++k)
    b.i32(k * 0x111111).i32(1 + k);
  // Entry 0's print colour is 0xFFFFFF, the value the writer forces there. Widths 100+k and radii
  // 0.5+k give 103 and 3.5 for entry 3.
  for (int k = 0; k < 10; ++k)
    b.i32(k == 0 ? 0xFFFFFF : 0x20000 + k).i32(100 + k).f64(0.5 + k);
  for (int k = 0; k < 8 * 4; ++k)
    b.i32(s.i());
  // The 25th int of this 5x5 block (index 24) is EntLtp2[4].anPrtTokushuSenPich.
  for (int k = 0; k < 5 * 5; ++k) {
    int32_t x = s.i();
    if (k == 24) m.ltp2_4_prt_pitch = x;
    b.i32(x);
  }
  for (int k = 0; k < 4 * 4; ++k)
    b.i32(s.i());
  for (int k = 0; k < 10; ++k)
    b.i32(s.i());
  // Values are written raw from the options, or else by version. Read at 600 or later, 37 gives
  // nPrtDpi 3 and nPrtDispOnlyNonDraw 7, and 17 gives 1 and 7. Before 600 the value is the mode
  // alone.
  b.i32(o.print_value >= 0 ? o.print_value : (v >= 600 ? 37 : 7));
  if (v >= 223) {
    // 3725 is lnDrawTime. The other four ints and five doubles are running numbers.
    b.i32(3725).i32(s.i()).i32(s.i()).i32(s.i()).i32(s.i());
    for (int k = 0; k < 5; ++k)
      b.f64(s.d());
  }
  // 225.5 is dSenNagasaSnpou, checked only from version 225 on.
  if (v >= 225) b.f64(225.5).f64(s.d()).f64(s.d()).f64(s.d());
  // nSolidNinniColor 10 and SolidColor 0xC0C0C0 exist only from 230 on.
  if (v >= 230) b.i32(10).i32(0xC0C0C0);
  // SXF tables: 257 colours and 33 line types. The reader still sizes EntColS and EntLtpS to 257
  // and 33 for older files, with empty names and zero values.
  if (v >= 420) {
    for (int k = 0; k < 257; ++k)
      b.i32(0x10000 + k).i32(s.i());
    for (int k = 0; k < 257; ++k) {
      Str(b, "C" + std::to_string(k));
      // From entry 17 on the writer prints the screen colour: keep them equal.
      b.i32(k <= 16 ? 0x30000 + k : 0x10000 + k).i32(s.i()).f64(s.d());
    }
    for (int k = 0; k < 33; ++k)
      b.i32(s.i()).i32(s.i()).i32(s.i()).i32(s.i());
    for (int k = 0; k < 33; ++k) {
      Str(b, "T" + std::to_string(k));
      // From entry 17 on, segment count 4 is one the writer keeps, so the entry is not replaced by
      // the placeholder. Below 17 any count survives, so k%9 is used.
      b.i32(k >= 17 ? 4 : k % 9);
      for (int p = 0; p < 10; ++p) {
        double x = s.d();
        if (k == 32 && p == 9) m.ltps32_pitch9 = x;
        b.f64(x);
      }
    }
  }
  // Ten text settings. Entry 0's X and D come from the options for the non-finite test, and entry
  // 9's X is 1+9 = 10.
  for (int k = 0; k < 10; ++k)
    b.f64(k == 0 ? o.moji_x0 : 1 + k).f64(2 + k).f64(k == 0 ? o.moji_d0 : 0.5).i32(k);
  b.f64(o.size_x).f64(s.d()).f64(o.kankaku);
  b.i32(s.i()).i32(s.i()).f64(s.d()).f64(s.d()).i32(s.i());
  for (int k = 0; k < 5; ++k)
    b.f64(s.d());
  // The last header double has a fixed, unusual value, so the check proves the reader reached the
  // end of the header.
  m.zure_y2 = -7.25;
  b.f64(m.zure_y2);
  if (marks) *marks = m;
  return b.str();
}

// A whole file without entities: header, empty entity list, no definitions,
// and from version 700 an empty image section.
std::string FileBytes(const HeaderOpts& o, Marks* marks = nullptr) {
  // After the header come two 16-bit zero counts, and from 700 on a 32-bit zero image count.
  std::string s = HeaderBytes(o, marks);
  Bytes tail;
  tail.u16(0).u16(0);
  if (o.ver >= 700) tail.u32(0);
  return s + tail.str();
}

// FileIn only takes a path, so the bytes go through a file in a temporary directory.
bool ReadBytes(TJwwData& d, const std::string& bytes) {
  TempDir dir;
  test::WriteFile(dir / "d.jww", bytes);
  return d.FileIn(platform::PathToU16(dir / "d.jww"));
}

class HeaderVersions : public ::testing::TestWithParam<int32_t> {};

// Every version gate, both directions: the reader puts each value where the
// layout says, and writing back gives the same bytes, with the reserved bytes
// rewritten.
TEST_P(HeaderVersions, ReadsLayoutAndWritesItBack) {
  const int32_t ver = GetParam();
  HeaderOpts o;
  o.ver = ver;
  Marks m;
  // The expected bytes carry the writer's reserved values (0x20 and 0). The input uses 0xAB and
  // 0xCD, so equality after the write shows the writer rewrites those bytes.
  const std::string expected = FileBytes(o, &m);
  o.reserved = 0xAB;
  o.reserved4 = 0xCD;
  const std::string input = FileBytes(o);

  TJwwData d;
  d.BindImageExr = true;  // so that a version-700 file is read to its end
  ASSERT_TRUE(ReadBytes(d, input)) << d.LastError().message;
  // The read end equals the input size, so every byte was consumed, including the version-700
  // image count.
  EXPECT_EQ(d.LastReadEnd(), input.size());
  const TEntJwwHeader& h = d.Enthd;
  EXPECT_EQ(h.jwID, u"JwwData.");
  EXPECT_EQ(h.jwVer, ver);
  EXPECT_EQ(h.strMemo, u"memo");
  EXPECT_EQ(h.nZumen, 4);
  EXPECT_EQ(h.nWriteGLay, 1);
  EXPECT_EQ(d.EntLay[17].aanLay, m.lay17_state);
  EXPECT_EQ(d.EntLgrp[15].adScale, m.lgrp15_scale);
  EXPECT_EQ(d.EntLay[255].aStrLayName, u"L255");
  EXPECT_EQ(d.EntLgrp[15].aStrGLayName, u"G15");
  EXPECT_EQ(h.nMaxDrawWid, -50);
  EXPECT_EQ(h.dPrtBairitsu, 2.5);
  EXPECT_EQ(h.dTenkuuZuLevel, ver >= 300 ? 301.5 : 0.0);
  EXPECT_EQ(h.dTenkuuZuEnkoR, ver >= 300 ? 302.5 : 0.0);
  for (int k = 0; k < 8; ++k) {
    const bool stored = ver >= 231 || k < 4;
    // With version 230, for example, k = 5 is not stored, so it must stay 1.0. k = 2 must read
    // back as 12.0.
    EXPECT_EQ(h.dZoomJumpBairitsu[k], stored ? 10.0 + k : 1.0) << k;
    EXPECT_EQ(h.nZoomJumpGLay[k], ver >= 231 ? k : -1) << k;
  }
  EXPECT_EQ(h.nMojiBG, ver >= 231 ? 77 : 0);
  EXPECT_EQ(h.adFukusenSuuchi[9], m.fukusen9);
  EXPECT_EQ(d.EntCol[9].aPenColor, 9 * 0x111111);
  EXPECT_EQ(d.EntCol[3].anPrtPenWidth, 103);
  EXPECT_EQ(d.EntCol[3].adPrtTenHankei, 3.5);
  EXPECT_EQ(d.EntLtp2[4].anPrtTokushuSenPich, m.ltp2_4_prt_pitch);
  EXPECT_EQ(h.nPrtDpi, ver >= 600 ? 3 : 0);
  EXPECT_EQ(h.nPrtDispOnlyNonDraw, 7);
  EXPECT_EQ(h.lnDrawTime, ver >= 223 ? 3725 : 0);
  EXPECT_EQ(h.dSenNagasaSnpou, ver >= 225 ? 225.5 : 0.0);
  EXPECT_EQ(h.nSolidNinniColor, ver >= 230 ? 10 : 0);
  EXPECT_EQ(h.SolidColor, ver >= 230 ? 0xC0C0C0 : 0);
  ASSERT_EQ(d.EntColS.size(), 257u);
  ASSERT_EQ(d.EntLtpS.size(), 33u);
  EXPECT_EQ(d.EntColS[5].astrUDColorName, ver >= 420 ? u"C5" : u"");
  EXPECT_EQ(d.EntColS[256].aPenColor, ver >= 420 ? 0x10000 + 256 : 0);
  EXPECT_EQ(d.EntLtpS[32].astrUDLTypeName, ver >= 420 ? u"T32" : u"");
  EXPECT_EQ(d.EntLtpS[32].aadUDLTypePitch[9], ver >= 420 ? m.ltps32_pitch9 : 0.0);
  EXPECT_EQ(d.EntMoj[9].adMojiX, 10.0);
  EXPECT_EQ(d.EntMoj[9].anMojiCol, 9);
  EXPECT_EQ(h.adMojiKijunZureY2, m.zure_y2);

  std::string out;
  // Written at the same version that was read, so each gate gives the same rows as the fixture.
  ASSERT_TRUE(d.FileOutToBuffer(out, ver));
  EXPECT_EQ(out, expected);
}

// Versions on both sides of each gate (223, 225, 230, 231, 300, 420, 600), plus the lowest
// accepted version 220 and the highest, 700.
INSTANTIATE_TEST_SUITE_P(Gates, HeaderVersions,
                         ::testing::Values(220, 222, 223, 224, 225, 229, 230, 231, 299, 300, 419,
                                           420, 599, 600, 700));

// Per this table, negative values below -100 set SenHaba100, while -100, zero and positive values
// do not. Some values, such as -500, -501 and INT32_MIN, fall back to -100.
TEST(HeaderRead, LineWidthModes) {
  struct Case {
    int32_t v;
    bool haba100;
    int32_t bak;
  } cases[] = {{-450, true, -50},  {-250, true, 50},       {-150, true, -100}, {-100, false, -100},
               {-101, true, -100}, {-401, true, -1},       {-500, true, -100}, {-300, true, 100},
               {-201, true, 1},    {-501, true, -100},     {-400, true, -100}, {0, false, 0},
               {5, false, 5},      {INT32_MIN, true, -100}};
  for (const Case& c : cases) {
    EXPECT_EQ(SenHaba100(c.v), c.haba100) << c.v;
    EXPECT_EQ(MaxDrawWidBak(c.v), c.bak) << c.v;
  }
  // Through the reader: the stored value is kept.
  HeaderOpts o;
  // The reader keeps the stored -450 and derives the flag and the backup value from it.
  o.max_draw_wid = -450;
  TJwwData d;
  ASSERT_TRUE(ReadBytes(d, FileBytes(o)));
  EXPECT_EQ(d.Enthd.nMaxDrawWid, -450);
  EXPECT_TRUE(d.Enthd.bSenHaba100);
  EXPECT_EQ(d.Enthd.nMaxDrawWidBak, -50);
}

// NaN and infinities: widths fall back to 3.0, and spacing and D fall back to 0.0, whatever their
// sign.
TEST(HeaderRead, TextSizesThatAreNotFiniteAreRepaired) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  HeaderOpts o;
  o.moji_x0 = nan;
  o.moji_d0 = -inf;
  o.size_x = inf;
  o.kankaku = nan;
  TJwwData d;
  ASSERT_TRUE(ReadBytes(d, FileBytes(o)));
  EXPECT_EQ(d.EntMoj[0].adMojiX, 3.0);
  EXPECT_EQ(d.EntMoj[0].adMojiD, 0.0);
  EXPECT_EQ(d.Enthd.dMojiSizeX, 3.0);
  EXPECT_EQ(d.Enthd.dMojiKankaku, 0.0);
}

// Writes d as ver and reads it back.
TJwwData RoundTrip(TJwwData& d, int32_t ver) {
  std::string bytes;
  EXPECT_TRUE(d.FileOutToBuffer(bytes, ver));
  TJwwData back;
  EXPECT_TRUE(ReadBytes(back, bytes)) << back.LastError().message;
  return back;
}

// The writer keeps values in range: screen colours outside 0..0xFFFFFF become 0, and screen widths
// go to 1..16. Print widths go to 1..500 and radii to 0.1..10. Entry 0's print colour is always
// 0xFFFFFF. Text sizes lose their sign and lie in 1e-10..1e10, while D and spacing keep their
// sign.
TEST(HeaderWrite, ClampsAndFixedValues) {
  TJwwData d;
  d.DataDefaultSet();
  d.EntCol[2].aPenColor = 0x1000000;
  d.EntCol[2].anPenWidth = 0;
  d.EntCol[3].aPenColor = -1;
  d.EntCol[3].anPenWidth = 20;
  d.EntCol[0].aPrtPenColor = 5;
  d.EntCol[2].aPrtPenColor = 0x1000000;
  d.EntCol[2].anPrtPenWidth = 0;
  d.EntCol[3].anPrtPenWidth = 600;
  d.EntCol[2].adPrtTenHankei = 0.01;
  d.EntCol[3].adPrtTenHankei = 11;
  d.EntMoj[0].adMojiX = -2.5;
  d.EntMoj[0].adMojiY = 0;
  d.EntMoj[0].adMojiD = -4;
  d.EntMoj[1].adMojiX = 1e11;
  d.Enthd.dMojiSizeX = -1e-12;
  d.Enthd.dMojiSizeY = 2e10;
  d.Enthd.dMojiKankaku = -1.5;
  TJwwData back = RoundTrip(d, 600);
  EXPECT_EQ(back.EntCol[2].aPenColor, 0);
  EXPECT_EQ(back.EntCol[2].anPenWidth, 1);
  EXPECT_EQ(back.EntCol[3].aPenColor, 0);
  EXPECT_EQ(back.EntCol[3].anPenWidth, 16);
  EXPECT_EQ(back.EntCol[0].aPrtPenColor, 0xFFFFFF);
  EXPECT_EQ(back.EntCol[2].aPrtPenColor, 0);
  EXPECT_EQ(back.EntCol[2].anPrtPenWidth, 1);
  EXPECT_EQ(back.EntCol[3].anPrtPenWidth, 500);
  EXPECT_EQ(back.EntCol[2].adPrtTenHankei, 0.1);
  EXPECT_EQ(back.EntCol[3].adPrtTenHankei, 10.0);
  EXPECT_EQ(back.EntMoj[0].adMojiX, 2.5);
  EXPECT_EQ(back.EntMoj[0].adMojiY, 1e-10);
  EXPECT_EQ(back.EntMoj[0].adMojiD, -4.0);
  EXPECT_EQ(back.EntMoj[1].adMojiX, 1e10);
  EXPECT_EQ(back.Enthd.dMojiSizeX, 1e-10);
  EXPECT_EQ(back.Enthd.dMojiSizeY, 1e10);
  EXPECT_EQ(back.Enthd.dMojiKankaku, -1.5);
  // The writer changes nothing in the document.
  EXPECT_EQ(d.EntCol[0].aPrtPenColor, 5);
  EXPECT_EQ(d.EntMoj[0].adMojiX, -2.5);
}

// At 420, -450 is written as -101, and from 421 it is kept. From 600 a dpi of 0 is written as 1.
// At 599 the dpi is not stored at all and reads back as 0.
TEST(HeaderWrite, MaxDrawWidAndCombinedPrintValueByVersion) {
  struct Case {
    int32_t ver;
    int32_t max_draw_wid;
    int32_t dpi, disp;
    int32_t want_wid, want_dpi, want_disp;
  } cases[] = {
      {420, -450, 0, 7, -101, 0, 7},  // before 600 the print value is the mode alone
      {421, -450, 0, 7, -450, 0, 7}, {600, -100, 0, 7, -100, 1, 7},  // dpi 0 is written as 1
      {600, -300, 3, 7, -300, 3, 7}, {599, -300, 3, 7, -300, 0, 7}, {420, -101, 2, 0, -101, 0, 0},
  };
  for (const Case& c : cases) {
    TJwwData d;
    d.DataDefaultSet();
    d.Enthd.nMaxDrawWid = c.max_draw_wid;
    d.Enthd.nPrtDpi = c.dpi;
    d.Enthd.nPrtDispOnlyNonDraw = c.disp;
    TJwwData back = RoundTrip(d, c.ver);
    EXPECT_EQ(back.Enthd.nMaxDrawWid, c.want_wid) << c.ver;
    EXPECT_EQ(back.Enthd.nPrtDpi, c.want_dpi) << c.ver;
    EXPECT_EQ(back.Enthd.nPrtDispOnlyNonDraw, c.want_disp) << c.ver;
  }
}

TEST(HeaderWrite, ReservedBytesAndCombinedPrintValueBytes) {
  TJwwData d;
  d.DataDefaultSet();
  d.Enthd.nPrtDpi = 0;
  d.Enthd.nPrtDispOnlyNonDraw = 7;
  std::string out;
  ASSERT_TRUE(d.FileOutToBuffer(out, 600));
  // identifier, version, empty memo, nZumen and nWriteGLay, 16 groups of 148 bytes
  const size_t reserved = 8 + 4 + 1 + 8 + 16 * 148;
  EXPECT_EQ(out.substr(reserved, 56), std::string(56, ' '));
  EXPECT_EQ(out.substr(reserved + 56 + 20, 4), std::string(4, '\0'));
  // Version 600 writes 17 for print mode 7 without a resolution; 500 writes 7.
  HeaderOpts o;
  o.ver = 600;
  o.print_value = 17;
  TJwwData a;
  // The stored 17 reads as dpi 1. Setting dpi 0 and writing at 600 still yields 17, because dpi 0
  // is written as 1.
  ASSERT_TRUE(ReadBytes(a, FileBytes(o)));
  EXPECT_EQ(a.Enthd.nPrtDpi, 1);
  a.Enthd.nPrtDpi = 0;
  std::string out600, out500;
  ASSERT_TRUE(a.FileOutToBuffer(out600, 600));
  EXPECT_EQ(out600, FileBytes(o));
  o.ver = 500;
  // Before 600 the same document is written with the mode alone, 7.
  o.print_value = 7;
  ASSERT_TRUE(a.FileOutToBuffer(out500, 500));
  EXPECT_EQ(out500, FileBytes(o));
}

// A drawing read from a version without SXF tables, written as version 420:
// every colour and line type gets a name, and entries without a usable
// pattern get the placeholder pattern.
TEST(HeaderWrite, SxfTablesFromAnOlderDrawing) {
  HeaderOpts o;
  o.ver = 419;
  TJwwData d;
  ASSERT_TRUE(ReadBytes(d, FileBytes(o)));
  // The 419 file leaves the SXF tables with empty names and zero values, so every entry goes
  // through the writer's naming and filling rules.
  TJwwData back = RoundTrip(d, 420);
  for (int i = 0; i < 257; ++i) {
    EXPECT_EQ(back.EntColS[i].astrUDColorName, U("Color_" + std::to_string(i))) << i;
    EXPECT_EQ(back.EntColS[i].aPenColor, 0);
    EXPECT_EQ(back.EntColS[i].aPrtPenColor, 0);
  }
  for (int i = 0; i < 33; ++i) {
    const TEntJwwLineTypeExNo& t = back.EntLtpS[i];
    EXPECT_EQ(t.astrUDLTypeName, U("LType_" + std::to_string(i))) << i;
    // Entries up to 16 keep their fixed pattern, and entries from 17 on are undefined here, so
    // they get the two-segment placeholder.
    if (i <= 16) {
      EXPECT_EQ(t.alLType, -1) << i;
      EXPECT_EQ(t.anUDLTypeSegment, 0) << i;
    } else {
      EXPECT_EQ(static_cast<uint32_t>(t.alLType), 0xC3C3C3C3u) << i;
      EXPECT_EQ(t.anTokushuSenUintDot, 8);
      EXPECT_EQ(t.anTokushuSenPich, 1);
      EXPECT_EQ(t.anPrtTokushuSenPich, 8);
      EXPECT_EQ(t.anUDLTypeSegment, 2);
      EXPECT_EQ(t.aadUDLTypePitch[0], 1.0);
      EXPECT_EQ(t.aadUDLTypePitch[1], 1.0);
      EXPECT_EQ(t.aadUDLTypePitch[2], 0.0);
    }
  }
}

TEST(HeaderWrite, SxfNamesPrinterColoursAndUndefinedLineTypes) {
  TJwwData d;
  d.DataDefaultSet();
  // A space, an ideographic space and a control character count as blank, so the entry gets its
  // default name.
  d.EntColS[3].astrUDColorName = u" \u3000\x01";  // blank
  d.EntColS[4].astrUDColorName = u"^m\\n";        // nothing left after clean-up
  // The control character is dropped and the rest of the name is kept.
  d.EntColS[5].astrUDColorName = u"my\x02red";
  d.EntColS[16].aPrtPenColor = 0x123;
  d.EntColS[20].aPenColor = 0x456;
  d.EntColS[20].aPrtPenColor = 0x789;  // from entry 17 on the screen colour is printed
  // A zero pattern on a fixed entry is written as -1.
  d.EntLtpS[2].alLType = 0;
  d.EntLtpS[5].astrUDLTypeName = u"   ";
  d.EntLtpS[18].anUDLTypeSegment = 3;  // undefined: placeholder, whatever its name
  d.EntLtpS[19].anUDLTypeSegment = 8;
  d.EntLtpS[19].astrUDLTypeName = u"mine";
  d.EntLtpS[19].alLType = 0x0F0F0F0F;
  d.EntLtpS[19].aadUDLTypePitch[7] = 9.5;
  d.EntLtpS[10].anUDLTypeSegment = 3;  // below 17 the segment count is free
  TJwwData back = RoundTrip(d, 700);
  EXPECT_EQ(back.EntColS[3].astrUDColorName, u"Color_3");
  EXPECT_EQ(back.EntColS[4].astrUDColorName, u"Color_4");
  EXPECT_EQ(back.EntColS[5].astrUDColorName, u"myred");
  EXPECT_EQ(back.EntColS[1].astrUDColorName, u"black");
  EXPECT_EQ(back.EntColS[16].aPrtPenColor, 0x123);
  EXPECT_EQ(back.EntColS[20].aPrtPenColor, 0x456);
  EXPECT_EQ(back.EntLtpS[2].alLType, -1);
  EXPECT_EQ(back.EntLtpS[5].astrUDLTypeName, u"LType_5");
  EXPECT_EQ(back.EntLtpS[18].astrUDLTypeName, u"LType_18");
  EXPECT_EQ(back.EntLtpS[18].anUDLTypeSegment, 2);
  EXPECT_EQ(static_cast<uint32_t>(back.EntLtpS[18].alLType), 0xC3C3C3C3u);
  EXPECT_EQ(back.EntLtpS[19].astrUDLTypeName, u"mine");
  EXPECT_EQ(back.EntLtpS[19].alLType, 0x0F0F0F0F);
  EXPECT_EQ(back.EntLtpS[19].anUDLTypeSegment, 8);
  EXPECT_EQ(back.EntLtpS[19].aadUDLTypePitch[7], 9.5);
  EXPECT_EQ(back.EntLtpS[10].anUDLTypeSegment, 3);
  EXPECT_EQ(back.EntLtpS[1].astrUDLTypeName, u"continuous");
}

// A document that never had tables (no read, no defaults) still writes a
// complete header: missing entries are written as zero records.
TEST(HeaderWrite, EmptyDocumentWritesFullHeader) {
  // No read and no DataDefaultSet, so every table is empty. The writer still writes full records,
  // with its clamps applied: print colour 0 becomes 0xFFFFFF and width 0 becomes 1.
  TJwwData d;
  std::string out;
  ASSERT_TRUE(d.FileOutToBuffer(out, 700));
  TJwwData back;
  back.BindImageExr = true;
  ASSERT_TRUE(ReadBytes(back, out));
  EXPECT_EQ(back.LastReadEnd(), out.size());
  EXPECT_EQ(back.EntCol[0].aPrtPenColor, 0xFFFFFF);
  EXPECT_EQ(back.EntCol[1].anPenWidth, 1);
  EXPECT_EQ(back.EntColS[256].astrUDColorName, u"Color_256");
}

// A constructed document has empty tables but the non-zero defaults: scales of 1.0 and zoom group
// -1.
TEST(Defaults, CreateGivesTheEmptyState) {
  TJwwData d;
  EXPECT_TRUE(d.EntLay.empty());
  EXPECT_TRUE(d.EntColS.empty());
  EXPECT_TRUE(d.EntMoj.empty());
  EXPECT_EQ(d.Enthd.jwVer, 0);
  EXPECT_TRUE(d.Enthd.jwID.empty());
  EXPECT_EQ(d.Enthd.dBairitsu, 1.0);
  EXPECT_EQ(d.Enthd.dPrtBairitsu, 1.0);
  EXPECT_EQ(d.Enthd.dMemoriX, 1.0);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(d.Enthd.nZoomJumpGLay[k], -1);
    EXPECT_EQ(d.Enthd.dZoomJumpBairitsu[k], 1.0);
  }
  EXPECT_EQ(d.BindImageN, 0);
  EXPECT_TRUE(d.BindImageFolder.empty());
  EXPECT_FALSE(d.BindImageExp);
  EXPECT_FALSE(d.BindImageExr);
  EXPECT_EQ(d.FileOutOpt, 0);
}

TEST(Defaults, DataDefaultSetValues) {
  TJwwData d;
  d.DataDefaultSet();
  const TEntJwwHeader& h = d.Enthd;
  EXPECT_EQ(h.jwID, u"JwwData.");
  EXPECT_EQ(h.jwVer, 600);
  EXPECT_EQ(h.lnSunpou1, 2001112);
  EXPECT_EQ(h.lnSunpou5, 4100);
  EXPECT_EQ(h.nMaxDrawWid, -300);
  EXPECT_TRUE(h.bSenHaba100);
  EXPECT_EQ(h.nMaxDrawWidBak, 100);
  EXPECT_EQ(h.dMemoriHyoujiMin, 15.0);
  EXPECT_EQ(h.dKageIdo, 36.0);
  EXPECT_EQ(h.dTenkuuZuEnkoR, 100.0);
  EXPECT_EQ(h.nMojiBG, 1);
  EXPECT_EQ(h.adFukusenSuuchi[0], 50.0);
  EXPECT_EQ(h.adFukusenSuuchi[9], 500.0);
  EXPECT_EQ(h.nColorPrint, 1);
  EXPECT_EQ(h.nPrtDpi, 1);
  EXPECT_EQ(h.dEye_H_Ichi_3, -4500);
  EXPECT_EQ(h.dEye_Y_Ichi_2, 1000000.0);
  EXPECT_EQ(h.dEye_V_Ichi_3, 35.2643896827547);
  EXPECT_EQ(h.nSolidNinniColor, 10);
  EXPECT_EQ(h.SolidColor, 0xC0C0C0);
  EXPECT_EQ(h.nMojiColor, 2);
  EXPECT_EQ(h.nMojiShu, 3);
  EXPECT_EQ(h.adMojiKijunZureX0, -1.0);
  EXPECT_EQ(h.adMojiKijunZureY2, 1.0);
  EXPECT_EQ(h.nZoomJumpGLay[7], -1);

  ASSERT_EQ(d.EntLgrp.size(), 16u);
  EXPECT_EQ(d.EntLgrp[0].anGLay, 3);
  EXPECT_EQ(d.EntLgrp[1].anGLay, 2);
  EXPECT_EQ(d.EntLgrp[15].adScale, 1.0);
  ASSERT_EQ(d.EntLay.size(), 256u);
  for (size_t i = 0; i < 256; ++i)
    EXPECT_EQ(d.EntLay[i].aanLay, i % 16 == 0 ? 3 : 2) << i;
  ASSERT_EQ(d.EntCol.size(), 10u);
  EXPECT_EQ(d.EntCol[1].aPenColor, 0xC0C000);
  EXPECT_EQ(d.EntCol[8].aPrtPenColor, 0x0000FF);
  EXPECT_EQ(d.EntCol[8].anPrtPenWidth, 68);
  EXPECT_EQ(d.EntCol[3].adPrtTenHankei, 0.4);
  ASSERT_EQ(d.EntLtp1.size(), 8u);
  EXPECT_EQ(static_cast<uint32_t>(d.EntLtp1[3].alLType), 0xF99FF99Fu);
  EXPECT_EQ(d.EntLtp1[3].anTokushuSenUintDot, 16);
  ASSERT_EQ(d.EntLtp2.size(), 5u);
  EXPECT_EQ(static_cast<uint32_t>(d.EntLtp2[4].alLType), 0xCCB2B32Au);
  EXPECT_EQ(d.EntLtp2[4].anPrtTokushuSenPich, 25);
  ASSERT_EQ(d.EntLtp3.size(), 4u);
  EXPECT_EQ(d.EntLtp3[3].anPrtTokushuSenPich, 40);
  ASSERT_EQ(d.EntMoj.size(), 10u);
  EXPECT_EQ(d.EntMoj[1].adMojiX, 2.5);
  EXPECT_EQ(d.EntMoj[9].anMojiCol, 5);
  ASSERT_EQ(d.EntColS.size(), 257u);
  EXPECT_EQ(d.EntColS[0].astrUDColorName, u"Color_0");
  EXPECT_EQ(d.EntColS[0].aPrtPenColor, 400);
  EXPECT_EQ(d.EntColS[14].astrUDColorName, u"lavender");
  EXPECT_EQ(d.EntColS[14].aPenColor, 0xFF4080);
  EXPECT_EQ(d.EntColS[256].astrUDColorName, u"Color_256");
  EXPECT_EQ(d.EntColS[256].aPenColor, 0xC0C0C0);
  EXPECT_EQ(d.EntColS[100].adPrtTenHankei, 0.18);
  ASSERT_EQ(d.EntLtpS.size(), 33u);
  EXPECT_EQ(d.EntLtpS[0].astrUDLTypeName, u"Ltype_0");
  EXPECT_EQ(d.EntLtpS[15].astrUDLTypeName, u"double-dashed triplicate-dotted");
  EXPECT_EQ(d.EntLtpS[15].anUDLTypeSegment, 10);
  EXPECT_EQ(d.EntLtpS[15].aadUDLTypePitch[9], 1.5);
  EXPECT_EQ(d.EntLtpS[6].aadUDLTypePitch[7], 1.5);
  EXPECT_EQ(d.EntLtpS[6].aadUDLTypePitch[8], 0.0);
  EXPECT_EQ(d.EntLtpS[32].astrUDLTypeName, u"LType_32");
  EXPECT_EQ(d.EntLtpS[32].anPrtTokushuSenPich, 48);
  EXPECT_EQ(d.EntLtpS[32].aadUDLTypePitch[1], 6.0);
}

// DataDefaultSet resets the header and tables but keeps the entity lists. DataFree clears
// entities, tables, the output option and MojiEncode, but keeps the image folder and both image
// switches.
TEST(Defaults, DefaultSetKeepsEntitiesAndDataFreeKeepsImageSettings) {
  TJwwData d;
  d.BindImageFolder = u"/tmp/img/";
  d.BindImageExp = true;
  d.BindImageExr = true;
  d.EntLine.resize(1);
  d.EntLineN = 1;
  d.EntNo = {{kEntLine, 0}};
  d.Enthd.n1 = 1;
  d.DataDefaultSet();
  EXPECT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntNo.size(), 1u);
  d.FileOutOpt = 32;
  d.MojiEncode = true;
  d.DataFree();
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_TRUE(d.EntNo.empty());
  EXPECT_TRUE(d.EntLay.empty());
  EXPECT_EQ(d.FileOutOpt, 0);
  EXPECT_FALSE(d.MojiEncode);
  EXPECT_EQ(d.BindImageFolder, u"/tmp/img/");
  EXPECT_TRUE(d.BindImageExp);
  EXPECT_TRUE(d.BindImageExr);
}

}  // namespace
}  // namespace jwwkit
