// What every kind of document draws with: lines, arcs, markers, texts,
// filled areas and images in the look of the attribute table, each given in
// the document's own coordinates with the transform onto the paper.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "attributes/gra_attribute.h"
#include "render/svg_canvas.h"
#include "render/svg_render.h"

namespace jwwkit {

// One text as laid out by the drawing program: characters from `x, y` along
// `angle` (radians), `w` wide (half that for half-width characters), `h` high,
// `pitch` apart, either along a line or down a column.
struct TextRun {
  double x = 0, y = 0, angle = 0;
  double w = 0, h = 0, pitch = 0;
  bool vertical = false;
  bool slanted = false;
  bool bold = false;
  int32_t color = 1;  // colour number
  int32_t layer = 0;  // group * 16 + layer, for the scale of text codes
  UStringView font;
  UStringView text;
};

// An embedded image: its bytes as a data URI and its pixel size.
struct SvgImage {
  std::string data_uri;
  int32_t pixel_w = 0, pixel_h = 0;
};

class Painter {
 public:
  // view_size: the larger side of the view (mm), which sets the thinnest pen
  // and the finest dash drawn. pen_scale: view millimetres per millimetre of
  // the shown picture; pens, dashes and markers keep their size on the
  // picture, as a zoomed screen shows them, so an enlarged small figure is
  // not drawn with pens wider than its details.
  Painter(SvgCanvas& cv, const TgraAttribute& ga, const SvgOptions& o, SvgStats& st,
          double view_size, double pen_scale = 1);

  // Layer index group * 16 + layer: not drawn when hidden.
  bool Visible(int32_t layer) const { return ga_.GetAttrLayerState(layer) != 3; }
  // A colour number's colour, kept apart from the background.
  uint32_t PenColor(int32_t color) const;
  double PenWidth(int32_t color) const;

  // All geometry below is in the document's units, mapped by m onto the paper.
  void Line(const Affine& m, int32_t color, int32_t ltype, double x1, double y1, double x2,
            double y2);
  // Elliptic arc; sweep in radians (2 pi for a whole ellipse).
  void Arc(const Affine& m, int32_t color, int32_t ltype, double cx, double cy, double r, double k,
           double tilt, double t0, double sweep);
  // A point: code 0 a dot of the colour's point radius, other codes the
  // marker of that code, `angle` (radians) and `scale`; a temporary point a
  // ring. Markers keep their size on the picture whatever m scales.
  void Marker(const Affine& m, int32_t color, double x, double y, int32_t code, double angle,
              double scale, bool temporary);
  // A filled polygon of n points (xy pairs).
  void Polygon(const Affine& m, uint32_t argb, const double* xy, int32_t n);
  // A curved solid: style 101, 105, 106 or 111 with the record's fields.
  void CurvedSolid(const Affine& m, uint32_t argb, int32_t style, double cx, double cy, double r,
                   double k, double tilt, double t0, double sweep, double kind);
  // A text, its codes expanded as the export expands them.
  void Text(const Affine& m, const TextRun& t);
  // The image `img` (or, without one, its frame) in the box of width w and
  // height h from (x, y) at `angle` radians.
  void Image(const Affine& m, const SvgImage* img, const UString& key, double x, double y, double w,
             double h, double angle);

  // The <defs> with every image used.
  const std::string& Defs() const { return defs_; }
  int64_t Elements() const { return st_.elements; }
  // Weight of a text for the element cap: long texts count more.
  static int64_t TextWeight(size_t length) { return 1 + static_cast<int64_t>(length / 16); }

 private:
  // length: the element's length on paper; dashes along one much longer than
  // the view would be more than a viewer can draw, so it is drawn solid.
  int32_t Stroke(int32_t color, int32_t ltype, double length);
  void Counted(bool written);
  void PlainText(const Affine& m, const TextRun& t);

  SvgCanvas& cv_;
  const TgraAttribute& ga_;
  SvgStats& st_;
  double view_size_;
  double pen_scale_;
  double min_width_;
  TDXF_Moji_Exp_Info codes_;
  std::array<SvgDash, TgraAttribute::jwvTypN> dash_;
  std::unordered_map<UString, int32_t> image_ids_;
  std::string defs_;
};

}  // namespace jwwkit
