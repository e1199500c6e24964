// Conversions between UTF-16 and the byte encodings the files use: code page 932
// (Microsoft's Shift_JIS variant), UTF-16LE and UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "common/types.h"

namespace jwwkit::platform {

// Decodes code-page-932 bytes. Invalid sequences become U+30FB as Windows does.
UString Cp932ToUtf16(std::string_view bytes);
// Encodes into code page 932; characters without a mapping become "?".
std::string Utf16ToCp932(UStringView text);
// Encodes into code page 932 only when every character has a mapping of its own
// (no substitute, no best-fit look-alike); false otherwise, out then unspecified.
bool Utf16ToCp932Exact(UStringView text, std::string& out);

UString Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(UStringView text);

// UTF-16 little-endian byte forms (two bytes per code unit); an odd last byte is ignored.
UString Utf16LeToUtf16(std::string_view bytes);
std::string Utf16ToUtf16Le(UStringView text);

}  // namespace jwwkit::platform
