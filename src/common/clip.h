// Points and segments against an axis-parallel box [x1, x2] x [y1, y2]
// (x1 <= x2, y1 <= y2). A point on an edge counts as outside.
#pragma once

#include <cstdint>

namespace jwwkit {

// Sum of 8 (on or above the top), 4 (on or below the bottom), 2 (on or right of
// the right edge), 1 (on or left of the left edge), with tolerance 1e-14; 0 means
// strictly inside.
int32_t ClipCode(double px, double py, double x1, double y1, double x2, double y2);
// 0 strictly inside, else 2.
int32_t ClipPoint(double px, double py, double x1, double y1, double x2, double y2);
// 0 strictly inside, 1 crosses the box, 2 misses it (or meets it in one point).
int32_t ClipLine(double px1, double py1, double px2, double py2, double x1, double y1, double x2,
                 double y2);

}  // namespace jwwkit
