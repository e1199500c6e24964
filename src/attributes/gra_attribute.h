// The graphic attribute table: how the numbers a drawing carries (layer, colour
// number, line-type number) look on screen, on paper and in an export. Layer
// states, scales and labels; per colour number a colour, pen width and point
// radius; per line-type number a dash pattern; and a few global colours and
// switches.
//
// Colour numbers 1-9 use slots 0-8 and 101-356 slots 9-264; line-type numbers
// 1-9 use slots 0-8, 11-19 slots 9-17 and 31-62 slots 18-49. Operations taking
// a number (`jn`) map it; those ending in "_" take the slot (`n`) itself. A
// setter given a number or slot without a place does nothing; a getter answers
// with a fixed fallback. Nothing here fails or throws.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/types.h"

namespace jwwkit {

// Most elements a dash pattern can hold.
inline constexpr int32_t kLtypeMaxSeg = 32;

struct TjwvLayer {
  int32_t sta = 1;   // 1 drawn and editable, 2 drawn only, 3 hidden
  double sca = 1.0;  // layer scale
  UString gna;       // group label, "[h] " + group name
  UString nam;       // layer label, "(h) " + layer name
};

struct TjwvColor {
  uint32_t color = 0;  // 0xAARRGGBB
  double width = 0.0;  // pen width, mm
  double ten_r = 0.0;  // point radius, mm
};

struct TjwvLtype {
  int32_t seg = 0;                        // elements in use, 0..kLtypeMaxSeg; 0 is a solid line
  double amp = 0.0;                       // wave amplitude, mm; 0 for every other line
  std::array<double, kLtypeMaxSeg> pa{};  // > 0 dash, < 0 gap, mm
  double pit = 0.0;                       // sum of |pa[0..seg-1]|
};

class TgraAttribute {
 public:
  static constexpr int32_t jwvLayN = 256;
  static constexpr int32_t jwvColN = 265;
  static constexpr int32_t jwvTypN = 50;

  // Slot of a colour / line-type number, or -1 when it has none.
  static int32_t ColorSlot(int32_t jn);
  static int32_t LtypeSlot(int32_t jn);

  TgraAttribute();  // all defaults (DataInit)

  void DataInit();

  void SetDisplayMode(bool m) { DispMode = m; }
  bool GetDisplayMode() const { return DispMode; }
  // A negative threshold is switched off.
  void SetPrintMode(bool m, int32_t sk0, int32_t sk1, int32_t sk2);
  bool GetPrintMode(int32_t& sk0, int32_t& sk1, int32_t& sk2) const;

  // Background 0 = light, 1 = dark; other numbers are ignored. The colour
  // slots keep their values (SetDefaultColor recomputes them).
  void SetBackColor(int32_t n);
  int32_t GetBackColorNo() const { return BkColor; }
  uint32_t GetBackColor() const { return BackColor; }
  uint32_t GetForeColor() const { return ForeColor; }
  void SetGrayColor(uint32_t c) { GrayColor = c; }
  uint32_t GetGrayColor() const { return GrayColor; }
  void SetDispHojo(int32_t n) { DispHojo = n != 0; }
  int32_t GetDispHojo() const { return DispHojo ? 1 : 0; }
  void SetDispKijun(int32_t n) { DispKijun = n != 0; }
  int32_t GetDispKijun() const { return DispKijun ? 1 : 0; }
  void SetAll1Color(bool f, uint32_t c) {
    All1ColorFlag = f;
    All1Color = c;
  }
  void SetAll1Color(bool f) { All1ColorFlag = f; }
  bool GetAll1ColorState() const { return All1ColorFlag; }
  uint32_t GetAll1Color() const { return All1Color; }

  // --- layers (n = group * 16 + layer, 0..255) ---
  void SetDefaultLayer();
  // A state outside 1..3 becomes 1; a scale that is not a finite positive
  // number becomes 1.0. The labels get the "[g] " / "(l) " prefixes.
  void SetAttrLayer(int32_t n, int32_t st, double sc, UStringView glayname, UStringView layname);
  void SetAttrLayer(int32_t n, int32_t st, double sc);
  void SetAttrLayer(int32_t n, int32_t st);
  bool GetAttrLayer(int32_t n, int32_t& st, double& sc, UString& glayname, UString& layname) const;
  int32_t GetAttrLayerState(int32_t n) const;  // 1 for an invalid n
  double GetAttrLayerScale(int32_t n) const;   // 1.0 for an invalid n
  UString GetAttrLayerGName(int32_t n) const;  // empty for an invalid n
  UString GetAttrLayerName(int32_t n) const;   // empty for an invalid n

