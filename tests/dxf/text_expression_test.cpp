#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/paths.h"
#include "dxf/text_expression.h"

namespace jwwkit {
namespace {

// Days since 1899-12-30 plus the time of day.
TDateTime At(int32_t days, int32_t h, int32_t m, int32_t s) {
  return days + (h * 3600 + m * 60 + s) / 86400.0;
}

std::string Utf8(const UString& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The drawing C:\Users\taro\図面\平面 01.jww, last written 2024-01-05 09:03:07
// (a Friday, Reiwa 6), exported on 2019-05-01 14:30:00 (a Wednesday, the first
// day of Reiwa), so that no test reads the clock or the disk.
TDXF_Moji_Exp_Info Context() {
  TDXF_Moji_Exp_Info e;
  e.filename = u"C:\\Users\\taro\\\u56F3\u9762\\\u5E73\u9762 01.jww";
  e.filedate = At(45296, 9, 3, 7);
  e.nowdate = At(43586, 14, 30, 0);
  e.memo1 = u"first";
  e.memo2 = u"rest";
  e.scale[0] = 0.01;
  e.scale[1] = 2.0;
  e.scale[2] = 1.0 / 3.0;
  e.prtscale = 2.0;
  e.drawtime = 3690;
  e.refs = {{u"%%name", u"Taro"}, {u"%%name", u"second"}, {u"%%kai", u"3F"}};
  return e;
}

struct Exp1Case {
  int32_t ly;
  const char16_t* in;
  const char16_t* out;
};

void ExpectExpansions(const TDXF_Moji_Exp_Info& e, std::initializer_list<Exp1Case> cases) {
  for (const Exp1Case& c : cases) {
    EXPECT_EQ(Utf8(GetMojiExp1(e, c.ly, c.in)), Utf8(c.out)) << Utf8(c.in) << " on layer " << c.ly;
  }
}

TEST(TextExpression, FileNamesAndFolders) {
  const TDXF_Moji_Exp_Info e = Context();
  ExpectExpansions(e, {
                          {4, u"%F", e.filename.c_str()},
                          {4, u"&F", e.filename.c_str()},
                          {4, u"$F", e.filename.c_str()},
                          {4, u"%F1", u"\u56F3\u9762"},  // the folder holding the file
                          {4, u"%F2", u"taro"},
                          {4, u"&F4", u"C:"},
                          {4, u"$F9", u"C:"},   // deeper than the path: the first name
                          {4, u"%F12", u"C:"},  // "12" is in "1".."9" as text
                          {4, u"%F1x", u"%F1x"},
                          {4, u"&f", u"\u5E73\u9762 01"},
                          {4, u"&fs1", u"\u5E73\u9762 01"},  // no blanks before the first
                          {4, u"&fs3", u" "},                // the blank before "0"
                          {4, u"&fs9", u""},  // fewer than 9 non-blanks, no trailing blank
                          {4, u"%f", u"\u5E73\u9762 01.jww"},
                          {4, u"%f3", u"\u5E73\u9762"},  // 2nd starts at 2 columns < 3
                          {4, u"%f2", u"\u5E73"},
                          {4, u"%fa", u"\u5E73\u9762 01.jw"},   // 10 columns
                          {4, u"%ff", u"\u5E73\u9762 01.jww"},  // beyond the name: all of it
                          {4, u"%f12", u"%f12"},  // a code, but no single column digit
                      });
}

TEST(TextExpression, FileDateForms) {
  const TDXF_Moji_Exp_Info e = Context();
  ExpectExpansions(e, {
                          {4, u"=F", u"2024/01/05 09:03:07"},
                          {4, u"_F", u"2024/ 1/ 5  9: 3: 7"},
                          {4, u"=f", u"2024/01/05"},
                          {4, u"_f", u"2024/ 1/ 5"},
                          {4, u"=y", u"24"},
                          {4, u"=m", u"01"},
                          {4, u"_m", u" 1"},
                          {4, u"=ma", u"JAN"},
                          {4, u"=d", u"05"},
                          {4, u"=w", u"\u91D1"},  // Friday
                          {4, u"=W", u"FRI"},
                          {4, u"_wa", u"FRI"},
                          {4, u"=h", u"a09"},
                          {4, u"_h", u"a 9"},
                          {4, u"=H", u"09"},
                          {4, u"=M", u"03"},
                          {4, u"_S", u" 7"},
                          {4, u"=n", u"\u524D"},  // morning
                          {4, u"=N", u"AM09"},
                          // The era in use on that day: Reiwa 6, not Heisei 36.
                          {4, u"=Y", u"06"},
                          {4, u"_Y", u" 6"},
                          {4, u"=E", u"6"},
                          {4, u"=j", u"06\u5E7401\u670805\u65E5"},
                          {4, u"_J", u"\u4EE4\u548C 6\u5E74 1\u6708 5\u65E5"},
                          {4, u"=G", u"R"},
                          {4, u"=G\uFF27", u"\u4EE4\u548C"},
                          {4, u"=G\uFF27\uFF25", u"\u4EE4\u548C6"},
                          {4, u"=G\uFF27\uFF25\uFF25", u"\u4EE4\u548C06"},
                      });
}

TEST(TextExpression, ExportDateFormsAndPadding) {
  const TDXF_Moji_Exp_Info e = Context();
  ExpectExpansions(e, {
                          {4, u"&y", u"19"},
                          {4, u"%m", u"05"},  // "%" pads with 0
                          {4, u"&m", u" 5"},  // "&" with a blank on the left
                          {4, u"$m", u"5 "},  // "$" with a blank on the right
                          {4, u"$d", u"1 "},
                          {4, u"%ma", u"MAY"},
                          {4, u"%h", u"p02"},
                          {4, u"&H", u"14"},
                          {4, u"%M", u"30"},
                          {4, u"&S", u" 0"},
                          {4, u"%w", u"\u6C34"},  // Wednesday
                          {4, u"$W", u"WED"},
                          {4, u"%n", u"\u5F8C"},  // afternoon
                          {4, u"&N", u"PM 2"},
                          {4, u"%Y", u"01"},
                          {4, u"%E", u"\u5143"},  // first year
                          {4, u"%j", u"\u5143\u5E7405\u670801\u65E5"},
                          {4, u"&J", u"\u4EE4\u548C\u5143\u5E74 5\u6708 1\u65E5"},
                          {4, u"%j1", u"\u5143\u5E74"},
                          {4, u"$J2", u"\u4EE4\u548C\u5143\u5E745 \u6708"},
                          {4, u"%G", u"R"},
                          {4, u"%j12", u"%j12"},  // a code, but not one digit
                      });
}

TEST(TextExpression, MemoScaleDrawingTimeAndReferences) {
  const TDXF_Moji_Exp_Info e = Context();
  ExpectExpansions(e, {
                          {4, u"%mm", u"first\u3000rest"},
                          {4, u"%m1", u"first"},
                          {4, u"%m2", u"rest"},
                          {4, u"%SS", u"1/100"},  // group 0, scale 0.01
                          {4, u"%ss", u"100"},
                          {19, u"%SP", u"1/50"},  // print scale 2
                          {19, u"%sp", u"50"},
                          {20, u"%SS", u"2/1"},  // group 1, scale 2
                          {20, u"%ss", u"2"},
                          {20, u"%SP", u"2/1"},
                          {36, u"%SS", u"1/3"},  // 1/3 rounded to three decimals
                          {2, u"%SS", u"1/1"},   // default layers have scale 1
                          {4000, u"%SS", u"1/1"},
                          {4, u"&T", u"1 :  2"},  // 3690 s + 30 s = 1 h 2 min
                          {4, u"%T", u"1 : 02"},
                          {4, u"=T", u"1 : 02"},
                          {4, u"_T", u"1 :  2"},
                          {4, u"$T", u"1 : 2 "},
                          {4, u"%%name", u"Taro"},  // the first pair that matches
                          {4, u"%%kai", u"3F"},
                          {4, u"%%none", u"%%none"},
                          {4, u"abc", u"abc"},
                          {4, u"%", u"%"},
                          {4, u"", u""},
                      });
}

TEST(TextExpression, EmptyMemoMissingFileAndBareName) {
  TDXF_Moji_Exp_Info e;
  e.filename = u"plan.jww";
  // The caller takes the date through the file helpers: a missing file gives 0.
  e.filedate = FileWriteTime(u"/nonexistent-folder-of-jwwkit/plan.jww");
  EXPECT_EQ(e.filedate, 0.0);
  e.nowdate = -20000;  // 1845
  e.drawtime = -100;
  e.scale[0] = 0.0;
  ExpectExpansions(e, {
                          {4, u"%mm", u"%mm"},
                          {4, u"%m1", u"%m1"},
                          {4, u"%F", u"plan.jww"},
                          {4, u"%F1", u""},  // no folder part: nothing, no crash
                          {4, u"=F", u"1899/12/30 00:00:00"},
                          {4, u"=w", u"\u571F"},  // a Saturday
                          {4, u"=Y", u"32"},      // Meiji 32
                          {4, u"=J", u"\u660E\u6CBB32\u5E7412\u670830\u65E5"},
                          {4, u"%J", u""},  // "now" before the first era has none
                          {4, u"%G", u""},
                          {4, u"%T", u"0 : 00"},  // a negative time counts as none
                          {4, u"%SS", u"%SS"},    // a scale of 0 has no ratio
                      });
  e.memo2 = u"only";
  e.drawtime = INT_MAX;
  ExpectExpansions(e, {{4, u"%mm", u"only"}, {4, u"%T", u"596523 : 14"}});
}

TEST(TextExpression, CheckMojiExp1) {
  struct Case {
    const char16_t* s;
    bool code;
  } const cases[] = {
      {u"%%", true},
      {u"%%anything", true},
      {u"%F", true},
      {u"&F5", true},
      {u"$F0", false},
      {u"%F:", false},
      {u"&f", true},
      {u"&fs3", true},
      {u"&fs0", false},
      {u"&fx", false},
      {u"%f", true},
      {u"%fc", true},
      {u"%fg", false},
      {u"%f9", true},
      {u"=F", true},
      {u"_f", true},
      {u"&f1", false},
      {u"=GＧ", true},
      {u"=G\uFF27\uFF25\uFF25", true},
      {u"=x", false},
      {u"%mm", true},
      {u"%m3", false},
      {u"%SS", true},
      {u"%Ss", false},
      {u"$T", true},
      {u"#T", false},
      {u"&ma", true},
      {u"%F", true},
      {u"&J7", true},
      {u"=j7", false},
      {u"%j0", false},
      {u"$wa", true},
      {u"%", false},
      {u"", false},
      {u"ab", false},
      {u"=F1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckMojiExp1(c.s), c.code) << Utf8(c.s);
}

TEST(TextExpression, GetStrNSpace) {
  struct Case {
    const char16_t* f;
    int32_t n;
    const char16_t* out;
  } const cases[] = {
      {u"a  b", 2, u"  "}, {u"ab", 2, u"b"}, {u"ab  ", 3, u"  "},
      {u"ab", 3, u""},     {u"", 1, u""},    {u" a", 1, u" "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetStrNSpace(c.f, c.n), c.out) << Utf8(c.f) << " " << c.n;
}

TEST(TextFormatting, CheckAndVisibleCharacters) {
  struct Case {
    const char16_t* s;
    bool code;
    const char16_t* visible;
  } const cases[] = {
      {u"abc", false, u"abc"},
      {u"ab", false, u"ab"},
      {u"ab\u30FB", true, u"ab"},
      {u"abc\u30FB\u30FB", true, u"abc"},
      {u"\u30FB\u30FB\u30FB", true, u"\u30FB"},  // one dot stays
      {u"abc\uFF65", true, u"abc"},
      {u"ab\uFF65\u30FB", true, u"ab\uFF65"},  // only a final half-width dot goes first
      {u"abc^1", true, u"abc"},                // a final ^1..^9
      {u"a^1b", true, u"a^1b"},                // one inside is plain
      {u"a^zb", false, u"a^zb"},
      {u"m^u2", true, u"m"},
      {u"H^d2O", true, u"HO"},
      {u"a^_b^_c", true, u"abc"},
      {u"^*a^_b^^c", true, u"a^_bc"},  // raw part
      {u"a^$3b", true, u"ab"},
      {u"a^$xb", false, u"ab"},  // not a gap code, but dropped with its argument
      {u"a^c2b", true, u"ab"},
      {u"^ob", true, u"^ob"},  // nothing kept before it: plain
      {u"a^ob", true, u"ab"},
      {u"a^wxyz", true, u"ayz"},      // two half-width: one character goes
      {u"a^wx\u6F22b", true, u"ab"},  // half-width then full-width: both go
      {u"a^w\u6F22\u5B57", true, u"a\u5B57"},
      // Codes at the very end lose only what is missing.
      {u"ab^u", true, u"ab"},
      {u"ab^$", false, u"ab"},
      {u"ab^", false, u"ab^"},
      {u"ab^c", true, u"ab"},
      {u"ab^w", true, u"ab"},
      {u"ab^*", true, u"ab"},
      {u"^^a", true, u"^^a"},  // "^^" ends only a raw part; elsewhere it is plain
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckMojiExp2(c.s), c.code) << Utf8(c.s);
    EXPECT_EQ(Utf8(GetMojiExp2Str(0, c.s)), Utf8(c.visible)) << Utf8(c.s);
  }
}

TEST(TextFormatting, LengthIsThatOfTheVisibleCharacters) {
  EXPECT_DOUBLE_EQ(GetMojiExp2Len(0, 2.0, 1.0, u"m^u2"), 1.0);  // one half-width
  EXPECT_DOUBLE_EQ(GetMojiExp2Len(0, 2.0, 1.0, u"\u6F22\u5B57^_"), 5.0);
  EXPECT_DOUBLE_EQ(GetMojiExp2Len(0, 2.0, 1.0, u"ab^_"), 2.5);
  EXPECT_DOUBLE_EQ(GetMojiExp2Len(1, 2.0, 1.0, u"ab^_"), 5.0);  // vertical: all full width
  // Spacing that would make the length negative: the characters' own widths.
  EXPECT_DOUBLE_EQ(GetMojiExp2Len(0, 1.0, -10.0, u"ab^_"), 2.0);
  EXPECT_GT(GetMojiExp2Len(0, 0.0, 0.0, u"\t\t^_"), 0.0);
  EXPECT_EQ(GetMojiExp2Len(0, 2.0, 1.0, u"^_^_"), 0.0);  // nothing visible
}

// A piece as the test expects it: text, start, end, width, height, colour.
struct Piece {
  const char16_t* st;
  double x1, y1, x2, y2, w, h;
  int32_t col;
};
struct Seg {
  double x1, y1, x2, y2;
  int32_t col;
};

void ExpectPieces(const TDXF_Moji_Exp_Info& e, std::initializer_list<Piece> pieces,
                  std::initializer_list<Seg> lines) {
  ASSERT_EQ(e.eMoji.size(), pieces.size());
  size_t i = 0;
  for (const Piece& p : pieces) {
    const TDXF_ExpMoji& m = e.eMoji[i++];
    SCOPED_TRACE(Utf8(p.st));
    EXPECT_EQ(m.st, p.st);
    EXPECT_NEAR(m.x1, p.x1, 1e-9);
    EXPECT_NEAR(m.y1, p.y1, 1e-9);
    EXPECT_NEAR(m.x2, p.x2, 1e-9);
    EXPECT_NEAR(m.y2, p.y2, 1e-9);
    EXPECT_DOUBLE_EQ(m.w, p.w);
    EXPECT_DOUBLE_EQ(m.h, p.h);
    EXPECT_EQ(m.col, p.col);
  }
  ASSERT_EQ(e.eLine.size(), lines.size());
  i = 0;
  for (const Seg& s : lines) {
    const TDXF_ExpLine& l = e.eLine[i];
    SCOPED_TRACE("line " + std::to_string(i++));
    EXPECT_NEAR(l.x1, s.x1, 1e-9);
    EXPECT_NEAR(l.y1, s.y1, 1e-9);
    EXPECT_NEAR(l.x2, s.x2, 1e-9);
    EXPECT_NEAR(l.y2, s.y2, 1e-9);
    EXPECT_EQ(l.col, s.col);
  }
}

TEST(TextFormatting, SuperscriptAndSubscriptPieces) {
  TDXF_Moji_Exp_Info e = Context();
  // Advance 2, height 4 from (10, 20): "m" full size, "2" half size raised by h/2.
  GetMojiExp2exp(e, 3, 0, 10, 20, 2, 4, 0, u"m^u2");
  ExpectPieces(e, {{u"m", 10, 20, 12, 20, 2, 4, 3}, {u"2", 12, 22, 13, 22, 1, 2, 3}}, {});
  e.eMoji.clear();
  GetMojiExp2exp(e, 3, 0, 0, 0, 2, 4, 0, u"H^d2O");
  ExpectPieces(
      e,
      {{u"H", 0, 0, 2, 0, 2, 4, 3}, {u"2", 2, -0.8, 3, -0.8, 1, 2, 3}, {u"O", 3, 0, 5, 0, 2, 4, 3}},
      {});
}

TEST(TextFormatting, UnderlineAtNinetyDegreesColourAndGap) {
  TDXF_Moji_Exp_Info e = Context();
  e.col[1] = 42;  // pen 2
  // Upwards: u runs along +y, v (left of the text) along -x.
  GetMojiExp2exp(e, 5, 0, 0, 0, 1, 10, 90, u"^_ab^_^c2c^$4d^c0e");
  ExpectPieces(e,
               {{u"ab", 0, 0, 0, 2, 1, 10, 5},
                {u"c", 0, 2, 0, 3, 1, 10, 42},
                {u"d", 0, 4, 0, 5, 1, 10, 42},  // one advance of gap
                {u"e", 0, 5, 0, 6, 1, 10, 5}},
               {{1, 0, 1, 2, 5}});  // under the base line by h/10
}

TEST(TextFormatting, FramesOverlinesAndRuby) {
  TDXF_Moji_Exp_Info e = Context();
  // Frame toggled around "b" (u 1..2, v -0.1h..1.1h), and "^b" framing "c".
  GetMojiExp2exp(e, 1, 0, 0, 0, 1, 10, 0, u"a^#b^#c^b");
  ExpectPieces(e, {{u"abc", 0, 0, 3, 0, 1, 10, 1}},
               {{1, -1, 2, -1, 1},
                {2, -1, 2, 11, 1},
                {2, 11, 1, 11, 1},
                {1, 11, 1, -1, 1},
                {2, -1, 3, -1, 1},
                {3, -1, 3, 11, 1},
                {3, 11, 2, 11, 1},
                {2, 11, 2, -1, 1}});
  e.eMoji.clear();
  e.eLine.clear();
  // Overline of "a", ruby "c" centred above "b", an overline left open to the end.
  GetMojiExp2exp(e, 1, 0, 0, 0, 2, 4, 0, u"a^ob^wc^-d");
  ExpectPieces(e,
               {{u"ab", 0, 0, 4, 0, 2, 4, 1},
                {u"c", 2.5, 4.2, 3.5, 4.2, 1, 2, 1},
                {u"d", 4, 0, 6, 0, 2, 4, 1}},
               {{0, 4.4, 2, 4.4, 1}, {4, 4.4, 6, 4.4, 1}});
}

TEST(TextFormatting, FlagsSlantAndVertical) {
  TDXF_Moji_Exp_Info e = Context();
  GetMojiExp2exp(e, 1, 2, 0, 0, 1, 1, 0, u"a^/b");  // slanted text, then upright
  ASSERT_EQ(e.eMoji.size(), 2u);
  EXPECT_TRUE(e.eMoji[0].syat);
  EXPECT_FALSE(e.eMoji[1].syat);
  EXPECT_FALSE(e.eMoji[0].tate);
  e.eMoji.clear();
  GetMojiExp2exp(e, 1, 1, 0, 0, 1, 1, -90, u"a^/b");
  ASSERT_EQ(e.eMoji.size(), 2u);
  EXPECT_TRUE(e.eMoji[0].tate);
  EXPECT_FALSE(e.eMoji[0].syat);
  EXPECT_TRUE(e.eMoji[1].syat);
}

// Every prefix of texts full of codes: no expansion may look past the end of
// its text (the sanitizer build catches any that does), and no piece keeps a
// code.
TEST(TextFormatting, EveryPrefixOfCodedTextsIsSafe) {
  const UString texts[] = {
      u"a^u^d^c^$^w^o^b^B^n^*^_^^^-^#^/^!^\\^&^%^",
      u"x^wk\u6F22^u2^d3^c9^$9y^*^_^^z^1",
      u"\u30FB^\u30FB\uFF65",
  };
  TDXF_Moji_Exp_Info e = Context();
  for (const UString& text : texts) {
    for (size_t n = 0; n <= text.size(); ++n) {
      const UString s = text.substr(0, n);
      CheckMojiExp2(s);
      const UString visible = GetMojiExp2Str(0, s);
      const double len = GetMojiExp2Len(0, 1, 0.5, s);
      EXPECT_EQ(len > 0, !visible.empty()) << Utf8(s);
      GetMojiExp2exp(e, 1, 0, 0, 0, 1, 1, 30, s);
    }
  }
  for (const TDXF_ExpMoji& m : e.eMoji) {
    EXPECT_FALSE(m.st.empty());
    EXPECT_GT(m.w, 0);
  }
  const UString codes[] = {u"%F9", u"&fs9", u"%ff", u"=GＧＥＥ", u"&J9", u"%%x", u"$T"};
  for (const UString& code : codes)
    for (size_t n = 0; n <= code.size(); ++n)
      GetMojiExp1(e, 4, code.substr(0, n));
}

}  // namespace
}  // namespace jwwkit
