/*
 * Turns argument structs into entity records and appends them to the drawing or to a block
 * definition. Each public Add method goes through Add, which turns two-corner, three-corner and
 * curved solid forms into four-corner SolidArgs. A Build overload then clamps layers, colours and
 * line types, maps caller flag bits to attribute bits and turns degrees into radians. Append
 * stores the record and its (kind, index) order entry together, or neither. Forms that give a text
 * anchor point work out the text's end points first and hand over to the builds that take end
 * points. AddEntPre reserves room before a batch, and AddEntPost trims the lists to their counts
 * and calls MakeBlockTree.
 */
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
// A scale factor below this counts as zero and is replaced by 1.
constexpr double kTiny = 1e-10;

double Rad(double deg) {
  return deg / 180.0 * kPi;
}

// Values outside 0..15 fall back to layer 0, for example 16 or -1 give 0.
int32_t Layer(int32_t v) {
  return v >= 0 && v <= 15 ? v : 0;
}

// Accepts 1..10 and 101..356; anything else, such as 11 or 0, takes the default pen colour.
int32_t Colour(int32_t co, const DefaultPens& pens) {
  return (co >= 1 && co <= 10) || (co >= 101 && co <= 356) ? co : pens.color;
}

// Line types 10 and 20..30 fall between the three accepted ranges and are rejected.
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
// Caller bit 1 has no entry here, and caller bit 2 sets two attribute bits at once.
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

// Both layers are clamped and the colour checked, while style and width are stored as given, so
// callers check the style first; the style is narrowed to 8 bits and the width to 16.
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
  // count = 3 with size 5 gives 3, count = 7 with size 5 gives 5, and count = -1 gives 5.
  return count >= 0 && static_cast<size_t>(count) <= size ? static_cast<size_t>(count) : size;
}

template <class T>
void CutTo(std::vector<T>& v, int32_t count) {
  // Drops the entries past the count, then asks the list to release its spare capacity.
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
    // Capacity 16 with need 17 reserves 32. The fallback reserve(need) can throw again; Append
    // catches that.
    v.reserve(std::max({need, 2 * v.capacity(), size_t{16}}));
  } catch (const std::bad_alloc&) {
    v.reserve(need);
  } catch (const std::length_error&) {
    v.reserve(need);
  }
}

template <class T>
void ReserveMore(std::vector<T>& v, int32_t count, size_t more) {
  // Room for `more` entries past the effective count; it can throw, and AddEntPre catches that.
  v.reserve(Effective(count, v.size()) + more);
}

UString Decimal(int64_t v) {
  // The digits are ASCII, so each char widens to the same UTF-16 code unit.
  const std::string d = std::to_string(v);
  return UString(d.begin(), d.end());
}

// Point code of a dimension's end or reference point.
int32_t SunpoTenCode(int32_t tp, int32_t fl, int32_t lo, int32_t hi) {
  // Flag bit 8 forces code 0, as do codes outside lo..hi: tp = 12 with hi = 11 gives 0.
  if (fl & 8) return 0;
  return tp >= lo && tp <= hi ? tp : 0;
}

}  // namespace

// The lists one addition goes to: the drawing's or a definition's, with the
// count of its order list.
struct TJwwBuilder::Target {
  TJwwEntities* doc = nullptr;
  TEntJwwBlockDef* def = nullptr;
  // The count of the order list: the drawing's OrderCount() or the definition's N.
  int32_t* noN = nullptr;
  int32_t bdn = -1;  // -1 for the drawing

  EntityList List() const { return def ? ListOf(*def) : ListOf(*doc); }
};

TJwwBuilder::Target TJwwBuilder::DrawingTarget() {
  return Target{this, nullptr, &OrderCount(), -1};
}

