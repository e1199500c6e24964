// The line-type part of the attribute table: fifty dash patterns and the
// defaults a drawing's own line types later replace.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "attributes/gra_attribute.h"

namespace jwwkit {

namespace {

bool ValidLtypeSlot(int32_t n) {
  return n >= 0 && n < TgraAttribute::jwvTypN;
}

// The element count actually used: `seg` is public and a stray value must not
// make anything read or write past the 32 elements.
int32_t SegOf(const TjwvLtype& t) {
  return std::clamp(t.seg, 0, kLtypeMaxSeg);
}

// Sums only the elements SegOf allows. Line type 2 at 0.36 mm, {0.36, -0.72, 0.36}, gives 1.44.
double PitOf(const TjwvLtype& t) {
  double sum = 0.0;
  for (int32_t k = 0; k < SegOf(t); ++k)
    sum += std::fabs(t.pa[k]);
  return sum;
}

void SetPattern(TjwvLtype& t, std::initializer_list<double> elements, double unit = 1.0) {
  // Takes the count from the list, which must hold at most 32 values. Elements past it keep their
  // old values, and pit is not updated here.
  t.seg = static_cast<int32_t>(elements.size());
  int32_t k = 0;
  for (double e : elements)
    t.pa[k++] = e * unit;
}

// Wave lines: a 2 is a dash of one unit, a 0 a gap of one unit.
constexpr char kWaveDigits[] = "22002200202200202022002200202020";
static_assert(sizeof(kWaveDigits) - 1 == kLtypeMaxSeg);

struct WaveLine {
  int32_t number;
  double unit;
  double amp;
};
constexpr WaveLine kWaveLines[] = {
    {11, 0.6, 0.3}, {12, 1.2, 0.3}, {13, 1.8, 0.6}, {14, 2.4, 0.6}, {15, 3.0, 0.6},
};

}  // namespace

int32_t TgraAttribute::LtypeSlot(int32_t jn) {
  // Numbers 1-9 give slots 0-8, 11-19 give 9-17 and 31-62 give 18-49. The number 10, 20-30 and all
  // others give -1.
  if (jn >= 1 && jn <= 9) return jn - 1;
  if (jn >= 11 && jn <= 19) return jn - 2;
  if (jn >= 31 && jn <= 62) return jn - 13;
  return -1;
}

void TgraAttribute::SetDefaultLtype() {
  // Every slot first becomes solid (seg 0, zero amplitude and pitch), so types not set below stay
  // solid.
  for (TjwvLtype& t : jwvTyp)
    t = TjwvLtype{};
  const auto at = [this](int32_t jn) -> TjwvLtype& { return jwvTyp[LtypeSlot(jn)]; };

  // Basic line types, in multiples of 0.36 mm; number 1 is solid.
  constexpr double kUnit = 0.36;
  // Line type 2, {1, -2, 1} in units of 0.36 mm, stores 0.36, -0.72, 0.36.
  SetPattern(at(2), {1, -2, 1}, kUnit);
  SetPattern(at(3), {2, -4, 2}, kUnit);
  SetPattern(at(4), {3, -2, 3}, kUnit);
  SetPattern(at(5), {5, -2, 2, -2, 5}, kUnit);
  SetPattern(at(6), {13, -2, 2, -2, 13}, kUnit);
  SetPattern(at(7), {4, -2, 1, -2, 1, -2, 4}, kUnit);
  SetPattern(at(8), {12, -2, 1, -2, 1, -2, 12}, kUnit);
  SetPattern(at(9), {0.5, -3, 0.5}, kUnit);

  for (const WaveLine& w : kWaveLines) {
    TjwvLtype& t = at(w.number);
    t.seg = kLtypeMaxSeg;
    t.amp = w.amp;
    // Subtracting '1' turns each '2' into +unit and each '0' into -unit. For type 13 every element
    // is ±1.8 mm, and pit later becomes 32 × 1.8 = 57.6.
    for (int32_t k = 0; k < kLtypeMaxSeg; ++k)
      t.pa[k] = (kWaveDigits[k] - '1') * w.unit;
  }

  // These and the extended types are already in millimetres, so the unit stays 1.
  SetPattern(at(16), {8.4, -1.2, 1.6, -1.2, 8.4});
  SetPattern(at(17), {10.6, -1.6, 1.2, -1.6, 1.2, -1.6, 10.6});
  SetPattern(at(18), {13.6, -1.6, 13.6});
  SetPattern(at(19), {22.0, -3.0, 22.0});

  // Extended line types; 31 and 46-62 stay solid.
  SetPattern(at(32), {6, -1.5});
  SetPattern(at(33), {6, -6});
  SetPattern(at(34), {12, -1.5, 0.25, -1.5});
  SetPattern(at(35), {12, -1.5, 0.25, -1.5, 0.25, -1.5});
  SetPattern(at(36), {12, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
  SetPattern(at(37), {0.25, -1.5});
  SetPattern(at(38), {12, -1.5, 3.5, -1.5});
  SetPattern(at(39), {12, -1.5, 3.5, -1.5, 3.5, -1.5});
  SetPattern(at(40), {6, -1.5, 0.25, -1.5});
  SetPattern(at(41), {6, -1.5, 6, -1.5, 0.25, -1.5});
  SetPattern(at(42), {6, -1.5, 0.25, -1.5, 0.25, -1.5});
  SetPattern(at(43), {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5});
  SetPattern(at(44), {6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
  SetPattern(at(45), {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});

  // Pit is computed last for all 50 slots, with solid ones getting 0, because SetPattern leaves it
  // alone.
  for (TjwvLtype& t : jwvTyp)
    t.pit = PitOf(t);
}

void TgraAttribute::SetAttrTypseg_(int32_t n, int32_t sn) {
  // Out-of-range counts are clamped, e.g. 40 becomes 32 and -3 becomes 0. Elements and pit keep
  // their values.
  if (ValidLtypeSlot(n)) jwvTyp[n].seg = std::clamp(sn, 0, kLtypeMaxSeg);
}

void TgraAttribute::SetAttrTypamp_(int32_t n, double am) {
  if (ValidLtypeSlot(n)) jwvTyp[n].amp = am;
}

void TgraAttribute::SetAttrTyppat_(int32_t n, std::span<const double> pat) {
  if (!ValidLtypeSlot(n)) return;
  TjwvLtype& t = jwvTyp[n];
  // Zeroes all 32 elements first, then copies min(seg, pat.size()) values. seg must already be
  // set, and pit is not recomputed.
  t.pa.fill(0.0);
  const size_t count = std::min(static_cast<size_t>(SegOf(t)), pat.size());
  std::copy_n(pat.begin(), count, t.pa.begin());
}

void TgraAttribute::SetAttrTyppa1_(int32_t n, int32_t pn, double pa) {
  if (!ValidLtypeSlot(n)) return;
  TjwvLtype& t = jwvTyp[n];
  // Writes only below the current seg, so raise seg first to extend a pattern.
  if (pn >= 0 && pn < SegOf(t)) t.pa[pn] = pa;
}

void TgraAttribute::SetAttrTypPit_(int32_t n) {
  if (ValidLtypeSlot(n)) jwvTyp[n].pit = PitOf(jwvTyp[n]);
}

int32_t TgraAttribute::GetAttrTypseg_(int32_t n) const {
  return ValidLtypeSlot(n) ? SegOf(jwvTyp[n]) : 0;
}

double TgraAttribute::GetAttrTypamp_(int32_t n) const {
  return ValidLtypeSlot(n) ? jwvTyp[n].amp : 0.0;
}

int32_t TgraAttribute::GetAttrTyppat_(int32_t n, std::span<double> pat) const {
  if (!ValidLtypeSlot(n)) return 0;
  const TjwvLtype& t = jwvTyp[n];
  const int32_t seg = SegOf(t);
  // The returned seg can exceed the number of values copied when pat is shorter.
  std::copy_n(t.pa.begin(), std::min(static_cast<size_t>(seg), pat.size()), pat.begin());
  return seg;
}

double TgraAttribute::GetAttrTyppa1_(int32_t n, int32_t pn) const {
  if (!ValidLtypeSlot(n)) return 0.0;
  const TjwvLtype& t = jwvTyp[n];
  return (pn >= 0 && pn < SegOf(t)) ? t.pa[pn] : 0.0;
}

double TgraAttribute::GetAttrTyppit_(int32_t n) const {
  return ValidLtypeSlot(n) ? jwvTyp[n].pit : 0.0;
}

void TgraAttribute::SetAttrTypScale(double scale) {
  for (TjwvLtype& t : jwvTyp) {
    // pit is scaled alongside the elements; scale 2 turns line type 2's pit of 1.44 into 2.88.
    t.pit *= scale;
    for (int32_t k = 0; k < SegOf(t); ++k)
      t.pa[k] *= scale;
  }
}

}  // namespace jwwkit
