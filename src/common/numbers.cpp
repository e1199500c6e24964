/*
 * Parses and formats numbers without throwing. The parsers walk the UTF-16 text by hand, check the
 * whole grammar and give 0 on any stray character or overflow. Formatting renders the value with
 * printf's %e at a chosen number of significant digits and reshapes that text into the general
 * form. SingleToStrG tries more and more digits until StrToFloatZ reads the text back as the same
 * float. Rounding scales the magnitude, adds a bias, truncates and then puts the sign back.
 */
#include "common/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "common/strings.h"

namespace jwwkit {
namespace {

// Digit value of c in base 16, or -1 for any other character, so the caller rejects the whole
// text.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

int32_t StrToIntZ(UStringView s) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ')
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  int base = 10;
  // "$", "x" or "X" right after the sign selects base 16. "0x" is tested only after that, so a
  // lone "0" stays decimal zero. For example, "-$1F" gives -31.
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it, such as "-" or "0x", ends here.
  if (i >= s.size()) return 0;  // no digits
  // The magnitude may reach 2^31 for the most negative value; stop well before overflow.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    int d = base == 16 ? HexValue(s[i]) : (s[i] >= u'0' && s[i] <= u'9' ? s[i] - u'0' : -1);
    if (d < 0) return 0;
    value = value * base + d;
    // Checking after every digit keeps value below 16 * 2^31, well inside int64. "-2147483648"
    // passes with the limit 2^31, but "2147483648" gives 0.
    if (value > limit) return 0;
  }
  // For -2^31 the int64 negation is exact and the result fits the cast.
  return static_cast<int32_t>(negative ? -value : value);
}

double StrToFloatZ(UStringView s) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ')
    ++i;
  // Copy the accepted ASCII form, checking the grammar as we go.
  std::string text;
  text.reserve(s.size());
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') text.push_back('-');
    ++i;
  }
  // The bounds check in is_digit stops every scan at the end of the text.
  auto is_digit = [&](size_t k) { return k < s.size() && s[k] >= u'0' && s[k] <= u'9'; };
  size_t mantissa_digits = 0;
  while (is_digit(i)) {
    text.push_back(static_cast<char>(s[i++]));
    ++mantissa_digits;
  }
  if (i < s.size() && s[i] == u'.') {
    text.push_back('.');
    ++i;
    while (is_digit(i)) {
      text.push_back(static_cast<char>(s[i++]));
      ++mantissa_digits;
    }
  }
  // At least one digit is needed before or after the ".", so "." or "-" alone gives 0.0.
  if (mantissa_digits == 0) return 0.0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    text.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) text.push_back(static_cast<char>(s[i++]));
    // The exponent needs a digit, so "1e" and "1e+" give 0.0.
    if (!is_digit(i)) return 0.0;
    while (is_digit(i))
      text.push_back(static_cast<char>(s[i++]));
  }
  // Any character left over, trailing blanks included, rejects the text.
  if (i != s.size()) return 0.0;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads the ASCII copy whatever the locale. An out-of-range value such as "1e400"
  // sets ec and gives 0.0.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return 0.0;
  return value;
}

bool StrToBool(UStringView s) {
  static const char16_t* const kTrueWords[] = {u"T",      u"TR",     u"TRU", u"TRUE",   u"1",
                                               u"\uFF11", u"\u25CB", u"ON",  u"\u771F", u"\u6B63"};
  // No true word is longer than four code units, so longer texts fail before the case mapping.
  if (s.empty() || s.size() > 4) return false;
  const UString upper = StrUpper(s);
  for (const char16_t* word : kTrueWords)
    if (upper == word) return true;
  return false;
}

UString IntToStr(int64_t n) {
  // The digits and "-" are ASCII, so widening each byte gives the same UTF-16 text.
  const std::string digits = std::to_string(n);
  return UString(digits.begin(), digits.end());
}

