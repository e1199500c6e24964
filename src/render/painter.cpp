#include "render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "common/geometry.h"
#include "common/strings.h"
#include "jww/jww_types.h"

namespace jwwkit {
namespace {

constexpr double kPi = std::numbers::pi;
// Slanted texts lean by this much (tangent of 15 degrees).
constexpr double kSlant = 0.2679491924311227;
// The glyph's base line lies this far (of its height) above the bottom of its
// cell, where the drawing program puts the text's start point.
constexpr double kDescent = 0.12;
// Markers are drawn at this size in millimetres, times their own scale.
constexpr double kMarkerUnit = 1.25;
// Pens thinner than this share of the view would vanish when the picture is
// shown whole; they are drawn this thick.
constexpr double kMinPenOfView = 1.0 / 4000;
// Dashes and gaps shorter than this share of the view are lengthened, and
// elements this many times longer than the view are drawn solid: no element
// carries more than about a hundred thousand dashes.
constexpr double kMinDashOfView = 1.0 / 20000;
constexpr double kMaxDashedOfView = 4;

bool Near(double a, double b) {
  return std::fabs(a - b) <= 1e-12;
}

}  // namespace

Painter::Painter(SvgCanvas& cv, const TgraAttribute& ga, const SvgOptions& o, SvgStats& st,
                 double view_size, double pen_scale)
    : cv_(cv),
      ga_(ga),
      st_(st),
      view_size_(view_size),
      pen_scale_(std::isfinite(pen_scale) && pen_scale > 0 ? std::min(pen_scale, 1.0) : 1.0),
      min_width_(view_size * kMinPenOfView),
      codes_(o.text_codes) {
  // Pieces of formatted texts come back with pen numbers, which the table maps.
  for (int32_t i = 0; i < 9; ++i)
    codes_.col[static_cast<size_t>(i)] = i + 1;
  std::array<double, kLtypeMaxSeg> pat{};
  for (int32_t n = 0; n < TgraAttribute::jwvTypN; ++n) {
    const int32_t seg = std::clamp(ga.GetAttrTyppat_(n, pat), 0, kLtypeMaxSeg);
    for (int32_t i = 0; i < seg; ++i)
      pat[static_cast<size_t>(i)] *= pen_scale_;
    dash_[static_cast<size_t>(n)] =
        MakeSvgDash(pat.data(), seg, std::max(0.02 * pen_scale_, view_size * kMinDashOfView));
  }
}

uint32_t Painter::PenColor(int32_t color) const {
  if (ga_.GetAll1ColorState()) return ga_.GetAll1Color();
  const int32_t slot = TgraAttribute::ColorSlot(color);
  const uint32_t c = slot < 0 ? ga_.GetForeColor() : ga_.GetAttrColcol_(slot);
  const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  // A pen of the background's colour would draw nothing: it takes the
  // foreground's.
  if (ga_.GetBackColorNo() == 1 && r <= 20 && g <= 20 && b <= 20) return ga_.GetForeColor();
  if (ga_.GetBackColorNo() == 0 && r >= 235 && g >= 235 && b >= 235) return ga_.GetForeColor();
  return c;
}

double Painter::PenWidth(int32_t color) const {
  const double w = ga_.GetAttrColwid(color) * pen_scale_;
  return std::isfinite(w) ? std::max(w, min_width_) : min_width_;
}

int32_t Painter::Stroke(int32_t color, int32_t ltype, double length) {
  const int32_t slot =
      length <= kMaxDashedOfView * view_size_ ? TgraAttribute::LtypeSlot(ltype) : -1;
  const SvgDash* dash = slot < 0 ? nullptr : &dash_[static_cast<size_t>(slot)];
  return cv_.StrokeClass(PenColor(color), PenWidth(color), slot, dash);
}

void Painter::Counted(bool written) {
  ++(written ? st_.elements : st_.left_out);
  cv_.Spill();
}

void Painter::Line(const Affine& m, int32_t color, int32_t ltype, double x1, double y1, double x2,
                   double y2) {
  if (SamePoint12(x1, y1, x2, y2)) return;
  const int32_t cls =
      Stroke(color, ltype, PointDist(m.X(x1, y1), m.Y(x1, y1), m.X(x2, y2), m.Y(x2, y2)));
  cv_.SetTransform(m);
  cv_.BeginPath();
  cv_.MoveTo(x1, y1);
  cv_.LineTo(x2, y2);
  Counted(cv_.EndPath(cls));
}

void Painter::Arc(const Affine& m, int32_t color, int32_t ltype, double cx, double cy, double r,
                  double k, double tilt, double t0, double sweep) {
  if (r == 0 || sweep == 0) return;
  const int32_t cls = Stroke(color, ltype, std::fabs(r * sweep) * m.Scale());
  cv_.SetTransform(m);
  cv_.BeginPath();
  cv_.Ellipse(cx, cy, r, k, tilt, t0, sweep, true);
  Counted(std::isfinite(r) && std::isfinite(k) && std::isfinite(tilt) && cv_.EndPath(cls));
}

void Painter::Marker(const Affine& m, int32_t color, double x, double y, int32_t code, double angle,
                     double scale, bool temporary) {
  const double px = m.X(x, y), py = m.Y(x, y);
  if (!cv_.Good(px, py)) {
    ++st_.left_out;
    return;
  }
  const uint32_t argb = PenColor(color);
  const double width = PenWidth(color);
  if (temporary || code == 0 || code < -7 || code > 11 || code == -3) {
    // A dot of the pen's point radius, drawn as the pen draws it.
    double r = ga_.GetAttrColten(color) * pen_scale_ + width / 2;
    if (!(r > 0) || !std::isfinite(r)) r = width;
    cv_.SetTransform({r, 0, 0, r, px, py});
    cv_.BeginPath();
    cv_.Ellipse(0, 0, 1, 1, 0, 0, 2 * kPi, true);
    cv_.ClosePath();
    Counted(
        cv_.EndPath(temporary ? cv_.StrokeClass(argb, width, -1, nullptr) : cv_.FillClass(argb)));
    return;
  }
  if (!std::isfinite(scale) || std::fabs(scale) < 1e-14) scale = 1;
  if (!std::isfinite(angle)) angle = 0;
  const double a = angle + std::atan2(m.b, m.a);
  const double s = kMarkerUnit * scale * pen_scale_, c = std::cos(a) * s, n = std::sin(a) * s;
  cv_.SetTransform({c, n, -n, c, px, py});
  const int32_t stroke = cv_.StrokeClass(argb, width, -1, nullptr);
  const int32_t fill = cv_.FillClass(argb);
  const double r2 = std::sqrt(2.0), d45 = std::sqrt(0.5);
  cv_.BeginPath();
  int32_t cls = stroke;
  auto segment = [&](double x1, double y1, double x2, double y2) {
    cv_.MoveTo(x1, y1);
    cv_.LineTo(x2, y2);
  };
  auto triangle = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
    cv_.MoveTo(x1, y1);
    cv_.LineTo(x2, y2);
    cv_.LineTo(x3, y3);
    cv_.ClosePath();
  };
  auto square = [&]() {
    cv_.MoveTo(-1, -1);
    cv_.LineTo(1, -1);
    cv_.LineTo(1, 1);
    cv_.LineTo(-1, 1);
    cv_.ClosePath();
  };
  auto circle = [&]() {
    cv_.Ellipse(0, 0, 1, 1, 0, 0, 2 * kPi, true);
    cv_.ClosePath();
  };
  switch (code) {
    case 1:
    case 6:
      triangle(0, 0, -6, 1, -6, -1);
      cls = fill;
      break;
    case 11:
      triangle(0, 0, -6, 1, -6, -1);
      break;
    case 2:
    case 5:
      square();
      cls = fill;
      break;
    case 3:
    case 7:
      circle();
      cls = fill;
      break;
    case 4:
    case -2:
      circle();
      break;
    case 8:
      cv_.Ellipse(r2, 0, r2, 1, 0, kPi / 2, kPi / 2, true);
      cv_.Ellipse(-r2, 0, r2, 1, 0, 3 * kPi / 2, kPi / 2, true);
      break;
    case 9:
      segment(0, 0, -6, 1);
      segment(0, 0, -6, -1);
      break;
    case 10:
      segment(2 * d45, 2 * d45, -2 * d45, -2 * d45);
      break;
    case -1:
      for (double deg : {90.0, 30.0, 150.0}) {
        const double t = deg * kPi / 180;
        segment(-std::cos(t), -std::sin(t), std::cos(t), std::sin(t));
      }
      break;
    case -4:
      segment(0, -1, 0, 1);
      segment(-1, 0, 1, 0);
      break;
    case -5:
      square();
      break;
    case -6: {
      const double r = 4.0 / 3.0;
      triangle(0, r, r * std::cos(7 * kPi / 6), r * std::sin(7 * kPi / 6),
               r * std::cos(11 * kPi / 6), r * std::sin(11 * kPi / 6));
      break;
    }
    case -7:
      segment(-d45, -d45, d45, d45);
      segment(-d45, d45, d45, -d45);
      break;
    default:
      break;
  }
  Counted(cv_.EndPath(cls));
}

