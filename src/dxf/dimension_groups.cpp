// The rules are deliberately narrow: a group is taken for a dimension only
// when its shape leaves no doubt about the points a DIMENSION needs. Anything
// else stays as the lines and texts it was, so nothing is lost either way; the
// picture of a recognised dimension is its own entities, unchanged.
//
// Every kind needs exactly one text with a digit in it (the measurement).
// - Diameter: the text holds "φ"; the longest line spans the diameter.
// - Radius: the text holds "R" or "Ｒ"; the longest line runs from the centre
//   to the curve. The curve end is the one end that other members touch (the
//   arrow), or else the other end of the one end an arc of the group is
//   centred at.
// - Angular: the text holds "°" or "ﾟ"; the circular arc of the group with the
//   largest radius is the dimension arc, its centre the vertex.
// - Linear: the text runs parallel to the longest line, the dimension line.
//   An extension line is a member perpendicular to it whose line passes
//   through one of its ends; its far end is the measured point, else the end
//   of the dimension line itself is.
#include "dxf/dimension_groups.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/geometry.h"

namespace jwwkit {
namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Directions count as parallel or perpendicular within this sine or cosine.
constexpr double kAngleTol = 1.0E-6;

bool HasDigit(const UString& s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'\uFF10' && c <= u'\uFF19');
  });
}

bool Contains(const UString& s, std::u16string_view what) {
  return s.find(what) != UString::npos;
}

double Len(const TEntJwwLine& l) {
  return std::hypot(l.end_x - l.start_x, l.end_y - l.start_y);
}

const TEntJwwLine* Longest(const DimGroupView& g) {
  const TEntJwwLine* best = nullptr;
  double len = 0;
  for (const TEntJwwLine* l : g.lines) {
    const double n = Len(*l);
    if (std::isfinite(n) && n > len) {
      len = n;
      best = l;
    }
  }
  return best;
}

bool Near(double x1, double y1, double x2, double y2, double tol) {
  return std::fabs(x1 - x2) <= tol && std::fabs(y1 - y2) <= tol;
}

// Whether a member other than the dimension line d has a corner at (x, y).
bool Touched(const DimGroupView& g, const TEntJwwLine* d, double x, double y, double tol) {
  for (const TEntJwwLine* l : g.lines)
    if (l != d && (Near(l->start_x, l->start_y, x, y, tol) || Near(l->end_x, l->end_y, x, y, tol)))
      return true;
  for (const TEntJwwSolid* s : g.solids) {
    if (s->att.nPenStyle >= 101) continue;  // curved solids have no corners
    if (Near(s->start_x, s->start_y, x, y, tol) || Near(s->end_x, s->end_y, x, y, tol) ||
        Near(s->DPoint2_x, s->DPoint2_y, x, y, tol) || Near(s->DPoint3_x, s->DPoint3_y, x, y, tol))
      return true;
  }
  for (const TEntJwwTen* p : g.points)
    if (Near(p->start_x, p->start_y, x, y, tol)) return true;
  return false;
}

bool Diameter(const DimGroupView& g, const TEntJwwLine* d, DimFit& f) {
  if (!d || !Contains(g.texts[0]->str, u"φ")) return false;
  f.type = 3;
  f.x0 = d->end_x;
  f.y0 = d->end_y;
  f.f5 = true;
  f.x5 = d->start_x;
  f.y5 = d->start_y;
  return true;
}

bool Radius(const DimGroupView& g, const TEntJwwLine* d, double tol, DimFit& f) {
  const UString& s = g.texts[0]->str;
  if (!d || (!Contains(s, u"R") && !Contains(s, u"Ｒ"))) return false;
  const bool at_start = Touched(g, d, d->start_x, d->start_y, tol);
  const bool at_end = Touched(g, d, d->end_x, d->end_y, tol);
  bool curve_at_end;
  if (at_start != at_end) {
    curve_at_end = at_end;
  } else {
    int32_t centred = 0;  // 1 start, 2 end, 3 both
    for (const TEntJwwEnko* a : g.arcs) {
      if (Near(a->start_x, a->start_y, d->start_x, d->start_y, tol)) centred |= 1;
      if (Near(a->start_x, a->start_y, d->end_x, d->end_y, tol)) centred |= 2;
    }
    if (centred != 1 && centred != 2) return false;
    curve_at_end = centred == 1;
  }
  f.type = 4;
  f.x0 = curve_at_end ? d->start_x : d->end_x;  // the centre
  f.y0 = curve_at_end ? d->start_y : d->end_y;
  f.f5 = true;
  f.x5 = curve_at_end ? d->end_x : d->start_x;
  f.y5 = curve_at_end ? d->end_y : d->start_y;
  return true;
}

