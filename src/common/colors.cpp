/*
 * Packs colour components, given directly or taken from a Windows colour value, into opaque
 * 0xAARRGGBB values.
 */
#include "common/colors.h"

namespace jwwkit {

uint32_t RgbToAlpha(int32_t r, int32_t g, int32_t b) {
  return 0xFF000000u + static_cast<uint32_t>(r) * 65536u + static_cast<uint32_t>(g) * 256u +
         static_cast<uint32_t>(b);
}

uint32_t WinColorToAlpha(int32_t c) {
  const int64_t red = c % 256;
  const int64_t green = (c / 256) % 256;
  const int64_t blue = (c / 65536) % 256;
  // Example: c = 0x0000FF (pure red) gives 0xFFFF0000.
  const int64_t v = -16777216LL + red * 65536 + green * 256 + blue;
  return static_cast<uint32_t>(v);
}

}  // namespace jwwkit