void Painter::Polygon(const Affine& m, uint32_t argb, const double* xy, int32_t n) {
  if (n < 3) return;
  cv_.SetTransform(m);
  cv_.BeginPath();
  cv_.MoveTo(xy[0], xy[1]);
  for (int32_t i = 1; i < n; ++i)
    cv_.LineTo(xy[2 * i], xy[2 * i + 1]);
  cv_.ClosePath();
  Counted(cv_.EndPath(cv_.FillClass(argb)));
}

void Painter::CurvedSolid(const Affine& m, uint32_t argb, int32_t style, double cx, double cy,
                          double r, double k, double tilt, double t0, double sweep, double kind) {
  if (!std::isfinite(r) || !std::isfinite(k) || !std::isfinite(tilt) || !std::isfinite(kind)) {
    ++st_.left_out;
    return;
  }
  if (r == 0) return;
  const bool whole = ((style == kSolidCurved || style == kSolidEllipse) && Near(kind, 100)) ||
                     std::fabs(sweep) >= 2 * kPi - 1e-12;
  if (whole) {
    t0 = 0;
    sweep = 2 * kPi;
  }
  cv_.SetTransform(m);
  cv_.BeginPath();
  bool evenodd = false;
  auto point = [&](double rr, double t, double& x, double& y) {
    EllipsePoint(x, y, cx, cy, rr, k, tilt, t);
  };
  double x = 0, y = 0;
  if (style == kSolidRing || style == kSolidRingOther) {
    // A ring sector between the outer arc and the inner one (the kind value
    // is the inner radius).
    const double ri = std::clamp(std::fabs(kind), 0.0, std::fabs(r));
    cv_.Ellipse(cx, cy, r, k, tilt, t0, sweep, true);
    if (whole) {
      cv_.ClosePath();
      if (ri > 0) {
        cv_.Ellipse(cx, cy, ri, k, tilt, t0, sweep, true);
        cv_.ClosePath();
      }
      evenodd = true;
    } else {
      point(ri, t0 + sweep, x, y);
      cv_.LineTo(x, y);
      if (ri > 0) cv_.Ellipse(cx, cy, ri, k, tilt, t0 + sweep, -sweep, false);
      cv_.ClosePath();
    }
  } else if (whole || style != 101 || Near(kind, 5)) {
    // A whole ellipse, or the area between the arc and its chord.
    cv_.Ellipse(cx, cy, r, k, tilt, t0, sweep, true);
    cv_.ClosePath();
  } else {
    // A sector from the centre, or the area up to where the tangents at the
    // arc's ends meet.
    double sx, sy, ex, ey;
    x = cx;
    y = cy;
    if (!Near(kind, 0)) ArcEndsTangent(cx, cy, r, k, t0, sweep, tilt, sx, sy, ex, ey, x, y);
    cv_.MoveTo(x, y);
    point(r, t0, x, y);
    cv_.LineTo(x, y);
    cv_.Ellipse(cx, cy, r, k, tilt, t0, sweep, false);
    cv_.ClosePath();
  }
  Counted(cv_.EndPath(cv_.FillClass(argb), evenodd));
}