bool Angular(const DimGroupView& g, DimFit& f) {
  const UString& s = g.texts[0]->str;
  if (!Contains(s, u"°") && !Contains(s, u"ﾟ")) return false;
  const TEntJwwEnko* best = nullptr;
  for (const TEntJwwEnko* a : g.arcs) {
    const double sweep = std::fabs(a->radEnkoKaku);
    if (a->bZenEnFlg != 0 || std::fabs(a->dHenpeiRitsu - 1) > 1.0E-12 || !(sweep > 1.0E-12) ||
        !(sweep < 2 * std::numbers::pi - 1.0E-12) || !(a->dHankei > 0) ||
        !std::isfinite(a->dHankei))
      continue;
    if (!best || a->dHankei > best->dHankei) best = a;
  }
  if (!best) return false;
  double t0 = best->radKaishiKaku, sweep = best->radEnkoKaku;
  if (sweep < 0) {
    t0 += sweep;
    sweep = -sweep;
  }
  const double cx = best->start_x, cy = best->start_y, r = best->dHankei;
  const double tilt = best->radKatamukiKaku;
  f.type = 5;
  f.att = &best->att;
  EllipsePoint(f.x0, f.y0, cx, cy, r, 1, tilt, t0 + sweep / 2);
  f.f3 = f.f4 = f.f5 = true;
  EllipsePoint(f.x3, f.y3, cx, cy, r, 1, tilt, t0);
  EllipsePoint(f.x4, f.y4, cx, cy, r, 1, tilt, t0 + sweep);
  f.x5 = cx;
  f.y5 = cy;
  return true;
}

// The measured point of the dimension line d's end (x, y) of direction (ux, uy).
void Origin(const DimGroupView& g, const TEntJwwLine* d, double ux, double uy, double tol, double x,
            double y, double& ox, double& oy) {
  ox = x;
  oy = y;
  for (const TEntJwwLine* l : g.lines) {
    if (l == d) continue;
    const double n = Len(*l);
    if (!(n > tol)) continue;
    const double vx = (l->end_x - l->start_x) / n, vy = (l->end_y - l->start_y) / n;
    if (std::fabs(ux * vx + uy * vy) > kAngleTol) continue;
    // Distance of the end from the extension line, and where along it it lies.
    const double px = x - l->start_x, py = y - l->start_y;
    const double across = std::fabs(px * vy - py * vx), along = px * vx + py * vy;
    if (across > tol || along < -tol || along > n + tol) continue;
    const bool far_start = along > n / 2;
    ox = far_start ? l->start_x : l->end_x;
    oy = far_start ? l->start_y : l->end_y;
    return;
  }
}

bool Linear(const DimGroupView& g, const TEntJwwLine* d, double tol, DimFit& f) {
  if (!d) return false;
  const TEntJwwMoji& t = *g.texts[0];
  const double n = Len(*d);
  const double ux = (d->end_x - d->start_x) / n, uy = (d->end_y - d->start_y) / n;
  const double tn = std::hypot(t.end_x - t.start_x, t.end_y - t.start_y);
  if (!(tn > 0) || !std::isfinite(tn)) return false;
  const double tx = (t.end_x - t.start_x) / tn, ty = (t.end_y - t.start_y) / tn;
  if (std::fabs(ux * ty - uy * tx) > kAngleTol) return false;
  f.type = 0;
  f.x0 = d->end_x;
  f.y0 = d->end_y;
  f.f3 = f.f4 = true;
  Origin(g, d, ux, uy, tol, d->start_x, d->start_y, f.x3, f.y3);
  Origin(g, d, ux, uy, tol, d->end_x, d->end_y, f.x4, f.y4);
  f.ang = std::atan2(uy, ux) * kRadToDeg;
  return true;
}

}  // namespace

bool FitDimension(const DimGroupView& g, DimFit& out) {
  if (g.texts.size() != 1 || !HasDigit(g.texts[0]->str)) return false;
  const TEntJwwMoji& t = *g.texts[0];
  DimFit f;
  f.text = &t;
  // The middle of the text's box: its base line moved up by half the height.
  const double ta = std::atan2(t.end_y - t.start_y, t.end_x - t.start_x);
  f.x1 = (t.start_x + t.end_x) / 2 - std::sin(ta) * t.dSizeY / 2;
  f.y1 = (t.start_y + t.end_y) / 2 + std::cos(ta) * t.dSizeY / 2;
  const TEntJwwLine* d = Longest(g);
  const double tol = 1.0E-6 * std::max(1.0, d ? Len(*d) : 1.0);
  if (d) f.att = &d->att;
  const bool ok =
      Diameter(g, d, f) || Radius(g, d, tol, f) || Angular(g, f) || Linear(g, d, tol, f);
  if (!ok || !f.att) return false;
  for (double v : {f.x0, f.y0, f.x1, f.y1, f.x3, f.y3, f.x4, f.y4, f.x5, f.y5, f.ang})
    if (!std::isfinite(v)) return false;
  out = f;
  return true;
}

}  // namespace jwwkit
