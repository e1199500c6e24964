/*
 * Plane geometry helpers built on RotX and RotY: rotation about a centre, direction angles in [0,
 * 2π), degrees wrapped into [0, 360), comparisons with fixed tolerances, ellipse points and line
 * intersection. OnSegment rotates a segment onto the x axis, so its projection test and offset
 * become plain coordinate reads. LineCross uses OnSegment on both segments to classify a crossing.
 * ArcEndsTangent intersects the end tangents in the ellipse's own frame and applies the tilt last.
 */
#include "common/geometry.h"

#include <cmath>

namespace jwwkit {
namespace {

constexpr double kPi = 3.14159265358979323846;
// This is π / 180.
constexpr double kDegToRad = 0.017453292519943277778;

}  // namespace

double RotX(double px, double py, double cx, double cy, double a) {
  return cx + std::cos(a) * (px - cx) - std::sin(a) * (py - cy);
}

double RotY(double px, double py, double cx, double cy, double a) {
  return cy + std::sin(a) * (px - cx) + std::cos(a) * (py - cy);
}

void RotXYDeg(double& x, double& y, double px, double py, double cx, double cy, double a) {
  const double rad = a * kDegToRad;
  x = RotX(px, py, cx, cy, rad);
  y = RotY(px, py, cx, cy, rad);
}

double VecAngle(double dx, double dy) {
  if (std::fabs(dx) < 1e-14 && std::fabs(dy) < 1e-14) return 0.0;
  double a = std::atan2(dy, dx);
  // atan2 returns values in (-π, π]; adding a turn maps -π/2 to 3π/2.
  if (a < 0) a += 2 * kPi;
  return a;
}

namespace {

// Brings degrees into [0, 360) by whole turns; the loop of the old code, done by
// fmod so that a huge angle costs nothing.
double WrapDeg(double a) {
  if (!std::isfinite(a)) return a;
  // fmod keeps the sign of a, so -30 stays -30 and becomes 330 below.
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  // For a tiny negative r such as -1e-20, r + 360 rounds to exactly 360, so a second step is
  // needed.
  if (r >= 360.0) r -= 360.0;
  return r;
}

}  // namespace

double NormDeg(double a) {
  const double r = WrapDeg(a);
  if (std::fabs(r) <= 1e-10 || std::fabs(r - 360.0) <= 1e-10) return 0.0;
  return r;
}

double NormDegTol(double t, double a) {
  const double r = WrapDeg(a);
  // Example: with t = 0.5 and a = 359.7, 360 - r = 0.3 is within t, so the result is 0.
  if (std::fabs(r) > t && std::fabs(360.0 - r) > t) return r;
  return 0.0;
}

double PointDist(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

bool SameValue12(double a, double b) {
  return std::fabs(a - b) <= 1e-12;
}

bool SamePoint12(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) <= 1e-12 && std::fabs(y1 - y2) <= 1e-12;
}

void EllipsePoint(double& x, double& y, double cx, double cy, double r, double k, double tilt,
                  double t) {
  const double u = r * std::cos(t);
  const double v = r * k * std::sin(t);
  x = cx + std::cos(tilt) * u - std::sin(tilt) * v;
  y = cy + std::sin(tilt) * u + std::cos(tilt) * v;
}

void ArcEndsTangent(double cx, double cy, double r, double k, double start, double sweep,
                    double tilt, double& sx, double& sy, double& ex, double& ey, double& tx,
                    double& ty) {
  // a is the minor radius. The tangent at parameter s points along (-r sin s, a cos s), which is
  // what the cos and sin of s ± π/2 below produce.
  const double a = r * k;
  const double s = start;
  const double e = start + sweep;
  const double p1x = r * std::cos(s), p1y = a * std::sin(s);
  const double p2x = r * std::cos(e), p2y = a * std::sin(e);
  double qx = 0.0, qy = 0.0;
  if (LineCross(qx, qy, p1x, p1y, p1x + r * std::cos(s + kPi / 2), p1y + a * std::sin(s + kPi / 2),
                p2x, p2y, p2x + r * std::cos(e - kPi / 2), p2y + a * std::sin(e - kPi / 2)) == 0) {
    // Parallel end tangents, as for a half ellipse, have no meeting point. The centre (0, 0) of
    // this frame stands in for it.
    qx = qy = 0.0;
  }
  const double c = std::cos(tilt), n = std::sin(tilt);
  sx = cx + c * p1x - n * p1y;
  sy = cy + n * p1x + c * p1y;
  ex = cx + c * p2x - n * p2y;
  ey = cy + n * p2x + c * p2y;
  tx = cx + c * qx - n * qy;
  ty = cy + n * qx + c * qy;
}

bool OnSegment(double& d, double x1, double y1, double x2, double y2, double px, double py) {
  const double theta = VecAngle(x2 - x1, y2 - y1);
  const double up = RotX(px, py, x1, y1, -theta);
  const double u2 = RotX(x2, y2, x1, y1, -theta);
  d = RotY(px, py, x1, y1, -theta) - y1;
  // After rotating by -theta, the segment runs from x1 along the x axis to u2. A point whose
  // rotated x lies between them projects onto the segment, and d is its rotated y offset.
  return x1 - 1e-12 <= up && up <= u2 + 1e-12;
}

int32_t LineCross(double& x, double& y, double x1, double y1, double x2, double y2, double x3,
                  double y3, double x4, double y4) {
  constexpr double kEps = 1e-10;
  const bool a_vertical = std::fabs(x1 - x2) <= kEps;
  const bool b_vertical = std::fabs(x3 - x4) <= kEps;
  double cx = 0.0, cy = 0.0;
  // Two vertical lines have no single crossing.
  if (a_vertical && b_vertical) return 0;
  if (a_vertical) {
    cx = x1;
    cy = y3 + (x1 - x3) * (y4 - y3) / (x4 - x3);
  } else if (b_vertical) {
    cx = x3;
    cy = y1 + (x3 - x1) * (y2 - y1) / (x2 - x1);
  } else {
    const double ma = (y2 - y1) / (x2 - x1);
    const double mb = (y4 - y3) / (x4 - x3);
    // Slopes within 1e-10 of each other count as parallel.
    if (std::fabs(ma - mb) <= kEps) return 0;
    const double ca = y1 - ma * x1;
    const double cb = y3 - mb * x3;
    // Example: for y = x and y = -x + 2, ma = 1, ca = 0, mb = -1 and cb = 2, so cx = 1 and cy = 1.
    cx = (cb - ca) / (ma - mb);
    cy = ma * cx + ca;
  }
  x = cx;
  y = cy;
  double d = 0.0;
  // Only the projection tests decide the result; the distance d is written and then ignored.
  const bool on_a = OnSegment(d, x1, y1, x2, y2, cx, cy);
  const bool on_b = OnSegment(d, x3, y3, x4, y4, cx, cy);
  return on_a && on_b ? 1 : 2;
}

}  // namespace jwwkit