bool TJwwBuilder::DefTarget(int32_t bdn, Target& t) {
  const std::span<TEntJwwBlockDef> defs = Definitions(*this);
  // An index out of range returns false and leaves t untouched.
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
  // Entries past each count are dropped by the resizes below, so the record lands at index n. With
  // lineN = 2 and a list of size 4, entries 2 and 3 go, the record becomes entry 2 and lineN
  // becomes 3.
  const size_t n = Effective(count, list.size());
  const size_t m = Effective(no_count, no.size());
  constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  // The new index must fit the int32_t counts.
  if (n >= kMax || m >= kMax) return false;
  try {
    // Both lists are grown before either is changed, so a failure here leaves lists and counts as
    // they were.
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
  // The order list already has room for m + 1 entries and resize only shrinks it here, so this
  // step cannot fail partway; the counts change only after both lists hold their new entry.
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
    // Reserves room for 1000 more entries in each drawing list and 500 in each definition list, so
    // a batch of adds does not reallocate at every step. A failed reservation returns false, and
    // lists reserved before it keep their room.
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
  // Trims one definition's order list and entity lists to their counts; an index out of range does
  // nothing.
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
  // Always true: trimming does not fail.
  return true;
}

bool TJwwBuilder::AddEntPost() {
  const bool ok = TrimLists();
  // MakeBlockTree runs after the trim, so it sees lists cut to their counts.
  MakeBlockTree();
  return ok;
}

// ---- lines, arcs, points ----

namespace {

TEntJwwLine MakeLine(const DefaultPens& pens, const LineArgs& a) {
  TEntJwwLine e;
  e.att =
      Attr(pens, a.cn, a.lg, a.ly, a.co, LineType(a.tp, pens), a.wd, MapFlags(a.fl, kLineFlags));
  e.start_x = a.px1;
  e.start_y = a.py1;
  e.end_x = a.px2;
  e.end_y = a.py2;
  return e;
}

TEntJwwEnko MakeEnko(const DefaultPens& pens, const ArcArgs& a) {
  TEntJwwEnko e;
  e.att = Attr(pens, a.cn, a.lg, a.ly, a.co, LineType(a.tp, pens), a.wd, MapFlags(a.fl, kArcFlags));
  e.start_x = a.px;
  e.start_y = a.py;
  e.dHankei = a.pr;
  e.dHenpeiRitsu = a.ph;
  e.bZenEnFlg = 0;
  double psa = a.psa, pda = a.pda;
  // Flag 8 makes a full circle, which overrides the given start and sweep with 0 and 360 degrees;
  // a sweep of 90 is stored as π/2.
  if (a.fl & 8) {
    psa = 0;
    pda = 360;
    e.bZenEnFlg = 1;
  }
  e.radKaishiKaku = Rad(psa);
  e.radEnkoKaku = Rad(pda);
  e.radKatamukiKaku = Rad(a.pka);
  return e;
}

TEntJwwTen MakeTen(const DefaultPens& pens, const TenArgs& a) {
  TEntJwwTen e;
  e.bKariten = 0;
  int32_t tp = a.tp;
  // Flag 8 makes a temporary point with code 0.
  if (a.fl & 8) {
    tp = 0;
    e.bKariten = 1;
  }
  // Codes outside -7..11 become 0. A coded mark takes style 100 and a plain point style 1.
  // Negative codes wrap when cast to uint32_t, so -7 is stored as 0xFFFFFFF9.
  if (tp < -7 || tp > 11) tp = 0;
  e.att = Attr(pens, a.cn, a.lg, a.ly, a.co, tp != 0 ? 100 : 1, a.wd, MapFlags(a.fl, kArcFlags));
  e.nCode = static_cast<uint32_t>(tp);
  e.start_x = a.px;
  e.start_y = a.py;
  e.radKaitenKaku = Rad(a.pa);
  e.dBairitsu = a.pb < kTiny ? 1.0 : a.pb;
  return e;
}

}  // namespace

bool TJwwBuilder::Build(Target t, const LineArgs& a) {
  return AppendLine(t, MakeLine(DefPens, a));
}

bool TJwwBuilder::Build(Target t, const ArcArgs& a) {
  return AppendEnko(t, MakeEnko(DefPens, a));
}

bool TJwwBuilder::Build(Target t, const TenArgs& a) {
  return AppendTen(t, MakeTen(DefPens, a));
}

// ---- texts ----

void TJwwBuilder::ResolveMojiType(int32_t& ms, double& pw, double& ph, double& pd, int32_t& co,
                                  bool clear_ms) const {
  // The last four digits of ms pick text type 1..10, and the higher digits are kept: ms = 20003
  // takes sizes and colour from types[2], and with clear_ms, ms = 20015 becomes 20000. A negative
  // ms gives a negative remainder and never picks a type.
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
  // Codes 1..9 pick an anchor on a 3 × 3 grid: u is the column (0, 0.5, 1) along the length and v
  // the row across the height. The start is the anchor moved back by u·l and v·h, then turned by
  // pa. For code 5 with pa = 0, l = 10, h = 4 and anchor (0, 0), the start is (-5, -2) and the end
  // (5, -2).
  if (code < 1 || code > 9) code = 1;
  const double u = ((code - 1) % 3) * 0.5;
  const double v = ((code - 1) / 3) * 0.5;
  const double a = Rad(pa);
  const double c = std::cos(a), s = std::sin(a);
  const double dx = -u * l, dy = -v * h;
  x1 = px + c * dx - s * dy;
  y1 = py + s * dx + c * dy;
  // For code 3 the anchor is the end of the text, the same point x1 + c·l would give, so it is
  // taken as it stands without rounding.
  if (code == 3) {
    x2 = px;
    y2 = py;
  } else {
    x2 = x1 + c * l;
    y2 = y1 + s * l;
  }
}

bool TJwwBuilder::Build(Target t, const MojiArgs& a) {
  // Codes outside 1..9 become 1, and the code is stored in the pen style field.
  const int32_t tp = a.tp < 1 || a.tp > 9 ? 1 : a.tp;
  int32_t ms = a.ms, co = a.co;
  double pw = a.pw, ph = a.ph, pd = a.pd;
  ResolveMojiType(ms, pw, ph, pd, co, true);
  TEntJwwMoji e;
  e.att = Attr(DefPens, a.cn, a.lg, a.ly, co, tp, a.wd, MapFlags(a.fl, kMojiFlags));
  e.start_x = a.px1;
  e.start_y = a.py1;
  e.end_x = a.px2;
  e.end_y = a.py2;
  e.nMojiShu = static_cast<uint32_t>(ms);
  e.dSizeX = pw;
  e.dSizeY = ph;
  e.dKankaku = pd;
  e.degKakudo = a.pa;
  e.strFontName = a.pf;
  e.str = a.ps;
  return AppendMoji(t, e);
}

namespace {

// Length along and height across the text's writing direction.
void MojiBox(const UString& ps, bool vertical, double pw, double ph, double pd, double& l,
             double& h) {
  // Vertical text measures its length with TextWidthFixed from ph and takes pw across; horizontal
  // text measures with TextWidth from pw and takes ph across.
  if (vertical) {
    l = TextWidthFixed(ps, pd, ph);
    h = pw;
  } else {
    l = TextWidth(ps, pd, pw);
    h = ph;
  }
}

}  // namespace

bool TJwwBuilder::Build(Target t, const MojiAtArgs& a) {
  const int32_t tp = a.tp < 1 || a.tp > 9 ? 1 : a.tp;
  MojiArgs m{.cn = a.cn,
             .lg = a.lg,
             .ly = a.ly,
             .co = a.co,
             .tp = tp,
             .wd = a.wd,
             .fl = a.fl,
             .ms = a.ms,
             .pw = a.pw,
             .ph = a.ph,
             .pd = a.pd,
             .pa = a.pa,
             .pf = a.pf,
             .ps = a.ps};
  // ms is not cleared here: Build(t, m) runs ResolveMojiType again with clear_ms set, which takes
  // the same type and then clears ms. The sizes are resolved first so that the box is measured
  // from the type's sizes.
  ResolveMojiType(m.ms, m.pw, m.ph, m.pd, m.co, false);
  double l = 0, h = 0;
  MojiBox(a.ps, (a.fl & 4) != 0, m.pw, m.ph, m.pd, l, h);
  // The text style code doubles as the anchor code.
  MojiEndPoints(tp, a.px, a.py, l, h, a.pa, m.px1, m.py1, m.px2, m.py2);
  return Build(t, m);
}

// ---- dimensions ----

bool TJwwBuilder::Build(Target t, const SunpoArgs& a) {
  int32_t tp2 = a.tp2 < 1 || a.tp2 > 9 ? 1 : a.tp2;
  int32_t ms = a.ms, co2 = a.co2;
  double pw = a.pw, ph = a.ph, pd = a.pd;
  ResolveMojiType(ms, pw, ph, pd, co2, true);

  TEntJwwSunpo e;
  // The dimension's own flags are fixed at 0x2000; the caller's fl goes only into the dimension
  // line.
  e.att = Attr(DefPens, a.cn, a.lg, a.ly, a.co, LineType(a.tp, DefPens), a.wd, 0x2000);
  // Any extension line, end point or reference point with a nonzero ex sets SXF mode.
  const bool sxf = a.Ho1.ex != 0 || a.Ho2.ex != 0 || a.Te1.ex != 0 || a.Te2.ex != 0 ||
                   a.Kt1.ex != 0 || a.Kt2.ex != 0;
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
  e.Moji.strFontName = a.pf;
  e.Moji.str = a.ps;

  auto ho = [&](TEntJwwLine& l, const SunpoExtLine& p) {
    // An unused extension line keeps the dimension's attributes and zero coordinates.
    l = TEntJwwLine{};
    l.att = e.att;
    if (p.ex == 0) return;
    l.att.nPenColor = static_cast<uint16_t>(Colour(p.co, DefPens));
    l.att.nPenStyle = static_cast<uint8_t>(LineType(p.tp, DefPens));
    l.att.nPenWidth = static_cast<uint16_t>(p.wd);
    l.att.sFlg = MapFlags(p.fl, kSunpoLineFlags, 0x2000);
    l.start_x = p.px1;
    l.start_y = p.py1;
    l.end_x = p.px2;
    l.end_y = p.py2;
  };
  ho(e.Ho1, a.Ho1);
  ho(e.Ho2, a.Ho2);

  // Returns whether the point is used; the caller places it.
  auto ten = [&](TEntJwwTen& p, int32_t ex, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                 double pb, int32_t hi) {
    p = TEntJwwTen{};
    p.att = e.att;
    // An unused point has pen style 0. A used one gets 100 for a coded mark or 1 for a plain
    // point, and its flags start from 0x40. End points accept codes up to 11, reference points
    // only up to 0.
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
  auto end_point = [&](TEntJwwTen& p, const SunpoEndPoint& s) {
    return ten(p, s.ex, s.co, s.tp, s.wd, s.fl, s.pb, 11);
  };
  auto ref_point = [&](TEntJwwTen& p, const SunpoRefPoint& s) {
    if (!ten(p, s.ex, s.co, s.tp, s.wd, s.fl, s.pb, 0)) return;
    p.start_x = s.px;
    p.start_y = s.py;
    // A used reference point is always stored as temporary.
    p.bKariten = 1;
  };
  const double dx = a.px2 - a.px1, dy = a.py2 - a.py1;
  if (end_point(e.Te1, a.Te1)) {
    e.Te1.start_x = a.px1;
    e.Te1.start_y = a.py1;
    // A temporary end point also has code 0, because SunpoTenCode cleared it for flag bit 8.
    e.Te1.bKariten = (a.Te1.fl & 8) ? 1 : 0;
    // ex = 1 turns Te1 to the angle of (-dx, -dy), from the second end toward the first; other
    // values turn it toward (dx, dy). Te2 is the mirror case.
    e.Te1.radKaitenKaku = a.Te1.ex == 1 ? VecAngle(-dx, -dy) : VecAngle(dx, dy);
  }
  if (end_point(e.Te2, a.Te2)) {
    e.Te2.start_x = a.px2;
    e.Te2.start_y = a.py2;
    e.Te2.bKariten = (a.Te2.fl & 8) ? 1 : 0;
    e.Te2.radKaitenKaku = a.Te2.ex == 1 ? VecAngle(dx, dy) : VecAngle(-dx, -dy);
  }
  ref_point(e.Kt1, a.Kt1);
  ref_point(e.Kt2, a.Kt2);
  return AppendSunpo(t, e);
}

namespace {

// What every form of dimension arguments names alike: the attributes, the
// dimension line, the text's pens, size, angle, font and text, and the end
// and reference points. The text's place and the extension lines are each
// form's own.
template <class To, class From>
To SharedSunpoFields(const From& a) {
  To s;
  s.cn = a.cn;
  s.lg = a.lg;
  s.ly = a.ly;
  s.co = a.co;
  s.tp = a.tp;
  s.wd = a.wd;
  s.fl = a.fl;
  s.px1 = a.px1;
  s.py1 = a.py1;
  s.px2 = a.px2;
  s.py2 = a.py2;
  s.co2 = a.co2;
  s.tp2 = a.tp2;
  s.wd2 = a.wd2;
  s.fl2 = a.fl2;
  s.ms = a.ms;
  s.pw = a.pw;
  s.ph = a.ph;
  s.pd = a.pd;
  s.pa = a.pa;
  s.pf = a.pf;
  s.ps = a.ps;
  s.Te1 = a.Te1;
  s.Te2 = a.Te2;
  s.Kt1 = a.Kt1;
  s.Kt2 = a.Kt2;
  return s;
}

}  // namespace

bool TJwwBuilder::Build(Target t, const SunpoAtArgs& a) {
  const int32_t tp2 = a.tp2 < 1 || a.tp2 > 9 ? 1 : a.tp2;
  int32_t ms = a.ms, co2 = a.co2;
  double pw = a.pw, ph = a.ph, pd = a.pd;
  // As in the text form, ms is cleared only in the Build(t, s) that follows.
  ResolveMojiType(ms, pw, ph, pd, co2, false);
  double l = 0, h = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  MojiBox(a.ps, (a.fl2 & 4) != 0, pw, ph, pd, l, h);
  MojiEndPoints(tp2, a.px, a.py, l, h, a.pa, x3, y3, x4, y4);
  // The text's end points come from MojiEndPoints, while the extension lines are copied as given.
  SunpoArgs s = SharedSunpoFields<SunpoArgs>(a);
  s.px3 = x3;
  s.py3 = y3;
  s.px4 = x4;
  s.py4 = y4;
  s.Ho1 = a.Ho1;
  s.Ho2 = a.Ho2;
  return Build(t, s);
}

bool TJwwBuilder::Build(Target t, const SunpoFromRefArgs& a) {
  // Along the direction from the reference point to the dimension line's end;
  // a reference point on that end gives the x direction.
  auto ext = [&](const SunpoExtPen& pen, double rx, double ry, double ex, double ey) {
    // With reference (0, 0), line end (0, 10), d1 = 2 and d2 = 3, the extension runs from (0, 2)
    // to (0, 13).
    const double dist = PointDist(rx, ry, ex, ey);
    const double ang = VecAngle(ex - rx, ey - ry);
    const double ux = std::cos(ang), uy = std::sin(ang);
    return SunpoExtLine{.ex = pen.ex,
                        .co = pen.co,
                        .tp = pen.tp,
                        .wd = pen.wd,
                        .fl = pen.fl,
                        .px1 = rx + a.d1 * ux,
                        .py1 = ry + a.d1 * uy,
                        .px2 = rx + (dist + a.d2) * ux,
                        .py2 = ry + (dist + a.d2) * uy};
  };
  SunpoAtArgs s = SharedSunpoFields<SunpoAtArgs>(a);
  s.px = a.px;
  s.py = a.py;
  s.Ho1 = ext(a.Ho1, a.Kt1.px, a.Kt1.py, a.px1, a.py1);
  s.Ho2 = ext(a.Ho2, a.Kt2.px, a.Kt2.py, a.px2, a.py2);
  return Build(t, s);
}

// ---- solids ----

bool TJwwBuilder::Build(Target t, const SolidArgs& a) {
  // Fill colours outside 0..0xFFFFFF become 0, and the fill is stored only when the pen colour is
  // 10.
  const int32_t fc = a.fc < 0 || a.fc > 0xFFFFFF ? 0 : a.fc;
  // Curved solids (101..255) keep their style; a style the record cannot hold
  // is treated as an invalid line type.
  const int32_t style = a.tp <= 100 || a.tp > 255 ? LineType(a.tp, DefPens) : a.tp;
  TEntJwwSolid e;
  e.att = Attr(DefPens, a.cn, a.lg, a.ly, a.co, style, a.wd, MapFlags(a.fl, kSolidFlags));
  e.Color = e.att.nPenColor == 10 ? static_cast<uint32_t>(fc) : 0;
  e.start_x = a.px1;
  e.start_y = a.py1;
  e.end_x = a.px2;
  e.end_y = a.py2;
  e.DPoint2_x = a.px3;
  e.DPoint2_y = a.py3;
  e.DPoint3_x = a.px4;
  e.DPoint3_y = a.py4;
  return AppendSolid(t, e);
}

namespace {

// The attributes and first two corners every quadrilateral form shares, with
// the last two corners given.
template <class A>
SolidArgs WithCorners(const A& a, double px3, double py3, double px4, double py4) {
  return {.cn = a.cn,
          .lg = a.lg,
          .ly = a.ly,
          .co = a.co,
          .tp = a.tp,
          .wd = a.wd,
          .fl = a.fl,
          .fc = a.fc,
          .px1 = a.px1,
          .py1 = a.py1,
          .px2 = a.px2,
          .py2 = a.py2,
          .px3 = px3,
          .py3 = py3,
          .px4 = px4,
          .py4 = py4};
}

SolidArgs AsSolid(const Solid2Args& a) {
  // Corners 3 and 4 both repeat corner 2.
  return WithCorners(a, a.px2, a.py2, a.px2, a.py2);
}

SolidArgs AsSolid(const Solid3Args& a) {
  // Corner 4 repeats corner 1, which closes the triangle.
  return WithCorners(a, a.px3, a.py3, a.px1, a.py1);
}

// Curved solids keep centre, radius, flattening, tilt, start, sweep and a kind
// value in the corner fields.
struct Curved {
  int32_t style;
  double psa, pda;  // degrees
  double kind;
};

template <class A>
SolidArgs CurvedSolid(const A& a, const Curved& c) {
  // Corner 1 holds the centre, px2 the radius and py2 the flattening. px3, py3 and px4 hold tilt,
  // start and sweep in radians, and py4 holds the kind value as it stands.
  return {.cn = a.cn,
          .lg = a.lg,
          .ly = a.ly,
          .co = a.co,
          .tp = c.style,
          .wd = a.wd,
          .fl = a.fl,
          .fc = a.fc,
          .px1 = a.px,
          .py1 = a.py,
          .px2 = a.pr,
          .py2 = a.ph,
          .px3 = Rad(a.pka),
          .py3 = Rad(c.psa),
          .px4 = Rad(c.pda),
          .py4 = c.kind};
}

SolidArgs AsSolid(const SolidAArgs& a) {
  // A full ellipse: start 0, sweep 360 and kind value 100.
  return CurvedSolid(a, {kSolidEllipse, 0, 360, 100});
}

SolidArgs AsSolid(const SolidASectorArgs& a) {
  return CurvedSolid(a, {kSolidEllipse, a.psa, a.pda, 0});
}

SolidArgs AsSolid(const SolidCArgs& a) {
  // Types 1, 2 and 3 keep the given angles with kind values 0, 5 and -1; any other type is a full
  // turn with kind value 100.
  switch (a.tp) {
    case 1:
      return CurvedSolid(a, {kSolidCurved, a.psa, a.pda, 0});
    case 2:
      return CurvedSolid(a, {kSolidCurved, a.psa, a.pda, 5});
    case 3:
      return CurvedSolid(a, {kSolidCurved, a.psa, a.pda, -1});
    default:
      return CurvedSolid(a, {kSolidCurved, 0, 360, 100});
  }
}

SolidArgs AsSolid(const SolidDArgs& a) {
  // Type 2 picks kSolidRingOther, and the kind field holds pri.
  return CurvedSolid(a, {a.tp == 2 ? kSolidRingOther : kSolidRing, a.psa, a.pda, a.pri});
}

}  // namespace

// ---- block inserts and definitions ----

bool TJwwBuilder::Build(Target t, const BlockArgs& a) {
  // bn must index an existing definition.
  if (a.bn < 0 || static_cast<size_t>(a.bn) >= Definitions(*this).size()) return false;
  int32_t style = LineType(a.tp, DefPens);
  // kSolidFlags has no entry for bit 16, so this style bit is its only effect.
  if (a.fl & 16) style |= 0x40;
  TEntJwwBlock e;
  e.att = Attr(DefPens, a.cn, a.lg, a.ly, a.co, style, a.wd, MapFlags(a.fl, kSolidFlags));
  e.DPKijunTen_x = a.px;
  e.DPKijunTen_y = a.py;
  // Scales near zero become 1, while negative scales are kept.
  e.dBairitsuX = std::fabs(a.pbx) < kTiny ? 1.0 : a.pbx;
  e.dBairitsuY = std::fabs(a.pby) < kTiny ? 1.0 : a.pby;
  e.radKaitenKaku = Rad(a.pa);
  // Inserts name their definition by number; in a drawing read from a file the
  // numbers need not follow the indices.
  e.nNumber = EntBlockDef[static_cast<size_t>(a.bn)].nNumber;
  return AppendBlock(t, e);
}

// A depth-first walk from the first definition with that number through the inserts each
// definition holds. seen stops loops, and numbers with no definition are skipped.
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

bool TJwwBuilder::AddBlkBlock(int32_t bdn, const BlockArgs& a) {
  Target t{};
  if (!DefTarget(bdn, t)) return false;
  const std::span<const TEntJwwBlockDef> defs = Definitions(*this);
  if (a.bn < 0 || static_cast<size_t>(a.bn) >= defs.size()) return false;
  // If the definition the insert reaches leads back to bdn, the definition
  // would contain itself.
  if (DefReaches(defs[static_cast<size_t>(a.bn)].nNumber, bdn)) return false;
  return Build(t, a);
}

bool TJwwBuilder::AddBlkDef(const BlkDefArgs& a) {
  // Types outside 1..4 become 4. A name without a suffix gains one, for example "door" with bf 2
  // becomes "door@@SfigorgFlag@@2", before GetBlkName.
  const int32_t bf = a.bf < 1 || a.bf > 4 ? 4 : a.bf;
  UString name = a.ps;
  if (SfigSuffixPos(name) == UString::npos) name += u"@@SfigorgFlag@@" + Decimal(bf);
  name = GetBlkName(name);

  const size_t ndef = Effective(EntBlockDefN, EntBlockDef.size());
  uint32_t number = 0;
  // The new number is one above the largest in use: numbers 0, 5 and 2 give 6, and an empty list
  // gives 0.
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
  b.att = Attr(DefPens, a.cn, a.lg, a.ly, a.co, LineType(a.tp, DefPens), a.wd,
               MapFlags(a.fl, kSolidFlags));
  b.nNumber = number;
  b.bRefferd = 0;
  b.dtime = 0;
  b.strName = std::move(name);
  b.ref_flag = false;
  b.ref_no = -1;
  try {
    // Definitions past the count are dropped, so the new one lands at index ndef.
    EntBlockDef.resize(ndef);
    EntBlockDef.push_back(std::move(b));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  EntBlockDefN = static_cast<int32_t>(ndef + 1);
  // The block definition count is kept equal to EntBlockDefN.
  BlockDefCount() = EntBlockDefN;
  return true;
}

// ---- the public adding methods ----

template <class Args>
bool TJwwBuilder::Add(Target t, const Args& a) {
  // Solids of two or three corners and curved solids are stored as solids of
  // four corners, with the curve's values in the corner fields.
  if constexpr (requires { AsSolid(a); })
    return Build(t, AsSolid(a));
  else
    return Build(t, a);
}

template <class Args>
bool TJwwBuilder::Add(const Args& a) {
  return Add(DrawingTarget(), a);
}

template <class Args>
bool TJwwBuilder::Add(int32_t bdn, const Args& a) {
  // An invalid definition index returns false before anything is built.
  Target t{};
  return DefTarget(bdn, t) && Add(t, a);
}

bool TJwwBuilder::AddEntLine(const LineArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkLine(int32_t bdn, const LineArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntArc(const ArcArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkArc(int32_t bdn, const ArcArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntTen(const TenArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkTen(int32_t bdn, const TenArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntMoji(const MojiArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkMoji(int32_t bdn, const MojiArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntMoji(const MojiAtArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkMoji(int32_t bdn, const MojiAtArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSunpo(const SunpoArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSunpo(int32_t bdn, const SunpoArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSunpo(const SunpoAtArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSunpo(int32_t bdn, const SunpoAtArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSunpo(const SunpoFromRefArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSunpo(int32_t bdn, const SunpoFromRefArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSolid(const SolidArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSolid(int32_t bdn, const SolidArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSolid(const Solid2Args& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSolid(int32_t bdn, const Solid2Args& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSolid(const Solid3Args& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSolid(int32_t bdn, const Solid3Args& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSolidA(const SolidAArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSolidA(int32_t bdn, const SolidAArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSolidA(const SolidASectorArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSolidA(int32_t bdn, const SolidASectorArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSolidC(const SolidCArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSolidC(int32_t bdn, const SolidCArgs& a) {
  return Add(bdn, a);
}
bool TJwwBuilder::AddEntSolidD(const SolidDArgs& a) {
  return Add(a);
}
bool TJwwBuilder::AddBlkSolidD(int32_t bdn, const SolidDArgs& a) {
  return Add(bdn, a);
}
// Inserts into definitions go through AddBlkBlock, which refuses cycles before building.
bool TJwwBuilder::AddEntBlock(const BlockArgs& a) {
  return Add(a);
}

}  // namespace jwwkit
