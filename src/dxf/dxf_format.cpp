#include "dxf/dxf_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/byte_io.h"
#include "platform/text_codec.h"

namespace jwwkit {

namespace {

// Numbers of at most six decimals between 1.0E-5 and 1.0E9 (most coordinates)
// are written from their integer form r = v * 10^6. When r / 10^6 gives v
// back, the decimal r * 10^-6 has at most 15 digits and reads back as v, so it
// is the 15-digit rounding of v (a decimal of 15 digits or fewer survives the
// trip through a double): exactly what the general path would write.
size_t FormatShort(double v, char* buf) {
  const double a = std::fabs(v);
  if (!(a >= 1.0E-5 && a < 1.0E9)) return 0;
  // a * 10^6 lies in [10, 10^15): adding one half is exact there, so the
  // truncation is the rounding half away from zero (std::round, without a call).
  const auto u = static_cast<uint64_t>(a * 1.0E6 + 0.5);
  if (static_cast<double>(u) / 1.0E6 != a) return 0;
  char* o = buf;
  if (v < 0) *o++ = '-';
  o = std::to_chars(o, buf + kFormatRealMax, u / 1000000).ptr;
  *o++ = '.';
  uint32_t f = static_cast<uint32_t>(u % 1000000);
  if (f == 0) {
    *o++ = '0';
    return static_cast<size_t>(o - buf);
  }
  int n = 6;
  while (f % 10 == 0) {
    f /= 10;
    --n;
  }
  for (int i = n - 1; i >= 0; --i) {
    o[i] = static_cast<char>('0' + f % 10);
    f /= 10;
  }
  return static_cast<size_t>(o + n - buf);
}

// Keeps the first keep of nd decimal digits, rounding half away from zero on
// the next one; a carry out of the first digit makes them 1 at the next power
// of ten.
void RoundDigits(char* digits, int& nd, int keep, int& exponent) {
  if (nd <= keep) return;
  const bool up = digits[keep] >= '5';
  nd = keep;
  if (!up) return;
  int i = nd - 1;
  while (i >= 0 && digits[i] == '9')
    digits[i--] = '0';
  if (i >= 0) {
    ++digits[i];
    return;
  }
  digits[0] = '1';
  nd = 1;
  ++exponent;
}

}  // namespace

size_t FormatReal(double v, char* buf) {
  if (!std::isfinite(v) || std::fabs(v) <= 1.0E-14) {
    std::memcpy(buf, "0.0", 3);
    return 3;
  }
  if (const size_t n = FormatShort(v, buf)) return n;
  // 15 significant digits, correctly rounded, from the shortest form that
  // reads back as v ([-]d.ddde[+-]x.., at most 17 digits): when it has more
  // than 15, its own rounding is v's, since a rounding boundary (16 digits,
  // the last a 5) between v and it would read back as v too and be a shorter
  // or closer form. Only a shortest form that is such a boundary itself leaves
  // the direction open: then the slower fixed-precision conversion decides.
  char sci[40];
  char digits[20];
  int nd = 0;
  int exponent = 0;
  bool negative = false;
  auto parse = [&](const char* end) {
    const char* p = sci;
    negative = *p == '-';
    if (negative) ++p;
    nd = 0;
    digits[nd++] = *p++;
    if (*p == '.') ++p;  // the shortest form of one digit has no point
    while (*p != 'e' && nd < static_cast<int>(sizeof digits))
      digits[nd++] = *p++;
    while (*p != 'e')
      ++p;
    ++p;
    exponent = 0;
    std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
  };
  parse(std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr);
  if (nd == 16 && digits[15] == '5') {
    parse(std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14).ptr);
  } else {
    RoundDigits(digits, nd, 15, exponent);
  }
  while (nd > 1 && digits[nd - 1] == '0')
    --nd;

  char* o = buf;
  if (negative) *o++ = '-';
  if (exponent < -5 || exponent >= 15) {
    // The mantissa has at most 14 decimals: rounding it to 1.0E-14 changes nothing.
    *o++ = digits[0];
    *o++ = '.';
    if (nd > 1) {
      std::memcpy(o, digits + 1, static_cast<size_t>(nd - 1));
      o += nd - 1;
    } else {
      *o++ = '0';
    }
    *o++ = 'E';
    o = std::to_chars(o, buf + kFormatRealMax, exponent).ptr;
    return static_cast<size_t>(o - buf);
  }
  if (exponent < 0) {
    // 0.000ddd: at most 14 decimals survive, the next digit rounds half away from zero.
    RoundDigits(digits, nd, 15 + exponent, exponent);  // 0.0000999.. may become 0.0001
    while (nd > 1 && digits[nd - 1] == '0')
      --nd;
    if (exponent >= 0) {  // 0.999.. rounded up to 1
      std::memcpy(o, "1.0", 3);
      return static_cast<size_t>(o + 3 - buf);
    }
    *o++ = '0';
    *o++ = '.';
    for (int i = 0; i < -exponent - 1; ++i)
      *o++ = '0';
    std::memcpy(o, digits, static_cast<size_t>(nd));
    o += nd;
    return static_cast<size_t>(o - buf);
  }
  const int int_len = exponent + 1;
  for (int i = 0; i < int_len; ++i)
    *o++ = i < nd ? digits[i] : '0';
  *o++ = '.';
  if (nd > int_len) {
    std::memcpy(o, digits + int_len, static_cast<size_t>(nd - int_len));
    o += nd - int_len;
  } else {
    *o++ = '0';
  }
  return static_cast<size_t>(o - buf);
}

