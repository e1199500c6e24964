/*
 * Text helpers on UTF-16 code units. Case mapping and the conversions to and from code page 932
 * and UTF-16LE go to the platform layer. The substring helpers clamp positions themselves and
 * return empty text rather than fail. The byte-field helpers fill a fixed-size buffer and copy
 * encoded bytes without splitting a double-byte pair. The width helpers add up per-character
 * widths and pitches.
 */
#include "common/strings.h"

#include "platform/case_map.h"
#include "platform/text_codec.h"

namespace jwwkit {

UString StrUpper(UStringView s) {
  return platform::ToUpperLocale(s);
}

UString StrLower(UStringView s) {
  return platform::ToLowerLocale(s);
}

// The search text comes first, then the text searched.
int32_t StrIndexOf(UStringView sub, UStringView s) {
  if (sub.empty()) return -1;
  size_t p = s.find(sub);
  return p == UStringView::npos ? -1 : static_cast<int32_t>(p);
}

UString StrFrom(UStringView s, int32_t i) {
  if (i < 0) return UString(s);
  if (static_cast<size_t>(i) >= s.size()) return UString();
  return UString(s.substr(static_cast<size_t>(i)));
}

UString StrMid(UStringView s, int32_t i, int32_t n) {
  if (i < 0) i = 0;
  if (n <= 0 || static_cast<size_t>(i) >= s.size()) return UString();
  // substr clamps n to what remains: StrMid("abc", 1, 10) gives "bc".
  return UString(s.substr(static_cast<size_t>(i), static_cast<size_t>(n)));
}

UString StrRight(UStringView s, int32_t n) {
  if (n <= 0) return UString();
  if (static_cast<size_t>(n) >= s.size()) return UString(s);
  return UString(s.substr(s.size() - static_cast<size_t>(n)));
}

UString StrRepeat(UStringView s, int32_t n) {
  UString out;
  if (n <= 0 || s.empty()) return out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k)
    out.append(s);
  return out;
}

UString StrCharAt(UStringView s, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= s.size()) return UString();
  return UString(1, s[static_cast<size_t>(i)]);
}

bool IsHalfWidth(char16_t c) {
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
}

bool IsHalfWidth(UStringView c) {
  return c.size() == 1 && IsHalfWidth(c[0]);
}

UString StrColumns(UStringView s, int32_t from, int32_t count) {
  UString out;
  int64_t column = 1;
  int64_t taken = 0;
  for (char16_t c : s) {
    const int w = IsHalfWidth(c) ? 1 : 2;
    // Example: "a", then a wide character W, then "b", with from 2 and count 1. "a" at column 1 is
    // skipped. W at column 2 is taken because 0 < 1, and taken becomes 2. "b" stops the loop. The
    // result is W, two columns wide.
    if (column >= from) {
      if (taken >= count) break;
      out.push_back(c);
      taken += w;
    }
    column += w;
  }
  return out;
}

UString StripControl(UStringView s) {
  UString out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (c >= 0x20) out.push_back(c);
  return out;
}

UString StripBlanks(UStringView s) {
  UString out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (c > 0x20 && c != 0x3000) out.push_back(c);
  return out;
}

std::string StrToAnsiBytes(UStringView s) {
  return platform::Utf16ToCp932(s);
}

UString AnsiBytesToStr(std::string_view b) {
  UString s = platform::Cp932ToUtf16(b);
  // Cutting at the first U+0000 lets zero-padded fixed-size fields come back without their
  // padding.
  size_t z = s.find(u'\0');
  if (z != UString::npos) s.resize(z);
  return s;
}

int32_t AnsiByteLen(UStringView s) {
  // Only the part before an embedded U+0000 counts (it encodes as the first zero byte).
  size_t z = s.find(u'\0');
  if (z != UStringView::npos) s = s.substr(0, z);
  return static_cast<int32_t>(platform::Utf16ToCp932(s).size());
}

std::string StrToWideBytes(UStringView s) {
  return platform::Utf16ToUtf16Le(s);
}

UString WideBytesToStr(std::string_view b) {
  UString s = platform::Utf16LeToUtf16(b);
  size_t z = s.find(u'\0');
  if (z != UString::npos) s.resize(z);
  return s;
}

namespace {

bool IsLeadByte(unsigned char b) {
  // A byte in these ranges is treated as the first of two bytes; any other byte is copied alone.
  return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
}

void AnsiField(UStringView s, int32_t n, std::string& buf, char filler) {
  // A negative or zero n gives an empty buffer.
  const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
  buf.assign(size, filler);
  const std::string bytes = platform::Utf16ToCp932(s);
  size_t i = 0;
  while (i < bytes.size() && i < size) {
    if (IsLeadByte(static_cast<unsigned char>(bytes[i]))) {
      // With n = 2 and the bytes "a" followed by a pair, the pair would start at the last byte, so
      // buf stays "a" plus one filler byte. A lead byte that ends the encoded text is dropped too.
      if (i + 1 >= size || i + 1 >= bytes.size()) break;  // the pair does not fit
      buf[i] = bytes[i];
      buf[i + 1] = bytes[i + 1];
      i += 2;
    } else {
      buf[i] = bytes[i];
      ++i;
    }
  }
}

}  // namespace

void StrToAnsiField(UStringView s, int32_t n, std::string& buf) {
  AnsiField(s, n, buf, '\0');
}

void StrToAnsiFieldSp(UStringView s, int32_t n, std::string& buf) {
  AnsiField(s, n, buf, ' ');
}

void FillBytes(std::string& buf, int32_t n, uint8_t v) {
  if (n <= 0) return;
  // The buffer is never grown; a larger n fills only the bytes that exist.
  const size_t k = std::min(buf.size(), static_cast<size_t>(n));
  for (size_t i = 0; i < k; ++i)
    buf[i] = static_cast<char>(v);
}

double TextWidth(UStringView s, double pitch, double width) {
  double total = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    // With pitch 2 and width 4, "a" followed by a wide character gives 2 for "a", 1 for the gap
    // after the half-width "a" and 4 for the wide character: 7 in all.
    if (i > 0) total += IsHalfWidth(s[i - 1]) ? pitch / 2 : pitch;
    // A character below U+0020 adds no width of its own but still takes the gaps around it. The
    // gap after it is a full pitch, since it is not half-width.
    if (s[i] >= 0x20) total += IsHalfWidth(s[i]) ? width / 2 : width;
  }
  return total;
}

double TextWidthFixed(UStringView s, double pitch, double width) {
  if (s.empty()) return 0.0;
  // Every code unit counts at full width, half-width or not.
  const double n = static_cast<double>(s.size());
  return n * width + (n - 1) * pitch;
}

}  // namespace jwwkit
