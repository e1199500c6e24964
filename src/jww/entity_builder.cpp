#include "jww/entity_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <string>

#include "common/geometry.h"
#include "common/strings.h"
#include "jww/entity_list.h"

namespace jwwkit {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-10;

double Rad(double deg) {
  return deg / 180.0 * kPi;
}

int32_t Layer(int32_t v) {
  return v >= 0 && v <= 15 ? v : 0;
}

int32_t Colour(int32_t co, const DefaultPens& pens) {
  return (co >= 1 && co <= 10) || (co >= 101 && co <= 356) ? co : pens.color;
}

bool IsLineType(int32_t tp) {
  return (tp >= 1 && tp <= 9) || (tp >= 11 && tp <= 19) || (tp >= 31 && tp <= 62);
}

int32_t LineType(int32_t tp, const DefaultPens& pens) {
  return IsLineType(tp) ? tp : pens.style;
}

// Maps caller flag bits to attribute flag bits.
struct FlagBit {
  int32_t from;
  uint16_t to;
};

template <size_t N>
uint16_t MapFlags(int32_t fl, const FlagBit (&table)[N], uint16_t start = 0) {
  uint16_t s = start;
  for (const FlagBit& b : table)
    if (fl & b.from) s |= b.to;
  return s;
}

constexpr FlagBit kLineFlags[] = {{1, 0x20}, {2, 0x2000}, {4, 0x800}, {8, 0x8000}, {16, 0x1000}};
constexpr FlagBit kArcFlags[] = {{1, 0x20}, {2, 0x40}, {4, 0x10}, {16, 0x80}};
constexpr FlagBit kMojiFlags[] = {{2, 0x4010},   {4, 0x20},      {8, 0x40},    {16, 0x80},
                                  {32, 0x100},   {64, 0x200},    {128, 0x400}, {256, 0x1000},
                                  {512, 0x8000}, {1024, 0x2000}, {2048, 0x800}};
// The dimension text: the text row from bit 4 upward.
constexpr FlagBit kSunpoMojiFlags[] = {{4, 0x20},      {8, 0x40},    {16, 0x80},    {32, 0x100},
                                       {64, 0x200},    {128, 0x400}, {256, 0x1000}, {512, 0x8000},
                                       {1024, 0x2000}, {2048, 0x800}};
constexpr FlagBit kSunpoLineFlags[] = {{1, 0x20}, {4, 0x800}, {8, 0x8000}, {16, 0x1000}};
constexpr FlagBit kSunpoTenFlags[] = {{1, 0x20}, {4, 0x10}, {16, 0x80}};
// Solids, inserts and definitions.
constexpr FlagBit kSolidFlags[] = {{1, 0x20}, {2, 0x2000}, {4, 0x800}, {8, 0x1000}};

TEntJwwAttr Attr(const DefaultPens& pens, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                 int32_t style, int32_t wd, uint16_t flags) {
  TEntJwwAttr a;
  a.lGroup = static_cast<uint32_t>(cn);
  a.nGLayer = static_cast<uint16_t>(Layer(lg));
  a.nLayer = static_cast<uint16_t>(Layer(ly));
  a.nPenColor = static_cast<uint16_t>(Colour(co, pens));
  a.nPenStyle = static_cast<uint8_t>(style);
  a.nPenWidth = static_cast<uint16_t>(wd);
  a.sFlg = flags;
  return a;
}

// A count the lists can be trusted with: the count when the list holds that
// many entries (it may hold more while a batch runs), else the entries present.
size_t Effective(int32_t count, size_t size) {
  return count >= 0 && static_cast<size_t>(count) <= size ? static_cast<size_t>(count) : size;
}

template <class T>
void CutTo(std::vector<T>& v, int32_t count) {
  const size_t n = Effective(count, v.size());
  if (v.size() > n) v.resize(n);
  v.shrink_to_fit();
}

// Room for `need` entries. The room doubles (reserve alone would allocate
// exactly one more and copy the whole list on every add); when doubling is
// more than memory allows, exactly `need` is tried.
template <class T>
void GrowFor(std::vector<T>& v, size_t need) {
  if (need <= v.capacity()) return;
  try {
    v.reserve(std::max({need, 2 * v.capacity(), size_t{16}}));
  } catch (const std::bad_alloc&) {
    v.reserve(need);
  } catch (const std::length_error&) {
    v.reserve(need);
  }
}

template <class T>
void ReserveMore(std::vector<T>& v, int32_t count, size_t more) {
  v.reserve(Effective(count, v.size()) + more);
}

UString Decimal(int64_t v) {
  const std::string d = std::to_string(v);
  return UString(d.begin(), d.end());
}

// Point code of a dimension's end or reference point.
int32_t SunpoTenCode(int32_t tp, int32_t fl, int32_t lo, int32_t hi) {
  if (fl & 8) return 0;
  return tp >= lo && tp <= hi ? tp : 0;
}

}  // namespace

// The lists one addition goes to: the drawing's or a definition's, with the
// count of its order list.
struct TJwwBuilder::Target {
  TJwwEntities* doc = nullptr;
  TEntJwwBlockDef* def = nullptr;
  int32_t* noN = nullptr;
  int32_t bdn = -1;  // -1 for the drawing

  EntityList List() const { return def ? ListOf(*def) : ListOf(*doc); }
};

