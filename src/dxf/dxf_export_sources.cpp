// Each kind of document as the export routine sees it. JWW drawings and JWS
// figures hold JWW entities already; the lines, arcs, points and texts of JWC
// drawings and JWK symbols are copied into that shape, keeping their own
// colour and line-type numbers.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "attributes/drawing_attributes.h"
#include "attributes/gra_attribute.h"
#include "common/live_count.h"
#include "dxf/dxf_export_source.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "jww/jww_data.h"

namespace jwwkit {
namespace {

// Multiplying by this turns degrees into radians; dividing by it turns radians back into degrees,
// as the text angle below does.
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kA3W = 420, kA3H = 297;  // the paper a figure or symbol is placed on

// Every layer on, at the given group scales.
void AllLayersOn(DxfSource& s, const std::vector<double>& scales) {
  // Always builds 16 groups and 256 layers, so that every group and layer index AttrOf can produce
  // has an entry. Scales missing from the list fall back to 1.0: three scales leave groups 3 to 15
  // at scale 1.
  s.groups.assign(16, TEntJwwLayerGroup{});
  for (size_t g = 0; g < 16; ++g) {
    s.groups[g].anGLay = 1;
    s.groups[g].adScale = g < scales.size() ? scales[g] : 1.0;
  }
  s.layers.assign(256, TEntJwwLayer{});
  for (TEntJwwLayer& l : s.layers)
    l.aanLay = 1;
}

// Splits the one-byte layer number into group and layer: 37 gives group 2, layer 5, and 255 gives
// group 15, layer 15. Colour and line type keep their own numbers.
TEntJwwAttr AttrOf(uint8_t lay, int32_t col, int32_t typ) {
  TEntJwwAttr a;
  a.nGLayer = static_cast<uint16_t>(lay / 16);
  a.nLayer = static_cast<uint16_t>(lay % 16);
  a.nPenColor = static_cast<uint16_t>(col);
  a.nPenStyle = static_cast<uint8_t>(typ);
  return a;
}

// JWC records into JWW records; text sizes (tenths of a millimetre) times unit.
void CopyFixed(const TJwcEntityLists& d, const std::vector<TEntJwcMojiType>& types, double unit,
               TJwwEntities& out, DxfSource& s) {
  // Appends the kind and index of each copied record to EntNo, so the output keeps every line,
  // then every arc, point and text. The index is read before push_back, so it is the slot the new
  // record takes.
  auto order = [&](int32_t kind, size_t i) {
    out.EntNo.push_back({kind, static_cast<int32_t>(i)});
  };
  // Each loop walks as many records as LiveCount gives for the stored count and the vector size.
  for (size_t i = 0, n = LiveCount(d.lineN, d.EntLine.size()); i < n; ++i) {
    const TEntJwcLine& l = d.EntLine[i];
    TEntJwwLine r;
    r.att = AttrOf(l.lay, l.col, l.typ);
    r.start_x = l.x1;
    r.start_y = l.y1;
    r.end_x = l.x2;
    r.end_y = l.y2;
    order(kEntLine, out.EntLine.size());
    out.EntLine.push_back(r);
  }
  for (size_t i = 0, n = LiveCount(d.arcN, d.EntArc.size()); i < n; ++i) {
    const TEntJwcArc2& a = d.EntArc[i];
    TEntJwwEnko r;
    r.att = AttrOf(a.lay, a.col, a.typ);
    r.start_x = a.x;
    r.start_y = a.y;
    r.dHankei = a.r;
    r.dHenpeiRitsu = a.h;
    // The JWC arc stores its tilt in degrees, while the JWW record holds radians.
    r.radKatamukiKaku = a.tt * kDegToRad;
    // From the start angle round to the end angle; equal angles close the curve.
    double sweep = std::fmod(static_cast<double>(a.et) - a.st, 360.0);
    // fmod keeps the sign of its first argument, so an end angle below the start gives a negative
    // sweep that is lifted into 0..360. For example, start 300 and end 30 give -270, which becomes
    // 90.
    if (sweep < 0) sweep += 360;
    // A sweep of 0 or 360 marks a closed curve, which then starts at 0 and spans a full 2π.
    r.bZenEnFlg = std::fabs(sweep) < 1e-14 || std::fabs(sweep - 360) < 1e-14 ? 1 : 0;
    r.radKaishiKaku = r.bZenEnFlg ? 0 : a.st * kDegToRad;
    r.radEnkoKaku = r.bZenEnFlg ? 2 * std::numbers::pi : sweep * kDegToRad;
    order(kEntEnko, out.EntEnko.size());
    out.EntEnko.push_back(r);
  }
  for (size_t i = 0, n = LiveCount(d.tenN, d.EntTen.size()); i < n; ++i) {
    const TEntJwcTen& t = d.EntTen[i];
    TEntJwwTen r;
    r.att = AttrOf(t.lay, t.col, 1);
    r.start_x = t.x;
    r.start_y = t.y;
    order(kEntTen, out.EntTen.size());
    out.EntTen.push_back(r);
  }
  for (size_t i = 0, n = LiveCount(d.mojiN, d.EntMoji.size()); i < n; ++i) {
    const TEntJwcMoji2& t = d.EntMoji[i];
    // Type numbers outside 1..10 fall back to type 10. A table too short for the number yields a
    // default-constructed type.
    const size_t no = t.no >= 1 && t.no <= 10 ? t.no : 10;
    const TEntJwcMojiType type = no < types.size() ? types[no] : TEntJwcMojiType{};
    TEntJwwMoji r;
    r.att = AttrOf(t.lay, type.penNo, 1);
    // Bit 0x20 of the JWC flags is the only flag carried into sFlg.
    if ((t.flg1 & 0x20) != 0) r.att.sFlg = 0x20;
    r.start_x = t.x1;
    r.start_y = t.y1;
    r.end_x = t.x2;
    r.end_y = t.y2;
    r.nMojiShu = static_cast<uint32_t>(no);
    // Sizes are stored in tenths of a millimetre. A width of 25 gives 2.5 with unit 1, and 125
    // with a symbol scale of 50.
    r.dSizeX = type.width / 10.0 * unit;
    r.dSizeY = type.height / 10.0 * unit;
    r.dKankaku = type.dist / 10.0 * unit;
    // The text has no stored angle, so it is taken from its start and end points: (0,0) to (1,1)
    // gives 45 degrees.
    r.degKakudo = std::atan2(r.end_y - r.start_y, r.end_x - r.start_x) / kDegToRad;
    r.str = t.s;
    order(kEntMoji, out.EntMoji.size());
    out.EntMoji.push_back(std::move(r));
  }
  // Counts are set only after all four loops, from the vector sizes.
  out.EntLineN = static_cast<int32_t>(out.EntLine.size());
  out.EntEnkoN = static_cast<int32_t>(out.EntEnko.size());
  out.EntTenN = static_cast<int32_t>(out.EntTen.size());
  out.EntMojiN = static_cast<int32_t>(out.EntMoji.size());
  s.text_types.clear();
  // Entries 1..10 of the JWC type table become positions 0..9 of text_types. Entry 0 is never
  // read.
  for (size_t k = 1; k <= 10; ++k) {
    const TEntJwcMojiType t = k < types.size() ? types[k] : TEntJwcMojiType{};
    TEntJwwMojiType r;
    r.adMojiX = t.width / 10.0 * unit;
    r.adMojiY = t.height / 10.0 * unit;
    r.adMojiD = t.dist / 10.0 * unit;
    r.anMojiCol = t.penNo;
    s.text_types.push_back(r);
  }
  // The source points at out, so the caller's copy must outlive the export.
  s.jwc = true;
  s.d = &out;
}

template <class Doc>
void InfoOf(const Doc& d, DxfExportInput& in) {
  // Only the file name is taken, and only when drawing info exists; otherwise in.file_name keeps
  // its earlier value.
  if (const auto& info = d.DrawingInfo()) in.file_name = info->DrawInfoFileName;
}

// The font list serves the per-font text styles only: other exports skip the
// walk over every text that collects it.
bool NeedsFonts(const DxfExportSettings& s) {
  return s.TextStyleMode == 2;
}

DxfSource SourceOf(const TJwwData& d, bool fonts) {
  DxfSource s;
  s.d = &d;
  s.groups = d.EntLgrp;
  s.layers = d.EntLay;
  s.text_types = d.EntMoj;
  s.sxf_ltypes = d.EntLtpS;
  if (fonts) s.fonts = CollectFontNames(d);
  // From JWW version 300 on, the tens digit of nPrtSet gives the print-origin position: 147 gives
  // 4. Older files keep 4.
  s.print_origin = d.Enthd.jwVer >= 300 ? (d.Enthd.nPrtSet / 10) % 10 : 4;
  return s;
}

// Figures carry group scales but no layer states, so every group and layer is switched on. The SXF
// line-type table stays empty.
DxfSource SourceOf(const TJwsData& d, bool fonts) {
  DxfSource s;
  s.d = &d;
  std::vector<double> scales;
  for (const TEntJwwLayerGroup& g : d.EntLgrp)
    scales.push_back(g.adScale);
  AllLayersOn(s, scales);
  s.text_types = d.EntMoj;
  if (fonts) s.fonts = CollectFontNames(d);
  return s;
}

// Starts with every layer on, then takes visibility from bit 0 of dispF and names from the
// drawing. Groups or layers beyond the drawing's tables stay on and unnamed. No fonts are
// collected for this kind.
DxfSource SourceOf(const TJwcData& d, TJwwEntities& copy) {
  DxfSource s;
  std::vector<double> scales;
  for (const TEntJwcLayerGroup& g : d.EntLgrp)
    scales.push_back(g.scale);
  AllLayersOn(s, scales);
  for (size_t g = 0; g < s.groups.size() && g < d.EntLgrp.size(); ++g) {
    s.groups[g].anGLay = d.EntLgrp[g].dispF & 1;
    s.groups[g].aStrGLayName = d.EntLgrp[g].name;
  }
  for (size_t l = 0; l < s.layers.size() && l < d.EntLay.size(); ++l) {
    s.layers[l].aanLay = d.EntLay[l].dispF & 1;
    s.layers[l].aStrLayName = d.EntLay[l].name;
  }
  CopyFixed(d, d.EntMjtp, 1.0, copy, s);
  return s;
}

// A symbol holds drawing units: its scale brings them onto paper, and its
// text sizes (millimetres on paper) become drawing units.
double SymbolScale(const TJwkData& d) {
  // A scale that is zero, negative, infinite or NaN counts as 1.
  const double sc = d.Enthd.scale;
  return std::isfinite(sc) && sc > 0 ? sc : 1.0;
}

DxfSource SourceOf(const TJwkData& d, TJwwEntities& copy) {
  DxfSource s;
  // All 16 groups take the symbol's header scale.
  AllLayersOn(s, std::vector<double>(16, d.Enthd.scale));
  CopyFixed(d, d.EntMjtp, SymbolScale(d), copy, s);
  return s;
}

}  // namespace

void PrepareDxfExport(const TJwwData& d, TgraAttribute& ga, DxfExportInput& in) {
  // ga is reset before it is filled, so nothing from an earlier document remains in it.
  ga.DataInit();
  JwwFileColorSet(d, ga);
  JwwFileLtypeSet(d, ga);
  d.SetGAttLayer(ga);
  // in keeps a pointer to ga, so ga must outlive every export that uses in.
  in.ga = &ga;
  // Paper, extents, file name, memo, print scale, draw time and image folder come from the
  // drawing; dates and references are left to the caller.
  d.GetPaperSize(in.paper_w, in.paper_h);
  in.extents = d.GetMinMaxZahyo();
  InfoOf(d, in);
  in.memo = d.Enthd.strMemo;
  in.print_scale = d.Enthd.dPrtBairitsu;
  in.draw_time = d.Enthd.lnDrawTime;
  in.image_folder = d.BindImageFolder;
}

void PrepareDxfExport(const TJwsData& d, TgraAttribute& ga, DxfExportInput& in) {
  ga.DataInit();
  d.SetGAttLayer(ga);
  in.ga = &ga;
  // Figures and symbols have no paper of their own and are placed on A3 landscape.
  in.paper_w = kA3W;
  in.paper_h = kA3H;
  in.extents = d.GetMinMaxZahyo();
  InfoOf(d, in);
}

// JWC drawings supply paper and draw time, and take the memo from drawing info only when it
// exists. Print scale and image folder keep their previous values.
void PrepareDxfExport(const TJwcData& d, TgraAttribute& ga, DxfExportInput& in) {
  ga.DataInit();
  d.SetGAttLayer(ga);
  in.ga = &ga;
  d.GetPaperSize(in.paper_w, in.paper_h);
  in.extents = d.GetMinMaxZahyo();
  InfoOf(d, in);
  if (const auto& info = d.DrawingInfo()) in.memo = info->DrawInfoMemo;
  in.draw_time = d.Enthd.drawtime;
}

void PrepareDxfExport(const TJwkData& d, TgraAttribute& ga, DxfExportInput& in) {
  ga.DataInit();
  d.SetGAttLayer(ga);
  in.ga = &ga;
  in.paper_w = kA3W;
  in.paper_h = kA3H;
  in.extents = d.GetMinMaxZahyo();
  InfoOf(d, in);
  if (const auto& info = d.DrawingInfo()) in.memo = info->DrawInfoMemo;
}

bool FileOutDXF(const TJwwData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats) {
  // The source is built for each call. Fonts are walked only when per-font text styles are chosen.
  return ExportDxf(SourceOf(d, NeedsFonts(s)), FName, Ver, s, in, nullptr, stats);
}
bool FileOutDXF(const TJwsData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats) {
  return ExportDxf(SourceOf(d, NeedsFonts(s)), FName, Ver, s, in, nullptr, stats);
}
bool FileOutDXF(const TJwcData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats) {
  // copy receives the converted entities and lives until ExportDxf returns, which is as long as
  // the source points into it.
  TJwwEntities copy;
  return ExportDxf(SourceOf(d, copy), FName, Ver, s, in, nullptr, stats);
}
bool FileOutDXF(const TJwkData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats) {
  TJwwEntities copy;
  return ExportDxf(SourceOf(d, copy), FName, Ver, s, in, nullptr, stats);
}

bool DxfOfDocument(const TJwwData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats) {
  // Same as the file export, but the DXF text goes into out.
  return ExportDxf(SourceOf(d, NeedsFonts(s)), FName, Ver, s, in, &out, stats);
}
bool DxfOfDocument(const TJwsData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats) {
  return ExportDxf(SourceOf(d, NeedsFonts(s)), FName, Ver, s, in, &out, stats);
}
bool DxfOfDocument(const TJwcData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats) {
  // The copy must stay alive for the whole call, as in the file export.
  TJwwEntities copy;
  return ExportDxf(SourceOf(d, copy), FName, Ver, s, in, &out, stats);
}
bool DxfOfDocument(const TJwkData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats) {
  TJwwEntities copy;
  return ExportDxf(SourceOf(d, copy), FName, Ver, s, in, &out, stats);
}

}  // namespace jwwkit
