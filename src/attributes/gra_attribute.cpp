/*
 * Implements the layer and colour parts of TgraAttribute. The constructor calls DataInit, which
 * resets the global colours and switches before refilling layers, colours, widths, radii and line
 * types; it goes in that order because SetDefaultColor reads BkColor and ForeColor. Colour setters
 * taking a number map it through ColorSlot and hand the slot to the underscore variants, each of
 * which checks the slot and does nothing outside 0..264. Getters return fixed fallbacks instead,
 * and GetAttrColcol_ applies the print thresholds Sikii0-2 set by SetPrintMode.
 */
#include "attributes/gra_attribute.h"

#include <cmath>
#include <memory>

namespace jwwkit {

namespace {

bool ValidLayer(int32_t n) {
  return n >= 0 && n < TgraAttribute::jwvLayN;
}
bool ValidColorSlot(int32_t n) {
  return n >= 0 && n < TgraAttribute::jwvColN;
}

char16_t HexDigit(int32_t v) {
  return u"0123456789ABCDEF"[v & 15];
}

UString GroupLabel(int32_t n, UStringView name) {
  UString s = u"[";
  // n = 43 (0x2B) gives the group label "[2] name" and the layer label "(B) name".
  s += HexDigit(n / 16);
  s += u"] ";
  s += name;
  return s;
}

UString LayerLabel(int32_t n, UStringView name) {
  UString s = u"(";
  s += HexDigit(n % 16);
  s += u") ";
  s += name;
  return s;
}

int32_t ValidState(int32_t st) {
  return (st >= 1 && st <= 3) ? st : 1;
}

// A scale of 0, a negative one or an infinite one would make every size on the
// layer vanish, flip or overflow.
double ValidScale(double sc) {
  return (sc > 0.0 && std::isfinite(sc)) ? sc : 1.0;
}

struct DefaultColor {
  uint32_t light;
  uint32_t dark;
};

// Colour numbers 1-9 and 101-116 (slots 0-24) on a light and a dark background.
constexpr DefaultColor kDefaultColors[] = {
    {0xFF00C0C0, 0xFF00FFFF}, {0xFF000000, 0xFFFFFFFF}, {0xFF00C000, 0xFF00FF00},
    {0xFFC0C000, 0xFFFFFF00}, {0xFFC000C0, 0xFFC000C0}, {0xFF0000FF, 0xFF2020FF},
    {0xFF008080, 0xFF008080}, {0xFFFF0080, 0xFFA00000}, {0xFFFF80FF, 0xFFC08080},
    {0xFF000000, 0xFFFFFFFF}, {0xFFFF0000, 0xFFFF0000}, {0xFF00FF00, 0xFF00FF00},
    {0xFF0000FF, 0xFF0000FF}, {0xFFFFFF00, 0xFFFFFF00}, {0xFFFF00FF, 0xFFFF00FF},
    {0xFF00FFFF, 0xFF00FFFF}, {0xFF000000, 0xFFFFFFFF}, {0xFFC00080, 0xFFC00080},
    {0xFFC08040, 0xFFC08040}, {0xFFFF8000, 0xFFFF8000}, {0xFF80C080, 0xFF80C080},
    {0xFF0080FF, 0xFF0080FF}, {0xFF8040FF, 0xFF8040FF}, {0xFFC0C0C0, 0xFFC0C0C0},
    {0xFF808080, 0xFF808080},
};

constexpr double kDefaultWidths[9] = {0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.01};
constexpr double kDefaultTenR[9] = {0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2};

}  // namespace

double LayerScaleOfGroup(double group_scale) {
  // Zero and non-finite group scales return 1.0 before dividing. The result also passes
  // ValidScale, so a group of 50 gives 0.02, a negative group gives 1.0, and a tiny group whose
  // inverse overflows also gives 1.0.
  if (group_scale == 0.0 || !std::isfinite(group_scale)) return 1.0;
  return ValidScale(1.0 / group_scale);
}

int32_t TgraAttribute::ColorSlot(int32_t jn) {
  // Numbers 1-9 give slots 0-8 and 101-356 give slots 9-264; for example, 101 gives 9. Zero,
  // 10-100 and anything beyond 356 give -1, which every slot check rejects.
  if (jn >= 1 && jn <= 9) return jn - 1;
  if (jn >= 101 && jn <= 356) return jn - 92;
  return -1;
}

TgraAttribute::TgraAttribute() {
  DataInit();
}

void TgraAttribute::DataInit() {
  DispMode = false;
  PrintMode = false;
  // A negative threshold means off, so print mode starts with all three disabled.
  Sikii0 = Sikii1 = Sikii2 = -1;
  BkColor = 0;
  BackColor = 0xFFFFFFFF;
  ForeColor = 0xFF000000;
  GrayColor = 0xFF808080;
  All1ColorFlag = false;
  All1Color = 0xFFFFFFFF;
  SetDefaultLayer();
  SetDefaultColor();
  SetDefaultWidth();
  SetDefaultTenR();
  SetDefaultLtype();
}

void TgraAttribute::SetPrintMode(bool m, int32_t sk0, int32_t sk1, int32_t sk2) {
  PrintMode = m;
  Sikii0 = sk0;
  Sikii1 = sk1;
  Sikii2 = sk2;
}

bool TgraAttribute::GetPrintMode(int32_t& sk0, int32_t& sk1, int32_t& sk2) const {
  sk0 = Sikii0;
  sk1 = Sikii1;
  sk2 = Sikii2;
  return PrintMode;
}

void TgraAttribute::SetBackColor(int32_t n) {
  if (n == 0) {
    BkColor = 0;
    BackColor = 0xFFFFFFFF;
    ForeColor = 0xFF000000;
  } else if (n == 1) {
    BkColor = 1;
    BackColor = 0xFF000000;
    ForeColor = 0xFFFFFFFF;
  }
}

// --- layers ---

void TgraAttribute::SetDefaultLayer() {
  // Each of the 256 layers gets state 1, scale 1.0 and labels with empty names, e.g. "[0] " and
  // "(0) " for layer 0.
  for (int32_t n = 0; n < jwvLayN; ++n) {
    TjwvLayer& lay = jwvLay[n];
    lay.sta = 1;
    lay.sca = 1.0;
    lay.gna = GroupLabel(n, u"");
    lay.nam = LayerLabel(n, u"");
  }
}

void TgraAttribute::SetAttrLayer(int32_t n, int32_t st, double sc, UStringView glayname,
                                 UStringView layname) {
  if (!ValidLayer(n)) return;
  // Reuses the three-argument overload for the checked state and scale, then rebuilds both labels
  // with their prefixes.
  SetAttrLayer(n, st, sc);
  jwvLay[n].gna = GroupLabel(n, glayname);
  jwvLay[n].nam = LayerLabel(n, layname);
}

void TgraAttribute::SetAttrLayer(int32_t n, int32_t st, double sc) {
  if (!ValidLayer(n)) return;
  jwvLay[n].sta = ValidState(st);
  jwvLay[n].sca = ValidScale(sc);
}

void TgraAttribute::SetAttrLayer(int32_t n, int32_t st) {
  if (!ValidLayer(n)) return;
  jwvLay[n].sta = ValidState(st);
}

bool TgraAttribute::GetAttrLayer(int32_t n, int32_t& st, double& sc, UString& glayname,
                                 UString& layname) const {
  if (!ValidLayer(n)) return false;
  const TjwvLayer& lay = jwvLay[n];
  st = lay.sta;
  sc = lay.sca;
  glayname = lay.gna;
  layname = lay.nam;
  return true;
}

int32_t TgraAttribute::GetAttrLayerState(int32_t n) const {
  return ValidLayer(n) ? jwvLay[n].sta : 1;
}

double TgraAttribute::GetAttrLayerScale(int32_t n) const {
  return ValidLayer(n) ? jwvLay[n].sca : 1.0;
}

UString TgraAttribute::GetAttrLayerGName(int32_t n) const {
  return ValidLayer(n) ? jwvLay[n].gna : UString();
}

UString TgraAttribute::GetAttrLayerName(int32_t n) const {
  return ValidLayer(n) ? jwvLay[n].nam : UString();
}

// --- colours ---

void TgraAttribute::SetDefaultColor() {
  // Slots without a table entry, 25-264, keep ForeColor. A BkColor other than 0 or 1, which the
  // public field allows, leaves every slot at ForeColor.
  for (TjwvColor& c : jwvCol)
    c.color = ForeColor;
  if (BkColor != 0 && BkColor != 1) return;
  int32_t slot = 0;
  for (const DefaultColor& d : kDefaultColors)
    jwvCol[slot++].color = BkColor == 0 ? d.light : d.dark;
}

void TgraAttribute::SetDefaultWidth() {
  // Every slot starts at 0.18 mm; slots 0-8, colours 1-9, then take the table widths.
  for (TjwvColor& c : jwvCol)
    c.width = 0.18;
  for (int32_t slot = 0; slot < 9; ++slot)
    jwvCol[slot].width = kDefaultWidths[slot];
}

void TgraAttribute::SetDefaultTenR() {
  // Same scheme: 0.2 mm everywhere, then table radii for slots 0-8.
  for (TjwvColor& c : jwvCol)
    c.ten_r = 0.2;
  for (int32_t slot = 0; slot < 9; ++slot)
    jwvCol[slot].ten_r = kDefaultTenR[slot];
}

void TgraAttribute::SetAttrCol(int32_t jn, uint32_t col, double wid, double ten) {
  SetAttrCol_(ColorSlot(jn), col, wid, ten);
}
void TgraAttribute::SetAttrCol(int32_t jn, uint32_t col, double wid) {
  SetAttrCol_(ColorSlot(jn), col, wid);
}
void TgraAttribute::SetAttrCol(int32_t jn, uint32_t col) {
  SetAttrCol_(ColorSlot(jn), col);
}
void TgraAttribute::SetAttrCol(int32_t jn, double wid, double ten) {
  SetAttrCol_(ColorSlot(jn), wid, ten);
}
void TgraAttribute::SetAttrCol(int32_t jn, double wid) {
  SetAttrCol_(ColorSlot(jn), wid);
}

void TgraAttribute::SetAttrCol_(int32_t n, uint32_t col, double wid, double ten) {
  if (!ValidColorSlot(n)) return;
  jwvCol[n] = {col, wid, ten};
}

void TgraAttribute::SetAttrCol_(int32_t n, uint32_t col, double wid) {
  if (!ValidColorSlot(n)) return;
  jwvCol[n].color = col;
  jwvCol[n].width = wid;
}

void TgraAttribute::SetAttrCol_(int32_t n, uint32_t col) {
  if (ValidColorSlot(n)) jwvCol[n].color = col;
}

void TgraAttribute::SetAttrCol_(int32_t n, double wid, double ten) {
  if (!ValidColorSlot(n)) return;
  jwvCol[n].width = wid;
  jwvCol[n].ten_r = ten;
}

void TgraAttribute::SetAttrCol_(int32_t n, double wid) {
  if (ValidColorSlot(n)) jwvCol[n].width = wid;
}

uint32_t TgraAttribute::GetAttrColcol_(int32_t n) const {
  // A slot outside the table takes the background colour.
  if (!ValidColorSlot(n)) return BackColor;
  uint32_t c = jwvCol[n].color;
  if (!PrintMode) return c;
  // Slots 0-8 are colours 1-9, governed by Sikii1; the extended slots are governed by Sikii2.
  const bool basic = n <= 8;
  // Returns the stored colour untouched when neither the black-and-white threshold nor the
  // threshold for this slot's group is on.
  if (Sikii0 < 0 && (Sikii1 < 0 || !basic) && (Sikii2 < 0 || basic)) return c;

  // 64-bit sums: a threshold near the integer limit must not overflow.
  int64_t b = c & 0xFF, g = (c >> 8) & 0xFF, r = (c >> 16) & 0xFF;
  // Each channel saturates when it plus Sikii0 exceeds 255. With Sikii0 = 40, 0xFFE0E0E0 (224 + 40
  // = 264) turns white, but 0xFFE0E0C0 (blue 192 + 40 = 232) turns black.
  if (Sikii0 >= 0) {
    // Black and white: light colours become white, all others black.
    if (b + Sikii0 > 255) b = 255;
    if (g + Sikii0 > 255) g = 255;
    if (r + Sikii0 > 255) r = 255;
    if (b == 255 && g == 255 && r == 255) {
      c = 0xFFFFFFFF;
    } else {
      c = 0xFF000000;
      b = g = r = 0;
    }
  }
  // Colours too light to see on paper become black.
  const auto too_light = [&](int64_t sk) {
    return b + sk >= 255 && g + sk >= 255 && r + sk >= 255;
  };
  // For a basic slot with Sikii1 = 30, 0xFFE8F0FF has red 232 + 30, green 240 + 30 and blue 255 +
  // 30, all at least 255, so it becomes black.
  if (Sikii1 >= 0 && basic) {
    if (too_light(Sikii1)) c = 0xFF000000;
  } else if (Sikii2 >= 0 && !basic) {
    if (too_light(Sikii2)) c = 0xFF000000;
  }
  return c;
}

double TgraAttribute::GetAttrColwid_(int32_t n) const {
  return ValidColorSlot(n) ? jwvCol[n].width : 0.0;
}

double TgraAttribute::GetAttrColten_(int32_t n) const {
  return ValidColorSlot(n) ? jwvCol[n].ten_r : 0.1;
}

}  // namespace jwwkit
