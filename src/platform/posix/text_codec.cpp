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

// One converter per thread: ICU converters keep state and are not thread-safe.
UConverter* Cp932Converter() {
  thread_local ConverterPtr conv = [] {
    UErrorCode err = U_ZERO_ERROR;
    // "windows-31j" is Microsoft's table; "cp932" would select an IBM one.
    ConverterPtr c(ucnv_open("windows-31j", &err));
    if (U_FAILURE(err) || !c) throw std::runtime_error("ICU converter windows-31j missing");
    err = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &err);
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

UString Cp932ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  UConverter* conv = Cp932Converter();
  ucnv_reset(conv);
  UString out(bytes.size() + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t n =
      ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                    bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) return UString();
  out.resize(static_cast<size_t>(n));
  // ICU marks undecodable bytes with U+FFFD or U+001A; Windows gives the middle dot.
  for (char16_t& c : out)
    if (c == 0xFFFD || c == 0x1A) c = 0x30FB;
  return out;
}

std::string Utf16ToCp932(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  UConverter* conv = Cp932Converter();
  ucnv_reset(conv);
  std::string out(text.size() * 2 + 2, '\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                              reinterpret_cast<const UChar*>(text.data()),
                              static_cast<int32_t>(text.size()), &err);
  if (U_FAILURE(err)) return std::string();
  out.resize(static_cast<size_t>(n));
  return out;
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

}  // namespace jwwkit::platform
