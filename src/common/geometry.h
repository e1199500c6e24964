// Plane geometry on doubles: rotation, direction angles, angle normalisation,
// distances and equality with fixed tolerances, ellipse points, line
// intersection. Angles are radians unless a name says degrees.
#pragma once

#include <cstdint>

namespace jwwkit {

// (px, py) rotated by a about (cx, cy): its x and its y.
double RotX(double px, double py, double cx, double cy, double a);
double RotY(double px, double py, double cx, double cy, double a);
// The same rotation with a in degrees, both coordinates.
void RotXYDeg(double& x, double& y, double px, double py, double cx, double cy, double a);

// Direction of (dx, dy) in [0, 2*pi); 0 when both parts are below 1e-14.
double VecAngle(double dx, double dy);
// Degrees into [0, 360); a result within 1e-10 of 0 or 360 becomes 0.
double NormDeg(double a);
// Degrees into [0, 360); 0 when the result is within t of 0 or of 360.
double NormDegTol(double t, double a);

double PointDist(double x1, double y1, double x2, double y2);
bool SameValue12(double a, double b);                          // |a - b| <= 1e-12
bool SamePoint12(double x1, double y1, double x2, double y2);  // both within 1e-12

// Point of parameter t of the ellipse with centre (cx, cy), radius r, flattening k
// (minor = r * k) and tilt.
void EllipsePoint(double& x, double& y, double cx, double cy, double r, double k, double tilt,
                  double t);
// End points of the elliptic arc from start to start + sweep and the meeting point
// of the tangents at its ends ((cx, cy) plus the tilt of (0, 0) when they are parallel).
void ArcEndsTangent(double cx, double cy, double r, double k, double start, double sweep,
                    double tilt, double& sx, double& sy, double& ex, double& ey, double& tx,
                    double& ty);

// d := signed distance of P from the line through the segment; true if P projects
// onto the segment within 1e-12.
bool OnSegment(double& d, double x1, double y1, double x2, double y2, double px, double py);

// Intersection of line A (x1,y1)-(x2,y2) with line B (x3,y3)-(x4,y4): 0 parallel
// (x, y untouched), 1 on both segments, 2 outside at least one of them.
int32_t LineCross(double& x, double& y, double x1, double y1, double x2, double y2, double x3,
                  double y3, double x4, double y4);

}  // namespace jwwkit
