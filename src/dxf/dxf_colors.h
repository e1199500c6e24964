// DXF colour indices, line-type rows and lineweights for the values of the
// drawing formats.
#pragma once

#include <array>
#include <cstdint>

namespace jwwkit {

struct TDxfRgb {
  uint8_t r, g, b;
};

// The 256 standard DXF colours (AutoCAD's index colours) as RGB.
const std::array<TDxfRgb, 256>& DxfColorTable();

// The DXF colour index nearest to an opaque colour 0xAARRGGBB (alpha ignored):
// the first index holding exactly that colour, else the one with the smallest
// |r1^2 - r2^2| + |g1^2 - g2^2| + |b1^2 - b2^2| (first wins). Index 0 is not a
// colour a DXF entity can carry, so white comes back as 7 (black/white).
int32_t NearestAci(uint32_t color);

// JWW line-type numbers to 1-based rows of the exported line-type table: 1..9
// stay, the random lines 11..19 follow them, the SXF types 31..45 and 47..62
// follow those; anything else is a solid line (1).
int32_t JwwLtypeToDxf(int32_t n);
// JWC line types: 1..9 stay, 11..18 give n - 1, others 1.
int32_t JwcLtypeToDxf(int32_t n);
// JWC colour numbers 1..6 to DXF colour indices; others 7.
int32_t JwcColorToAci(int32_t n);

// A pen width (in the drawing's width units) to the nearest standard DXF
// lineweight in hundredths of a millimetre; 0 stays "by default".
int32_t WidthToLineweight(int32_t w);

}  // namespace jwwkit
