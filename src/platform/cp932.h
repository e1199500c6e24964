// The shape of code page 932 bytes, shared by both sides of src/platform so
// that they cut a text into the same characters before the system converts
// them: bytes below 0x80 are themselves, a lead byte without its trail is
// U+30FB (as Windows shows it), and Windows' own single-byte mappings of 0x80,
// 0xA0 and 0xFD to 0xFF keep those bytes through a round trip.
#pragma once

#include <string>
#include <string_view>

#include "common/types.h"

namespace jwwkit::platform::cp932 {

inline bool IsLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

inline bool IsTrail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

inline constexpr char16_t kUndecodable = 0x30FB;  // the middle dot

// The character of a byte that stands alone outside ASCII and the half-width
// katakana, or 0: Windows maps 0x80 to U+0080 and 0xA0, 0xFD, 0xFE, 0xFF to
// U+F8F0..U+F8F3.
inline char16_t LoneByte(unsigned char b) {
  if (b == 0x80) return 0x80;
  if (b == 0xA0) return 0xF8F0;
  if (b >= 0xFD) return static_cast<char16_t>(0xF8F1 + (b - 0xFD));
  return 0;
}

// The byte of such a character, or 0.
inline unsigned char LoneByteOf(char16_t c) {
  if (c == 0x80) return 0x80;
  if (c == 0xF8F0) return 0xA0;
  if (c >= 0xF8F1 && c <= 0xF8F3) return static_cast<unsigned char>(0xFD + (c - 0xF8F1));
  return 0;
}

// Decodes bytes; runs of complete double-byte characters and half-width
// katakana go to decode_run(std::string_view run, UString& out).
template <typename DecodeRun>
UString Decode(std::string_view bytes, DecodeRun decode_run) {
  UString out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    if (const char16_t lone = LoneByte(b)) {
      out.push_back(lone);
      ++i;
      continue;
    }
    if (IsLead(b) && !(i + 1 < bytes.size() && IsTrail(static_cast<unsigned char>(bytes[i + 1])))) {
      out.push_back(kUndecodable);  // the next byte stands on its own
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c < 0x80 || LoneByte(c)) break;
      if (!IsLead(c)) {
        ++i;
        continue;
      }
      if (!(i + 1 < bytes.size() && IsTrail(static_cast<unsigned char>(bytes[i + 1])))) break;
      i += 2;
    }
    decode_run(bytes.substr(start, i - start), out);
  }
  return out;
}

// Private-use characters past the user-defined ones (U+E000..U+E757) have no
// mapping in Windows' table, whatever another table makes of them.
inline bool IsUnmappedPrivateUse(char16_t c) {
  return c >= 0xE758 && c <= 0xF8FF && !LoneByteOf(c);
}

// Encodes text; runs of other characters from U+0080 up go to
// encode_run(UStringView run, std::string& out), which returns false when it
// refuses one. A character without a mapping becomes "?", or makes an exact
// encoding fail. False when the encoding failed.
template <typename EncodeRun>
bool Encode(UStringView text, bool exact, std::string& out, EncodeRun encode_run) {
  out.reserve(out.size() + text.size() * 2);
  size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c < 0x80 || LoneByteOf(c) || IsUnmappedPrivateUse(c)) {
      if (c < 0x80)
        out.push_back(static_cast<char>(c));
      else if (const unsigned char lone = LoneByteOf(c))
        out.push_back(static_cast<char>(lone));
      else if (exact)
        return false;
      else
        out.push_back('?');
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && text[i] >= 0x80 && !LoneByteOf(text[i]) &&
           !IsUnmappedPrivateUse(text[i]))
      ++i;
    if (!encode_run(text.substr(start, i - start), out)) return false;
  }
  return true;
}

}  // namespace jwwkit::platform::cp932