struct TJwwBuilder::SunpoArgs {
  int32_t cn, lg, ly, co, tp, wd, fl;
  double px1, py1, px2, py2;
  int32_t co2, tp2, wd2, fl2, ms;
  double px3, py3, px4, py4, pw, ph, pd, pa;
  const UString* pf;
  const UString* ps;
  int32_t ex3 = 0, co3 = 0, tp3 = 0, wd3 = 0, fl3 = 0;
  double px5 = 0, py5 = 0, px6 = 0, py6 = 0;
  int32_t ex4 = 0, co4 = 0, tp4 = 0, wd4 = 0, fl4 = 0;
  double px7 = 0, py7 = 0, px8 = 0, py8 = 0;
  int32_t ex5 = 0, co5 = 0, tp5 = 0, wd5 = 0, fl5 = 0;
  double pb5 = 0;
  int32_t ex6 = 0, co6 = 0, tp6 = 0, wd6 = 0, fl6 = 0;
  double pb6 = 0;
  int32_t ex7 = 0, co7 = 0, tp7 = 0, wd7 = 0, fl7 = 0;
  double px9 = 0, py9 = 0, pb7 = 0;
  int32_t ex8 = 0, co8 = 0, tp8 = 0, wd8 = 0, fl8 = 0;
  double px10 = 0, py10 = 0, pb8 = 0;
};

TJwwBuilder::Target TJwwBuilder::DrawingTarget() {
  return Target{this, nullptr, &OrderCount(), -1};
}

bool TJwwBuilder::DefTarget(int32_t bdn, Target& t) {
  const std::span<TEntJwwBlockDef> defs = Definitions(*this);
  if (bdn < 0 || static_cast<size_t>(bdn) >= defs.size()) return false;
  TEntJwwBlockDef& b = defs[static_cast<size_t>(bdn)];
  t = Target{this, &b, &b.N, bdn};
  return true;
}

