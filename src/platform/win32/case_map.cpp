/*
 * Casing that follows the user's locale: ASCII text takes the plain ASCII mapping, and any other
 * text goes through LCMapStringEx with linguistic casing.
 */
#include "platform/case_map.h"

#include <windows.h>

#include <climits>

#include "platform/ascii.h"

namespace jwwkit::platform {
namespace {

UString MapCase(UStringView text, DWORD how) {
  // Empty text, or text too long for an int length, comes back unchanged.
  if (text.empty() || text.size() > INT_MAX) return UString(text);
  const auto* in = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const DWORD flags = how | LCMAP_LINGUISTIC_CASING;
  // The first call has no buffer and only asks for the output length, which may differ from the
  // input's.
  const int n =
      LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, in, size, nullptr, 0, nullptr, nullptr, 0);
  // Any failure of the system returns the input as it was.
  if (n <= 0) return UString(text);
  UString out(static_cast<size_t>(n), u'\0');
  const int got = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, in, size,
                                reinterpret_cast<wchar_t*>(out.data()), n, nullptr, nullptr, 0);
  if (got <= 0) return UString(text);
  out.resize(static_cast<size_t>(got));
  return out;
}

}  // namespace

UString ToUpperLocale(UStringView text) {
  if (IsAscii(text)) return AsciiToUpper(text);
  return MapCase(text, LCMAP_UPPERCASE);
}

UString ToLowerLocale(UStringView text) {
  if (IsAscii(text)) return AsciiToLower(text);
  return MapCase(text, LCMAP_LOWERCASE);
}

}  // namespace jwwkit::platform
