// The SVG side of the renderer: numbers in a fixed number of decimals, paths
// built from points mapped onto the paper, style classes shared by every
// element of one look, and texts escaped for XML. Every point is checked: an
// element with a coordinate that is not a number, or lies beyond any paper,
// is left out whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/types.h"

namespace jwwkit {

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  double X(double x, double y) const { return a * x + c * y + e; }
  double Y(double x, double y) const { return b * x + d * y + f; }
  // this after m: first m, then this.
  Affine After(const Affine& m) const;
  // The mean length factor, sqrt |det|.
  double Scale() const;
  static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine Uniform(double s) { return {s, 0, 0, s, 0, 0}; }
};

// A dash pattern in paper millimetres as SVG wants it: dash, gap, dash, gap,
// ... beginning with a dash, and the offset that puts the pattern's own start
// at the line's start. Empty for a solid line.
struct SvgDash {
  std::vector<double> lengths;
  double offset = 0;
};
// The pattern of elements pa (> 0 dash, < 0 gap): neighbours of one sign
// merge, the dash that ends it joins the one that begins it. Elements shorter
// than min_len are lengthened, so that a viewer never draws millions of dots.
// Empty (solid) when it has no gap or no dash, or a value is not finite.
SvgDash MakeSvgDash(const double* pa, int32_t n, double min_len);

class SvgCanvas {
 public:
  // Numbers are written with `decimals` digits after the point (trailing
  // zeros dropped); |coordinates| beyond `limit` leave their element out.
  SvgCanvas(std::string& out, int32_t decimals, double limit);

  std::string& Out() { return out_; }
  // Once the text holds a megabyte, moves it to the end of chunks (when set),
  // so that a large picture grows without copying what it already holds.
  void SpillInto(std::vector<std::string>* chunks) { chunks_ = chunks; }
  void Spill();
  void Num(double v);
  void Text(std::string_view s) { out_.append(s); }

  // Style classes: one per distinct look, named s0, s1, ...
  int32_t StrokeClass(uint32_t argb, double width, int32_t dash_id, const SvgDash* dash);
  int32_t FillClass(uint32_t argb);
  // Font classes for the font-family lists: t0, t1, ...
  int32_t FontClass(UStringView font_name);
  // The <style> element's contents for every class used.
  std::string StyleSheet() const;

  // --- paths: points go through the transform set with SetTransform, and
  // then onto the SVG's own axes (y down) ---
  void SetTransform(const Affine& m) { m_ = m; }
  const Affine& Transform() const { return m_; }
  void BeginPath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
  // The elliptic arc of centre (cx, cy), radius r, flattening k and tilt
  // (radians) from parameter t0 over sweep, as cubic curves of at most a
  // quarter turn. With move, it starts a new subpath at its first point.
  void Ellipse(double cx, double cy, double r, double k, double tilt, double t0, double sweep,
               bool move);
  void ClosePath();
  // Writes the path with the class (stroke or fill) unless one of its points
  // was bad or it has no segment; true when written.
  bool EndPath(int32_t cls, bool evenodd = false);

  // Whether a mapped point is usable.
  bool Good(double x, double y) const;
  // Writes "matrix(a b c d e f)" of m followed by the SVG flip; false (and
  // nothing written) when a part is not usable.
  bool MatrixAttr(const Affine& m);

  // XML text: &, <, >, quotes escaped; control characters, U+FFFE, U+FFFF and
  // lone surrogates left out.
  void Escaped(UStringView s);

 private:
  void Point(double x, double y);  // mapped and flipped, with a leading space

  std::string& out_;
  std::vector<std::string>* chunks_ = nullptr;
  int32_t decimals_;
  double scale_;  // 10^decimals
  double limit_;
  Affine m_;
  std::string path_;
  bool path_bad_ = false;
  int32_t path_segments_ = 0;

  struct StyleKey {
    uint32_t argb;
    int64_t width;  // in units of the last decimal, or -1 for a fill
    int32_t dash_id;
    bool operator==(const StyleKey&) const = default;
  };
  struct StyleKeyHash {
    size_t operator()(const StyleKey& k) const;
  };
  int32_t StyleOf(const StyleKey& key, const std::function<std::string()>& make);
  std::unordered_map<StyleKey, int32_t, StyleKeyHash> style_index_;
  StyleKey last_key_{};
  int32_t last_style_ = -1;
  UString last_font_name_;
  int32_t last_font_ = -1;
  std::vector<std::string> styles_;  // the declarations of s0, s1, ...
  std::unordered_map<UString, int32_t> font_index_;
  std::vector<std::string> fonts_;  // the font-family lists of t0, t1, ...
};

// "#rrggbb" of an alpha colour.
std::string CssColor(uint32_t argb);

}  // namespace jwwkit