namespace {

// The general form of FloatToStrG from a "%.Ne" rendering of the value.
UString GeneralForm(std::string s) {
  // s is "%.Ne" output: an optional "-", one digit, an optional "." with more digits, then "e" and
  // a signed exponent.
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  const size_t e_pos = s.find('e');
  const int exponent = std::atoi(s.c_str() + e_pos + 1);
  // The mantissa is kept without its point: "1.50000e+20" gives "150000", and trimming the zeros
  // leaves "15".
  std::string digits = s.substr(0, 1) + (e_pos > 2 ? s.substr(2, e_pos - 2) : std::string());
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();

  std::string out = negative ? "-" : "";
  // With exponent 20 and digits "15" this gives "1.5E20". With exponent -6 and digits "1" it gives
  // "1E-6".
  if (exponent < -5 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    // Exponent -3 with digits "125" gives "0.00125".
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const size_t int_len = static_cast<size_t>(exponent) + 1;
    // Exponent 2 with digits "15" gives int_len 3 and "150". With digits "12345" it gives
    // "123.45".
    if (digits.size() <= int_len) {
      out += digits + std::string(int_len - digits.size(), '0');
    } else {
      out += digits.substr(0, int_len) + "." + digits.substr(int_len);
    }
  }
  return UString(out.begin(), out.end());
}

std::string Scientific(double x, int significant) {
  char buf[48];
  // The precision is significant - 1 because %e already prints one digit before the point.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, x);
  return buf;
}

}  // namespace

UString FloatToStrG(double x) {
  if (std::isnan(x)) return u"NAN";
  if (std::isinf(x)) return x < 0 ? u"-INF" : u"INF";
  // -0.0 also compares equal here, so it prints as "0".
  if (x == 0.0) return u"0";
  // 15 significant digits, rounded once; the exponent is that of the rounded value.
  return GeneralForm(Scientific(x, 15));
}

UString SingleToStrG(float x) {
  // NaN, infinities and both zeros take the double path, which prints them the same way.
  if (!std::isfinite(x) || x == 0.0f) return FloatToStrG(x);
  // Nine significant digits always identify a single; most values need fewer.
  for (int significant = 1; significant < 9; ++significant) {
    UString text = GeneralForm(Scientific(x, significant));
    // For 0.1f, one digit gives "0.1", which reads back as the double 0.1 and narrows to 0.1f, so
    // the loop returns at once.
    if (static_cast<float>(StrToFloatZ(text)) == x) return text;
  }
  return GeneralForm(Scientific(x, 9));
}

bool IsFinite(double x) {
  return std::isfinite(x);
}

namespace {

double RoundTo(double x, double unit) {
  // Rounds the magnitude half away from zero: x = -2.5 with unit 1 gives trunc(3.0) = 3, so the
  // result is -3.
  const double v = std::trunc(std::fabs(x) / unit + 0.5) * unit;
  return x < 0 ? -v : v;
}

}  // namespace

double RoundE12(double x) {
  return RoundTo(x, 1e-12);
}

double RoundE14(double x) {
  return RoundTo(x, 1e-14);
}

double RoundDigits(int32_t n, int32_t mode, double x) {
  double f = 1.0;
  // An n outside 1..9 leaves f at 1, so the value is rounded to a whole number.
  if (n >= 1 && n <= 9) f = std::pow(10.0, n);
  double v = std::fabs(x) * f;
  if (mode == 1) {
    // Adds just under one unit, so any fraction bumps the value up: n = 1 and x = 1.21 give 12.1 +
    // 0.9999999999, trunc 13, result 1.3.
    v += 0.9999999999;
  } else if (mode != 0) {
    // With n = 1 and x = -2.25: 22.5 + 0.5 = 23, so the result is -2.3.
    v += 0.5;
  }
  v = std::trunc(v) / f;
  return x < 0 ? -v : v;
}

void SwapInt(int32_t& a, int32_t& b) {
  std::swap(a, b);
}

void SwapReal(double& a, double& b) {
  std::swap(a, b);
}

}  // namespace jwwkit
