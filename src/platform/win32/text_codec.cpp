#include "platform/text_codec.h"

#include <windows.h>

#include <climits>

#include "platform/ascii.h"

namespace jwwkit::platform {
namespace {

constexpr UINT kCp932 = 932;

// char16_t and wchar_t are both UTF-16 code units here.
const wchar_t* Wide(UStringView text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}

UString Decode(UINT code_page, std::string_view bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return UString();
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return UString();
  UString out(static_cast<size_t>(n), u'\0');
  const int got = MultiByteToWideChar(code_page, 0, bytes.data(), size,
                                      reinterpret_cast<wchar_t*>(out.data()), n);
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

// Appends the encoding of text, which holds no surrogate when the code page is
// 932 (those are handled by the caller).
void EncodeInto(UINT code_page, UStringView text, std::string& out) {
  if (text.empty() || text.size() > INT_MAX / 4) return;
  const int size = static_cast<int>(text.size());
  // Without best fit an unmapped character becomes "?" instead of a look-alike
  // ("A" for "A with grave"), as in the other implementations of the table.
  const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* fallback = code_page == CP_UTF8 ? nullptr : "?";
  const int n =
      WideCharToMultiByte(code_page, flags, Wide(text), size, nullptr, 0, fallback, nullptr);
  if (n <= 0) return;
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(n));
  const int got =
      WideCharToMultiByte(code_page, flags, Wide(text), size, out.data() + start, n, fallback, nullptr);
  out.resize(start + (got > 0 ? static_cast<size_t>(got) : 0));
}

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

UString Cp932ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  return Decode(kCp932, bytes);
}

std::string Utf16ToCp932(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out;
  out.reserve(text.size() * 2);
  // Code page 932 has no character outside the BMP: one "?" for each, whether a
  // pair or a lone surrogate, where the system would give one per code unit.
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && !IsSurrogate(text[end]))
      ++end;
    EncodeInto(kCp932, text.substr(i, end - i), out);
    if (end == text.size()) break;
    const bool pair = text[end] <= 0xDBFF && end + 1 < text.size() && text[end + 1] >= 0xDC00 &&
                      text[end + 1] <= 0xDFFF;
    out.push_back('?');
    i = end + (pair ? 2 : 1);
  }
  return out;
}

UString Utf8ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  return Decode(CP_UTF8, bytes);
}

std::string Utf16ToUtf8(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out;
  EncodeInto(CP_UTF8, text, out);
  return out;
}

}  // namespace jwwkit::platform
