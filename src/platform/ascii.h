// ASCII tests and case changes shared by both sides of src/platform: most
// texts of a drawing are ASCII and need no call into the system.
#pragma once

#include <string_view>

#include "common/types.h"

namespace jwwkit::platform {

inline bool IsAscii(std::string_view bytes) {
  for (unsigned char b : bytes)
    if (b >= 0x80) return false;
  return true;
}

inline bool IsAscii(UStringView text) {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  return true;
}

inline UString AsciiToUpper(UStringView text) {
  UString out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

inline UString AsciiToLower(UStringView text) {
  UString out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

}  // namespace jwwkit::platform
