// AddMoji's two expansions: a whole-text code is stored as what it stands for;
// a text with caret codes is stored as the pieces and lines that draw it.
#include <cmath>
#include <numbers>

#include "common/strings.h"
#include "dxf/dxf_model.h"
#include "dxf/text_expression.h"

namespace jwwkit {

MojiExpansion ExpandMojiText(TDXF_Moji_Exp_Info& e, int32_t ly, int32_t co, int32_t fl, double px1,
                             double py1, double pw, double ph, double pd, double pa, UStringView ps,
                             UString& whole) {
  e.eLine.clear();
  e.eMoji.clear();
  if (e.flag1 && CheckMojiExp1(ps)) {
    whole = GetMojiExp1(e, ly, ps);
    // A half-width middle dot after the first character ends the text.
    const size_t dot = whole.find(u'\uFF65', 1);
    if (dot != UString::npos) whole.resize(dot);
    return MojiExpansion::kWhole;
  }
  if (!e.flag2 || !CheckMojiExp2(ps)) return MojiExpansion::kNone;
  const UString visible = GetMojiExp2Str(fl, ps);
  if (visible.empty()) return MojiExpansion::kNone;  // nothing to lay out: kept as it stands
  const double advance = GetMojiExp2Len(fl, pw, pd, ps) / static_cast<double>(visible.size());
  GetMojiExp2exp(e, co, fl, px1, py1, advance, ph, pa, ps);
  return MojiExpansion::kPieces;
}

bool TDXFmodel::ExpandMoji(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                           int32_t fl, double px1, double py1, double /*px2*/, double /*py2*/,
                           double pw, double ph, double pd, double pa, const UString& pf,
                           const UString& ps, bool& ok) {
  ok = false;
  UString text;
  switch (ExpandMojiText(mexp, ly, co, fl, px1, py1, pw, ph, pd, pa, ps, text)) {
    case MojiExpansion::kNone:
      return false;
    case MojiExpansion::kWhole: {
      const double len = (fl & 1) ? TextWidthFixed(text, pd, pw) : TextWidth(text, pd, pw);
      const double a = pa * std::numbers::pi / 180.0;
      ok = StoreMoji(bn, sp, ly, co, tp, bs, fl, px1, py1, px1 + len * std::cos(a),
                     py1 + len * std::sin(a), pw, ph, pd, pa, pf, text, false);
      return true;
    }
    case MojiExpansion::kPieces:
      break;
  }
  // Every piece is stored, or the call says that something was lost.
  ok = true;
  for (const TDXF_ExpLine& l : mexp.eLine)
    ok &= StoreLine(bn, sp, ly, l.col, 0, 0, l.x1, l.y1, l.x2, l.y2);
  for (const TDXF_ExpMoji& m : mexp.eMoji) {
    const int32_t flags = (m.tate ? 1 : 0) | (m.syat ? 2 : 0);
    ok &= StoreMoji(bn, sp, ly, m.col, tp, bs, flags, m.x1, m.y1, m.x2, m.y2, m.w, m.h, 0.0, m.a,
                    pf, m.st, false);
  }
  mexp.eLine.clear();
  mexp.eMoji.clear();
  return true;
}

}  // namespace jwwkit
