// Text helpers: case, substrings, character filters, text <-> bytes, text widths.
// Positions count UTF-16 code units from 0; none of these functions throws on bad
// positions, they clamp as each comment says.
#pragma once

#include <cstdint>
#include <string>

#include "common/types.h"

namespace jwwkit {

// Locale-aware linguistic case mapping (full-width Latin letters map too).
UString StrUpper(UStringView s);
UString StrLower(UStringView s);

// Position of the first occurrence of sub in s; -1 if absent or sub is empty.
int32_t StrIndexOf(UStringView sub, UStringView s);
// From position i to the end; empty if i >= length, the whole string if i < 0.
UString StrFrom(UStringView s, int32_t i);
// Up to n characters from position i (i < 0 counts as 0); empty if n <= 0 or i >= length.
UString StrMid(UStringView s, int32_t i, int32_t n);
// The last n characters (the whole string if it is shorter; empty if n <= 0).
UString StrRight(UStringView s, int32_t n);
// s repeated n times; empty if n <= 0.
UString StrRepeat(UStringView s, int32_t n);
// The one-character string at position i; empty when i is out of range.
UString StrCharAt(UStringView s, int32_t i);

// U+0020..U+007E and the half-width katakana block U+FF61..U+FF9F.
bool IsHalfWidth(char16_t c);
// The one-character string c is half-width (false for any other length).
bool IsHalfWidth(UStringView c);
// Cuts by display columns (half-width 1, others 2): the characters from column
// `from` (1-based) taking up to `count` columns; a wide character that overruns
// count is still taken while the taken width is below count.
UString StrColumns(UStringView s, int32_t from, int32_t count);

// s without characters below U+0020.
UString StripControl(UStringView s);
// s without characters below U+0020, blanks and ideographic spaces (U+3000).
UString StripBlanks(UStringView s);

// Bytes are held in std::string.
std::string StrToAnsiBytes(UStringView s);   // code page 932, no terminator
UString AnsiBytesToStr(std::string_view b);  // cut before the first U+0000
int32_t AnsiByteLen(UStringView s);          // bytes up to the first zero byte
std::string StrToWideBytes(UStringView s);   // UTF-16LE, 2 bytes a character
UString WideBytesToStr(std::string_view b);  // cut before the first U+0000

// buf becomes n bytes: zero bytes (or blanks for the Sp form), then the code page
// 932 bytes of s from the start, at most n, never splitting a double-byte
// character (a lead byte that would be the last byte of the field ends the copy).
void StrToAnsiField(UStringView s, int32_t n, std::string& buf);
void StrToAnsiFieldSp(UStringView s, int32_t n, std::string& buf);
// Sets the first n bytes of buf to v (clamped to the buffer's size).
void FillBytes(std::string& buf, int32_t n, uint8_t v);

// Width of a text line with proportional half-width characters: every character
// after the first is preceded by pitch (pitch / 2 after a half-width one); a
// character >= U+0020 adds width (width / 2 if half-width).
double TextWidth(UStringView s, double pitch, double width);
// length * width + (length - 1) * pitch; 0 for an empty text.
double TextWidthFixed(UStringView s, double pitch, double width);

}  // namespace jwwkit
