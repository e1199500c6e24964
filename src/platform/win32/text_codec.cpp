#include "platform/text_codec.h"

#include <windows.h>

#include <climits>

#include "platform/ascii.h"
#include "platform/cp932.h"

namespace jwwkit::platform {
namespace {

constexpr UINT kCp932 = 932;

// char16_t and wchar_t are both UTF-16 code units here.
const wchar_t* Wide(UStringView text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}

void DecodeInto(UINT code_page, std::string_view bytes, UString& out) {
  if (bytes.empty() || bytes.size() > INT_MAX / 2) return;
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n));
  const int got = MultiByteToWideChar(code_page, 0, bytes.data(), size,
                                      reinterpret_cast<wchar_t*>(out.data() + at), n);
  out.resize(at + (got > 0 ? static_cast<size_t>(got) : 0));
}

// Appends the encoding of text; false when a character has no mapping of its
// own and `exact` asks for one.
bool EncodeInto(UINT code_page, UStringView text, bool exact, std::string& out) {
  if (text.empty()) return true;
  if (text.size() > INT_MAX / 4) return false;
  const int size = static_cast<int>(text.size());
  // Without best fit an unmapped character becomes "?" instead of a look-alike
  // ("A" for "A with grave"), as in the other implementations of the table.
  const bool utf8 = code_page == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* fallback = utf8 ? nullptr : "?";
  BOOL used_fallback = FALSE;
  BOOL* used = utf8 ? nullptr : &used_fallback;
  const int n = WideCharToMultiByte(code_page, flags, Wide(text), size, nullptr, 0, fallback, used);
  if (n <= 0 || (exact && used_fallback)) return false;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n));
  const int got =
      WideCharToMultiByte(code_page, flags, Wide(text), size, out.data() + at, n, fallback, used);
  out.resize(at + (got > 0 ? static_cast<size_t>(got) : 0));
  return got > 0;
}

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Code page 932 has nothing outside the BMP: one "?" for each such character,
// a pair or a lone surrogate, where the system would give one per code unit.
bool EncodeCp932Run(UStringView run, bool exact, std::string& out) {
  size_t i = 0;
  while (i < run.size()) {
    size_t end = i;
    while (end < run.size() && !IsSurrogate(run[end]))
      ++end;
    if (!EncodeInto(kCp932, run.substr(i, end - i), exact, out)) return false;
    if (end == run.size()) break;
    if (exact) return false;
    const bool pair = run[end] <= 0xDBFF && end + 1 < run.size() && run[end + 1] >= 0xDC00 &&
                      run[end + 1] <= 0xDFFF;
    out.push_back('?');
    i = end + (pair ? 2 : 1);
  }
  return true;
}

// What the system answered for each character, kept for the whole process.
constinit cp932::CharMemo kept_decodes;
constinit cp932::CharMemo kept_encodes;

}  // namespace

UString Cp932ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  return cp932::Decode(
      bytes, [](std::string_view run, UString& out) { DecodeInto(kCp932, run, out); },
      &kept_decodes);
}

std::string Utf16ToCp932(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out;
  if (!cp932::Encode(
          text, false, out,
          [](UStringView run, std::string& to) { return EncodeCp932Run(run, false, to); },
          &kept_encodes))
    return std::string();
  return out;
}

bool Utf16ToCp932Exact(UStringView text, std::string& out) {
  out.clear();
  return cp932::Encode(text, true, out, [](UStringView run, std::string& to) {
    return EncodeCp932Run(run, true, to);
  });
}

UString Utf8ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  UString out;
  DecodeInto(CP_UTF8, bytes, out);
  return out;
}

std::string Utf16ToUtf8(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out;
  EncodeInto(CP_UTF8, text, false, out);
  return out;
}

}  // namespace jwwkit::platform