namespace {

// Appends the record at index count of its list and (kind, index) at the end of
// the order list. Entries past a count are not part of the document and give
// way. If either list cannot grow, neither list nor count changes.
template <class T>
bool Append(std::vector<T>& list, int32_t& count, const T& rec, std::vector<TEntJwwNo>& no,
            int32_t& no_count, int32_t kind) {
  const size_t n = Effective(count, list.size());
  const size_t m = Effective(no_count, no.size());
  constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  if (n >= kMax || m >= kMax) return false;
  try {
    GrowFor(list, n + 1);
    GrowFor(no, m + 1);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  // Both lists have room now: nothing below allocates except the record's own
  // strings.
  try {
    list.resize(n);
    list.push_back(rec);
  } catch (const std::bad_alloc&) {
    return false;
  }
  no.resize(m);
  no.push_back(TEntJwwNo{kind, static_cast<int32_t>(n)});
  count = static_cast<int32_t>(n + 1);
  no_count = static_cast<int32_t>(m + 1);
  return true;
}

}  // namespace

bool TJwwBuilder::AppendLine(Target t, const TEntJwwLine& e) {
  const EntityList l = t.List();
  return Append(l.line, l.lineN, e, l.no, *t.noN, kEntLine);
}
bool TJwwBuilder::AppendEnko(Target t, const TEntJwwEnko& e) {
  const EntityList l = t.List();
  return Append(l.enko, l.enkoN, e, l.no, *t.noN, kEntEnko);
}
bool TJwwBuilder::AppendTen(Target t, const TEntJwwTen& e) {
  const EntityList l = t.List();
  return Append(l.ten, l.tenN, e, l.no, *t.noN, kEntTen);
}
bool TJwwBuilder::AppendMoji(Target t, const TEntJwwMoji& e) {
  const EntityList l = t.List();
  return Append(l.moji, l.mojiN, e, l.no, *t.noN, kEntMoji);
}
bool TJwwBuilder::AppendSunpo(Target t, const TEntJwwSunpo& e) {
  const EntityList l = t.List();
  return Append(l.sunpo, l.sunpoN, e, l.no, *t.noN, kEntSunpo);
}
bool TJwwBuilder::AppendSolid(Target t, const TEntJwwSolid& e) {
  const EntityList l = t.List();
  return Append(l.solid, l.solidN, e, l.no, *t.noN, kEntSolid);
}
bool TJwwBuilder::AppendBlock(Target t, const TEntJwwBlock& e) {
  const EntityList l = t.List();
  return Append(l.block, l.blockN, e, l.no, *t.noN, kEntBlock);
}

// ---- reserve and trim ----

bool TJwwBuilder::AddEntPre() {
  try {
    auto room_for = [](size_t more) {
      return [more](auto& v, int32_t count) { ReserveMore(v, count, more); };
    };
    ReserveMore(EntNo, OrderCount(), 1000);
    ListOf(*this).ForEachArray(room_for(1000));
    const size_t ndef = Effective(EntBlockDefN, EntBlockDef.size());
    for (size_t i = 0; i < ndef; ++i) {
      TEntJwwBlockDef& b = EntBlockDef[i];
      ReserveMore(b.mNo, b.N, 500);
      ListOf(b).ForEachArray(room_for(500));
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

void TJwwBuilder::AddBlkDefPost(int32_t bdn) {
  Target t;
  if (!DefTarget(bdn, t)) return;
  CutTo(t.def->mNo, t.def->N);
  t.List().ForEachArray([](auto& v, int32_t count) { CutTo(v, count); });
}

bool TJwwBuilder::TrimLists() {
  // Cutting never allocates, except shrink_to_fit, which keeps the list as it
  // is when it cannot.
  CutTo(EntNo, OrderCount());
  ListOf(*this).ForEachArray([](auto& v, int32_t count) { CutTo(v, count); });
  const size_t ndef = Effective(EntBlockDefN, EntBlockDef.size());
  for (size_t i = 0; i < ndef; ++i)
    AddBlkDefPost(static_cast<int32_t>(i));
  return true;
}

bool TJwwBuilder::AddEntPost() {
  const bool ok = TrimLists();
  MakeBlockTree();
  return ok;
}

// ---- lines, arcs, points ----

bool TJwwBuilder::AddEntLine(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                             int32_t fl, double px1, double py1, double px2, double py2) {
  TEntJwwLine e;
  e.att = Attr(DefPens, cn, lg, ly, co, LineType(tp, DefPens), wd, MapFlags(fl, kLineFlags));
  e.start_x = px1;
  e.start_y = py1;
  e.end_x = px2;
  e.end_y = py2;
  return AppendLine(DrawingTarget(), e);
}

bool TJwwBuilder::AddBlkLine(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, double px1, double py1, double px2,
                             double py2) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  TEntJwwLine e;
  e.att = Attr(DefPens, cn, lg, ly, co, LineType(tp, DefPens), wd, MapFlags(fl, kLineFlags));
  e.start_x = px1;
  e.start_y = py1;
  e.end_x = px2;
  e.end_y = py2;
  return AppendLine(t, e);
}

namespace {

TEntJwwEnko MakeEnko(const DefaultPens& pens, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                     int32_t tp, int32_t wd, int32_t fl, double px, double py, double pr, double ph,
                     double psa, double pda, double pka) {
  TEntJwwEnko e;
  e.att = Attr(pens, cn, lg, ly, co, LineType(tp, pens), wd, MapFlags(fl, kArcFlags));
  e.start_x = px;
  e.start_y = py;
  e.dHankei = pr;
  e.dHenpeiRitsu = ph;
  e.bZenEnFlg = 0;
  if (fl & 8) {
    psa = 0;
    pda = 360;
    e.bZenEnFlg = 1;
  }
  e.radKaishiKaku = Rad(psa);
  e.radEnkoKaku = Rad(pda);
  e.radKatamukiKaku = Rad(pka);
  return e;
}

TEntJwwTen MakeTen(const DefaultPens& pens, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                   int32_t tp, int32_t wd, int32_t fl, double px, double py, double pa, double pb) {
  TEntJwwTen e;
  e.bKariten = 0;
  if (fl & 8) {
    tp = 0;
    e.bKariten = 1;
  }
  if (tp < -7 || tp > 11) tp = 0;
  e.att = Attr(pens, cn, lg, ly, co, tp != 0 ? 100 : 1, wd, MapFlags(fl, kArcFlags));
  e.nCode = static_cast<uint32_t>(tp);
  e.start_x = px;
  e.start_y = py;
  e.radKaitenKaku = Rad(pa);
  e.dBairitsu = pb < kTiny ? 1.0 : pb;
  return e;
}

}  // namespace

bool TJwwBuilder::AddEntArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                            int32_t fl, double px, double py, double pr, double ph, double psa,
                            double pda, double pka) {
  return AppendEnko(DrawingTarget(),
                    MakeEnko(DefPens, cn, lg, ly, co, tp, wd, fl, px, py, pr, ph, psa, pda, pka));
}

bool TJwwBuilder::AddBlkArc(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                            int32_t wd, int32_t fl, double px, double py, double pr, double ph,
                            double psa, double pda, double pka) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return AppendEnko(t,
                    MakeEnko(DefPens, cn, lg, ly, co, tp, wd, fl, px, py, pr, ph, psa, pda, pka));
}

bool TJwwBuilder::AddEntTen(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                            int32_t fl, double px, double py, double pa, double pb) {
  return AppendTen(DrawingTarget(), MakeTen(DefPens, cn, lg, ly, co, tp, wd, fl, px, py, pa, pb));
}

bool TJwwBuilder::AddBlkTen(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                            int32_t wd, int32_t fl, double px, double py, double pa, double pb) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return AppendTen(t, MakeTen(DefPens, cn, lg, ly, co, tp, wd, fl, px, py, pa, pb));
}

// ---- texts ----

void TJwwBuilder::ResolveMojiType(int32_t& ms, double& pw, double& ph, double& pd, int32_t& co,
                                  bool clear_ms) const {
  const int32_t m = ms % 10000;
  const std::vector<TEntJwwMojiType>& types = MojiTypes();
  if (m >= 1 && m <= 10) {
    // A document without its text types keeps the sizes given.
    if (static_cast<size_t>(m) <= types.size()) {
      const TEntJwwMojiType& t = types[static_cast<size_t>(m - 1)];
      pw = t.adMojiX;
      ph = t.adMojiY;
      pd = t.adMojiD;
      co = t.anMojiCol;
    }
  } else if (clear_ms) {
    ms = ms / 10000 * 10000;
  }
}

void MojiEndPoints(int32_t code, double px, double py, double l, double h, double pa, double& x1,
                   double& y1, double& x2, double& y2) {
  if (code < 1 || code > 9) code = 1;
  const double u = ((code - 1) % 3) * 0.5;
  const double v = ((code - 1) / 3) * 0.5;
  const double a = Rad(pa);
  const double c = std::cos(a), s = std::sin(a);
  const double dx = -u * l, dy = -v * h;
  x1 = px + c * dx - s * dy;
  y1 = py + s * dx + c * dy;
  if (code == 3) {
    x2 = px;
    y2 = py;
  } else {
    x2 = x1 + c * l;
    y2 = y1 + s * l;
  }
}

