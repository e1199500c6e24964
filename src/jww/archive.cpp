#include "jww/archive.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "jww/jww_types.h"
#include "platform/ascii.h"
#include "platform/text_codec.h"

namespace jwwkit {
namespace {

constexpr const char* kClassNames[] = {"",           "CDataSen",   "CDataEnko",
                                       "CDataTen",   "CDataMoji",  "CDataSunpou",
                                       "CDataSolid", "CDataBlock", "CDataList"};
constexpr size_t kLongestClassName = 11;  // "CDataSunpou"

// The longest length a prefix may carry: 0xFFFE and 0xFFFF have other meanings.
constexpr size_t kMaxStringLength = 0xFFFD;

// Texts are mostly short runs of printable ASCII: four characters (or bytes)
// are checked and converted at a time, in the lanes of one 64-bit (or 32-bit)
// word. Only where memory holds the lanes in that order.
constexpr bool kLanes = std::endian::native == std::endian::little;
constexpr uint64_t kLow16 = 0x0001000100010001u;

// Four UTF-16 characters, all printable ASCII (0x20..0x7F) and none a '^' or
// a '\\' (which may start a sequence the writer changes), as four bytes.
bool PlainAsciiLanes(uint64_t v, uint32_t& bytes) {
  if ((v & (0xFF80 * kLow16)) != 0) return false;  // a lane of 0x80 or more
  if (((v + 0x60 * kLow16) & (0x80 * kLow16)) != 0x80 * kLow16) return false;  // below 0x20
  const uint64_t x = (v | 2 * kLow16) ^ (0x5E * kLow16);  // zero in a lane of '\\' or '^'
  if (((x - kLow16) & ~x & (0x8000 * kLow16)) != 0) return false;
  bytes = static_cast<uint32_t>((v & 0xFF) | ((v >> 8) & 0xFF00) | ((v >> 16) & 0xFF0000) |
                                ((v >> 24) & 0xFF000000));
  return true;
}

// Four bytes, all printable ASCII, widened to four UTF-16 characters.
bool PrintableAsciiLanes(uint32_t v, uint64_t& wide) {
  if ((v & 0x80808080u) != 0) return false;
  if (((v + 0x60606060u) & 0x80808080u) != 0x80808080u) return false;
  const uint64_t w = v;
  wide = (w & 0xFF) | ((w & 0xFF00) << 8) | ((w & 0xFF0000) << 16) | ((w & 0xFF000000) << 24);
  return true;
}

void WriteLengthPrefix(ByteWriter& out, size_t n) {
  if (n > 254) {
    out.U8(0xFF);
    out.U16(static_cast<uint16_t>(n));
  } else {
    out.U8(static_cast<uint8_t>(n));
  }
}

bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Longest prefix of at most max bytes that ends on a character boundary.
size_t Cp932Boundary(std::string_view bytes, size_t max) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t w = IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + w > max) break;
    i += w;
  }
  return std::min(i, bytes.size());
}

}  // namespace

const char* ArchiveClassName(int32_t kind) {
  return kind >= 1 && kind <= kClassList ? kClassNames[kind] : "";
}

int32_t ArchiveClassKind(std::string_view name) {
  for (int32_t k = 1; k <= kClassList; ++k)
    if (name == kClassNames[k]) return k;
  return 0;
}

namespace {

bool DroppedPairAt(UStringView text, size_t i) {
  return i + 1 < text.size() &&
         ((text[i] == u'^' && text[i + 1] == u'm') || (text[i] == u'\\' && text[i + 1] == u'n'));
}

// Length of the leading part that the clean-up keeps as it stands.
size_t CleanPrefix(UStringView text) {
  size_t i = 0;
  while (i < text.size() && text[i] >= 0x20 && !DroppedPairAt(text, i))
    ++i;
  return i;
}

}  // namespace

UStringView SanitizedView(UStringView text, UString& scratch) {
  // Most texts have nothing to drop: they are written as they stand, without a copy.
  if (CleanPrefix(text) == text.size()) return text;
  scratch = SanitizeForWrite(text);
  return scratch;
}

