// Colour conversion: colours inside the program are opaque 0xAARRGGBB values;
// Windows colour values (in the drawing files) keep red in the low byte.
#pragma once

#include <cstdint>

namespace jwwkit {

// 0xFF000000 + r * 65536 + g * 256 + b, in 32-bit wrap-around arithmetic.
uint32_t RgbToAlpha(int32_t r, int32_t g, int32_t b);
// Windows colour (red bits 0-7, green 8-15, blue 16-23) as alpha colour. The
// byte parts use truncating division, so a negative value keeps its signed
// remainders (as the drawing files' readers always did).
uint32_t WinColorToAlpha(int32_t c);

}  // namespace jwwkit