bool TJwwBuilder::BuildMoji(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                            int32_t wd, int32_t fl, int32_t ms, double px1, double py1, double px2,
                            double py2, double pw, double ph, double pd, double pa,
                            const UString& pf, const UString& ps) {
  if (tp < 1 || tp > 9) tp = 1;
  ResolveMojiType(ms, pw, ph, pd, co, true);
  TEntJwwMoji e;
  e.att = Attr(DefPens, cn, lg, ly, co, tp, wd, MapFlags(fl, kMojiFlags));
  e.start_x = px1;
  e.start_y = py1;
  e.end_x = px2;
  e.end_y = py2;
  e.nMojiShu = static_cast<uint32_t>(ms);
  e.dSizeX = pw;
  e.dSizeY = ph;
  e.dKankaku = pd;
  e.degKakudo = pa;
  e.strFontName = pf;
  e.str = ps;
  return AppendMoji(t, e);
}

namespace {

// Length along and height across the text's writing direction.
void MojiBox(const UString& ps, bool vertical, double pw, double ph, double pd, double& l,
             double& h) {
  if (vertical) {
    l = TextWidthFixed(ps, pd, ph);
    h = pw;
  } else {
    l = TextWidth(ps, pd, pw);
    h = ph;
  }
}

}  // namespace

bool TJwwBuilder::BuildMojiAt(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                              int32_t wd, int32_t fl, int32_t ms, double px, double py, double pw,
                              double ph, double pd, double pa, const UString& pf,
                              const UString& ps) {
  if (tp < 1 || tp > 9) tp = 1;
  ResolveMojiType(ms, pw, ph, pd, co, false);
  double l = 0, h = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  MojiBox(ps, (fl & 4) != 0, pw, ph, pd, l, h);
  MojiEndPoints(tp, px, py, l, h, pa, x1, y1, x2, y2);
  return BuildMoji(t, cn, lg, ly, co, tp, wd, fl, ms, x1, y1, x2, y2, pw, ph, pd, pa, pf, ps);
}

bool TJwwBuilder::AddEntMoji(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                             int32_t fl, int32_t ms, double px1, double py1, double px2, double py2,
                             double pw, double ph, double pd, double pa, const UString& pf,
                             const UString& ps) {
  return BuildMoji(DrawingTarget(), cn, lg, ly, co, tp, wd, fl, ms, px1, py1, px2, py2, pw, ph, pd,
                   pa, pf, ps);
}

bool TJwwBuilder::AddEntMoji(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                             int32_t fl, int32_t ms, double px, double py, double pw, double ph,
                             double pd, double pa, const UString& pf, const UString& ps) {
  return BuildMojiAt(DrawingTarget(), cn, lg, ly, co, tp, wd, fl, ms, px, py, pw, ph, pd, pa, pf,
                     ps);
}

bool TJwwBuilder::AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px1, double py1,
                             double px2, double py2, double pw, double ph, double pd, double pa,
                             const UString& pf, const UString& ps) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return BuildMoji(t, cn, lg, ly, co, tp, wd, fl, ms, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps);
}

bool TJwwBuilder::AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px, double py,
                             double pw, double ph, double pd, double pa, const UString& pf,
                             const UString& ps) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return BuildMojiAt(t, cn, lg, ly, co, tp, wd, fl, ms, px, py, pw, ph, pd, pa, pf, ps);
}

// ---- dimensions ----