UString SanitizeForWrite(UStringView text) {
  if (text.empty()) return UString();
  auto pair_at = [&](size_t i) { return DroppedPairAt(text, i); };
  size_t i = CleanPrefix(text);
  if (i == text.size()) return UString(text);
  UString out;
  out.reserve(text.size());
  out.append(text.substr(0, i));
  while (i < text.size()) {
    if (pair_at(i)) {
      i += 2;
      continue;
    }
    if (text[i] >= 0x20) out.push_back(text[i]);
    ++i;
  }
  if (out.empty()) out.push_back(u' ');
  return out;
}

uint32_t ArchiveReader::ReadCount() {
  uint16_t w = in_.U16();
  if (w != 0xFFFF) return w;
  return in_.U32();
}

std::string_view ArchiveReader::ReadStringBytes(bool& utf16) {
  utf16 = false;
  uint8_t b = in_.U8();
  if (b != 0xFF) return in_.Bytes(b);
  uint16_t w = in_.U16();
  if (w != 0xFFFE) return in_.Bytes(w);
  if (moji_encode_) *moji_encode_ = true;
  utf16 = true;
  uint8_t c = in_.U8();
  size_t n = c != 0xFF ? c : in_.U16();
  return in_.Bytes(2 * n);
}

UString ArchiveReader::DecodeString(std::string_view bytes, bool utf16) {
  UString s = utf16 ? platform::Utf16LeToUtf16(bytes) : platform::Cp932ToUtf16(bytes);
  size_t nul = s.find(u'\0');
  if (nul != UString::npos) s.resize(nul);
  return s;
}

UString ArchiveReader::ReadArchiveString() {
  bool utf16;
  const std::string_view bytes = ReadStringBytes(utf16);
  return DecodeString(bytes, utf16);
}

UString ArchiveReader::ReadArchiveText() {
  bool utf16;
  const std::string_view bytes = ReadStringBytes(utf16);
  if (!utf16) {
    // Printable ASCII, the common case, is its own text: checked while it is
    // copied, in one pass.
    UString s(bytes.size(), u'\0');
    char16_t* p = s.data();
    bool printable = true;
    size_t i = 0;
    if constexpr (kLanes) {
      for (; i + 4 <= bytes.size(); i += 4) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + i, sizeof v);
        uint64_t wide;
        if (!PrintableAsciiLanes(v, wide)) break;
        std::memcpy(p, &wide, sizeof wide);
        p += 4;
      }
    }
    for (unsigned char b : bytes.substr(i)) {
      printable &= b >= 0x20 && b < 0x80;
      *p++ = b;
    }
    if (printable) return s;
  }
  UString s = DecodeString(bytes, utf16);
  s.erase(std::remove_if(s.begin(), s.end(), [](char16_t c) { return c < 0x20; }), s.end());
  return s;
}

int32_t ArchiveReader::ReadOtherClassTag(uint16_t t, bool accept_any_name) {
  uint32_t index;
  if (t == 0xFFFF) {
    in_.U16();  // schema
    uint16_t m = in_.U16();
    if (m > kLongestClassName) in_.Fail("class name too long");
    std::string_view name = in_.Bytes(m);
    int32_t kind = ArchiveClassKind(name);
    if (kind == 0) {
      if (!accept_any_name) in_.Fail("unknown entity class");
      kind = kClassList;
    }
    classes_.emplace_back(map_index_, kind);
    index_of_kind_[kind] = map_index_;
    ++map_index_;
    return kind;
  } else if (t == 0x7FFF) {
    index = in_.U32() & 0x7FFFFFFFu;
  } else {
    if (t < 0x8000) return 0;
    index = t - 0x8000u;
  }
  auto it = std::lower_bound(classes_.begin(), classes_.end(), index,
                             [](const auto& p, uint32_t v) { return p.first < v; });
  if (it != classes_.end() && it->first == index) return it->second;
  return 0;
}

