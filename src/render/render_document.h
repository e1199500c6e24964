// What every picture shares: its view box, the document around the elements,
// and the attribute table's starting state.
#pragma once

#include <functional>
#include <string>

#include "jww/extents.h"
#include "render/painter.h"
#include "render/svg_render.h"

namespace jwwkit {

// The part of the paper shown, in millimetres with y up, and the size the
// picture asks to be shown at.
struct SvgView {
  double x = 0, y = 0, width = 1, height = 1;  // lower left corner and size
  double shown_width = 1, shown_height = 1;    // mm
};

// The whole paper, centred on the origin.
SvgView PaperView(double width, double height);
// The extents with a small margin; a small figure is shown enlarged.
SvgView ExtentsView(const ZahyoBox& box);

// The paper of a drawing (JWW, JWC), or its extents when asked.
template <class Doc>
SvgView PaperOrExtents(const Doc& d, bool extents) {
  if (extents) return ExtentsView(d.GetMinMaxZahyo(kPreviewZahyo));
  double w = 0, h = 0;
  d.GetPaperSize(w, h);
  return PaperView(w, h);
}

// The table's defaults for the background (what a new table holds after the
// program's start-up).
void PrepareBaseAttributes(SvgBackground bg, TgraAttribute& ga);

// Writes the document into sink: head, style sheet, images, background, and
// what draw paints.
SvgStats RenderDocument(const SvgView& view, const TgraAttribute& ga, const SvgOptions& o,
                        const SvgSink& sink, const std::function<void(Painter&, SvgStats&)>& draw);

}  // namespace jwwkit