bool TJwwBuilder::BuildSunpo(Target t, const SunpoArgs& a) {
  int32_t tp2 = a.tp2 < 1 || a.tp2 > 9 ? 1 : a.tp2;
  int32_t ms = a.ms, co2 = a.co2;
  double pw = a.pw, ph = a.ph, pd = a.pd;
  ResolveMojiType(ms, pw, ph, pd, co2, true);

  TEntJwwSunpo e;
  e.att = Attr(DefPens, a.cn, a.lg, a.ly, a.co, LineType(a.tp, DefPens), a.wd, 0x2000);
  const bool sxf = a.ex3 != 0 || a.ex4 != 0 || a.ex5 != 0 || a.ex6 != 0 || a.ex7 != 0 || a.ex8 != 0;
  e.bSxfMode = sxf ? 1 : 0;

  e.Sen.att = e.att;
  e.Sen.att.sFlg = MapFlags(a.fl, kSunpoLineFlags, 0x2000);
  e.Sen.start_x = a.px1;
  e.Sen.start_y = a.py1;
  e.Sen.end_x = a.px2;
  e.Sen.end_y = a.py2;

  e.Moji.att = Attr(DefPens, a.cn, a.lg, a.ly, co2, LineType(tp2, DefPens), a.wd2,
                    MapFlags(a.fl2, kSunpoMojiFlags, 0x4010));
  e.Moji.start_x = a.px3;
  e.Moji.start_y = a.py3;
  e.Moji.end_x = a.px4;
  e.Moji.end_y = a.py4;
  e.Moji.nMojiShu = static_cast<uint32_t>(ms);
  e.Moji.dSizeX = pw;
  e.Moji.dSizeY = ph;
  e.Moji.dKankaku = pd;
  e.Moji.degKakudo = a.pa;
  e.Moji.strFontName = *a.pf;
  e.Moji.str = *a.ps;

  auto ho = [&](TEntJwwLine& l, int32_t ex, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                double x1, double y1, double x2, double y2) {
    l = TEntJwwLine{};
    l.att = e.att;
    if (ex == 0) return;
    l.att.nPenColor = static_cast<uint16_t>(Colour(co, DefPens));
    l.att.nPenStyle = static_cast<uint8_t>(LineType(tp, DefPens));
    l.att.nPenWidth = static_cast<uint16_t>(wd);
    l.att.sFlg = MapFlags(fl, kSunpoLineFlags, 0x2000);
    l.start_x = x1;
    l.start_y = y1;
    l.end_x = x2;
    l.end_y = y2;
  };
  ho(e.Ho1, a.ex3, a.co3, a.tp3, a.wd3, a.fl3, a.px5, a.py5, a.px6, a.py6);
  ho(e.Ho2, a.ex4, a.co4, a.tp4, a.wd4, a.fl4, a.px7, a.py7, a.px8, a.py8);

  // Returns whether the point is used; the caller places it.
  auto ten = [&](TEntJwwTen& p, int32_t ex, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                 double pb, int32_t hi) {
    p = TEntJwwTen{};
    p.att = e.att;
    p.att.nPenStyle = 0;
    if (ex == 0) return false;
    const int32_t code = SunpoTenCode(tp, fl, -7, hi);
    p.att.nPenColor = static_cast<uint16_t>(Colour(co, DefPens));
    p.att.nPenStyle = code != 0 ? 100 : 1;
    p.att.nPenWidth = static_cast<uint16_t>(wd);
    p.att.sFlg = MapFlags(fl, kSunpoTenFlags, 0x40);
    p.nCode = static_cast<uint32_t>(code);
    p.dBairitsu = pb < kTiny ? 1.0 : pb;
    return true;
  };
  const double dx = a.px2 - a.px1, dy = a.py2 - a.py1;
  if (ten(e.Te1, a.ex5, a.co5, a.tp5, a.wd5, a.fl5, a.pb5, 11)) {
    e.Te1.start_x = a.px1;
    e.Te1.start_y = a.py1;
    e.Te1.bKariten = (a.fl5 & 8) ? 1 : 0;
    e.Te1.radKaitenKaku = a.ex5 == 1 ? VecAngle(-dx, -dy) : VecAngle(dx, dy);
  }
  if (ten(e.Te2, a.ex6, a.co6, a.tp6, a.wd6, a.fl6, a.pb6, 11)) {
    e.Te2.start_x = a.px2;
    e.Te2.start_y = a.py2;
    e.Te2.bKariten = (a.fl6 & 8) ? 1 : 0;
    e.Te2.radKaitenKaku = a.ex6 == 1 ? VecAngle(dx, dy) : VecAngle(-dx, -dy);
  }
  if (ten(e.Kt1, a.ex7, a.co7, a.tp7, a.wd7, a.fl7, a.pb7, 0)) {
    e.Kt1.start_x = a.px9;
    e.Kt1.start_y = a.py9;
    e.Kt1.bKariten = 1;
  }
  if (ten(e.Kt2, a.ex8, a.co8, a.tp8, a.wd8, a.fl8, a.pb8, 0)) {
    e.Kt2.start_x = a.px10;
    e.Kt2.start_y = a.py10;
    e.Kt2.bKariten = 1;
  }
  return AppendSunpo(t, e);
}

bool TJwwBuilder::BuildSunpoAt(Target t, SunpoArgs a, double px, double py) {
  int32_t tp2 = a.tp2 < 1 || a.tp2 > 9 ? 1 : a.tp2;
  int32_t ms = a.ms, co2 = a.co2;
  double pw = a.pw, ph = a.ph, pd = a.pd;
  ResolveMojiType(ms, pw, ph, pd, co2, false);
  double l = 0, h = 0;
  MojiBox(*a.ps, (a.fl2 & 4) != 0, pw, ph, pd, l, h);
  MojiEndPoints(tp2, px, py, l, h, a.pa, a.px3, a.py3, a.px4, a.py4);
  return BuildSunpo(t, a);
}

bool TJwwBuilder::BuildSunpoD(Target t, SunpoArgs a, double px, double py, double d1, double d2) {
  // Along the direction from the reference point to the dimension line's end;
  // a reference point on that end gives the x direction.
  auto ext = [&](double rx, double ry, double ex, double ey, double& x1, double& y1, double& x2,
                 double& y2) {
    const double dist = PointDist(rx, ry, ex, ey);
    const double ang = VecAngle(ex - rx, ey - ry);
    const double ux = std::cos(ang), uy = std::sin(ang);
    x1 = rx + d1 * ux;
    y1 = ry + d1 * uy;
    x2 = rx + (dist + d2) * ux;
    y2 = ry + (dist + d2) * uy;
  };
  ext(a.px9, a.py9, a.px1, a.py1, a.px5, a.py5, a.px6, a.py6);
  ext(a.px10, a.py10, a.px2, a.py2, a.px7, a.py7, a.px8, a.py8);
  return BuildSunpoAt(t, a, px, py);
}

#define JWW_SUNPO_BASE                                                                       \
  a.cn = cn, a.lg = lg, a.ly = ly, a.co = co, a.tp = tp, a.wd = wd, a.fl = fl, a.px1 = px1,  \
  a.py1 = py1, a.px2 = px2, a.py2 = py2, a.co2 = co2, a.tp2 = tp2, a.wd2 = wd2, a.fl2 = fl2, \
  a.ms = ms, a.pw = pw, a.ph = ph, a.pd = pd, a.pa = pa, a.pf = &pf, a.ps = &ps
