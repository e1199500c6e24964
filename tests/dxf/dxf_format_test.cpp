#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "common/byte_io.h"
#include "dxf/dxf_format.h"

namespace jwwkit {
namespace {

TEST(FormatReal, Table) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {10, "10.0"},
      {0.5, "0.5"},
      {1.0E-10, "1.0E-10"},
      {-2.5, "-2.5"},
      {2.0E20, "2.0E20"},
      {0, "0.0"},
      {-0.0, "0.0"},
      {1.0E-14, "0.0"},  // at most 1.0E-14 is zero
      {-1.0E-14, "0.0"},
      {1.0E-15, "0.0"},
      {1.5E-14, "1.5E-14"},
      {2.0E-14, "2.0E-14"},
      {1.0 / 3, "0.33333333333333"},  // below 1: 14 decimals
      {2.0 / 3, "0.66666666666667"},
      {-1.0 / 3, "-0.33333333333333"},
      {4.0 / 3, "1.33333333333333"},  // 15 significant digits
      {123456789012345678.0, "1.23456789012346E17"},
      {123456789012345.0, "123456789012345.0"},
      {999999999999999.9, "1.0E15"},  // rounding to 15 digits carries into the exponent
      {0.00001, "0.00001"},
      {0.000012345678901234, "0.0000123456789"},
      {0.0000999999999999999, "0.0001"},  // the 14th decimal carries
      {0.99999999999999, "0.99999999999999"},
      {0.999999999999999, "1.0"},  // 15 decimals do not fit
      {0.9999999999999999, "1.0"},
      {0.0000099, "9.9E-6"},
      {1.0E300, "1.0E300"},
      {-4.9E-324, "0.0"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {2444240.0, "2444240.0"},
      {2444239.625, "2444239.625"},
      {std::acos(-1.0) / 4, "0.78539816339745"},
      {1.41428571428571428, "1.41428571428571"},
      {100, "100.0"},
      {-1234.5678, "-1234.5678"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatReal(c.v), c.text) << c.v;
}

// From 1 up to 1.0E15 (and 1.0E-4 up to 1 for short decimals) the text is C's
// "%.15g" with ".0" where it has no point: short numbers (most coordinates)
// and long ones (results of arithmetic) alike.
TEST(FormatReal, AgreesWithFifteenDigitRounding) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 200000; ++i) {
    double v;
    switch (i % 5) {
      case 0:  // a few decimals
        v = static_cast<double>(random() % 100000000) / 1000;
        break;
      case 1:  // eighths
        v = static_cast<double>(random() % 1000000) / 8;
        break;
      case 2:  // any digits
        v = std::ldexp(static_cast<double>(random() >> 11), -52) * std::pow(10.0, random() % 15);
        break;
      case 3:  // near the fifteenth digit
        v = std::nextafter(static_cast<double>(random() % 1000000000000000), 0.0);
        break;
      default:  // below one, up to six decimals
        v = static_cast<double>(random() % 1000000) / 1000000;
        break;
    }
    if (v < (i % 5 == 4 ? 1.0E-4 : 1) || v >= 1.0E15) continue;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string expected = buf;
    if (expected.find('.') == std::string::npos) expected += ".0";
    ASSERT_EQ(FormatReal(v), expected) << i;
    ASSERT_EQ(FormatReal(-v), "-" + expected) << i;
  }
  // Sixteen digits ending in 5 (and their neighbours): a number whose shortest
  // form is a rounding boundary, where only its exact value says which way.
  for (int i = 0; i < 30000; ++i) {
    char text[48];
    std::snprintf(text, sizeof text, "%llu5e-%d",
                  static_cast<unsigned long long>(random() % 900000000000000 + 100000000000000),
                  static_cast<int>(random() % 15) + 1);
    double v = std::strtod(text, nullptr);
    if (i % 3 == 1) v = std::nextafter(v, 0.0);
    if (i % 3 == 2) v = std::nextafter(v, 1.0E300);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string expected = buf;
    if (expected.find('.') == std::string::npos) expected += ".0";
    ASSERT_EQ(FormatReal(v), expected) << text << " " << i;
  }
}

// No DXF reader reads "nan" or "inf"; the entity writers leave such records out,
// and anything else that gets here is written as zero.
TEST(FormatReal, NotFiniteIsZero) {
  EXPECT_EQ(FormatReal(std::nan("")), "0.0");
  EXPECT_EQ(FormatReal(INFINITY), "0.0");
  EXPECT_EQ(FormatReal(-INFINITY), "0.0");
}

