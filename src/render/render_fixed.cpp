// The picture of JWC drawings and JWK symbols: lines, arcs, points and texts
// of the older fixed layout. A JWC drawing holds millimetres on paper; a JWK
// symbol holds drawing units, which its scale brings onto the paper.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/geometry.h"
#include "common/live_count.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "render/render_document.h"

namespace jwwkit {
namespace {

constexpr double kPi = std::numbers::pi;

// The format's colours 1-6 are the drawing program's pens 1-6.
int32_t PenOf(uint8_t col, const TJwcDefaults& def) {
  return col >= 1 && col <= 6 ? col : def.DefColor;
}
int32_t LineTypeOf(uint8_t typ, const TJwcDefaults& def) {
  return (typ >= 1 && typ <= 9) || (typ >= 11 && typ <= 18) ? typ : def.DefLtype;
}

// text_scale: document units per millimetre of text size.
void DrawFixed(Painter& p, const TJwcEntityLists& d, const std::vector<TEntJwcMojiType>& types,
               const Affine& m, double text_scale) {
  const TJwcDefaults& def = d.Defaults;
  for (size_t i = 0, n = LiveCount(d.lineN, d.EntLine.size()); i < n; ++i) {
    const TEntJwcLine& l = d.EntLine[i];
    if (p.Visible(l.lay))
      p.Line(m, PenOf(l.col, def), LineTypeOf(l.typ, def), l.x1, l.y1, l.x2, l.y2);
  }
  for (size_t i = 0, n = LiveCount(d.arcN, d.EntArc.size()); i < n; ++i) {
    const TEntJwcArc2& a = d.EntArc[i];
    if (!p.Visible(a.lay)) continue;
    // From the start angle round to the end angle; equal angles close the curve.
    double sweep = std::fmod(static_cast<double>(a.et) - a.st, 360.0);
    if (sweep < 0) sweep += 360;
    if (std::fabs(sweep) < 1e-14 || std::fabs(sweep - 360) < 1e-14) sweep = 360;
    p.Arc(m, PenOf(a.col, def), LineTypeOf(a.typ, def), a.x, a.y, a.r, a.h, a.tt * kPi / 180,
          a.st * kPi / 180, sweep * kPi / 180);
  }
  for (size_t i = 0, n = LiveCount(d.tenN, d.EntTen.size()); i < n; ++i) {
    const TEntJwcTen& t = d.EntTen[i];
    if (p.Visible(t.lay)) p.Marker(m, PenOf(t.col, def), t.x, t.y, 0, 0, 1, false);
  }
  for (size_t i = 0, n = LiveCount(d.mojiN, d.EntMoji.size()); i < n; ++i) {
    const TEntJwcMoji2& t = d.EntMoji[i];
    if (!p.Visible(t.lay) || SamePoint12(t.x1, t.y1, t.x2, t.y2)) continue;
    const size_t no = t.no >= 1 && t.no <= 10 ? t.no : 10;
    const TEntJwcMojiType type = no < types.size() ? types[no] : TEntJwcMojiType{};
    TextRun r;
    r.x = t.x1;
    r.y = t.y1;
    r.angle = std::atan2(static_cast<double>(t.y2) - t.y1, static_cast<double>(t.x2) - t.x1);
    // Text types hold tenths of a millimetre on paper.
    r.w = type.width / 10.0 * text_scale;
    r.h = type.height / 10.0 * text_scale;
    r.pitch = type.dist / 10.0 * text_scale;
    r.vertical = (t.flg1 & 0x20) != 0;
    r.color = PenOf(static_cast<uint8_t>(type.penNo), def);
    r.layer = t.lay;
    r.text = t.s;
    p.Text(m, r);
  }
}

}  // namespace

void PrepareRenderAttributes(const TJwcData& d, SvgBackground bg, TgraAttribute& ga) {
  PrepareBaseAttributes(bg, ga);
  d.SetGAttLayer(ga);
}

void PrepareRenderAttributes(const TJwkData& d, SvgBackground bg, TgraAttribute& ga) {
  PrepareBaseAttributes(bg, ga);
  d.SetGAttLayer(ga);
}

SvgStats RenderSvg(const TJwcData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink) {
  return RenderDocument(PaperOrExtents(d, o.extents), ga, o, sink, [&](Painter& p, SvgStats&) {
    // Coordinates are millimetres on paper already.
    DrawFixed(p, d, d.EntMjtp, {}, 1.0);
    if (o.temp_points)
      for (int32_t i = 1, n = std::min<int32_t>(d.Enthd.vtenCount, 100);
           i <= n && static_cast<size_t>(i) < d.EntVten.size(); ++i) {
        const TEntJwcVten& v = d.EntVten[static_cast<size_t>(i)];
        if (p.Visible(v.lay)) p.Marker({}, 1, v.x, v.y, 0, 0, 1, true);
      }
  });
}

SvgStats RenderSvg(const TJwkData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink) {
  const SvgView view = ExtentsView(d.GetMinMaxZahyo(kPreviewZahyo));
  // Every layer has the symbol's scale: drawing units onto paper millimetres.
  const double scale = ga.GetAttrLayerScale(0);
  return RenderDocument(view, ga, o, sink, [&](Painter& p, SvgStats&) {
    DrawFixed(p, d, d.EntMjtp, Affine::Uniform(scale), 1.0 / scale);
  });
}

}  // namespace jwwkit