void Painter::Text(const Affine& m, const TextRun& t) {
  if (!codes_.flag1 && !codes_.flag2) {
    PlainText(m, t);
    return;
  }
  UString whole;
  const double deg = t.angle * 180 / kPi;
  // The export's layer numbers: four of its own, then 16 per group.
  switch (ExpandMojiText(codes_, t.layer + 4, t.color, t.vertical ? 1 : 0, t.x, t.y, t.w, t.h,
                         t.pitch, deg, t.text, whole)) {
    case MojiExpansion::kNone:
      PlainText(m, t);
      return;
    case MojiExpansion::kWhole: {
      TextRun w = t;
      w.text = whole;
      PlainText(m, w);
      return;
    }
    case MojiExpansion::kPieces:
      break;
  }
  auto pen = [&](int32_t col) { return col >= 1 && col <= 9 ? col : t.color; };
  for (const TDXF_ExpLine& l : codes_.eLine)
    Line(m, pen(l.col), 1, l.x1, l.y1, l.x2, l.y2);
  for (const TDXF_ExpMoji& p : codes_.eMoji) {
    TextRun piece = t;
    piece.x = p.x1;
    piece.y = p.y1;
    piece.angle = p.a * kPi / 180;
    piece.w = p.w;
    piece.h = p.h;
    piece.pitch = 0;
    piece.vertical = p.tate;
    piece.slanted = p.syat;
    piece.color = pen(p.col);
    piece.text = p.st;
    PlainText(m, piece);
  }
  codes_.eLine.clear();
  codes_.eMoji.clear();
}