std::string FormatReal(double v) {
  char buf[kFormatRealMax];
  return std::string(buf, FormatReal(v, buf));
}

namespace {

void AppendEscape(std::string& out, char16_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char e[7] = {
      '\\', 'U', '+', kHex[(c >> 12) & 15], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15]};
  out.append(e, sizeof e);
}

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// A backslash that starts what a reader would take for an escape is escaped
// itself, so "\U+0041" in a text stays those seven characters.
bool LooksLikeEscape(UStringView s, size_t i) {
  return s[i] == u'\\' && i + 2 < s.size() && (s[i + 1] == u'U' || s[i + 1] == u'u') &&
         s[i + 2] == u'+';
}

// Characters that have to be escaped whatever the encoding.
bool MustEscape(UStringView s, size_t i) {
  const char16_t c = s[i];
  if (c < 0x20 || LooksLikeEscape(s, i)) return true;
  if (IsHigh(c)) return !(i + 1 < s.size() && IsLow(s[i + 1]));
  if (IsLow(c)) return !(i > 0 && IsHigh(s[i - 1]));
  return false;
}

void AppendCp932Run(std::string& out, UStringView run, std::string& tmp) {
  if (platform::Utf16ToCp932Exact(run, tmp)) {
    out += tmp;
    return;
  }
  // Some character has no code: find it one character (or surrogate pair) at a time.
  for (size_t i = 0; i < run.size();) {
    const size_t n = IsHigh(run[i]) && i + 1 < run.size() && IsLow(run[i + 1]) ? 2 : 1;
    if (run[i] < 0x80) {
      out += static_cast<char>(run[i]);
    } else if (platform::Utf16ToCp932Exact(run.substr(i, n), tmp)) {
      out += tmp;
    } else {
      for (size_t k = 0; k < n; ++k)
        AppendEscape(out, run[i + k]);
    }
    i += n;
  }
}

}  // namespace

void AppendDxfText(std::string& out, UStringView s, DxfTextForm form) {
  bool plain = true;
  for (char16_t c : s) {
    if (c < 0x20 || c >= 0x80 || c == u'\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    const size_t at = out.size();
    out.resize(at + s.size());
    for (size_t i = 0; i < s.size(); ++i)
      out[at + i] = static_cast<char>(s[i]);
    return;
  }
  std::string tmp;
  size_t start = 0;
  auto flush = [&](size_t end) {
    if (end <= start) return;
    const UStringView run = s.substr(start, end - start);
    if (form == DxfTextForm::kUtf8)
      out += platform::Utf16ToUtf8(run);
    else
      AppendCp932Run(out, run, tmp);
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (!MustEscape(s, i)) continue;
    flush(i);
    AppendEscape(out, s[i]);
    start = i + 1;
  }
  flush(s.size());
}

// ---------------------------------------------------------------- groups

void DxfGroupWriter::Sync() {
  if (base_) out_.Advance(static_cast<size_t>(cur_ - base_));
  base_ = cur_ = end_ = nullptr;
}

void DxfGroupWriter::Refill() {
  Sync();
  base_ = cur_ = out_.Room(kWindow);
  end_ = base_ + kWindow;
}

char* DxfGroupWriter::BeginOther(int code) {
  char* o = cur_;
  if (code < 10) {
    *o++ = ' ';
    *o++ = ' ';
  } else if (code < 100) {
    *o++ = ' ';
  }
  o = std::to_chars(o, o + 16, code).ptr;
  *o++ = '\r';
  *o++ = '\n';
  return o;
}

void DxfGroupWriter::LongLine(int code, std::string_view value) {
  cur_ = Begin(code);
  Sync();
  out_.Bytes(value);
  out_.Bytes("\r\n");
}

namespace {

// Right-aligned in width characters, longer numbers as they are.
size_t Padded(int64_t v, int width, char* buf) {
  char digits[24];
  const size_t n =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
  const size_t pad = n < static_cast<size_t>(width) ? static_cast<size_t>(width) - n : 0;
  std::memset(buf, ' ', pad);
  std::memcpy(buf + pad, digits, n);
  return pad + n;
}

}  // namespace

void DxfGroupWriter::Int(int code, int32_t v) {
  char* o = Begin(code);
  End(o + Padded(v, 6, o));
}

void DxfGroupWriter::Int9(int code, int32_t v) {
  char* o = Begin(code);
  End(o + Padded(v, 9, o));
}

void DxfGroupWriter::Plain(int code, int64_t v) {
  char* o = Begin(code);
  End(o + Padded(v, 0, o));
}

void DxfGroupWriter::Hex(int code, uint64_t handle) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char* const start = Begin(code);
  const int digits = handle == 0 ? 1 : (std::bit_width(handle) + 3) / 4;
  for (int i = digits - 1; i >= 0; --i, handle >>= 4)
    start[i] = kDigits[handle & 15];
  End(start + digits);
}

}  // namespace jwwkit
