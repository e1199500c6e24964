/*
 * Fills the shared entity lists one record at a time. Each adding method grows its list and count
 * through AddSlot, then fills the new last entry: coordinates rounded to float precision, colour
 * and line type checked against Defaults, a layer byte from group and layer, and flags through the
 * record's own helper. Two helpers cut the lists to their live counts and check that the counts
 * fit.
 */
#include "formats/jwc_entities.h"

namespace jwwkit {

using namespace jwc_codec;

bool TJwcEntityLists::AddEntLine(const JwcLineArgs& a) {
  // After a successful AddSlot the new entry sits at index lineN - 1.
  if (!AddSlot(EntLine, lineN)) return false;
  TEntJwcLine& e = EntLine[static_cast<size_t>(lineN - 1)];
  // Rounding through float keeps the value the file can store, e.g. 0.1 becomes 0.100000001490116.
  e.x1 = static_cast<float>(a.px1);
  e.y1 = static_cast<float>(a.py1);
  e.x2 = static_cast<float>(a.px2);
  e.y2 = static_cast<float>(a.py2);
  // Values the format cannot hold are replaced from Defaults rather than rejected.
  e.typ = CheckLtype(a.tp, Defaults);
  e.col = CheckColor(a.co, Defaults);
  e.lay = LayByte(a.lg, a.ly);
  SetLineFlags(e, a.fl);
  return true;
}

bool TJwcEntityLists::AddEntArc(const JwcArcArgs& a) {
  if (!AddSlot(EntArc, arcN)) return false;
  TEntJwcArc2& e = EntArc[static_cast<size_t>(arcN - 1)];
  e.x = static_cast<float>(a.px);
  e.y = static_cast<float>(a.py);
  e.r = static_cast<float>(a.pr);
  e.h = static_cast<float>(a.ph);
  e.st = static_cast<float>(a.psa);
  e.et = static_cast<float>(a.pea);
  e.tt = static_cast<float>(a.pka);
  e.typ = CheckLtype(a.tp, Defaults);
  e.col = CheckColor(a.co, Defaults);
  e.lay = LayByte(a.lg, a.ly);
  SetArcFlags(e, a.fl);
  return true;
}

bool TJwcEntityLists::AddEntMoji(const JwcMojiArgs& a) {
  if (!AddSlot(EntMoji, mojiN)) return false;
  TEntJwcMoji2& e = EntMoji[static_cast<size_t>(mojiN - 1)];
  e.x1 = static_cast<float>(a.px1);
  e.y1 = static_cast<float>(a.py1);
  e.x2 = static_cast<float>(a.px2);
  e.y2 = static_cast<float>(a.py2);
  e.p = 0;
  // Out-of-range text types fall to 10: mn 0 or 11 gives 10, mn 3 stays 3.
  e.no = static_cast<uint8_t>(a.mn >= 1 && a.mn <= 10 ? a.mn : 10);
  e.lay = LayByte(a.lg, a.ly);
  e.s = a.ps;
  SetMojiFlags(e, a.fl);
  return true;
}

bool TJwcEntityLists::AddEntTen(const JwcTenArgs& a) {
  if (!AddSlot(EntTen, tenN)) return false;
  TEntJwcTen& e = EntTen[static_cast<size_t>(tenN - 1)];
  e.x = static_cast<float>(a.px);
  e.y = static_cast<float>(a.py);
  e.lay = LayByte(a.lg, a.ly);
  e.col = CheckColor(a.co, Defaults);
  SetTenFlags(e, a.fl);
  return true;
}

bool TJwcEntityLists::CutListsToLive() {
  // The && stops at the first failed cut, leaving the later lists uncut.
  return CutList(EntLine, lineN) && CutList(EntArc, arcN) && CutList(EntTen, tenN) &&
         CutList(EntMoji, mojiN);
}

bool TJwcEntityLists::ListsHoldLive() const {
  // A count equal to the list size still fits; lineN 6 with five lines, or any negative count,
  // fails.
  auto fits = [](int32_t n, size_t size) { return n >= 0 && static_cast<size_t>(n) <= size; };
  return fits(lineN, EntLine.size()) && fits(arcN, EntArc.size()) && fits(mojiN, EntMoji.size()) &&
         fits(tenN, EntTen.size());
}

}  // namespace jwwkit
