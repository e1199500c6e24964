// Small drawings built in memory for the renderer's tests, and rendering them
// with pens the tests can see: colour 2 black, 3 blue, 4 green, each 1 mm wide.
#pragma once

#include <initializer_list>
#include <string>

#include "jww/jww_data.h"
#include "render/svg_render.h"

namespace jwwkit::test {

inline TEntJwwAttr Pen(int color = 2, int style = 1, int layer = 0, int group = 0) {
  TEntJwwAttr a;
  a.nPenColor = static_cast<uint16_t>(color);
  a.nPenStyle = static_cast<uint8_t>(style);
  a.nLayer = static_cast<uint16_t>(layer);
  a.nGLayer = static_cast<uint16_t>(group);
  return a;
}

// An A4 drawing (297 x 210 mm) with the default tables and nothing in it.
inline void NewA4(TJwwData& d) {
  d.DataFree();
  d.DataDefaultSet();
  d.Enthd.jwVer = 700;
  d.Enthd.nZumen = 4;
}

inline TEntJwwLine MakeLine(double x1, double y1, double x2, double y2, TEntJwwAttr a) {
  TEntJwwLine l;
  l.att = a;
  l.start_x = x1;
  l.start_y = y1;
  l.end_x = x2;
  l.end_y = y2;
  return l;
}
// Appends to the drawing's list or to a definition's.
inline void AddLine(TJwwData& d, double x1, double y1, double x2, double y2,
                    TEntJwwAttr a = Pen()) {
  d.EntLine.push_back(MakeLine(x1, y1, x2, y2, a));
  d.EntNo.push_back({kEntLine, d.EntLineN++});
}
inline void AddLine(TEntJwwBlockDef& b, double x1, double y1, double x2, double y2,
                    TEntJwwAttr a = Pen()) {
  b.mLine.push_back(MakeLine(x1, y1, x2, y2, a));
  b.mNo.push_back({kEntLine, b.mLineN++});
  b.N = static_cast<int32_t>(b.mNo.size());
}

inline void AddArc(TJwwData& d, double cx, double cy, double r, double k, double tilt, double t0,
                   double sweep, bool whole, TEntJwwAttr a = Pen()) {
  TEntJwwEnko e;
  e.att = a;
  e.start_x = cx;
  e.start_y = cy;
  e.dHankei = r;
  e.dHenpeiRitsu = k;
  e.radKatamukiKaku = tilt;
  e.radKaishiKaku = t0;
  e.radEnkoKaku = sweep;
  e.bZenEnFlg = whole ? 1 : 0;
  d.EntEnko.push_back(e);
  d.EntNo.push_back({kEntEnko, d.EntEnkoN++});
}

inline void AddSolid(TJwwData& d, std::initializer_list<double> v, TEntJwwAttr a,
                     uint32_t own_color = 0) {
  TEntJwwSolid s;
  s.att = a;
  double* f[8] = {&s.start_x,   &s.start_y,   &s.end_x,     &s.end_y,
                  &s.DPoint2_x, &s.DPoint2_y, &s.DPoint3_x, &s.DPoint3_y};
  int i = 0;
  for (double x : v)
    if (i < 8) *f[i++] = x;
  s.Color = own_color;
  d.EntSolid.push_back(s);
  d.EntNo.push_back({kEntSolid, d.EntSolidN++});
}

inline void AddPoint(TJwwData& d, double x, double y, bool temporary, int code = 0,
                     TEntJwwAttr a = Pen()) {
  TEntJwwTen t;
  t.att = a;
  if (code != 0) t.att.nPenStyle = 100;
  t.start_x = x;
  t.start_y = y;
  t.bKariten = temporary ? 1 : 0;
  t.nCode = static_cast<uint32_t>(code);
  t.dBairitsu = 1;
  d.EntTen.push_back(t);
  d.EntNo.push_back({kEntTen, d.EntTenN++});
}

inline void AddText(TJwwData& d, double x1, double y1, double x2, double y2, double w, double h,
                    const std::u16string& s, bool vertical = false, TEntJwwAttr a = Pen()) {
  TEntJwwMoji m;
  m.att = a;
  if (vertical) m.att.sFlg = 0x20;
  m.start_x = x1;
  m.start_y = y1;
  m.end_x = x2;
  m.end_y = y2;
  m.dSizeX = w;
  m.dSizeY = h;
  m.str = s;
  d.EntMoji.push_back(m);
  d.EntNo.push_back({kEntMoji, d.EntMojiN++});
}

// A dimension: its line, its text (half-width digits 5 mm high) centred
// above the line's middle, and in SXF mode extension lines and end points.
inline void AddDimension(TJwwData& d, double x1, double y1, double x2, double y2,
                         const std::u16string& text, bool sxf, TEntJwwAttr a = Pen()) {
  TEntJwwSunpo s;
  s.att = a;
  s.Sen = MakeLine(x1, y1, x2, y2, a);
  const double half = 2.5 * static_cast<double>(text.size()) / 2, mx = (x1 + x2) / 2;
  s.Moji.att = a;
  s.Moji.start_x = mx - half;
  s.Moji.end_x = mx + half;
  s.Moji.start_y = s.Moji.end_y = y1 + 1;
  s.Moji.dSizeX = s.Moji.dSizeY = 5;
  s.Moji.str = text;
  s.bSxfMode = sxf ? 1 : 0;
  // Extension lines from 10 mm below each end up to 2 mm above it.
  s.Ho1 = MakeLine(x1, y1 - 10, x1, y1 + 2, a);
  s.Ho2 = MakeLine(x2, y2 - 10, x2, y2 + 2, a);
  for (TEntJwwTen* t : {&s.Te1, &s.Kt1}) {
    t->att = a;
    t->start_x = x1;
    t->start_y = y1;
  }
  for (TEntJwwTen* t : {&s.Te2, &s.Kt2}) {
    t->att = a;
    t->start_x = x2;
    t->start_y = y2;
  }
  d.EntSunpo.push_back(s);
  d.EntNo.push_back({kEntSunpo, d.EntSunpoN++});
}

// A new definition numbered n; returns its index.
inline int AddDefinition(TJwwData& d, uint32_t n) {
  TEntJwwBlockDef b;
  b.att = Pen();
  b.nNumber = n;
  d.EntBlockDef.push_back(b);
  return d.EntBlockDefN++;
}

inline TEntJwwBlock Insert(uint32_t n, double x, double y, double sx, double sy, double angle) {
  TEntJwwBlock b;
  b.att = Pen();
  b.nNumber = n;
  b.DPKijunTen_x = x;
  b.DPKijunTen_y = y;
  b.dBairitsuX = sx;
  b.dBairitsuY = sy;
  b.radKaitenKaku = angle;
  return b;
}
inline void AddInsert(TJwwData& d, const TEntJwwBlock& b) {
  d.EntBlock.push_back(b);
  d.EntNo.push_back({kEntBlock, d.EntBlockN++});
}
inline void AddInsert(TEntJwwBlockDef& def, const TEntJwwBlock& b) {
  def.mBlock.push_back(b);
  def.mNo.push_back({kEntBlock, def.mBlockN++});
  def.N = static_cast<int32_t>(def.mNo.size());
}

// Counts and the block tree after building by hand.
inline void Finish(TJwwData& d) {
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
  d.Enthd.n2 = d.EntBlockDefN;
  d.MakeBlockTree();
}

// The table of a picture with wide, plainly coloured pens: 2 black, 3 blue,
// 4 green, 1 mm wide; line type 2 dashes 5 mm on, 5 mm off; line type 3 the
// same pattern beginning with its gap.
inline void TestPens(TgraAttribute& ga) {
  ga.SetAttrCol(2, 0xFF000000u, 1.0, 1.0);
  ga.SetAttrCol(3, 0xFF0000FFu, 1.0, 1.0);
  ga.SetAttrCol(4, 0xFF00C000u, 1.0, 1.0);
  const double on_off[] = {5, -5}, off_on[] = {-5, 5};
  ga.SetAttrTypseg(2, 2);
  ga.SetAttrTyppat(2, on_off);
  ga.SetAttrTypseg(3, 2);
  ga.SetAttrTyppat(3, off_on);
}

struct Picture {
  std::string svg;
  SvgStats stats;
};

inline Picture Draw(const TJwwData& d, SvgOptions o = {}) {
  TgraAttribute ga;
  PrepareRenderAttributes(d, o.background, ga);
  TestPens(ga);
  Picture p;
  p.stats = RenderSvg(d, ga, o, p.svg);
  return p;
}

}  // namespace jwwkit::test
