/*
 * Writes the SVG text of a picture into one caller-owned string, out_. Path data collects in
 * path_: BeginPath clears it and its bad-point flag, the drawing calls add to it, and EndPath
 * writes a single path element to out_ only when every point was usable and at least one segment
 * was drawn. Num always appends to out_, so code that builds another string swaps that string into
 * out_ for the Num calls and swaps it back afterwards. Each distinct stroke, fill or font gets one
 * numbered class, remembered so that StyleSheet can list them all.
 */
#include "render/svg_canvas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>

#include "platform/text_codec.h"

namespace jwwkit {

// The result maps p to this(m(p)). For example, Translate(5, 0).After(Uniform(2)) gives a = 2 and
// e = 5, so x' = 2x + 5.
Affine Affine::After(const Affine& m) const {
  return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
          b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
}

double Affine::Scale() const {
  // Uniform(3) has determinant 9 and gives 3. A stretch of 2 along x and 8 along y gives 4, their
  // geometric mean.
  return std::sqrt(std::fabs(a * d - b * c));
}

// Worked case {-1, 2, -3, 4}: runs are gap 1, dash 2, gap 3, dash 4, so first = 1 and before = 1.
// The rotated pattern is 2 3 4 1 with total 10, and the offset is (10 - 1 + 10) mod 10 = 9, which
// starts the line in the trailing gap, as the original did.
SvgDash MakeSvgDash(const double* pa, int32_t n, double min_len) {
  SvgDash out;
  // Runs of one sign: (length, is dash).
  std::vector<std::pair<double, bool>> runs;
  bool any_dash = false, any_gap = false;
  for (int32_t i = 0; i < n; ++i) {
    const double v = pa[i];
    if (!std::isfinite(v)) return {};
    if (v == 0) continue;
    const bool dash = v > 0;
    (dash ? any_dash : any_gap) = true;
    if (!runs.empty() && runs.back().second == dash)
      runs.back().first += std::fabs(v);
    else
      runs.emplace_back(std::fabs(v), dash);
  }
  if (!any_dash || !any_gap) return {};
  // Start at the first dash; what comes before it moves to the end, where a
  // final dash of the same sign merges with it.
  double before = 0;
  size_t first = 0;
  // This loop ends, because any_dash guarantees that some run is a dash.
  while (!runs[first].second)
    before += runs[first++].first;
  std::vector<std::pair<double, bool>> rot;
  auto append = [&](const std::pair<double, bool>& r) {
    if (!rot.empty() && rot.back().second == r.second)
      rot.back().first += r.first;
    else
      rot.push_back(r);
  };
  for (size_t i = first; i < runs.size(); ++i)
    append(runs[i]);
  for (size_t i = 0; i < first; ++i)
    append(runs[i]);
  double start = before;  // where the rotated pattern begins in the original one
  // For {2, -3, 4}, the last dash 4 joins the first, giving 6 3 with start = -4. The offset is
  // then (9 + 4 + 9) mod 9 = 4, which is four units into the merged dash.
  if (rot.size() > 1 && rot.back().second) {
    start -= rot.back().first;
    rot.front().first += rot.back().first;
    rot.pop_back();
  }
  double total = 0;
  for (auto& r : rot) {
    // Lengthened elements count toward total, which the offset is taken modulo.
    r.first = std::max(r.first, min_len);
    out.lengths.push_back(r.first);
    total += r.first;
  }
  // The line's start lies `start` into the original pattern, that is
  // `total - start` into the rotated one.
  out.offset = std::fmod(total - start + total, total);
  // An offset within rounding of zero or of a full period is set to 0, so StrokeClass writes no
  // stroke-dashoffset for it.
  if (out.offset < 1e-9 || total - out.offset < 1e-9) out.offset = 0;
  return out;
}

SvgCanvas::SvgCanvas(std::string& out, int32_t decimals, double limit)
    : out_(out), decimals_(std::clamp(decimals, 0, 8)), limit_(limit) {
  // Decimals are clamped to 0-8, so scale_ runs from 1 to 1e8.
  scale_ = std::pow(10.0, decimals_);
}

void SvgCanvas::Spill() {
  constexpr size_t kChunk = 1 << 20;
  // Nothing happens without a chunk list or below 1 MiB. The reserve sizes the emptied buffer for
  // the next chunk.
  if (!chunks_ || out_.size() < kChunk) return;
  chunks_->push_back(std::move(out_));
  out_.clear();
  out_.reserve(kChunk + kChunk / 8);
}

void SvgCanvas::Num(double v) {
  // Fixed point: the value in units of the last decimal, then the point put in.
  const double scaled = std::round(v * scale_);
  // Values that are non-finite or too large for int64 print as 0. Tiny negatives that round to
  // zero print as "0", without a minus sign.
  int64_t n =
      (std::isfinite(scaled) && std::fabs(scaled) < 9e18) ? static_cast<int64_t>(scaled) : 0;
  if (n < 0) {
    out_ += '-';
    n = -n;
  }
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  size_t len = static_cast<size_t>(r.ptr - buf);
  const size_t dec = static_cast<size_t>(decimals_);
  if (dec == 0) {
    out_.append(buf, len);
    return;
  }
  // At least one digit before the point.
  char digits[40];
  // With 3 decimals, 0.004 gives n = 4, padded to "0004", and prints as "0.004". Likewise -1.5
  // gives "1500" and prints as "-1.5".
  size_t pad = len <= dec ? dec + 1 - len : 0;
  std::fill(digits, digits + pad, '0');
  std::copy(buf, buf + len, digits + pad);
  len += pad;
  size_t int_len = len - dec;
  size_t frac_end = len;
  // Trailing zeros of the fraction are dropped, so 2.000 prints as "2" with no point at all.
  while (frac_end > int_len && digits[frac_end - 1] == '0')
    --frac_end;
  out_.append(digits, int_len);
  if (frac_end > int_len) {
    out_ += '.';
    out_.append(digits + int_len, frac_end - int_len);
  }
}

size_t SvgCanvas::StyleKeyHash::operator()(const StyleKey& k) const {
  uint64_t h = k.argb;
  // A collision only costs lookup time, because equality of StyleKey decides the match.
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.width);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(static_cast<int64_t>(k.dash_id));
  return static_cast<size_t>(h ^ (h >> 29));
}

