/*
 * Classifies points and segments against a box by outcodes. ClipLine rejects a segment whose two
 * ends share an outside side. Otherwise it moves each outside end onto the edges along the line
 * through both original ends, and then compares the moved ends.
 */
#include "common/clip.h"

#include <cmath>

namespace jwwkit {

int32_t ClipCode(double px, double py, double x1, double y1, double x2, double y2) {
  constexpr double kTol = 1e-14;
  int32_t code = 0;
  // Because of the tolerance, a point lying exactly on an edge gets that edge's bit.
  if (py - y2 > -kTol) code += 8;
  if (py - y1 < kTol) code += 4;
  if (px - x2 > -kTol) code += 2;
  if (px - x1 < kTol) code += 1;
  return code;
}

int32_t ClipPoint(double px, double py, double x1, double y1, double x2, double y2) {
  return ClipCode(px, py, x1, y1, x2, y2) == 0 ? 0 : 2;
}

int32_t ClipLine(double px1, double py1, double px2, double py2, double x1, double y1, double x2,
                 double y2) {
  constexpr double kTol = 1e-14;
  const int32_t c1 = ClipCode(px1, py1, x1, y1, x2, y2);
  const int32_t c2 = ClipCode(px2, py2, x1, y1, x2, y2);
  if (c1 == 0 && c2 == 0) return 0;
  // For example, two ends both left of the box share bit 1, so the segment cannot reach it.
  if ((c1 & c2) != 0) return 2;

  const double dx = px2 - px1;
  const double dy = py2 - py1;
  // Every move follows the line through the unclipped ends.
  auto clip_end = [&](double& ex, double& ey, int32_t c) {
    // A nearly vertical line has no crossing with a left or right edge, so the end is left for the
    // y tests. Each move recomputes the code so that the later tests see the moved point.
    if ((c & 1) && std::fabs(dx) > kTol) {
      ey = py1 + (x1 - px1) * dy / dx;
      ex = x1;
      c = ClipCode(ex, ey, x1, y1, x2, y2);
    }
    if ((c & 2) && std::fabs(dx) > kTol) {
      ey = py1 + (x2 - px1) * dy / dx;
      ex = x2;
      c = ClipCode(ex, ey, x1, y1, x2, y2);
    }
    if ((c & 4) && std::fabs(dy) > kTol) {
      ex = px1 + (y1 - py1) * dx / dy;
      ey = y1;
      c = ClipCode(ex, ey, x1, y1, x2, y2);
    }
    if ((c & 8) && std::fabs(dy) > kTol) {
      ex = px1 + (y2 - py1) * dx / dy;
      ey = y2;
    }
  };
  double ax = px1, ay = py1, bx = px2, by = py2;
  clip_end(ax, ay, c1);
  clip_end(bx, by, c2);
  // If both ends were moved onto the same point, the segment only touches the box.
  return (std::fabs(ax - bx) >= kTol || std::fabs(ay - by) >= kTol) ? 1 : 2;
}

}  // namespace jwwkit