void Painter::PlainText(const Affine& m, const TextRun& t) {
  if (t.text.empty()) return;
  if (!(t.h > 0) || !(t.w > 0) || !std::isfinite(t.h) || !std::isfinite(t.w) ||
      !std::isfinite(t.angle) || !std::isfinite(t.pitch)) {
    if (!(t.h == 0 || t.w == 0)) ++st_.left_out;
    return;
  }
  bool ink = false;
  for (char16_t c : t.text)
    ink |= c > 0x20 && c != 0x3000;
  if (!ink) return;

  const double dx = std::cos(t.angle), dy = std::sin(t.angle);  // writing direction
  const double nx = -dy, ny = dx;                               // its left
  const double sx = t.w / t.h;  // glyphs are h high in the font, w wide on paper
  const double lean = t.slanted ? kSlant : 0.0;
  Affine local;
  if (t.vertical) {
    // Glyphs stand upright with their right side towards the left of the
    // writing direction: the column runs down the local y axis.
    local = {sx * nx, sx * ny, dx - lean * nx, dy - lean * ny, t.x, t.y};
  } else {
    local = {sx * dx, sx * dy, -nx - lean * dx, -ny - lean * dy, t.x, t.y};
  }
  std::string& out = cv_.Out();
  const size_t mark = out.size();
  char classes[40];
  std::snprintf(classes, sizeof classes, "<text class=\"s%d t%d\" font-size=\"",
                cv_.FillClass(PenColor(t.color)), cv_.FontClass(t.font));
  out += classes;
  cv_.Num(t.h);
  out += '"';
  if (t.bold) out += " font-weight=\"bold\"";
  out += " transform=\"";
  if (!cv_.MatrixAttr(m.After(local))) {
    out.resize(mark);
    ++st_.left_out;
    return;
  }
  out += '"';
  if (!t.vertical) {
    out += " y=\"";
    cv_.Num(-kDescent * t.h);
    out += '"';
  }
  out += '>';
  // The drawing program's layout: every character after the first comes one
  // pitch later (half a pitch after a half-width one); a character takes its
  // width (half of it if half-width), or in a column its height.
  double pos = 0;
  bool prev_half = false;
  for (size_t i = 0; i < t.text.size(); ++i) {
    const char16_t c = t.text[i];
    if (i > 0) pos += t.vertical ? t.pitch : (prev_half ? t.pitch / 2 : t.pitch);
    const bool half = IsHalfWidth(c);
    // A pair of surrogates is one glyph; control characters, lone surrogates
    // and the non-characters draw nothing.
    size_t len = 1;
    bool drawn = c > 0x20 && c != 0x3000 && c != 0x7F && c != 0xFFFE && c != 0xFFFF;
    if (c >= 0xD800 && c <= 0xDFFF) {
      drawn = c <= 0xDBFF && i + 1 < t.text.size() && t.text[i + 1] >= 0xDC00 &&
              t.text[i + 1] <= 0xDFFF;
      if (drawn) len = 2;
    }
    if (drawn) {
      out += "<tspan x=\"";
      if (t.vertical) {
        cv_.Num(half ? 0.25 * t.w / sx : 0.0);
        out += "\" y=\"";
        cv_.Num(pos + (1 - kDescent) * t.h);
      } else {
        cv_.Num(pos / sx);
      }
      out += "\">";
      cv_.Escaped(t.text.substr(i, len));
      out += "</tspan>";
    }
    if (c >= 0x20) pos += t.vertical ? t.h : (half ? t.w / 2 : t.w);
    prev_half = half;
    if (len == 2) {
      // The layout counts the pair's second half as a character of its own.
      pos += t.vertical ? t.pitch + t.h : t.pitch + t.w;
      ++i;
    }
  }
  out += "</text>\n";
  Counted(true);
}