  // --- colours ---
  void SetDefaultColor();
  void SetDefaultWidth();
  void SetDefaultTenR();
  void SetAttrCol(int32_t jn, uint32_t col, double wid, double ten);
  void SetAttrCol(int32_t jn, uint32_t col, double wid);
  void SetAttrCol(int32_t jn, uint32_t col);
  void SetAttrCol(int32_t jn, double wid, double ten);
  void SetAttrCol(int32_t jn, double wid);
  void SetAttrCol_(int32_t n, uint32_t col, double wid, double ten);
  void SetAttrCol_(int32_t n, uint32_t col, double wid);
  void SetAttrCol_(int32_t n, uint32_t col);
  void SetAttrCol_(int32_t n, double wid, double ten);
  void SetAttrCol_(int32_t n, double wid);
  // The colour after the print thresholds; BackColor without a slot.
  uint32_t GetAttrColcol(int32_t jn) const { return GetAttrColcol_(ColorSlot(jn)); }
  uint32_t GetAttrColcol_(int32_t n) const;
  double GetAttrColwid(int32_t jn) const { return GetAttrColwid_(ColorSlot(jn)); }
  double GetAttrColwid_(int32_t n) const;  // 0.0 without a slot
  double GetAttrColten(int32_t jn) const { return GetAttrColten_(ColorSlot(jn)); }
  double GetAttrColten_(int32_t n) const;  // 0.1 without a slot

  // --- line types ---
  void SetDefaultLtype();
  // The element count is kept within 0..kLtypeMaxSeg.
  void SetAttrTypseg(int32_t jn, int32_t sn) { SetAttrTypseg_(LtypeSlot(jn), sn); }
  void SetAttrTypseg_(int32_t n, int32_t sn);
  void SetAttrTypamp(int32_t jn, double am) { SetAttrTypamp_(LtypeSlot(jn), am); }
  void SetAttrTypamp_(int32_t n, double am);
  // Clears all elements, then copies the first seg values of pat (as many as
  // pat holds).
  void SetAttrTyppat(int32_t jn, std::span<const double> pat) {
    SetAttrTyppat_(LtypeSlot(jn), pat);
  }
  void SetAttrTyppat_(int32_t n, std::span<const double> pat);
  // Stores element pn only below the slot's current seg.
  void SetAttrTyppa1(int32_t jn, int32_t pn, double pa) { SetAttrTyppa1_(LtypeSlot(jn), pn, pa); }
  void SetAttrTyppa1_(int32_t n, int32_t pn, double pa);
  // pit := sum of |elements 0..seg-1|.
  void SetAttrTypPit(int32_t jn) { SetAttrTypPit_(LtypeSlot(jn)); }
  void SetAttrTypPit_(int32_t n);
  int32_t GetAttrTypseg(int32_t jn) const { return GetAttrTypseg_(LtypeSlot(jn)); }
  int32_t GetAttrTypseg_(int32_t n) const;  // 0 without a slot
  double GetAttrTypamp(int32_t jn) const { return GetAttrTypamp_(LtypeSlot(jn)); }
  double GetAttrTypamp_(int32_t n) const;  // 0.0 without a slot
  // Copies the first seg elements (as many as pat holds) and returns seg; 0 and
  // pat untouched without a slot.
  int32_t GetAttrTyppat(int32_t jn, std::span<double> pat) const {
    return GetAttrTyppat_(LtypeSlot(jn), pat);
  }
  int32_t GetAttrTyppat_(int32_t n, std::span<double> pat) const;
  double GetAttrTyppa1(int32_t jn, int32_t pn) const { return GetAttrTyppa1_(LtypeSlot(jn), pn); }
  double GetAttrTyppa1_(int32_t n, int32_t pn) const;  // 0.0 outside 0..seg-1
  double GetAttrTyppit(int32_t jn) const { return GetAttrTyppit_(LtypeSlot(jn)); }
  double GetAttrTyppit_(int32_t n) const;  // 0.0 without a slot
  // Scales every pattern and its length; wave amplitudes stay.
  void SetAttrTypScale(double scale);

  bool DispMode = false;
  bool PrintMode = false;
  int32_t Sikii0 = -1, Sikii1 = -1, Sikii2 = -1;
  int32_t BkColor = 0;
  uint32_t BackColor = 0xFFFFFFFF;
  uint32_t ForeColor = 0xFF000000;
  uint32_t GrayColor = 0xFF808080;
  bool DispHojo = false;
  bool DispKijun = false;
  bool All1ColorFlag = false;
  uint32_t All1Color = 0xFFFFFFFF;
  // Readers of these arrays should go through the operations above, which keep
  // every pattern access within its 32 elements even if `seg` was set directly.
  std::array<TjwvLayer, jwvLayN> jwvLay;
  std::array<TjwvColor, jwvColN> jwvCol;
  std::array<TjwvLtype, jwvTypN> jwvTyp;
};

// The layer scale for a layer group of scale `group_scale` (1 / group scale);
// 1.0 when that is not a finite positive number, e.g. for a group scale of 0.
double LayerScaleOfGroup(double group_scale);

}  // namespace jwwkit