#define JWW_SUNPO_POINTS                                                                     \
  a.ex5 = ex5, a.co5 = co5, a.tp5 = tp5, a.wd5 = wd5, a.fl5 = fl5, a.pb5 = pb5, a.ex6 = ex6, \
  a.co6 = co6, a.tp6 = tp6, a.wd6 = wd6, a.fl6 = fl6, a.pb6 = pb6, a.ex7 = ex7, a.co7 = co7, \
  a.tp7 = tp7, a.wd7 = wd7, a.fl7 = fl7, a.px9 = px9, a.py9 = py9, a.pb7 = pb7, a.ex8 = ex8, \
  a.co8 = co8, a.tp8 = tp8, a.wd8 = wd8, a.fl8 = fl8, a.px10 = px10, a.py10 = py10, a.pb8 = pb8
#define JWW_SUNPO_EXT_LINES                                                                  \
  a.ex3 = ex3, a.co3 = co3, a.tp3 = tp3, a.wd3 = wd3, a.fl3 = fl3, a.px5 = px5, a.py5 = py5, \
  a.px6 = px6, a.py6 = py6, a.ex4 = ex4, a.co4 = co4, a.tp4 = tp4, a.wd4 = wd4, a.fl4 = fl4, \
  a.px7 = px7, a.py7 = py7, a.px8 = px8, a.py8 = py8
#define JWW_SUNPO_EXT_FLAGS                                                                  \
  a.ex3 = ex3, a.co3 = co3, a.tp3 = tp3, a.wd3 = wd3, a.fl3 = fl3, a.ex4 = ex4, a.co4 = co4, \
  a.tp4 = tp4, a.wd4 = wd4, a.fl4 = fl4

#define JWW_SUNPO_PARAMS_1                                                                        \
  int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl, double px1, \
      double py1, double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2,     \
      int32_t ms
#define JWW_SUNPO_PARAMS_TEXT \
  double pw, double ph, double pd, double pa, const UString &pf, const UString &ps
#define JWW_SUNPO_PARAMS_POINTS                                                                 \
  int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5, double pb5, int32_t ex6,     \
      int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7, \
      int32_t tp7, int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8,   \
      int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8
#define JWW_SUNPO_PARAMS_LINES                                                                 \
  int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3, int32_t fl3, double px5, double py5,     \
      double px6, double py6, int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, \
      double px7, double py7, double px8, double py8

// Each form in both targets: the drawing (Ent) and a definition (Blk).
#define JWW_SUNPO_FORMS(NAME, BDN_PARAM, TARGET)                                                   \
  bool TJwwBuilder::NAME(BDN_PARAM JWW_SUNPO_PARAMS_1, double px3, double py3, double px4,         \
                         double py4, JWW_SUNPO_PARAMS_TEXT) {                                      \
    TARGET;                                                                                        \
    SunpoArgs a{};                                                                                 \
    JWW_SUNPO_BASE;                                                                                \
    a.px3 = px3, a.py3 = py3, a.px4 = px4, a.py4 = py4;                                            \
    return BuildSunpo(t, a);                                                                       \
  }                                                                                                \
  bool TJwwBuilder::NAME(BDN_PARAM JWW_SUNPO_PARAMS_1, double px, double py,                       \
                         JWW_SUNPO_PARAMS_TEXT) {                                                  \
    TARGET;                                                                                        \
    SunpoArgs a{};                                                                                 \
    JWW_SUNPO_BASE;                                                                                \
    return BuildSunpoAt(t, a, px, py);                                                             \
  }                                                                                                \
  bool TJwwBuilder::NAME(BDN_PARAM JWW_SUNPO_PARAMS_1, double px3, double py3, double px4,         \
                         double py4, JWW_SUNPO_PARAMS_TEXT, JWW_SUNPO_PARAMS_LINES,                \
                         JWW_SUNPO_PARAMS_POINTS) {                                                \
    TARGET;                                                                                        \
    SunpoArgs a{};                                                                                 \
    JWW_SUNPO_BASE;                                                                                \
    a.px3 = px3, a.py3 = py3, a.px4 = px4, a.py4 = py4;                                            \
    JWW_SUNPO_EXT_LINES;                                                                           \
    JWW_SUNPO_POINTS;                                                                              \
    return BuildSunpo(t, a);                                                                       \
  }                                                                                                \
  bool TJwwBuilder::NAME(BDN_PARAM JWW_SUNPO_PARAMS_1, double px, double py,                       \
                         JWW_SUNPO_PARAMS_TEXT, JWW_SUNPO_PARAMS_LINES, JWW_SUNPO_PARAMS_POINTS) { \
    TARGET;                                                                                        \
    SunpoArgs a{};                                                                                 \
    JWW_SUNPO_BASE;                                                                                \
    JWW_SUNPO_EXT_LINES;                                                                           \
    JWW_SUNPO_POINTS;                                                                              \
    return BuildSunpoAt(t, a, px, py);                                                             \
  }                                                                                                \
  bool TJwwBuilder::NAME(                                                                          \
      BDN_PARAM JWW_SUNPO_PARAMS_1, double px, double py, JWW_SUNPO_PARAMS_TEXT, int32_t ex3,      \
      int32_t co3, int32_t tp3, int32_t wd3, int32_t fl3, double d1, int32_t ex4, int32_t co4,     \
      int32_t tp4, int32_t wd4, int32_t fl4, double d2, JWW_SUNPO_PARAMS_POINTS) {                 \
    TARGET;                                                                                        \
    SunpoArgs a{};                                                                                 \
    JWW_SUNPO_BASE;                                                                                \
    JWW_SUNPO_EXT_FLAGS;                                                                           \
    JWW_SUNPO_POINTS;                                                                              \
    return BuildSunpoD(t, a, px, py, d1, d2);                                                      \
  }