std::string CssColor(uint32_t argb) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s = "#";
  for (int shift = 20; shift >= 0; shift -= 4)
    s += kHex[(argb >> shift) & 0xF];
  return s;
}

int32_t SvgCanvas::StrokeClass(uint32_t argb, double width, int32_t dash_id, const SvgDash* dash) {
  // Alpha is forced to opaque, so colours that differ only in alpha share one class.
  argb |= 0xFF000000u;
  // Width is keyed in units of the last printed decimal, so widths that print alike share a class.
  // A missing or empty dash gets id -1.
  const StyleKey key{argb, static_cast<int64_t>(std::llround(width * scale_)),
                     dash && !dash->lengths.empty() ? dash_id : -1};
  // make runs only for a key not yet seen. Its string becomes class s<index>.
  return StyleOf(key, [&] {
    std::string saved;
    saved.swap(out_);  // Num writes into out_
    out_ = "stroke:" + CssColor(argb) + ";stroke-width:";
    Num(width);
    if (key.dash_id >= 0) {
      out_ += ";stroke-dasharray:";
      for (size_t i = 0; i < dash->lengths.size(); ++i) {
        if (i) out_ += ' ';
        Num(dash->lengths[i]);
      }
      if (dash->offset != 0) {
        out_ += ";stroke-dashoffset:";
        Num(dash->offset);
      }
    }
    std::string decl;
    decl.swap(out_);
    out_.swap(saved);
    return decl;
  });
}

int32_t SvgCanvas::StyleOf(const StyleKey& key, const std::function<std::string()>& make) {
  // Neighbouring elements mostly share their look.
  if (last_style_ >= 0 && key == last_key_) return last_style_;
  auto it = style_index_.find(key);
  if (it == style_index_.end()) {
    it = style_index_.emplace(key, static_cast<int32_t>(styles_.size())).first;
    styles_.push_back(make());
  }
  last_key_ = key;
  last_style_ = it->second;
  return it->second;
}

