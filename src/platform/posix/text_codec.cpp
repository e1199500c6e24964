#include "platform/text_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <stdexcept>

namespace jwwkit::platform {
namespace {

struct ConverterDeleter {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterDeleter>;

// "windows-31j" is Microsoft's table; "cp932" would select an IBM one.
ConverterPtr OpenCp932() {
  UErrorCode err = U_ZERO_ERROR;
  ConverterPtr c(ucnv_open("windows-31j", &err));
  if (U_FAILURE(err) || !c) throw std::runtime_error("ICU converter windows-31j missing");
  return c;
}

// One converter per thread: ICU converters keep state and are not thread-safe.
UConverter* Cp932Converter() {
  thread_local ConverterPtr conv = [] {
    ConverterPtr c = OpenCp932();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &err);
    return c;
  }();
  return conv.get();
}

// A second converter that stops at the first character without a mapping
// instead of writing a substitute.
UConverter* Cp932ExactConverter() {
  thread_local ConverterPtr conv = [] {
    ConverterPtr c = OpenCp932();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFallback(c.get(), false);
    return c;
  }();
  return conv.get();
}

bool IsAscii(std::string_view bytes) {
  for (unsigned char b : bytes)
    if (b >= 0x80) return false;
  return true;
}

bool IsAscii(UStringView text) {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

namespace {

bool IsCp932Lead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsCp932Trail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Converts bytes that hold no character below 0x80 of their own (a trail byte
// may be below 0x80).
void DecodeWithIcu(std::string_view bytes, UString& out) {
  UConverter* conv = Cp932Converter();
  ucnv_reset(conv);
  const size_t start = out.size();
  out.resize(start + bytes.size() + 1);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data() + start),
                            static_cast<int32_t>(bytes.size() + 1), bytes.data(),
                            static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) n = 0;
  out.resize(start + static_cast<size_t>(n));
  // ICU marks undecodable bytes with U+FFFD or U+001A; Windows gives the middle dot.
  for (size_t i = start; i < out.size(); ++i)
    if (out[i] == 0xFFFD || out[i] == 0x1A) out[i] = 0x30FB;
}

// Appends the code page 932 form of text; false when conv refuses a character.
// Characters below 0x80 are taken as themselves.
bool EncodeRuns(UStringView text, UConverter* conv, std::string& out) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] < 0x80) {
      out.push_back(static_cast<char>(text[i]));
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && text[i] >= 0x80)
      ++i;
    const UStringView run = text.substr(start, i - start);
    ucnv_reset(conv);
    const size_t at = out.size();
    out.resize(at + run.size() * 2 + 2);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv, out.data() + at, static_cast<int32_t>(run.size() * 2 + 2),
                                reinterpret_cast<const UChar*>(run.data()),
                                static_cast<int32_t>(run.size()), &err);
    if (U_FAILURE(err)) return false;
    out.resize(at + static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

// Bytes below 0x80 are themselves in Microsoft's code page 932, but ICU's
// table swaps 0x1A, 0x1C and 0x7F: only the rest goes through ICU.
UString Cp932ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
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
    const size_t start = i;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c < 0x80) break;
      const bool pair = IsCp932Lead(c) && i + 1 < bytes.size() &&
                        IsCp932Trail(static_cast<unsigned char>(bytes[i + 1]));
      i += pair ? 2 : 1;
    }
    DecodeWithIcu(bytes.substr(start, i - start), out);
  }
  return out;
}

std::string Utf16ToCp932(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out;
  out.reserve(text.size() * 2);
  if (!EncodeRuns(text, Cp932Converter(), out)) return std::string();
  return out;
}

bool Utf16ToCp932Exact(UStringView text, std::string& out) {
  out.clear();
  return EncodeRuns(text, Cp932ExactConverter(), out);
}

UString Utf8ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  UString out(bytes.size() + 1, u'\0');
  int32_t n = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &n,
                       bytes.data(), static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &err);
  if (U_FAILURE(err)) return UString();
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Utf16ToUtf8(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out(text.size() * 3 + 1, '\0');
  int32_t n = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n,
                     reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                     0xFFFD, nullptr, &err);
  if (U_FAILURE(err)) return std::string();
  out.resize(static_cast<size_t>(n));
  return out;
}

UString Utf16LeToUtf16(std::string_view bytes) {
  UString out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string Utf16ToUtf16Le(UStringView text) {
  std::string out(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    out[2 * i] = static_cast<char>(text[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return out;
}

}  // namespace jwwkit::platform
