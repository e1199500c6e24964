#include "platform/case_map.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "platform/ascii.h"

namespace jwwkit::platform {
namespace {

using CaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);
using SimpleFn = UChar32 (*)(UChar32);

// Each character on its own, with the locale's mapping when that gives one
// character, else the simple one: the case mapping of Windows, which never
// lengthens a text ("ß" stays, where a full mapping gives "SS") and does not
// look at neighbours (a final sigma is an ordinary one).
UString MapCase(UStringView text, CaseFn full, SimpleFn simple) {
  UString out;
  out.reserve(text.size());
  const char* locale = uloc_getDefault();
  const auto* in = reinterpret_cast<const UChar*>(text.data());
  const auto size = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < size) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(in, i, size, c);
    UChar mapped[8];
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = full(mapped, 8, in + start, i - start, locale, &err);
    if (U_SUCCESS(err) && n > 0 && n <= 2) {
      int32_t j = 0;
      U16_FWD_1(mapped, j, n);
      if (j == n) {  // one character
        out.append(reinterpret_cast<const char16_t*>(mapped), static_cast<size_t>(n));
        continue;
      }
    }
    const UChar32 s = simple(c);
    UChar units[2];
    int32_t k = 0;
    UBool error = false;
    U16_APPEND(units, k, 2, s, error);
    out.append(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(error ? 0 : k));
  }
  return out;
}

}  // namespace

UString ToUpperLocale(UStringView text) {
  if (IsAscii(text)) return AsciiToUpper(text);
  return MapCase(text, u_strToUpper, u_toupper);
}

UString ToLowerLocale(UStringView text) {
  if (IsAscii(text)) return AsciiToLower(text);
  return MapCase(text, u_strToLower, u_tolower);
}

}  // namespace jwwkit::platform
