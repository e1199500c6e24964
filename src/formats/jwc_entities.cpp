#include "formats/jwc_entities.h"

namespace jwwkit {

using namespace jwc_codec;

bool TJwcEntityLists::AddEntLine(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl,
                                 double px1, double py1, double px2, double py2) {
  if (!AddSlot(EntLine, lineN)) return false;
  TEntJwcLine& e = EntLine[static_cast<size_t>(lineN - 1)];
  e.x1 = static_cast<float>(px1);
  e.y1 = static_cast<float>(py1);
  e.x2 = static_cast<float>(px2);
  e.y2 = static_cast<float>(py2);
  e.typ = CheckLtype(tp, Defaults);
  e.col = CheckColor(co, Defaults);
  e.lay = LayByte(lg, ly);
  SetLineFlags(e, fl);
  return true;
}

bool TJwcEntityLists::AddEntArc(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl,
                                double px, double py, double pr, double ph, double psa, double pea,
                                double pka) {
  if (!AddSlot(EntArc, arcN)) return false;
  TEntJwcArc2& e = EntArc[static_cast<size_t>(arcN - 1)];
  e.x = static_cast<float>(px);
  e.y = static_cast<float>(py);
  e.r = static_cast<float>(pr);
  e.h = static_cast<float>(ph);
  e.st = static_cast<float>(psa);
  e.et = static_cast<float>(pea);
  e.tt = static_cast<float>(pka);
  e.typ = CheckLtype(tp, Defaults);
  e.col = CheckColor(co, Defaults);
  e.lay = LayByte(lg, ly);
  SetArcFlags(e, fl);
  return true;
}

bool TJwcEntityLists::AddEntMoji(int32_t lg, int32_t ly, int32_t mn, int32_t fl, double px1,
                                 double py1, double px2, double py2, const UString& ps) {
  if (!AddSlot(EntMoji, mojiN)) return false;
  TEntJwcMoji2& e = EntMoji[static_cast<size_t>(mojiN - 1)];
  e.x1 = static_cast<float>(px1);
  e.y1 = static_cast<float>(py1);
  e.x2 = static_cast<float>(px2);
  e.y2 = static_cast<float>(py2);
  e.p = 0;
  e.no = static_cast<uint8_t>(mn >= 1 && mn <= 10 ? mn : 10);
  e.lay = LayByte(lg, ly);
  e.s = ps;
  SetMojiFlags(e, fl);
  return true;
}

bool TJwcEntityLists::AddEntTen(int32_t lg, int32_t ly, int32_t co, int32_t fl, double px,
                                double py) {
  if (!AddSlot(EntTen, tenN)) return false;
  TEntJwcTen& e = EntTen[static_cast<size_t>(tenN - 1)];
  e.x = static_cast<float>(px);
  e.y = static_cast<float>(py);
  e.lay = LayByte(lg, ly);
  e.col = CheckColor(co, Defaults);
  SetTenFlags(e, fl);
  return true;
}

bool TJwcEntityLists::CutListsToLive() {
  return CutList(EntLine, lineN) && CutList(EntArc, arcN) && CutList(EntTen, tenN) &&
         CutList(EntMoji, mojiN);
}

bool TJwcEntityLists::ListsHoldLive() const {
  auto fits = [](int32_t n, size_t size) { return n >= 0 && static_cast<size_t>(n) <= size; };
  return fits(lineN, EntLine.size()) && fits(arcN, EntArc.size()) && fits(mojiN, EntMoji.size()) &&
         fits(tenN, EntTen.size());
}

}  // namespace jwwkit
