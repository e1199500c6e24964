/*
 * Copies a drawing's printer colours and line types into a TgraAttribute after a read.
 * PenWidthStep and LineDotPitch derive millimetres per stored unit from header fields.
 * JwwFileColorSet scales pen widths with the first. JwwFileLtypeSet turns each 32-bit dash word
 * into millimetre runs with the second, via DecodeDashBits and StorePattern.
 */
#include "attributes/drawing_attributes.h"

#include <algorithm>
#include <array>

#include "common/colors.h"

namespace jwwkit {

namespace {

// Newer drawings store the printer resolution; older ones always meant the
// fine step.
bool HasPrinterDpi(const TEntJwwHeader& hd) {
  return hd.nMaxDrawWid >= 0 && hd.jwVer > 420 && hd.nPrtDpi > 0;
}

double PrinterStep(const TEntJwwHeader& hd) {
  // Resolution code 1 gives 0.085 mm per unit; any other code gives 0.042 mm.
  return hd.nPrtDpi == 1 ? 85.0 / 1000.0 : 42.0 / 1000.0;
}

// Stores a pattern in slot n and recomputes its length.
void StorePattern(TgraAttribute& ga, int32_t n, double amp, std::span<const double> pat) {
  // seg goes first because SetAttrTyppat_ copies only up to seg; pit goes last because it sums the
  // stored elements.
  ga.SetAttrTypseg_(n, static_cast<int32_t>(pat.size()));
  ga.SetAttrTypamp_(n, amp);
  ga.SetAttrTyppat_(n, pat);
  ga.SetAttrTypPit_(n);
}

void StoreDashBits(TgraAttribute& ga, int32_t n, double amp, int32_t bits, double unit) {
  std::array<double, kLtypeMaxSeg> runs{};
  const int32_t seg = DecodeDashBits(bits, unit, runs);
  StorePattern(ga, n, amp, std::span<const double>(runs.data(), static_cast<size_t>(seg)));
}

}  // namespace

double PenWidthStep(const TEntJwwHeader& hd) {
  const int32_t m = hd.nMaxDrawWid;
  // From -1 to -100 the step is direct: -50 gives 1 / 50 = 0.02 mm. Below -100 it stays at 0.01
  // mm.
  if (m >= -100 && m <= -1) return -1.0 / m;
  if (m < -100) return 0.01;
  if (HasPrinterDpi(hd)) return PrinterStep(hd);
  return 42.0 / 1000.0;
}

double LineDotPitch(const TEntJwwHeader& hd) {
  return HasPrinterDpi(hd) ? PrinterStep(hd) : 0.035;
}

int32_t DecodeDashBits(int32_t bits, double unit, std::span<double, 32> out) {
  // For 0xFFFF0000 with unit 0.5, bits 31-16 give the dash 8.0 and bits 15-0 the gap -8.0, and 2
  // is returned. A value of 0 gives one gap, -32 * unit.
  const uint32_t b = static_cast<uint32_t>(bits);
  int32_t seg = 0;
  int32_t bit = 31;
  while (bit >= 0) {
    const bool ink = ((b >> bit) & 1u) != 0;
    int32_t run = 0;
    while (bit >= 0 && (((b >> bit) & 1u) != 0) == ink) {
      ++run;
      --bit;
    }
    out[static_cast<size_t>(seg++)] = ink ? run * unit : -run * unit;
  }
  return seg;
}

std::optional<int32_t> JwwFileColorSet(const TJwwData& JW, TgraAttribute& ga) {
  if (JW.EntCol.empty()) return std::nullopt;
  const double w = PenWidthStep(JW.Enthd);
  // Colour 9 is the program's own and keeps its values.
  const size_t basic = std::min<size_t>(JW.EntCol.size(), 9);
  for (size_t n = 1; n < basic; ++n) {
    const TEntJwwColorNo& c = JW.EntCol[n];
    ga.SetAttrCol(static_cast<int32_t>(n), WinColorToAlpha(c.aPrtPenColor), c.anPrtPenWidth * w,
                  c.adPrtTenHankei);
  }
  const size_t extended = std::min<size_t>(JW.EntColS.size(), 257);
  for (size_t k = 1; k < extended; ++k) {
    // Entries 1-256 become colours 101-356, with widths counted in 0.01 mm regardless of the
    // header step.
    const TEntJwwColorExNo& c = JW.EntColS[k];
    ga.SetAttrCol(static_cast<int32_t>(100 + k), WinColorToAlpha(c.aPrtPenColor),
                  c.anPrtPenWidth * 0.01, c.adPrtTenHankei);
  }
  const uint32_t bg = static_cast<uint32_t>(JW.EntCol[0].aPrtPenColor);
  // Red is the low byte here. For example, 0x00101010 has all channels at 16 and selects the dark
  // background.
  const uint32_t r = bg & 0xFF, g = (bg >> 8) & 0xFF, b = (bg >> 16) & 0xFF;
  if (r <= 20 && g <= 20 && b <= 20) {
    ga.SetBackColor(1);
    return 1;
  }
  if (r >= 235 && g >= 235 && b >= 235) {
    ga.SetBackColor(0);
    return 0;
  }
  return std::nullopt;
}

std::optional<double> JwwFileLtypeSet(const TJwwData& JW, TgraAttribute& ga) {
  if (JW.EntLtp1.empty()) return std::nullopt;
  const double e = LineDotPitch(JW.Enthd);

  StorePattern(ga, 0, 0.0, {});
  const size_t dashed = std::min<size_t>(JW.EntLtp1.size(), 8);
  for (size_t i = 0; i < dashed; ++i) {
    const TEntJwwLineTypeNo& t = JW.EntLtp1[i];
    // Slots 1-8 are line types 2-9. One bit spans anPrtTokushuSenPich dots, so 3 dots at 0.035 mm
    // give 0.105 mm.
    StoreDashBits(ga, static_cast<int32_t>(1 + i), 0.0, t.alLType, t.anPrtTokushuSenPich * e);
  }
  const size_t waves = std::min<size_t>(JW.EntLtp2.size(), 5);
  for (size_t i = 0; i < waves; ++i) {
    const TEntJwwRandomLineNo& t = JW.EntLtp2[i];
    // Slots 9-13 are the wave types 11-15.
    StoreDashBits(ga, static_cast<int32_t>(9 + i), t.anPrtRandSenWide * e, t.alLType,
                  t.anPrtTokushuSenPich * e);
  }
  const size_t long_dash = std::min<size_t>(JW.EntLtp3.size(), 4);
  for (size_t i = 0; i < long_dash; ++i) {
    const TEntJwwLineTypeNo& t = JW.EntLtp3[i];
    StoreDashBits(ga, static_cast<int32_t>(14 + i), 0.0, t.alLType, t.anPrtTokushuSenPich * e);
  }
  const size_t user = std::min<size_t>(JW.EntLtpS.size(), 33);
  for (size_t k = 1; k < user; ++k) {
    const TEntJwwLineTypeExNo& t = JW.EntLtpS[k];
    // Slots 18-49 are line types 31-62. Odd elements become gaps, so pitches {5, 1, 2, 1} store
    // {5, -1, 2, -1}.
    const size_t s = static_cast<size_t>(std::clamp(t.anUDLTypeSegment, 0, 10));
    std::array<double, 10> pat{};
    for (size_t p = 0; p < s; ++p) {
      pat[p] = (p % 2 == 1) ? -t.aadUDLTypePitch[p] : t.aadUDLTypePitch[p];
    }
    StorePattern(ga, static_cast<int32_t>(17 + k), 0.0, std::span<const double>(pat.data(), s));
  }
  return e;
}

}  // namespace jwwkit