void Painter::Image(const Affine& m, const SvgImage* img, const UString& key, double x, double y,
                    double w, double h, double angle) {
  if (img && img->pixel_w > 0 && img->pixel_h > 0)
    h = w * img->pixel_h / static_cast<double>(img->pixel_w);
  if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(angle)) {
    ++st_.left_out;
    return;
  }
  if (w == 0 || h == 0) return;
  const double dx = std::cos(angle), dy = std::sin(angle), nx = -dy, ny = dx;
  if (!img) {
    // The image is not in the drawing: its frame shows where it belongs.
    const double xy[8] = {
        x,          y,         x + w * dx, y + w * dy, x + w * dx + h * nx, y + w * dy + h * ny,
        x + h * nx, y + h * ny};
    cv_.SetTransform(m);
    cv_.BeginPath();
    cv_.MoveTo(xy[0], xy[1]);
    for (int i = 1; i < 4; ++i)
      cv_.LineTo(xy[2 * i], xy[2 * i + 1]);
    cv_.ClosePath();
    Counted(cv_.EndPath(cv_.StrokeClass(0xFF808080, min_width_, -1, nullptr)));
    return;
  }
  auto it = image_ids_.find(key);
  if (it == image_ids_.end()) {
    it = image_ids_.emplace(key, static_cast<int32_t>(image_ids_.size())).first;
    defs_ += "<image id=\"i" + std::to_string(it->second) +
             "\" width=\"1\" height=\"1\" preserveAspectRatio=\"none\" xlink:href=\"";
    defs_ += img->data_uri;
    defs_ += "\"/>\n";
  }
  // The unit square of the image, its top left corner first (SVG's y is down).
  const Affine local{w * dx, w * dy, -h * nx, -h * ny, x + h * nx, y + h * ny};
  std::string& out = cv_.Out();
  const size_t mark = out.size();
  out += "<use xlink:href=\"#i" + std::to_string(it->second) + "\" transform=\"";
  if (!cv_.MatrixAttr(m.After(local))) {
    out.resize(mark);
    ++st_.left_out;
    return;
  }
  out += "\"/>\n";
  Counted(true);
}

}  // namespace jwwkit