int32_t SvgCanvas::FillClass(uint32_t argb) {
  argb |= 0xFF000000u;
  // Width -1 keeps a fill apart from a stroke of the same colour.
  return StyleOf({argb, -1, -1}, [&] { return "fill:" + CssColor(argb) + ";stroke:none"; });
}

int32_t SvgCanvas::FontClass(UStringView font_name) {
  // A leading "@" asks for vertical glyphs; the writing direction is laid out
  // here, so the plain face is meant.
  size_t at = 0;
  // At most three leading '@' characters are skipped.
  while (at < font_name.size() && at < 3 && font_name[at] == u'@')
    ++at;
  if (last_font_ >= 0 && font_name.substr(at) == last_font_name_) return last_font_;
  const UString name(font_name.substr(at));
  last_font_name_ = name;
  auto it = font_index_.find(name);
  // Repeated names reuse the class found in the map and also update the one-entry cache.
  if (it != font_index_.end()) return last_font_ = it->second;
  std::string family;
  // The drawing's face, then faces that carry Japanese glyphs on common
  // systems, then the generic family.
  std::string saved;
  saved.swap(out_);
  out_.clear();
  if (!name.empty()) {
    out_ += '\'';
    // Quotes and backslashes would end the CSS string early.
    UString safe;
    for (char16_t ch : name)
      if (ch != u'\'' && ch != u'\\' && ch != u'"') safe += ch;
    Escaped(safe);
    out_ += "',";
  }
  // Each family string ends with these fallbacks, even when the drawing names no face.
  out_ += "'MS Gothic','Noto Sans CJK JP','IPAGothic','Hiragino Sans',sans-serif";
  family.swap(out_);
  out_.swap(saved);
  const int32_t cls = static_cast<int32_t>(fonts_.size());
  fonts_.push_back(std::move(family));
  font_index_.emplace(name, cls);
  return last_font_ = cls;
}

std::string SvgCanvas::StyleSheet() const {
  // These base rules come before every numbered class.
  std::string s =
      "path{fill:none;stroke-linecap:round;stroke-linejoin:round}"
      "text{stroke:none;white-space:pre}";
  for (size_t i = 0; i < styles_.size(); ++i)
    s += "\n.s" + std::to_string(i) + "{" + styles_[i] + "}";
  for (size_t i = 0; i < fonts_.size(); ++i)
    s += "\n.t" + std::to_string(i) + "{font-family:" + fonts_[i] + "}";
  return s;
}

bool SvgCanvas::Good(double x, double y) const {
  // A NaN fails both comparisons, so it counts as bad.
  return std::fabs(x) <= limit_ && std::fabs(y) <= limit_;  // false for NaN too
}

void SvgCanvas::BeginPath() {
  path_.clear();
  path_bad_ = false;
  path_segments_ = 0;
}

void SvgCanvas::Point(double x, double y) {
  const double px = m_.X(x, y), py = m_.Y(x, y);
  // A bad point only marks the path; the remaining calls still append, and EndPath later drops the
  // whole element.
  if (!Good(px, py)) {
    path_bad_ = true;
    return;
  }
  // A space separates numbers but never follows a command letter.
  if (!path_.empty() && !std::isalpha(static_cast<unsigned char>(path_.back()))) path_ += ' ';
  path_.swap(out_);
  Num(px);
  out_ += ' ';
  // y is negated because SVG's y axis points down.
  Num(-py);
  path_.swap(out_);
}

void SvgCanvas::MoveTo(double x, double y) {
  path_ += 'M';
  Point(x, y);
}

void SvgCanvas::LineTo(double x, double y) {
  path_ += 'L';
  Point(x, y);
  ++path_segments_;
}

void SvgCanvas::CubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  path_ += 'C';
  Point(x1, y1);
  Point(x2, y2);
  Point(x3, y3);
  ++path_segments_;
}