std::string Written(void (*write)(DxfGroupWriter&)) {
  ByteWriter out;
  {
    DxfGroupWriter g(out);
    write(g);
  }  // the writer hands its last bytes over as it goes
  return out.Take();
}

TEST(DxfGroups, CodeAndValueLines) {
  EXPECT_EQ(Written([](DxfGroupWriter& g) {
              g.Str(0, "SECTION");
              g.Int(70, 1);
              g.Int(62, -3);
              g.Int(70, 1234567);
              g.Int9(90, 4095);
              g.Plain(370, 25);
              g.Plain(370, -2);
              g.Hex(5, 0x2AF);
              g.Hex(330, 0);
              g.Real(40, 2.5);
              g.Point(10, 1, 2, 0);
              g.Point2(13, 100, 50);
              g.Str(1001, "ACAD");
              g.Str(1, "");
            }),
            "  0\r\nSECTION\r\n"
            " 70\r\n     1\r\n"
            " 62\r\n    -3\r\n"
            " 70\r\n1234567\r\n"
            " 90\r\n     4095\r\n"
            "370\r\n25\r\n"
            "370\r\n-2\r\n"
            "  5\r\n2AF\r\n"
            "330\r\n0\r\n"
            " 40\r\n2.5\r\n"
            " 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n0.0\r\n"
            " 13\r\n100.0\r\n 23\r\n50.0\r\n"
            "1001\r\nACAD\r\n"
            "  1\r\n\r\n");
  // A long value goes out whole.
  const std::string long_value(300, 'x');
  ByteWriter out;
  DxfGroupWriter g(out);
  g.Str(1, long_value);
  EXPECT_EQ(out.Take(), "  1\r\n" + long_value + "\r\n");
  // Groups written in place keep their order around long values and across
  // many refills of the writer's window.
  ByteWriter many;
  std::string expected;
  {
    DxfGroupWriter m(many);
    for (int i = 0; i < 3000; ++i) {
      m.Hex(5, static_cast<uint64_t>(i));
      char hex[16];
      expected += "  5\r\n" + std::string(hex, std::to_chars(hex, hex + 16, i, 16).ptr) + "\r\n";
      if (i % 700 == 0) {
        m.Str(1, long_value);
        expected += "  1\r\n" + long_value + "\r\n";
      }
    }
    m.Sync();
    EXPECT_EQ(many.Size(), expected.size());
    m.Real(40, 0.5);
    expected += " 40\r\n0.5\r\n";
  }
  std::string got = many.Take();
  for (char& c : got)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  EXPECT_EQ(got, expected);
}

TEST(DxfText, EncodingsAndEscapes) {
  struct Case {
    UString text;
    std::string cp932, utf8;
  } cases[] = {
      {u"Layer 1", "Layer 1", "Layer 1"},
      {u"", "", ""},
      {u"\u56F3\u9762", "\x90\x7D\x96\xCA", "\xE5\x9B\xB3\xE9\x9D\xA2"},  // 図面
      {u"\uFF71", "\xB1", "\xEF\xBD\xB1"},                                // half-width ｱ
      // Characters code page 932 lacks, inside and outside the BMP.
      {u"a\u00E9b", "a\\U+00E9b",
       "a\xC3\xA9"
       "b"},
      {u"\u56F3\U0001F600", "\x90\x7D\\U+D83D\\U+DE00", "\xE5\x9B\xB3\xF0\x9F\x98\x80"},
      {u"\u20AC1", "\\U+20AC1",
       "\xE2\x82\xAC"
       "1"},
      // Control characters cannot stand on a value line.
      {u"a\r\nb\tc", "a\\U+000D\\U+000Ab\\U+0009c", "a\\U+000D\\U+000Ab\\U+0009c"},
      // A backslash stays itself, also where it looks like an escape.
      {u"C:\\dir", "C:\\dir", "C:\\dir"},
      {u"\\U+0041", "\\U+005CU+0041", "\\U+005CU+0041"},
      // A lone surrogate has no character to stand for.
      {UString(u"x") + char16_t{0xD800} + u"y", "x\\U+D800y", "x\\U+D800y"},
  };
  for (const Case& c : cases) {
    std::string cp932, utf8;
    AppendDxfText(cp932, c.text, DxfTextForm::kCp932);
    AppendDxfText(utf8, c.text, DxfTextForm::kUtf8);
    EXPECT_EQ(cp932, c.cp932) << utf8;
    EXPECT_EQ(utf8, c.utf8) << c.utf8;
  }
}

}  // namespace
}  // namespace jwwkit
