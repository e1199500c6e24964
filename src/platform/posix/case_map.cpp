#include "platform/case_map.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace jwwkit::platform {
namespace {

bool IsAscii(UStringView text) {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  return true;
}

using CaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

UString MapCase(UStringView text, CaseFn fn) {
  if (text.empty()) return UString();
  // Case mapping may lengthen a string (German sharp s); retry with the size ICU asks for.
  UString out(text.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                   reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                   uloc_getDefault(), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(n) + 1, u'\0');
      continue;
    }
    if (U_FAILURE(err)) return UString(text);
    out.resize(static_cast<size_t>(n));
    return out;
  }
  return UString(text);
}

}  // namespace

UString ToUpperLocale(UStringView text) {
  if (IsAscii(text)) {
    UString out(text);
    for (char16_t& c : out)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return out;
  }
  return MapCase(text, u_strToUpper);
}

UString ToLowerLocale(UStringView text) {
  if (IsAscii(text)) {
    UString out(text);
    for (char16_t& c : out)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
  }
  return MapCase(text, u_strToLower);
}

}  // namespace jwwkit::platform
