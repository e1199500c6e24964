// Adoption of a drawing's own look into the attribute table after a read: its
// printer pen colours, widths and point radii, and its line-type patterns, so
// that display and export show the drawing as it was drawn. Neither changes
// the drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "attributes/gra_attribute.h"
#include "jww/jww_data.h"

namespace jwwkit {

// Pen-width step in mm per width unit of the basic colours.
double PenWidthStep(const TEntJwwHeader& hd);
// Printer dot pitch in mm per dot of the line-type patterns.
double LineDotPitch(const TEntJwwHeader& hd);

// Splits a 32-bit dash pattern, bit 31 first, into runs of equal bits: a run of
// n set bits is the dash n * unit, a run of n clear bits the gap -n * unit.
// Writes the runs into out (room for 32) and returns their number (1..32).
int32_t DecodeDashBits(int32_t bits, double unit, std::span<double, 32> out);

// Colours 1-8 and 101-356 (colour 9 keeps its values) and the background into
// ga; a drawing without colour table changes nothing. Returns the background
// number the drawing asks for (1 dark, 0 light), or none when its background
// is neither or it has no colour table.
std::optional<int32_t> JwwFileColorSet(const TJwwData& JW, TgraAttribute& ga);
// Every line-type slot of ga: 1 solid, 2-9, 11-15 (waves), 16-19 and 31-62.
// Returns the printer dot pitch in mm the patterns were measured with; none,
// with nothing changed, for a drawing without line-type table.
std::optional<double> JwwFileLtypeSet(const TJwwData& JW, TgraAttribute& ga);

}  // namespace jwwkit