void SvgCanvas::Ellipse(double cx, double cy, double r, double k, double tilt, double t0,
                        double sweep, bool move) {
  if (!std::isfinite(sweep) || !std::isfinite(t0)) {
    path_bad_ = true;
    return;
  }
  constexpr double kTurn = 2 * std::numbers::pi;
  sweep = std::clamp(sweep, -kTurn, kTurn);
  // There is one cubic per started quarter turn; the 1e-9 keeps an exact quarter at n = 1. A sweep
  // of pi gives n = 2.
  const int32_t n =
      std::max(1, static_cast<int32_t>(std::ceil(std::fabs(sweep) / (kTurn / 4) - 1e-9)));
  const double dt = sweep / n;
  // This is the tangent length for a cubic approximating a circular arc of dt; for a quarter turn
  // it is about 0.552.
  const double kappa = 4.0 / 3.0 * std::tan(dt / 4);
  const double ct = std::cos(tilt), st = std::sin(tilt);
  // A point of the unit circle (u, v) on the ellipse.
  auto ex = [&](double u, double v) { return cx + ct * r * u - st * r * k * v; };
  auto ey = [&](double u, double v) { return cy + st * r * u + ct * r * k * v; };
  double u0 = std::cos(t0), v0 = std::sin(t0);
  // Without move, the first curve continues from the current point, so the caller must already
  // stand at the arc's start.
  if (move) MoveTo(ex(u0, v0), ey(u0, v0));
  for (int32_t i = 1; i <= n; ++i) {
    const double t1 = t0 + dt * i;
    const double u1 = std::cos(t1), v1 = std::sin(t1);
    const double a1 = u0 - kappa * v0, b1 = v0 + kappa * u0;
    const double a2 = u1 + kappa * v1, b2 = v1 - kappa * u1;
    CubicTo(ex(a1, b1), ey(a1, b1), ex(a2, b2), ey(a2, b2), ex(u1, v1), ey(u1, v1));
    u0 = u1;
    v0 = v1;
  }
}

void SvgCanvas::ClosePath() {
  path_ += 'Z';
}

bool SvgCanvas::EndPath(int32_t cls, bool evenodd) {
  // MoveTo does not count as a segment, so a path that holds only moves writes nothing.
  if (path_bad_ || path_segments_ == 0) return false;
  out_ += "<path class=\"s";
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, cls);
  out_.append(buf, r.ptr);
  out_ += '"';
  if (evenodd) out_ += " fill-rule=\"evenodd\"";
  out_ += " d=\"";
  out_ += path_;
  out_ += "\"/>\n";
  return true;
}

bool SvgCanvas::MatrixAttr(const Affine& m) {
  // SVG's y axis points down: flip the result, keep the input's own axes.
  double v[6] = {m.a, -m.b, m.c, -m.d, m.e, -m.f};
  // Rounding leaves cos(pi / 2) and the like a little off zero.
  for (double& x : v)
    if (std::fabs(x) < 1e-12) x = 0;
  for (double x : v)
    if (!(std::fabs(x) <= limit_)) return false;
  if (!Good(m.e, m.f)) return false;
  out_ += "matrix(";
  for (int i = 0; i < 6; ++i) {
    if (i) out_ += ' ';
    // The linear part needs more digits than coordinates do.
    if (i < 4) {
      char buf[32];
      // Seven significant digits in general format keep rotations and scales precise, whatever the
      // coordinate decimals are.
      auto r = std::to_chars(buf, buf + sizeof buf, v[i], std::chars_format::general, 7);
      out_.append(buf, r.ptr);
    } else {
      Num(v[i]);
    }
  }
  out_ += ')';
  return true;
}

void SvgCanvas::Escaped(UStringView s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    switch (c) {
      case u'&':
        out_ += "&amp;";
        continue;
      case u'<':
        out_ += "&lt;";
        continue;
      case u'>':
        out_ += "&gt;";
        continue;
      case u'"':
        out_ += "&quot;";
        continue;
      case u'\'':
        out_ += "&apos;";
        continue;
      default:
        break;
    }
    // Tab, newline and the other controls below 0x20 are dropped as well.
    if (c < 0x20 || c == 0x7F || c == 0xFFFE || c == 0xFFFF) continue;
    if (c < 0x80) {
      out_ += static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      // Only a high surrogate followed by a low one is a character.
      if (c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        out_ += platform::Utf16ToUtf8(s.substr(i, 2));
        ++i;
      }
      continue;
    }
    // Non-ASCII BMP characters go out as UTF-8.
    out_ += platform::Utf16ToUtf8(s.substr(i, 1));
  }
}

}  // namespace jwwkit
