// The shape of code page 932 bytes, shared by both sides of src/platform so
// that they cut a text into the same characters before the system converts
// them: bytes below 0x80 are themselves, a lead byte without its trail is
// U+30FB (as Windows shows it), and Windows' own single-byte mappings of 0x80,
// 0xA0 and 0xFD to 0xFF keep those bytes through a round trip.
#pragma once

#include <atomic>
#include <cstdint>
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

// The system converts each character of code page 932 on its own, with no
// state carried from one to the next, so its answer for one character holds
// wherever that character appears. A drawing repeats a few hundred characters
// many times: the answers are kept, and a run goes to the system only while it
// holds a character not seen before. A key or value of 0 is never kept.
class CharMemo {
 public:
  uint16_t Get(uint16_t key) const { return table_[key].load(std::memory_order_relaxed); }
  void Set(uint16_t key, uint16_t value) { table_[key].store(value, std::memory_order_relaxed); }

 private:
  std::atomic<uint16_t> table_[0x10000];
};

// The width of the character at bytes[i] of a run (complete characters only)
// and its key: the byte, or lead and trail byte as one number.
inline size_t CharAt(std::string_view bytes, size_t i, uint16_t& key) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  if (!IsLead(b) || i + 1 >= bytes.size()) {
    key = b;
    return 1;
  }
  key = static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(bytes[i + 1]));
  return 2;
}

// decode_run of a run of complete characters, answered from memo where it can.
template <typename DecodeRun>
void DecodeRunKept(std::string_view run, UString& out, DecodeRun& decode_run, CharMemo& memo) {
  const size_t at = out.size();
  uint16_t key;
  for (size_t j = 0; j < run.size();) {
    const size_t w = CharAt(run, j, key);
    const uint16_t c = memo.Get(key);
    if (c == 0) break;
    out.push_back(static_cast<char16_t>(c));
    j += w;
    if (j == run.size()) return;
  }
  out.resize(at);
  decode_run(run, out);
  // One code unit per character pairs them up; anything else is not kept.
  size_t chars = 0;
  for (size_t j = 0; j < run.size(); ++chars)
    j += CharAt(run, j, key);
  if (out.size() - at != chars) return;
  size_t k = at;
  for (size_t j = 0; j < run.size(); ++k) {
    j += CharAt(run, j, key);
    if (out[k] != 0) memo.Set(key, out[k]);
  }
}

// Decodes bytes; runs of complete double-byte characters and half-width
// katakana go to decode_run(std::string_view run, UString& out), or are
// answered from memo (when given) where it knows every character.
template <typename DecodeRun>
UString Decode(std::string_view bytes, DecodeRun decode_run, CharMemo* memo = nullptr) {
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
    if (memo)
      DecodeRunKept(bytes.substr(start, i - start), out, decode_run, *memo);
    else
      decode_run(bytes.substr(start, i - start), out);
  }
  return out;
}

// Private-use characters past the user-defined ones (U+E000..U+E757) have no
// mapping in Windows' table, whatever another table makes of them.
inline bool IsUnmappedPrivateUse(char16_t c) {
  return c >= 0xE758 && c <= 0xF8FF && !LoneByteOf(c);
}

// encode_run of a run, answered from memo where it can (keys are the code
// units, values the bytes as CharAt reads them).
template <typename EncodeRun>
bool EncodeRunKept(UStringView run, std::string& out, EncodeRun& encode_run, CharMemo& memo) {
  const size_t at = out.size();
  for (size_t j = 0; j < run.size(); ++j) {
    const uint16_t b = memo.Get(run[j]);
    if (b == 0) break;
    if (b > 0xFF) out.push_back(static_cast<char>(b >> 8));
    out.push_back(static_cast<char>(b & 0xFF));
    if (j + 1 == run.size()) return true;
  }
  out.resize(at);
  if (!encode_run(run, out)) return false;
  // One character per code unit pairs them up (never so for surrogates).
  const std::string_view got = std::string_view(out).substr(at);
  std::string_view::size_type i = 0;
  uint16_t key[2] = {};
  for (size_t j = 0; j < run.size(); ++j) {
    if (i >= got.size() || (run[j] >= 0xD800 && run[j] <= 0xDFFF)) return true;
    i += CharAt(got, i, key[0]);
  }
  if (i != got.size()) return true;
  i = 0;
  for (char16_t c : run) {
    i += CharAt(got, i, key[1]);
    if (key[1] != 0) memo.Set(c, key[1]);
  }
  return true;
}

// Encodes text; runs of other characters from U+0080 up go to
// encode_run(UStringView run, std::string& out), which returns false when it
// refuses one, or are answered from memo (when given) where it knows every
// character. A character without a mapping becomes "?", or makes an exact
// encoding fail. False when the encoding failed.
template <typename EncodeRun>
bool Encode(UStringView text, bool exact, std::string& out, EncodeRun encode_run,
            CharMemo* memo = nullptr) {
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
    const UStringView run = text.substr(start, i - start);
    if (!(memo ? EncodeRunKept(run, out, encode_run, *memo) : encode_run(run, out))) return false;
  }
  return true;
}

}  // namespace jwwkit::platform::cp932
