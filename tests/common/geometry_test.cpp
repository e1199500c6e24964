/*
 * Checks the plane geometry helpers: rotation about a point, vector angles, degree normalisation,
 * comparisons to a fixed tolerance, ellipse points, arc end tangents, distance to a segment, line
 * intersection and box clipping. Each case is computed by hand. Angles are in radians except in
 * the functions named with Deg.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/func.h"

namespace jwwkit {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(Geometry, RotationAndAngles) {
  // Turning (2, 1) about (1, 1) by 90 degrees counterclockwise gives (1, 2).
  EXPECT_NEAR(RotX(2, 1, 1, 1, kPi / 2), 1.0, 1e-15);
  EXPECT_NEAR(RotY(2, 1, 1, 1, kPi / 2), 2.0, 1e-15);
  double x = 0, y = 0;
  // The point (1, 0) turned 180 degrees about the origin is written into x and y.
  RotXYDeg(x, y, 1, 0, 0, 0, 180);
  EXPECT_NEAR(x, -1.0, 1e-12);
  EXPECT_NEAR(y, 0.0, 1e-12);

  // VecAngle returns values in [0, 2π), and the zero vector gives 0. Components as small as 1e-15
  // count as zero, so the tiny diagonal gives 0 and (-1e-15, -1) gives straight down.
  struct AngleCase {
    double dx, dy, angle;
  } angles[] = {
      {0, 0, 0},          {1, 0, 0},         {0, 1, kPi / 2},     {-1, 0, kPi},
      {0, -1, 1.5 * kPi}, {1e-15, 1e-15, 0}, {1, -1, 1.75 * kPi}, {-1e-15, -1, 1.5 * kPi},
  };
  for (const auto& c : angles) {
    const double a = VecAngle(c.dx, c.dy);
    EXPECT_NEAR(a, c.angle, 1e-15) << c.dx << "," << c.dy;
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kPi);
  }

  // NormDeg brings angles into [0, 360). Values within about 1e-11 of 0 or 360 become 0, so
  // 359.99999999999 gives 0, and -720.5 gives 359.5.
  struct DegCase {
    double in, out;
  } degs[] = {
      {-30, 330}, {720, 0},        {359.99999999999, 0}, {360.00000000001, 0},
      {45, 45},   {-720.5, 359.5}, {1e-11, 0},           {3.6e10 + 90, 90},
  };
  for (const auto& c : degs)
    EXPECT_NEAR(NormDeg(c.in), c.out, 1e-9) << c.in;
  // With tolerance 0.01, angles that close to 0 or 360 become 0, and others are reduced as usual:
  // 370.5 gives 10.5.
  EXPECT_DOUBLE_EQ(NormDegTol(0.01, 359.995), 0.0);
  EXPECT_DOUBLE_EQ(NormDegTol(0.01, -0.005), 0.0);
  EXPECT_DOUBLE_EQ(NormDegTol(0.01, 370.5), 10.5);

  EXPECT_DOUBLE_EQ(PointDist(0, 0, 3, 4), 5.0);
  // A difference of 1e-13 counts as equal and one of 1e-11 does not.
  EXPECT_TRUE(SameValue12(1.0, 1.0 + 1e-13));
  EXPECT_FALSE(SameValue12(1.0, 1.0 + 1e-11));
  EXPECT_TRUE(SamePoint12(1, 2, 1 + 1e-13, 2 - 1e-13));
  EXPECT_FALSE(SamePoint12(1, 2, 1, 2 + 1e-11));
}

TEST(Geometry, EllipseAndArcTangent) {
  double x = 0, y = 0;
  // At parameter 0 the point lies radius 4 along the major axis. With the axis turned to vertical
  // this is (10, 24) from centre (10, 20), so the ratio 0.5 has no effect.
  EllipsePoint(x, y, 10, 20, 4, 0.5, kPi / 2, 0);  // major axis turned upright
  EXPECT_NEAR(x, 10.0, 1e-12);
  EXPECT_NEAR(y, 24.0, 1e-12);
  // Quarter of a unit circle from 0 to 90 degrees: ends (1,0), (0,1), tangents meet at (1,1).
  double sx, sy, ex, ey, tx, ty;
  ArcEndsTangent(5, 5, 1, 1, 0, kPi / 2, 0, sx, sy, ex, ey, tx, ty);
  EXPECT_NEAR(sx, 6, 1e-12);
  EXPECT_NEAR(sy, 5, 1e-12);
  EXPECT_NEAR(ex, 5, 1e-12);
  EXPECT_NEAR(ey, 6, 1e-12);
  EXPECT_NEAR(tx, 6, 1e-12);
  EXPECT_NEAR(ty, 6, 1e-12);
  // Half circle: parallel tangents, the tangent point is the centre.
  ArcEndsTangent(5, 5, 1, 1, 0, kPi, 0, sx, sy, ex, ey, tx, ty);
  // The ends (6, 5) and (4, 5) have parallel tangents, so the centre is returned instead of their
  // crossing.
  EXPECT_NEAR(tx, 5, 1e-12);
  EXPECT_NEAR(ty, 5, 1e-12);
}

TEST(Geometry, OnSegment) {
  double d = 0;
  // The result tells whether the foot of the perpendicular lies within the segment, and d receives
  // the distance. A point 1e-11 past the end is already outside.
  EXPECT_TRUE(OnSegment(d, 0, 0, 10, 0, 10, 0));  // the end point itself
  EXPECT_FALSE(OnSegment(d, 0, 0, 10, 0, 10 + 1e-11, 0));
  EXPECT_TRUE(OnSegment(d, 0, 0, 10, 0, 5, 3));  // distance does not count
  EXPECT_NEAR(d, 3.0, 1e-12);
  EXPECT_FALSE(OnSegment(d, 0, 0, 10, 0, -1, 0));
}

// Segment A runs from (0, 0) to (10, 0). A result of 1 means the crossing lies on both segments, 2
// means only the lines cross, and 0 means parallel or the same line, in which case x and y are
// untouched.
TEST(Geometry, LineCross) {
  struct Case {
    double x3, y3, x4, y4;
    int32_t result;
    double x, y;
  } cases[] = {
      {5, -1, 5, 1, 1, 5, 0},     // crossing on both
      {15, -1, 15, 1, 2, 15, 0},  // lines cross outside A
      {0, 1, 10, 1, 0, -7, -7},   // parallel: outputs untouched
      {0, 0, 10, 0, 0, -7, -7},   // the same line
      {5, 5, 6, 6, 2, 0, 0},      // B's line meets A at the origin, outside B
      {-1, 1, 1, -1, 1, 0, 0},    // at A's end point
  };
  for (const auto& c : cases) {
    double x = -7, y = -7;
    EXPECT_EQ(LineCross(x, y, 0, 0, 10, 0, c.x3, c.y3, c.x4, c.y4), c.result) << c.x3;
    EXPECT_NEAR(x, c.x, 1e-12) << c.x3;
    EXPECT_NEAR(y, c.y, 1e-12) << c.x3;
  }
  double x = -7, y = -7;
  // For two vertical lines the result is 0. With A vertical at x = 1, B from (0, 1) to (2, 3)
  // meets it at (1, 2).
  EXPECT_EQ(LineCross(x, y, 1, 0, 1, 5, 3, -1, 3, 9), 0);  // both vertical
  EXPECT_EQ(x, -7);
  EXPECT_EQ(LineCross(x, y, 1, 0, 1, 5, 0, 1, 2, 3), 1);  // A vertical
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
}

TEST(Clip, PointsAndSegments) {
  // Box [0, 10] x [0, 10].
  EXPECT_EQ(ClipCode(5, 5, 0, 0, 10, 10), 0);
  // Bits are 1 for left, 2 for right, 4 for below and 8 for above, so (-1, 11) gives 9 and (11,
  // -1) gives 6.
  EXPECT_EQ(ClipCode(-1, 11, 0, 0, 10, 10), 9);
  EXPECT_EQ(ClipCode(11, -1, 0, 0, 10, 10), 6);
  EXPECT_EQ(ClipPoint(10, 5, 0, 0, 10, 10), 2);  // on the edge counts as outside
  EXPECT_EQ(ClipPoint(5, 5, 0, 0, 10, 10), 0);

  struct Case {
    double x1, y1, x2, y2;
    int32_t result;
    const char* what;
  } cases[] = {
      {2, 2, 8, 8, 0, "inside"},
      {-5, 5, 15, 5, 1, "crossing"},
      {-5, -5, -1, 20, 2, "left of the box"},
      {5, 5, 20, 5, 1, "from inside out"},
      {-5, 5, 5, -5, 2, "touching a corner only"},
      {-2, 5, 5, -2, 1, "cutting a corner"},
      {0, -5, 0, 15, 2, "along the left edge"},
      {-3, 12, 12, -3, 1, "diagonal through"},
      {-10, 2, 2, -10, 2, "missing below left"},
      {-5, 4, 4, -5, 2, "passing a corner outside"},
  };
  // ClipLine returns 0 for a segment wholly inside, 1 when part of it is inside, and 2 when none
  // is. A segment that only touches the corner (0, 0) or runs along an edge counts as 2.
  for (const auto& c : cases)
    EXPECT_EQ(ClipLine(c.x1, c.y1, c.x2, c.y2, 0, 0, 10, 10), c.result) << c.what;
}

}  // namespace
}  // namespace jwwkit
