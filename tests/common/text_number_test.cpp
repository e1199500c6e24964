/*
 * Tests the text and number helpers of common/func.h in groups: clamped substrings, character
 * columns, code page 932 bytes and fixed-size fields, strict number and truth parsing, number
 * formatting, rounding, colour packing, era years, text widths and image references. Each test
 * runs a table of inputs through one group and compares every result.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "common/func.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

// StrIndexOf takes the text sought first and gives a zero-based index, or -1 when the text is
// absent or empty. Positions are clamped: a negative start counts as 0 without shortening the
// length, so StrMid(u"abc", -3, 2) is "ab".
TEST(Substrings, ClampPositions) {
  EXPECT_EQ(StrIndexOf(u"", u"abc"), -1);
  EXPECT_EQ(StrIndexOf(u"c", u"abc"), 2);
  EXPECT_EQ(StrIndexOf(u"x", u"abc"), -1);
  EXPECT_EQ(StrFrom(u"abc", 5), u"");
  EXPECT_EQ(StrFrom(u"abc", -1), u"abc");
  EXPECT_EQ(StrFrom(u"abc", 1), u"bc");
  EXPECT_EQ(StrMid(u"abc", 1, 10), u"bc");
  EXPECT_EQ(StrMid(u"abc", -3, 2), u"ab");
  EXPECT_EQ(StrMid(u"abc", 1, 0), u"");
  EXPECT_EQ(StrRight(u"abc", 2), u"bc");
  EXPECT_EQ(StrRight(u"abc", 9), u"abc");
  EXPECT_EQ(StrRepeat(u"ab", 3), u"ababab");
  EXPECT_EQ(StrRepeat(u"ab", -1), u"");
  EXPECT_EQ(StrCharAt(u"abc", 2), u"c");
  EXPECT_EQ(StrCharAt(u"abc", 3), u"");  // out of range: nothing, not a crash
  EXPECT_EQ(StrUpper(u"jww\uFF4A"), u"JWW\uFF2A");
  EXPECT_EQ(StrLower(u".JWW"), u".jww");
}

TEST(Substrings, HalfWidthColumnsAndFilters) {
  EXPECT_TRUE(IsHalfWidth(u" "));
  EXPECT_TRUE(IsHalfWidth(u"~"));
  EXPECT_TRUE(IsHalfWidth(u"\uFF71"));  // half-width katakana
  EXPECT_FALSE(IsHalfWidth(u"\x7F"));
  EXPECT_FALSE(IsHalfWidth(u"\u3042"));
  EXPECT_FALSE(IsHalfWidth(u"ab"));  // not one character
  // "a" col 1, wide col 2-3, "b" col 4, wide col 5-6.
  const UString s = u"a\u3042b\u3044";
  // StrColumns takes a first column counted from 1 and a number of columns, and keeps each
  // character whose first column lies in that range. For (3, 3) the range is columns 3 to 5, so
  // the wide character starting at column 2 is left out and the one starting at column 5 is kept.
  EXPECT_EQ(StrColumns(s, 1, 2), u"a\u3042");  // the wide one overruns but is taken
  EXPECT_EQ(StrColumns(s, 2, 2), u"\u3042");
  EXPECT_EQ(StrColumns(s, 3, 3), u"b\u3044");
  EXPECT_EQ(StrColumns(s, 1, 0), u"");
  EXPECT_EQ(StripControl(u"a\tb\r\n c"), u"ab c");
  EXPECT_EQ(StripBlanks(u"a\tb \u3000c"), u"abc");
}

TEST(AnsiBytes, EncodeDecodeAndLength) {
  EXPECT_EQ(StrToAnsiBytes(u"A\u3042"), "A\x82\xa0");
  // Decoding stops at the first zero byte, so the B is lost; AnsiByteLen likewise counts only up
  // to the embedded NUL, which gives 2.
  EXPECT_EQ(AnsiBytesToStr(std::string("A\x82\xa0\0B", 5)), u"A\u3042");
  EXPECT_EQ(AnsiByteLen(u"A\u3042"), 3);
  EXPECT_EQ(AnsiByteLen(UString(u"ab\0cd", 5)), 2);
  EXPECT_EQ(StrToWideBytes(u"A"), std::string("A\0", 2));
  EXPECT_EQ(WideBytesToStr(std::string("A\0\0\0B\0", 6)), u"A");
}

TEST(AnsiBytes, FieldNeverSplitsADoubleByteCharacter) {
  struct Case {
    UString text;
    int32_t n;
    std::string zero_filled;
  } cases[] = {
      {u"abc\u3042", 4, std::string("abc\0", 4)},  // lead byte would be last: left out
      {u"abc\u3042", 5, "abc\x82\xa0"},            // the pair fits exactly
      {u"\u3042\u3044", 3, std::string("\x82\xa0\0", 3)},
      {u"ab", 4, std::string("ab\0\0", 4)},
      {u"abcdef", 3, "abc"},
      {u"\uFF71b", 2,
       "\xb1"
       "b"},  // half-width katakana is one byte, not a lead byte
      {u"x", 0, ""},
  };
  for (const auto& c : cases) {
    // buf starts as "garbage" to show that each call replaces it with exactly n bytes; the Sp
    // variant pads with blanks where the plain one pads with zeros.
    std::string buf = "garbage";
    StrToAnsiField(c.text, c.n, buf);
    EXPECT_EQ(buf, c.zero_filled) << c.n;
    std::string expected_sp = c.zero_filled;
    for (char& ch : expected_sp)
      if (ch == '\0') ch = ' ';
    StrToAnsiFieldSp(c.text, c.n, buf);
    EXPECT_EQ(buf, expected_sp) << c.n;
  }
  std::string buf = "abcd";
  FillBytes(buf, 2, 'z');
  EXPECT_EQ(buf, "zzcd");
  FillBytes(buf, 99, 0x20);  // clamped to the buffer
  EXPECT_EQ(buf, "    ");
}

// StrToIntZ gives 0 for any text it cannot read whole. Leading blanks and one sign are allowed,
// but tabs, trailing blanks and full-width digits are not; 0x, 0X, $ and x mark hexadecimal.
// Values outside int32 give 0 rather than wrapping, so $80000000 is refused.
TEST(Numbers, StrToIntZ) {
  struct Case {
    UString text;
    int32_t value;
  } cases[] = {
      {u"", 0},
      {u"12", 12},
      {u"  -12", -12},
      {u"+7", 7},
      {u"12 ", 0},  // trailing blank
      {u"1.0", 0},
      {u"0x1F", 31},
      {u"0X1f", 31},
      {u"$1F", 31},
      {u"x1F", 31},
      {u"-$10", -16},
      {u"$", 0},
      {u"0x", 0},
      {u"$G", 0},
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<int32_t>::min()},
      {u"2147483648", 0},
      {u"99999999999999999999", 0},
      {u"$80000000", 0},
      {u"\t1", 0},
      {u"\uFF11", 0},  // full-width digit is no digit
      {u"- 1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrToIntZ(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

// StrToFloatZ is just as strict: a decimal point may open or close the number, a comma is not one,
// and an exponent needs digits. Overflow, nan, inf and hexadecimal all give 0.
TEST(Numbers, StrToFloatZ) {
  struct Case {
    UString text;
    double value;
  } cases[] = {
      {u"", 0.0},        {u"2.5", 2.5},  {u" 2.5E1", 25.0}, {u"-1e-2", -0.01},
      {u"2,5", 0.0},     {u".5", 0.5},   {u"5.", 5.0},      {u"1e", 0.0},
      {u"1e+3", 1000.0}, {u"1.5 ", 0.0}, {u".", 0.0},       {u"-", 0.0},
      {u"1e999", 0.0},   {u"nan", 0.0},  {u"inf", 0.0},     {u"0x10", 0.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(StrToFloatZ(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

// Ten words count as true in any letter case: T, TR, TRU and TRUE, the digit 1 in both widths, ON,
// the white circle and two ideographs. The whole text must match with no blanks, so ONN and TRUEX
// are false.
TEST(Numbers, StrToBoolTenWords) {
  const UString yes[] = {u"T",  u"TR",     u"TRU",    u"TRUE", u"1",  u"\uFF11", u"\u25CB",
                         u"ON", u"\u771F", u"\u6B63", u"true", u"On", u"t"};
  for (const auto& s : yes)
    EXPECT_TRUE(StrToBool(s)) << std::string(s.begin(), s.end());
  const UString no[] = {u"",  u" ON",   u"TRUE ",  u"yes", u"0",
                        u"F", u"TRUEX", u"\u25CF", u"2",   u"ONN"};
  for (const auto& s : no)
    EXPECT_FALSE(StrToBool(s)) << std::string(s.begin(), s.end());
}

TEST(Numbers, StrToBoolWhiteCircleFromCodePage932File) {
  test::TempDir dir;
  test::WriteFile(dir / "b.txt", "\x81\x9b");  // the white circle in code page 932
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "b.txt", bytes));
  EXPECT_TRUE(StrToBool(AnsiBytesToStr(bytes)));
}

// FloatToStrG keeps 15 significant digits and writes plain decimals for exponents from -5 to 14.
// Outside that range it uses E form with no plus sign or leading zeros: 0.0000012345 becomes
// 1.2345E-6 and 1e15 becomes 1E15. Negative zero prints as 0.
TEST(Numbers, FloatToStrG) {
  struct Case {
    double value;
    UString text;
  } cases[] = {
      {0.0, u"0"},
      {-0.0, u"0"},
      {1.0, u"1"},
      {-2.5, u"-2.5"},
      {0.1 + 0.2, u"0.3"},  // 15 significant digits hide the binary noise
      {123456789012345.0, u"123456789012345"},
      {1e15, u"1E15"},
      {1.5e20, u"1.5E20"},
      {0.00001, u"0.00001"},
      {0.000012345, u"0.000012345"},
      {0.0000012345, u"1.2345E-6"},
      {0.000001, u"1E-6"},
      {-1.25e-7, u"-1.25E-7"},
      {100.0, u"100"},
      {999999999999999.9, u"1E15"},  // rounding carries into the next decade
      {1.0 / 3.0, u"0.333333333333333"},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {std::numeric_limits<double>::infinity(), u"INF"},
  };
  for (const auto& c : cases) {
    const UString got = FloatToStrG(c.value);
    EXPECT_EQ(got, c.text) << std::string(got.begin(), got.end());
  }
  EXPECT_EQ(IntToStr(-42), u"-42");
}

// The shortest text that reads back as the same float, in FloatToStrG's form.
TEST(Numbers, SingleToStrG) {
  // SingleToStrG uses only as many digits as read back to the same float, so 100/3 needs 8 digits
  // while 0.1 needs one.
  struct Case {
    float value;
    UString text;
  } cases[] = {
      {0.1f, u"0.1"},
      {-23.45f, u"-23.45"},
      {100.0f / 3.0f, u"33.333332"},
      {1e-6f, u"1E-6"},
      {1.5e20f, u"1.5E20"},
      {16777216.0f, u"16777216"},
      {0.0f, u"0"},
      {3.4028235e38f, u"3.4028235E38"},
      {1.4e-45f, u"1E-45"},  // the smallest subnormal
      {std::numeric_limits<float>::infinity(), u"INF"},
  };
  for (const auto& c : cases) {
    const UString got = SingleToStrG(c.value);
    EXPECT_EQ(got, c.text) << std::string(got.begin(), got.end());
  }
  // Every float of a wide sample comes back bit for bit.
  for (uint32_t bits = 0x00000001; bits < 0x7F800000; bits += 0x00012345) {
    // The loop steps by 0x12345 from the smallest subnormal to just below the infinity pattern
    // 0x7F800000. That gives 28688 magnitudes and, with both signs, 57376 checks; each text is
    // read back through the double parser and then narrowed to float.
    for (uint32_t sign : {0u, 0x80000000u}) {
      const float f = std::bit_cast<float>(bits | sign);
      EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(StrToFloatZ(SingleToStrG(f)))),
                bits | sign);
    }
  }
}

// RoundDigits takes the number of decimal places, a mode and the value. Mode 0 cuts toward zero,
// mode 1 rounds away from zero, and mode 2 rounds halves away from zero. With 10 places, 2.9 is
// expected to become 2.0.
TEST(Numbers, Rounding) {
  struct Case {
    int32_t n, mode;
    double x, result;
  } cases[] = {
      {2, 0, -1.239, -1.23}, {2, 1, 1.231, 1.24}, {2, 2, 1.235, 1.24}, {2, 2, -1.245, -1.25},
      {2, 7, 1.234, 1.23},   {0, 2, 2.5, 3.0},    {10, 0, 2.9, 2.0},   {1, 1, -0.01, -0.1},
      {2, 1, 1.23, 1.23},  // already exact: rounding up adds nothing
  };
  for (const auto& c : cases)
    EXPECT_NEAR(RoundDigits(c.n, c.mode, c.x), c.result, 1e-12)
        << c.n << " " << c.mode << " " << c.x;
  // RoundE12 rounds to 12 decimal places with halves away from zero, so -2.5e-12 becomes -3e-12;
  // RoundE14 does the same at 14 places.
  EXPECT_DOUBLE_EQ(RoundE12(1.0000000000004), 1.0);
  EXPECT_DOUBLE_EQ(RoundE12(-2.5e-12), -3e-12);
  EXPECT_NEAR(RoundE14(1.23456789012345678), 1.23456789012346, 1e-15);
  EXPECT_FALSE(IsFinite(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(IsFinite(std::nan("")));
  EXPECT_TRUE(IsFinite(1e308));
  int32_t a = 1, b = 2;
  SwapInt(a, b);
  EXPECT_EQ(a * 10 + b, 21);
}

// WinColorToAlpha takes red from the low byte and returns 0xAARRGGBB with alpha 0xFF, so 0x123456
// gives red 0x56, green 0x34 and blue 0x12. For -1 the red is -1, which gives 0xFF000000 - 0x10000
// = 0xFEFF0000.
TEST(Colors, WindowsColoursToAlpha) {
  struct Case {
    int32_t win;
    uint32_t alpha;
  } cases[] = {
      {0x0000FF, 0xFFFF0000u},  // pure red
      {0x00FF00, 0xFF00FF00u}, {0xFF0000, 0xFF0000FFu}, {0x123456, 0xFF563412u},
      {0, 0xFF000000u},        {-1, 0xFEFF0000u},  // signed remainders: red -1, green 0, blue 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(WinColorToAlpha(c.win), c.alpha) << c.win;
  EXPECT_EQ(RgbToAlpha(0x12, 0x34, 0x56), 0xFF123456u);
  // Red is not limited to a byte: 256 shifted 16 places is 0x01000000, and 0xFF000000 plus that
  // wraps past 32 bits to 0.
  EXPECT_EQ(RgbToAlpha(256, 0, 0), 0x00000000u);  // wraps around
}

// EraDate gives the Gregorian year and then an era name with its year, twice. Here the two pairs
// differ only at 43586.75, where the first pair still names the outgoing era. Before the earliest
// era covered, the era fields are empty but the year is still given.
TEST(Dates, EraDate) {
  struct Case {
    TDateTime t;
    const char16_t* year;
    const char16_t* era1;
    const char16_t* year1;
    const char16_t* era2;
    const char16_t* year2;
  } cases[] = {
      {43585.0, u"2019", u"\u5E73\u6210", u"31", u"\u5E73\u6210", u"31"},  // 2019-04-30
      {43586.75, u"2019", u"\u5E73\u6210", u"31", u"\u4EE4\u548C", u"1"},  // 2019-05-01 18:00
      {32516.0, u"1989", u"\u5E73\u6210", u"1", u"\u5E73\u6210", u"1"},    // 1989-01-08
      {32515.0, u"1989", u"\u662D\u548C", u"64", u"\u662D\u548C", u"64"},  // 1989-01-07
      {9856.0, u"1926", u"\u662D\u548C", u"1", u"\u662D\u548C", u"1"},     // 1926-12-25
      {9855.0, u"1926", u"\u5927\u6B63", u"15", u"\u5927\u6B63", u"15"},   // 1926-12-24
      {4594.0, u"1912", u"\u660E\u6CBB", u"45", u"\u660E\u6CBB", u"45"},   // 1912-07-29
      {4595.0, u"1912", u"\u5927\u6B63", u"1", u"\u5927\u6B63", u"1"},     // 1912-07-30
      {-11390.0, u"1868", u"\u660E\u6CBB", u"1", u"\u660E\u6CBB", u"1"},   // 1868-10-23
      {-11391.0, u"1868", u"", u"", u"", u""},                             // 1868-10-22
      {-0.5, u"1899", u"\u660E\u6CBB", u"32", u"\u660E\u6CBB", u"32"},     // 1899-12-30 noon
      {-20000.5, u"1845", u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    UString year, era1, year1, era2, year2;
    EraDate(c.t, year, era1, year1, era2, year2);
    EXPECT_EQ(year, c.year) << c.t;
    EXPECT_EQ(era1, c.era1) << c.t;
    EXPECT_EQ(year1, c.year1) << c.t;
    EXPECT_EQ(era2, c.era2) << c.t;
    EXPECT_EQ(year2, c.year2) << c.t;
  }
  int32_t y = 0, m = 0, d = 0;
  DecodeDate(36585.0, y, m, d);  // leap day of a year divisible by 400
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000229);
  DecodeDate(1.0e300, y, m, d);  // nonsense stays harmless
  EXPECT_EQ(y, 0);
}

TEST(Texts, Widths) {
  // With these arguments a half-width character counts 1 and a wide one 2. The gap after a
  // character is 0.5 or 1 to match, and there is no gap after the last one. TextWidthFixed treats
  // every character as wide: 2 + 1 + 2 + 1 + 2 = 8.
  EXPECT_DOUBLE_EQ(TextWidth(u"ab", 1, 2), 2.5);            // 1 + 0.5 + 1
  EXPECT_DOUBLE_EQ(TextWidth(u"\u3042\u3044", 1, 2), 5.0);  // 2 + 1 + 2
  EXPECT_DOUBLE_EQ(TextWidth(u"a\u3042", 1, 2), 1 + 0.5 + 2);
  EXPECT_DOUBLE_EQ(TextWidth(u"\u3042a", 1, 2), 2 + 1 + 1);
  EXPECT_DOUBLE_EQ(TextWidth(u"\ta", 1, 2), 0 + 1 + 1);  // control: no width, full pitch
  EXPECT_DOUBLE_EQ(TextWidth(u"", 1, 2), 0.0);
  EXPECT_DOUBLE_EQ(TextWidthFixed(u"abc", 1, 2), 8.0);
  EXPECT_DOUBLE_EQ(TextWidthFixed(u"", 1, 2), 0.0);
}

// Text without the ^@BM prefix, or without a comma after the path, gives an empty path and the
// defaults 0,0,0,0,1,0 and -1,-1,-1. One number sets both d1 and d2, and an unreadable number
// counts as 0. The result is true with up to two numbers and false from three on. Numbers after
// the sixth fill i1 to i3, any left unfilled then become 0, and numbers beyond those are ignored.
TEST(ImageRef, Parse) {
  struct Case {
    UString text;
    bool ok;
    UString path;
    double d[6];
    int32_t i[3];
  } cases[] = {
      {u"plain text", true, u"", {0, 0, 0, 0, 1, 0}, {-1, -1, -1}},
      {u"^@BMa.bmp", true, u"", {0, 0, 0, 0, 1, 0}, {-1, -1, -1}},  // no comma
      {u"^@BMC:\\img\\a.bmp,120", true, u"C:\\img\\a.bmp", {120, 120, 0, 0, 1, 0}, {-1, -1, -1}},
      {u"^@BMa.bmp,120,80", true, u"a.bmp", {120, 80, 0, 0, 1, 0}, {-1, -1, -1}},
      {u"^@BMa.bmp,120,80,1", false, u"a.bmp", {120, 80, 1, 0, 1, 0}, {-1, -1, -1}},
      {u"^@BMa.bmp,1,2,3,4,5,6,7", false, u"a.bmp", {1, 2, 3, 4, 5, 6}, {7, 0, 0}},
      {u"^@BMa.bmp,1,2,3,4,5,6,7,8,9,10,11", false, u"a.bmp", {1, 2, 3, 4, 5, 6}, {7, 8, 9}},
      {u"^@BMa.bmp,", true, u"a.bmp", {0, 0, 0, 0, 1, 0}, {-1, -1, -1}},
      {u"^@BMa.bmp,x,2", true, u"a.bmp", {0, 2, 0, 0, 1, 0}, {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    // path and every number start with values no case expects, so each case proves that
    // ImageRefParse writes all ten outputs.
    UString path = u"old";
    double d[6] = {9, 9, 9, 9, 9, 9};
    int32_t i[3] = {9, 9, 9};
    const bool ok =
        ImageRefParse(c.text, path, d[0], d[1], d[2], d[3], d[4], d[5], i[0], i[1], i[2]);
    const std::string name(c.text.begin(), c.text.end());
    EXPECT_EQ(ok, c.ok) << name;
    EXPECT_EQ(path, c.path) << name;
    for (int k = 0; k < 6; ++k)
      EXPECT_DOUBLE_EQ(d[k], c.d[k]) << name << " d" << k + 1;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(i[k], c.i[k]) << name << " i" << k + 1;
  }
}

}  // namespace
}  // namespace jwwkit
