#include "render/render_document.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace jwwkit {
namespace {

// Coordinates beyond this (mm) are no drawing's: such elements are left out.
constexpr double kCoordinateLimit = 1e9;
// A picture of extents is shown at least this large (mm).
constexpr double kMinShownSize = 200;

}  // namespace

SvgView PaperView(double width, double height) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
    width = 1189;
    height = 841;
  }
  return {-width / 2, -height / 2, width, height, width, height};
}

SvgView ExtentsView(const ZahyoBox& box) {
  double w = box.MaxX - box.MinX, h = box.MaxY - box.MinY;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) return PaperView(0, 0);
  const double size = std::max(w, h);
  const double margin = size > 0 ? 0.03 * size : 1.0;
  w += 2 * margin;
  h += 2 * margin;
  const double k = std::max(1.0, kMinShownSize / std::max(w, h));
  return {box.MinX - margin, box.MinY - margin, w, h, w * k, h * k};
}

SvgStats RenderDocument(const SvgView& view, const TgraAttribute& ga, const SvgOptions& o,
                        const SvgSink& sink, const std::function<void(Painter&, SvgStats&)>& draw) {
  SvgStats st;
  st.x = view.x;
  st.y = view.y;
  st.width = view.width;
  st.height = view.height;
  const double size = std::max(view.width, view.height);
  // About a hundred-thousandth of the view: finer than any screen or printer.
  const int32_t decimals = std::clamp(5 - static_cast<int32_t>(std::floor(std::log10(size))), 1, 6);

  // The style sheet comes first but is known last: the elements wait in
  // chunks of a megabyte.
  std::string body;
  std::vector<std::string> chunks;
  SvgCanvas cv(body, decimals, kCoordinateLimit);
  cv.SpillInto(&chunks);
  Painter painter(cv, ga, o, st, size, view.width / view.shown_width);
  draw(painter, st);

  std::string out;
  SvgCanvas head(out, decimals, kCoordinateLimit);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "version=\"1.1\" width=\"";
  head.Num(view.shown_width);
  out += "mm\" height=\"";
  head.Num(view.shown_height);
  out += "mm\" viewBox=\"";
  // SVG's y axis points down: the view's top edge comes first.
  const double box[4] = {view.x, -(view.y + view.height), view.width, view.height};
  auto numbers = [&](std::initializer_list<const char*> separators) {
    int i = 0;
    for (const char* sep : separators) {
      head.Num(box[i++]);
      out += sep;
    }
  };
  numbers({" ", " ", " ", ""});
  out += "\">\n<style>\n";
  out += cv.StyleSheet();
  out += "\n</style>\n";
  if (!painter.Defs().empty()) out += "<defs>\n" + painter.Defs() + "</defs>\n";
  out += "<rect x=\"";
  numbers({"\" y=\"", "\" width=\"", "\" height=\"", ""});
  out += "\" fill=\"" + CssColor(ga.GetBackColor()) + "\"/>\n";
  sink(out);
  for (const std::string& c : chunks)
    sink(c);
  body += "</svg>\n";
  sink(body);
  return st;
}

}  // namespace jwwkit