#define JWW_NO_PARAM
#define JWW_BDN_PARAM int32_t bdn,
JWW_SUNPO_FORMS(AddEntSunpo, JWW_NO_PARAM, Target t = DrawingTarget())
JWW_SUNPO_FORMS(AddBlkSunpo, JWW_BDN_PARAM, Target t{}; if (!DefTarget(bdn, t)) return false)

#undef JWW_SUNPO_FORMS
#undef JWW_NO_PARAM
#undef JWW_BDN_PARAM
#undef JWW_SUNPO_BASE
#undef JWW_SUNPO_POINTS
#undef JWW_SUNPO_EXT_LINES
#undef JWW_SUNPO_EXT_FLAGS
#undef JWW_SUNPO_PARAMS_1
#undef JWW_SUNPO_PARAMS_TEXT
#undef JWW_SUNPO_PARAMS_POINTS
#undef JWW_SUNPO_PARAMS_LINES

// ---- solids ----

bool TJwwBuilder::BuildSolid(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                             int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                             double py2, double px3, double py3, double px4, double py4) {
  if (fc < 0 || fc > 0xFFFFFF) fc = 0;
  // Curved solids (101..255) keep their style; a style the record cannot hold
  // is treated as an invalid line type.
  const int32_t style = tp <= 100 || tp > 255 ? LineType(tp, DefPens) : tp;
  TEntJwwSolid e;
  e.att = Attr(DefPens, cn, lg, ly, co, style, wd, MapFlags(fl, kSolidFlags));
  e.Color = e.att.nPenColor == 10 ? static_cast<uint32_t>(fc) : 0;
  e.start_x = px1;
  e.start_y = py1;
  e.end_x = px2;
  e.end_y = py2;
  e.DPoint2_x = px3;
  e.DPoint2_y = py3;
  e.DPoint3_x = px4;
  e.DPoint3_y = py4;
  return AppendSolid(t, e);
}

bool TJwwBuilder::AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                              int32_t wd, int32_t fl, int32_t fc, double px1, double py1,
                              double px2, double py2, double px3, double py3, double px4,
                              double py4) {
  return BuildSolid(DrawingTarget(), cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3,
                    px4, py4);
}

bool TJwwBuilder::AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                              int32_t wd, int32_t fl, int32_t fc, double px1, double py1,
                              double px2, double py2) {
  return BuildSolid(DrawingTarget(), cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px2, py2,
                    px2, py2);
}

bool TJwwBuilder::AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                              int32_t wd, int32_t fl, int32_t fc, double px1, double py1,
                              double px2, double py2, double px3, double py3) {
  return BuildSolid(DrawingTarget(), cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3,
                    px1, py1);
}

bool TJwwBuilder::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                              double py1, double px2, double py2, double px3, double py3,
                              double px4, double py4) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return BuildSolid(t, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px4, py4);
}

bool TJwwBuilder::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                              double py1, double px2, double py2) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return BuildSolid(t, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px2, py2, px2, py2);
}

bool TJwwBuilder::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                              double py1, double px2, double py2, double px3, double py3) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return BuildSolid(t, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px1, py1);
}

// Curved solids: centre, radius, flattening, tilt, start, sweep and a kind
// value in the corner fields.
namespace {

struct Curved {
  int32_t style;
  double psa, pda;  // degrees
  double kind;
};

Curved SolidCKind(double psa, double pda, int32_t tp) {
  switch (tp) {
    case 1:
      return {kSolidCurved, psa, pda, 0};
    case 2:
      return {kSolidCurved, psa, pda, 5};
    case 3:
      return {kSolidCurved, psa, pda, -1};
    default:
      return {kSolidCurved, 0, 360, 100};
  }
}

}  // namespace

#define JWW_CURVED_SOLID(c)                                                                    \
  BuildSolid(t, cn, lg, ly, co, (c).style, wd, fl, fc, px, py, pr, ph, Rad(pka), Rad((c).psa), \
             Rad((c).pda), (c).kind)

bool TJwwBuilder::AddEntSolidA(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                               int32_t fl, int32_t fc, double px, double py, double pr, double ph,
                               double pka) {
  const Target t = DrawingTarget();
  return JWW_CURVED_SOLID((Curved{kSolidEllipse, 0, 360, 100}));
}

bool TJwwBuilder::AddEntSolidA(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                               int32_t fl, int32_t fc, double px, double py, double pr, double ph,
                               double pka, double psa, double pda) {
  const Target t = DrawingTarget();
  return JWW_CURVED_SOLID((Curved{kSolidEllipse, psa, pda, 0}));
}

bool TJwwBuilder::AddEntSolidC(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                               int32_t fl, int32_t fc, double px, double py, double pr, double ph,
                               double pka, double psa, double pda, int32_t tp) {
  const Target t = DrawingTarget();
  return JWW_CURVED_SOLID(SolidCKind(psa, pda, tp));
}

bool TJwwBuilder::AddEntSolidD(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                               int32_t fl, int32_t fc, double px, double py, double pr, double pri,
                               double ph, double pka, double psa, double pda, int32_t tp) {
  const Target t = DrawingTarget();
  return JWW_CURVED_SOLID((Curved{tp == 2 ? kSolidRingOther : kSolidRing, psa, pda, pri}));
}

