// Drawing frames: rectangles drawn with frame lines, and print-origin frames,
// that space mode 2 turns into one paper-space layout each; and the tests that
// say which frame an entity belongs to.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "dxf/dxf_model.h"

namespace jwwkit {
namespace {

constexpr double kJoin = 1.0e-8;  // segment ends closer than this meet

struct XY {
  double x, y;
};

bool Meets(XY a, XY b) {
  return std::fabs(a.x - b.x) <= kJoin && std::fabs(a.y - b.y) <= kJoin;
}

// The other end of s when one of its ends meets p.
bool FarEnd(const TJwZumenWakuWork& s, XY p, XY& far) {
  if (Meets({s.x1, s.y1}, p)) {
    far = {s.x2, s.y2};
    return true;
  }
  if (Meets({s.x2, s.y2}, p)) {
    far = {s.x1, s.y1};
    return true;
  }
  return false;
}

// The ends of segments sorted by one coordinate (x for vertical, y for
// horizontal segments), so that the segments meeting a point are found without
// a walk over all of them. Candidates come back in list order.
class EndIndex {
 public:
  EndIndex(const std::vector<TJwZumenWakuWork>& segs, bool by_x) {
    keys_.reserve(segs.size() * 2);
    for (size_t i = 0; i < segs.size(); ++i) {
      for (double k : {by_x ? segs[i].x1 : segs[i].y1, by_x ? segs[i].x2 : segs[i].y2})
        if (std::isfinite(k)) keys_.push_back({k, i});
    }
    std::sort(keys_.begin(), keys_.end());
  }

  // Segments with an end whose coordinate is within reach of v; the caller
  // checks the ends themselves.
  std::vector<size_t> Near(double v) const {
    std::vector<size_t> found;
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), std::pair<double, size_t>(v - 2 * kJoin, 0));
    for (; it != keys_.end() && it->first <= v + 2 * kJoin; ++it)
      found.push_back(it->second);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

