// A picture of a drawing as SVG: every visible entity of a JWW drawing, JWS
// figure, JWC drawing or JWK symbol, in millimetres on paper with the y axis
// up, in the colours, pen widths and line types of the attribute table.
//
//   TgraAttribute ga;
//   PrepareRenderAttributes(drawing, SvgBackground::kWhite, ga);
//   SvgOptions o;
//   SetTextCodeContext(o.text_codes, ga, drawing.DrawingInfo(), drawtime, file_date, now);
//   std::string svg;
//   SvgStats st = RenderSvg(drawing, ga, o, svg);
//
// The picture is the paper (JWW, JWC), or the extents for figures and
// symbols (JWS, JWK) and when asked. Hidden layers and groups are left out;
// a block insert is drawn whole when its own layer is shown.
// Block inserts are placed through the block tree. What a hostile drawing can
// make is bounded: inserts stop after as many elements as the block tree has
// nodes at most, elements with coordinates that are not numbers are left out,
// and texts are escaped for XML.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "attributes/gra_attribute.h"
#include "common/drawing_info.h"
#include "dxf/text_expression.h"
#include "jww/entity_store.h"

namespace jwwkit {

class TJwwData;
class TJwsData;
class TJwcData;
class TJwkData;

enum class SvgBackground { kWhite, kBlack };

// Elements drawn through block inserts at most: the block tree's node cap.
inline constexpr int64_t kMaxInsertedElements = static_cast<int64_t>(kMaxBlockTreeNodes);

struct SvgOptions {
  bool extents = false;      // the view box is the extents, also for JWW and JWC
  bool temp_points = false;  // draw temporary points (and a JWC drawing's extra points)
  SvgBackground background = SvgBackground::kWhite;
  // Inserts stop after this many elements (a long text counts more than one).
  int64_t max_inserted = kMaxInsertedElements;
  // What text codes stand for; with neither flag set texts are drawn as they
  // stand.
  TDXF_Moji_Exp_Info text_codes;
};

struct SvgStats {
  int64_t elements = 0;      // elements drawn
  int64_t left_out = 0;      // entities left out: coordinates that are not numbers
  bool inserts_cut = false;  // block inserts stopped at the element cap
  // The view box in paper millimetres, y up: lower left corner and size.
  double x = 0, y = 0, width = 0, height = 0;
};

// The attribute table of a picture: defaults for the background, then the
// document's own colours, pen widths and line types (JWW) and its layer states
// and scales.
void PrepareRenderAttributes(const TJwwData& d, SvgBackground bg, TgraAttribute& ga);
void PrepareRenderAttributes(const TJwsData& d, SvgBackground bg, TgraAttribute& ga);
void PrepareRenderAttributes(const TJwcData& d, SvgBackground bg, TgraAttribute& ga);
void PrepareRenderAttributes(const TJwkData& d, SvgBackground bg, TgraAttribute& ga);

// Fills the context of text codes as the DXF export does: both kinds
// expanded, the layer-group scales of ga, the drawing's file name and memo,
// its drawing time in seconds, the file's date and the time of the picture.
void SetTextCodeContext(TDXF_Moji_Exp_Info& e, const TgraAttribute& ga,
                        const std::optional<TCurrentDrawingInfo>& info, int32_t drawtime,
                        TDateTime file_date, TDateTime now);

// Receives the SVG document piece by piece, in order.
using SvgSink = std::function<void(std::string_view)>;

// Writes the whole SVG document into sink.
SvgStats RenderSvg(const TJwwData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink);
SvgStats RenderSvg(const TJwsData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink);
SvgStats RenderSvg(const TJwcData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink);
SvgStats RenderSvg(const TJwkData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink);

// Appends the whole SVG document to out.
template <class Doc>
SvgStats RenderSvg(const Doc& d, const TgraAttribute& ga, const SvgOptions& o, std::string& out) {
  return RenderSvg(d, ga, o, SvgSink([&out](std::string_view s) { out.append(s); }));
}

}  // namespace jwwkit