void ArchiveWriter::WriteArchiveCount(uint32_t n) {
  if (n < 0xFFFF) {
    out_.U16(static_cast<uint16_t>(n));
  } else {
    out_.U16(0xFFFF);
    out_.U32(n);
  }
}

void ArchiveWriter::WriteArchiveString(UStringView text) {
  if (utf16_) {
    out_.U8(0xFF);
    out_.U16(0xFFFE);
    size_t n = text.size();
    if (n > kMaxStringLength) {
      n = kMaxStringLength;
      // Do not split a surrogate pair.
      if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    }
    WriteLengthPrefix(out_, n);
    if (n > 0) out_.Bytes(platform::Utf16ToUtf16Le(text.substr(0, n)));
    return;
  }
  if (platform::IsAscii(text)) {
    // ASCII is the same in code page 932: written as it stands, without a copy.
    const size_t n = std::min({text.find(u'\0'), text.size(), kMaxStringLength});
    WriteLengthPrefix(out_, n);
    char chunk[512];
    for (size_t i = 0; i < n; i += sizeof chunk) {
      const size_t m = std::min(sizeof chunk, n - i);
      for (size_t j = 0; j < m; ++j)
        chunk[j] = static_cast<char>(text[i + j]);
      out_.Bytes(std::string_view(chunk, m));
    }
    return;
  }
  std::string bytes = platform::Utf16ToCp932(text);
  size_t n = bytes.find('\0');
  if (n == std::string::npos) n = bytes.size();
  if (n > kMaxStringLength) n = Cp932Boundary(bytes, kMaxStringLength);
  WriteLengthPrefix(out_, n);
  if (n > 0) out_.Bytes(std::string_view(bytes).substr(0, n));
}

bool ArchiveWriter::WritePlainText(UStringView text) {
  const size_t n = text.size();
  if (utf16_ || n > 254) return false;
  // Written in place behind its one-byte prefix; the prefix is set only when
  // every character passed, so a refusal leaves nothing behind.
  char* const p = out_.Room(n + 1);
  size_t i = 0;
  if constexpr (kLanes) {
    for (; i + 4 <= n; i += 4) {
      uint64_t v;
      std::memcpy(&v, text.data() + i, sizeof v);
      uint32_t bytes;
      if (!PlainAsciiLanes(v, bytes)) break;
      std::memcpy(p + 1 + i, &bytes, sizeof bytes);
    }
  }
  // The rest one by one; the lanes passed hold no '^' or '\\', so no sequence
  // starts before i.
  char16_t prev = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x20 || c >= 0x80) return false;
    if ((prev == u'^' && c == u'm') || (prev == u'\\' && c == u'n')) return false;
    p[i + 1] = static_cast<char>(c);
    prev = c;
  }
  p[0] = static_cast<char>(n);
  out_.Advance(n + 1);
  return true;
}

void ArchiveWriter::WriteArchiveText(UStringView text) {
  if (WritePlainText(text)) return;
  UString scratch;
  WriteArchiveString(SanitizedView(text, scratch));
}

void ArchiveWriter::WriteClassRef(uint32_t class_index) {
  if (class_index <= 32766) {
    out_.U16(static_cast<uint16_t>(0x8000u + class_index));
  } else {
    out_.U16(0x7FFF);
    out_.U32(0x80000000u + class_index);
  }
}

void ArchiveWriter::WriteOtherClassTag(int32_t kind) {
  if (kind < 1 || kind > kClassList) return;
  if (class_index_[kind] != 0) {
    WriteClassRef(class_index_[kind]);
    return;
  }
  std::string_view name = kClassNames[kind];
  out_.U16(0xFFFF);
  out_.U16(static_cast<uint16_t>(version_ & 0xFFFF));
  out_.U16(static_cast<uint16_t>(name.size()));
  out_.Bytes(name);
  class_index_[kind] = map_index_;
  ++map_index_;
}

}  // namespace jwwkit