bool TJwwBuilder::AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                               double ph, double pka) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return JWW_CURVED_SOLID((Curved{kSolidEllipse, 0, 360, 100}));
}

bool TJwwBuilder::AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                               double ph, double pka, double psa, double pda) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return JWW_CURVED_SOLID((Curved{kSolidEllipse, psa, pda, 0}));
}

bool TJwwBuilder::AddBlkSolidC(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                               double ph, double pka, double psa, double pda, int32_t tp) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return JWW_CURVED_SOLID(SolidCKind(psa, pda, tp));
}

bool TJwwBuilder::AddBlkSolidD(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                               double pri, double ph, double pka, double psa, double pda,
                               int32_t tp) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  return JWW_CURVED_SOLID((Curved{tp == 2 ? kSolidRingOther : kSolidRing, psa, pda, pri}));
}

#undef JWW_CURVED_SOLID

// ---- block inserts and definitions ----

bool TJwwBuilder::BuildBlock(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                             int32_t wd, int32_t fl, int32_t bn, double px, double py, double pbx,
                             double pby, double pa) {
  if (bn < 0 || static_cast<size_t>(bn) >= Definitions(*this).size()) return false;
  int32_t style = LineType(tp, DefPens);
  if (fl & 16) style |= 0x40;
  TEntJwwBlock e;
  e.att = Attr(DefPens, cn, lg, ly, co, style, wd, MapFlags(fl, kSolidFlags));
  e.DPKijunTen_x = px;
  e.DPKijunTen_y = py;
  e.dBairitsuX = std::fabs(pbx) < kTiny ? 1.0 : pbx;
  e.dBairitsuY = std::fabs(pby) < kTiny ? 1.0 : pby;
  e.radKaitenKaku = Rad(pa);
  // Inserts name their definition by number; in a drawing read from a file the
  // numbers need not follow the indices.
  e.nNumber = EntBlockDef[static_cast<size_t>(bn)].nNumber;
  return AppendBlock(t, e);
}

bool TJwwBuilder::AddEntBlock(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                              int32_t wd, int32_t fl, int32_t bn, double px, double py, double pbx,
                              double pby, double pa) {
  return BuildBlock(DrawingTarget(), cn, lg, ly, co, tp, wd, fl, bn, px, py, pbx, pby, pa);
}

bool TJwwBuilder::DefReaches(uint32_t number, int32_t to) const {
  // Inserts reach the first definition of their number, as the block tree does.
  const DefinitionsByNumber first_def(*this);
  const int32_t from = first_def.Find(number);
  if (from < 0) return false;
  const std::span<const TEntJwwBlockDef> defs = Definitions(*this);
  std::vector<bool> seen(defs.size(), false);
  std::vector<int32_t> work{from};
  seen[static_cast<size_t>(from)] = true;
  while (!work.empty()) {
    const int32_t d = work.back();
    work.pop_back();
    if (d == to) return true;
    for (const TEntJwwBlock& b : ListOf(defs[static_cast<size_t>(d)]).Inserts()) {
      const int32_t i = first_def.Find(b.nNumber);
      if (i >= 0 && !seen[static_cast<size_t>(i)]) {
        seen[static_cast<size_t>(i)] = true;
        work.push_back(i);
      }
    }
  }
  return false;
}

bool TJwwBuilder::AddBlkBlock(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t bn, double px, double py,
                              double pbx, double pby, double pa) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  const std::span<const TEntJwwBlockDef> defs = Definitions(*this);
  if (bn < 0 || static_cast<size_t>(bn) >= defs.size()) return false;
  // If the definition the insert reaches leads back to bdn, the definition
  // would contain itself.
  if (DefReaches(defs[static_cast<size_t>(bn)].nNumber, bdn)) return false;
  return BuildBlock(t, cn, lg, ly, co, tp, wd, fl, bn, px, py, pbx, pby, pa);
}

bool TJwwBuilder::AddBlkDef(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                            int32_t fl, int32_t bf, const UString& ps) {
  if (bf < 1 || bf > 4) bf = 4;
  UString name = ps;
  if (SfigSuffixPos(name) == UString::npos) name += u"@@SfigorgFlag@@" + Decimal(bf);
  name = GetBlkName(name);

  const size_t ndef = Effective(EntBlockDefN, EntBlockDef.size());
  uint32_t number = 0;
  if (ndef > 0) {
    uint32_t top = 0;
    for (size_t i = 0; i < ndef; ++i)
      top = std::max(top, EntBlockDef[i].nNumber);
    // No number is left above the largest: a repeated one would make inserts
    // reach the wrong definition.
    if (top == std::numeric_limits<uint32_t>::max()) return false;
    number = top + 1;
  }
  if (ndef >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;

  TEntJwwBlockDef b;
  b.att = Attr(DefPens, cn, lg, ly, co, LineType(tp, DefPens), wd, MapFlags(fl, kSolidFlags));
  b.nNumber = number;
  b.bRefferd = 0;
  b.dtime = 0;
  b.strName = std::move(name);
  b.ref_flag = false;
  b.ref_no = -1;
  try {
    EntBlockDef.resize(ndef);
    EntBlockDef.push_back(std::move(b));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  EntBlockDefN = static_cast<int32_t>(ndef + 1);
  BlockDefCount() = EntBlockDefN;
  return true;
}

}  // namespace jwwkit