 private:
  std::vector<std::pair<double, size_t>> keys_;
};

// Cohen-Sutherland: the segment lies wholly or partly in the rectangle.
bool SegmentTouches(const TJwZumenWakuWork& r, double x1, double y1, double x2, double y2) {
  constexpr double kTol = 1.0e-14;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return false;
  auto code = [&](double x, double y) {
    int c = 0;
    if (x < r.x1 - kTol) c |= 1;
    if (x > r.x2 + kTol) c |= 2;
    if (y < r.y1 - kTol) c |= 4;
    if (y > r.y2 + kTol) c |= 8;
    return c;
  };
  int c1 = code(x1, y1), c2 = code(x2, y2);
  // Each clip moves one end onto an edge, so a few rounds settle it; the bound
  // guards against rounding that would keep an end just outside.
  for (int round = 0; round < 8; ++round) {
    if ((c1 | c2) == 0) return true;
    if ((c1 & c2) != 0) return false;
    const int c = c1 != 0 ? c1 : c2;
    double x = 0, y = 0;
    if (c & 8) {
      x = x1 + (x2 - x1) * (r.y2 - y1) / (y2 - y1);
      y = r.y2;
    } else if (c & 4) {
      x = x1 + (x2 - x1) * (r.y1 - y1) / (y2 - y1);
      y = r.y1;
    } else if (c & 2) {
      y = y1 + (y2 - y1) * (r.x2 - x1) / (x2 - x1);
      x = r.x2;
    } else {
      y = y1 + (y2 - y1) * (r.x1 - x1) / (x2 - x1);
      x = r.x1;
    }
    if (c == c1) {
      x1 = x;
      y1 = y;
      c1 = code(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      c2 = code(x2, y2);
    }
  }
  return (c1 | c2) == 0;
}

}  // namespace

void TDXFmodel::InitZwhv(bool f) {
  zw_h.clear();
  zw_v.clear();
  if (f) zw_w.clear();
}

void TDXFmodel::Zw_AddH(double x1, double y1, double x2, double y2) {
  zw_h.push_back({0, x1, y1, x2, y2});
}

void TDXFmodel::Zw_AddV(double x1, double y1, double x2, double y2) {
  zw_v.push_back({0, x1, y1, x2, y2});
}

void TDXFmodel::Zw_AddW(int32_t n, double x1, double x2, double y1, double y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  zw_w.push_back({n, x1, y1, x2, y2});
}

// A frame is a closed loop h -> v -> h2 -> v2 of unused segments; the first loop
// found for a horizontal segment wins and marks its four segments.
void TDXFmodel::Zw_SearchBox() {
  const EndIndex vertical(zw_v, true);
  const EndIndex horizontal(zw_h, false);
  for (size_t hi = 0; hi < zw_h.size(); ++hi) {
    if (zw_h[hi].no != 0) continue;
    const XY a{zw_h[hi].x1, zw_h[hi].y1};
    const XY b{zw_h[hi].x2, zw_h[hi].y2};
    bool found = false;
    for (size_t vi : vertical.Near(b.x)) {
      XY c;
      if (found || zw_v[vi].no != 0 || !FarEnd(zw_v[vi], b, c)) continue;
      for (size_t h2i : horizontal.Near(c.y)) {
        XY d;
        if (found || h2i == hi || zw_h[h2i].no != 0 || !FarEnd(zw_h[h2i], c, d)) continue;
        for (size_t v2i : vertical.Near(d.x)) {
          XY e;
          if (v2i == vi || zw_v[v2i].no != 0 || !FarEnd(zw_v[v2i], d, e) || !Meets(e, a)) continue;
          Zw_AddW(0, a.x, b.x, zw_v[vi].y1, zw_v[vi].y2);
          const int32_t no = static_cast<int32_t>(zw_w.size());
          zw_h[hi].no = zw_h[h2i].no = no;
          zw_v[vi].no = zw_v[v2i].no = no;
          found = true;
          break;
        }
      }
    }
  }
}

// AC1009 has a single paper space, so it keeps the first frame only. Frames of
// equal number keep the order in which they were found.
void TDXFmodel::Zw_SortN() {
  if (Ver == kDxfAC1009 && zw_w.size() > 1) zw_w.resize(1);
  std::stable_sort(
      zw_w.begin(), zw_w.end(),
      [](const TJwZumenWakuWork& l, const TJwZumenWakuWork& r) { return l.no < r.no; });
}

int32_t TDXFmodel::Zw_ClipTen(double px, double py) const {
  for (size_t i = 0; i < zw_w.size(); ++i) {
    const TJwZumenWakuWork& r = zw_w[i];
    if (px >= r.x1 && px <= r.x2 && py >= r.y1 && py <= r.y2) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TDXFmodel::Zw_ClipLine(double x1, double y1, double x2, double y2) const {
  for (size_t i = 0; i < zw_w.size(); ++i)
    if (SegmentTouches(zw_w[i], x1, y1, x2, y2)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDXFmodel::Zw_ClipTriangle(double x1, double y1, double x2, double y2, double x3,
                                   double y3) const {
  for (size_t i = 0; i < zw_w.size(); ++i) {
    const TJwZumenWakuWork& r = zw_w[i];
    if (SegmentTouches(r, x1, y1, x2, y2) || SegmentTouches(r, x2, y2, x3, y3) ||
        SegmentTouches(r, x3, y3, x1, y1))
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TDXFmodel::Zw_ClipSquare(double x1, double y1, double x2, double y2, double x3, double y3,
                                 double x4, double y4) const {
  for (size_t i = 0; i < zw_w.size(); ++i) {
    const TJwZumenWakuWork& r = zw_w[i];
    if (SegmentTouches(r, x1, y1, x2, y2) || SegmentTouches(r, x2, y2, x3, y3) ||
        SegmentTouches(r, x3, y3, x4, y4) || SegmentTouches(r, x4, y4, x1, y1))
      return static_cast<int32_t>(i);
  }
  return -1;
}

// A circle or ellipse by its centre and four chords; an arc by four chords
// over quarters of its sweep. All angles in degrees.
int32_t TDXFmodel::Zw_ClipArc(double px, double py, double pr, double ph, double ps, double pd,
                              double pk) const {
  const double sweep = std::fabs(pd);
  const bool whole = sweep <= 1.0e-10 || std::fabs(sweep - 360.0) <= 1.0e-10;
  const double rad = std::numbers::pi / 180.0;
  const double ck = std::cos(pk * rad), sk = std::sin(pk * rad);
  XY p[5];
  for (int k = 0; k < 5; ++k) {
    const double t = (whole ? 90.0 * k : ps + pd * k / 4.0) * rad;
    const double ex = pr * std::cos(t), ey = pr * ph * std::sin(t);
    p[k] = {px + ex * ck - ey * sk, py + ex * sk + ey * ck};
  }
  for (size_t i = 0; i < zw_w.size(); ++i) {
    const TJwZumenWakuWork& r = zw_w[i];
    if (whole && px >= r.x1 && px <= r.x2 && py >= r.y1 && py <= r.y2)
      return static_cast<int32_t>(i);
    for (int k = 0; k < 4; ++k)
      if (SegmentTouches(r, p[k].x, p[k].y, p[k + 1].x, p[k + 1].y)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace jwwkit
