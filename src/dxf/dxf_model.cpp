/*
 * Holds a drawing in memory until it is written out as DXF. It keeps settings (version, space
 * mode, paper, scale, text expansion), named tables (line types, layers, styles, block
 * definitions, image files) and entities. Table names are unique without regard to case: each
 * table has an upper-cased name index, and a name already in use gets a numeric suffix. Entities
 * go either into the model lists (block -1) or into one block definition's lists. Each kind has
 * its own vector, and the order list No records (kind, index) pairs in the order of insertion.
 * SetLgp or SetLayout builds the viewports; SetVPortMinMax then gathers extents and SetVPortArea
 * derives the geometry. DataInit resets everything, including the indexes.
 */
#include "dxf/dxf_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "common/numbers.h"
#include "common/paths.h"
#include "common/strings.h"

namespace jwwkit {
namespace {

// Tolerance used by StoreArc to treat a span as zero or a full turn, and a radius ratio as exactly
// 1.
constexpr double kTiny = 1.0E-14;

// Magnitude limited to [1.0E-10, 1.0E10]: -3 gives 3, 0 gives 1.0E-10, 1.0E12 gives 1.0E10.
double ClampSize(double v) {
  return std::clamp(std::fabs(v), 1.0E-10, 1.0E10);
}

// Appends an order entry and a record, or neither.
template <typename T>
bool Append(TDXF_EntityLists& lists, int32_t kind, std::vector<T>& store, T&& rec) {
  // The new record's index must fit the int32_t in the order entry.
  if (store.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  // The order entry goes in first, pointing at the slot the record is about to take
  // (store.size()).
  try {
    lists.No.push_back({kind, static_cast<int32_t>(store.size())});
  } catch (const std::bad_alloc&) {
    return false;
  }
  try {
    store.push_back(std::forward<T>(rec));
  } catch (const std::bad_alloc&) {
    // If the record cannot be stored, the order entry is removed again, so every entry of No keeps
    // naming an existing record.
    lists.No.pop_back();
    return false;
  }
  return true;
}

// Space numbers below 0 mean nothing; such records belong to model space.
int32_t Space(int32_t sp) {
  // For example, -3 becomes 0 and 2 stays 2.
  return sp < 0 ? 0 : sp;
}

}  // namespace

// Returns an angle in degrees within [0, 360). A value that is not finite is returned unchanged.
double DxfNormalizeAngle(double a) {
  if (!std::isfinite(a)) return a;
  // Far-off angles are reduced at once, so the loops below run a few times only.
  if (a < -3600.0 || a >= 3600.0) a = std::fmod(a, 360.0);
  while (a < 0.0)
    a += 360.0;
  while (a >= 360.0)
    a -= 360.0;
  // Results within 1.0E-10 of 0 or 360 snap to 0, so 359.99999999999 comes out as 0.
  if (std::fabs(a) <= 1.0E-10 || std::fabs(a - 360.0) <= 1.0E-10) a = 0.0;
  return a;
}

TDXFmodel::TDXFmodel() {
  // The default values all live in DataInit, so a new model and a reset model start out the same.
  DataInit();
}

void TDXFmodel::DataInit() {
  // Handles are counted from 1 upward.
  DXFHnd = 1;
  hn_blk = 0;
  Ver = kDxfAC1009;
  Spa = 0;
  // Layout count; SetLayout sets it to at least 2.
  Ltn = 2;
  AppNam.clear();
  srcName.clear();
  MinWx = 0.0;
  MinWy = 0.0;
  MaxWx = 10.0;
  MaxWy = 10.0;
  papx = 297.0;
  papy = 210.0;
  pscale = 1.0;
  tenrad = 0.5;
  laynametyp = 0;
  tentyp = 0;
  // Negative means no point setting has been chosen.
  tenidx = -1;
  mojistyle = 0;
  ltps = {};
  lays = {};
  msts = {};
  mexp = TDXF_Moji_Exp_Info();
  dpw1 = {};
  dpw2 = {};
  // The lookup indexes are cleared together with their tables, so no stale index can point past a
  // cleared vector.
  dpw1_index_.clear();
  de.Clear();
  deBlockDef = {};
  deFList = {};
  fonts = {};
  font_rows_.clear();
  // -1 means no font row is cached for StoreMoji's last-font check.
  last_font_ = -1;
  deLgp.fill(TDXF_LGroup());
  zw_h = {};
  zw_v = {};
  zw_w = {};
  // Clearing the name indexes also resets UniqueName's suffix counters.
  ltype_names_.Clear();
  layer_names_.Clear();
  style_names_.Clear();
  block_names_.Clear();
  block_ids_.clear();
  flist_index_.clear();
  flist_dst_.clear();
}

// ---------------------------------------------------------------- configuration

void TDXFmodel::SetDXFVer(int32_t v, int32_t sp) {
  // Only stores the values; Spa decides later what SetLgp and SetLayout build.
  Ver = v;
  Spa = sp;
}

void TDXFmodel::SetAppName(const UString& s) {
  AppNam = s;
}

void TDXFmodel::SetPap(double Mix, double Miy, double Max, double May, double pax, double pay) {
  MinWx = Mix;
  MinWy = Miy;
  MaxWx = Max;
  MaxWy = May;
  papx = pax;
  papy = pay;
}

void TDXFmodel::SetScale(double scl) {
  pscale = scl;
}

void TDXFmodel::SetMojiExpInfo(bool fl1, bool fl2, const UString& fname, const UString& mem1,
                               const UString& mem2, TDateTime fdate, TDateTime ndate, int32_t dtime,
                               double pscl, const std::array<double, 16>& lgscale,
                               const std::array<int32_t, 9>& cl, std::span<const TStr2List> refs) {
  // The text expansion settings are replaced as a whole. StoreMoji uses them only when flag1 or
  // flag2 is set.
  mexp.flag1 = fl1;
  mexp.flag2 = fl2;
  mexp.filename = fname;
  mexp.memo1 = mem1;
  mexp.memo2 = mem2;
  mexp.filedate = fdate;
  mexp.nowdate = ndate;
  mexp.drawtime = dtime;
  mexp.prtscale = pscl;
  mexp.scale = lgscale;
  mexp.col = cl;
  mexp.refs.assign(refs.begin(), refs.end());
  // Output from an earlier expansion is discarded together with the old settings.
  mexp.eLine.clear();
  mexp.eMoji.clear();
}

void TDXFmodel::SetLayerNameType(int32_t n) {
  laynametyp = n;
}

void TDXFmodel::SetTenTransType(int32_t n, double r) {
  tentyp = n;
  tenrad = r;
}

void TDXFmodel::SetMojiStyle(int32_t n) {
  mojistyle = n;
}

// ---------------------------------------------------------------- viewports

void TDXFmodel::SetLgp(int32_t base, int32_t nmax) {
  // The viewports go, and so do their places in the drawing order.
  de.Vport.clear();
  // With the viewport vector emptied, the old order entries would point at nothing, so they go as
  // well.
  std::erase_if(de.No, [](const TDXF_EntNo& e) { return e.tp == kDxfViewport; });
  // Only 16 groups exist, so base is limited to 0..15.
  const int32_t b = std::clamp(base, 0, 15);
  // Paper-space layouts: one pair of viewports per frame, and deLgp is left as it is.
  if (Spa == 2) {
    SetLayout(nmax);
    return;
  }
  // Any other space mode: every group gets number 0, no offset and the base group's scale. For
  // example, base 3 with scale 0.5 gives all 16 groups scale 0.5.
  if (Spa != 1) {
    const double sc = deLgp[static_cast<size_t>(b)].sc;
    for (TDXF_LGroup& g : deLgp)
      g = TDXF_LGroup{0, sc, 0.0, 0.0};
    return;
  }
  // The paper itself, then one viewport per distinct scale, side by side in model space.
  AddVPort(1, 1.0, 0.0, 0.0, 0.0, 0.0, papx, papy, papx / 2, papy / 2, papy);
  int32_t next = 1;
  double offset = 0.0;
  for (int32_t i = 0; i < 16; ++i) {
    TDXF_LGroup& g = deLgp[static_cast<size_t>(i)];
    // The base group is drawn straight on the paper: number 0, scale 1, no offset. Its earlier
    // scale is overwritten.
    if (i == b) {
      g = TDXF_LGroup{0, 1.0, 0.0, 0.0};
      continue;
    }
    bool shared = false;
    // A group takes over the number and offset of an earlier non-base group whose scale matches
    // within 1.0E-12.
    for (int32_t k = 0; k < i; ++k) {
      const TDXF_LGroup& e = deLgp[static_cast<size_t>(k)];
      if (k != b && std::fabs(e.sc - g.sc) <= 1.0E-12) {
        g.n = e.n;
        g.dx = e.dx;
        g.dy = e.dy;
        shared = true;
        break;
      }
    }
    if (shared) continue;
    // A new scale gets the next viewport number and is placed at the running x offset. Its extents
    // stay empty until SetVPortMinMax and SetVPortArea fill them in.
    g.n = next++;
    g.dx = offset;
    g.dy = 0.0;
    AddVPort(1, g.sc, offset, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    // Each group is moved along x by twice the paper width times its scale. With papx 297, scale
    // 0.5 lands at dx 0 and the next offset is 297; a following scale 2 lands at 297, and the
    // offset becomes 1485.
    offset += papx * g.sc * 2;
  }
}

void TDXFmodel::SetVPortMinMax(int32_t i, double x, double y) {
  // An index outside the viewport vector is ignored.
  if (i < 0 || static_cast<size_t>(i) >= de.Vport.size()) return;
  TDXF_ViewPort& v = de.Vport[static_cast<size_t>(i)];
  // The first point sets the box to that point, and mf marks it as started. Later points only
  // widen the box.
  if (!v.mf) {
    v.mf = true;
    v.x1 = v.x2 = x;
    v.y1 = v.y2 = y;
    return;
  }
  v.x1 = std::min(v.x1, x);
  v.y1 = std::min(v.y1, y);
  v.x2 = std::max(v.x2, x);
  v.y2 = std::max(v.y2, y);
}

void TDXFmodel::SetVPortArea() {
  // Index 0 is skipped: it is taken to be the sheet viewport that SetLgp adds first.
  for (size_t i = 1; i < de.Vport.size(); ++i) {
    TDXF_ViewPort& v = de.Vport[i];
    // A margin of 5 is added on every side before the centre and size are computed.
    v.x1 -= 5;
    v.y1 -= 5;
    v.x2 += 5;
    v.y2 += 5;
    v.cx = (v.x1 + v.x2) / 2;
    v.cy = (v.y1 + v.y2) / 2;
    v.w = v.x2 - v.x1;
    v.h = v.y2 - v.y1;
    // The view centre is the box centre times the scale, plus the group's offset. With x from 0 to
    // 100, scale 0.5 and dx 297, the margin gives -5..105, w 110, and vx = 100 * 0.5 / 2 + 297 =
    // 322.
    v.vx = (v.x1 + v.x2) * v.sc / 2 + v.dx;
    v.vy = (v.y1 + v.y2) * v.sc / 2 + v.dy;
    v.vh = v.sc * v.h;
  }
}

void TDXFmodel::SetLayout(int32_t nmax) {
  if (Spa != 2) return;
  // One layout per drawing frame, with at least 2 and at most 2^30.
  Ltn = static_cast<int32_t>(std::min<size_t>(std::max<size_t>(zw_w.size(), 2), 1 << 30));
  // The scale comes from group nmax when it is in 0..15; otherwise it is 1.
  const double s = nmax >= 0 && nmax < 16 ? deLgp[static_cast<size_t>(nmax)].sc : 1.0;
  for (size_t i = 0; i < zw_w.size() && i < (1u << 30); ++i) {
    const TJwZumenWakuWork& f = zw_w[i];
    // Frame i goes to space i + 1, so the first frame gets space 1.
    const int32_t sp = static_cast<int32_t>(i) + 1;
    const double w = std::fabs(f.x2 - f.x1), h = std::fabs(f.y2 - f.y1);
    AddVPort(sp, 1.0, 0.0, 0.0, 0.0, 0.0, papx, papy, papx / 2, papy / 2, papy);
    // The second viewport shows the frame at scale s. Its view centre is s times the frame centre
    // shifted by half the paper, and its view height is s times the frame height.
    AddVPort(sp, s, 0.0, 0.0, w / 2, h / 2, w, h, s * ((f.x1 + f.x2) / 2 + papx / 2),
             s * ((f.y1 + f.y2) / 2 + papy / 2), s * h);
  }
}

// ---------------------------------------------------------------- tables

UString TDXFmodel::UniqueName(NameIndex& index, const UString& na) {
  // The name is returned as given (case kept) when its upper-cased key is free. Otherwise the
  // first free key + "_n" is used: "Wall" becomes "Wall_1", or "Wall_2" when "WALL_1" is already a
  // row.
  const UString key = StrUpper(na);
  if (!index.first.contains(key)) return na;
  // Numbers already tried for this name stay taken (rows are never removed), so
  // the search goes on where it stopped last time.
  int32_t& i = index.next[key];
  for (;;) {
    ++i;
    const UString n = IntToStr(i);
    if (!index.first.contains(key + u"_" + n)) return na + u"_" + n;
  }
}

namespace {

// Appends the row that make builds and files its upper-cased name; false (and
// nothing added) when memory runs out.
template <typename T, typename Make>
bool AppendRow(std::vector<T>& table, std::unordered_map<UString, int32_t>& names, Make make) {
  try {
    T row = make();
    const UString key = StrUpper(row.nam);
    table.push_back(std::move(row));
    // The index stores the new row's position. The key is free because the name came from
    // UniqueName.
    names.emplace(key, static_cast<int32_t>(table.size() - 1));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool TDXFmodel::AddLtype(const UString& na, const UString& ex, int32_t pn,
                         std::span<const double> pa) {
  return AppendRow(ltps, ltype_names_.first, [&] {
    TDXF_Ltype t;
    t.nam = UniqueName(ltype_names_, na);
    t.exp = ex;
    // The pattern count is pn limited to 0..pa.size(): pn 4 with three values gives 3, and pn -2
    // gives 0.
    const size_t n = std::min(static_cast<size_t>(std::max(pn, 0)), pa.size());
    t.pt.assign(pa.begin(), pa.begin() + static_cast<ptrdiff_t>(n));
    t.n = static_cast<int32_t>(n);
    // pl is the total length of the pattern: {5, -2, 0, -2} gives 9.
    for (double e : t.pt)
      t.pl += std::fabs(e);
    return t;
  });
}

bool TDXFmodel::AddLayer(const UString& na, int32_t co, int32_t lt, int32_t wd, bool dp, bool pr) {
  return AppendRow(lays, layer_names_.first,
                   [&] { return TDXF_Layer{UniqueName(layer_names_, na), co, lt, wd, dp, pr}; });
}

bool TDXFmodel::AddStyle(const UString& na, const UString& f1, const UString& f2, double h,
                         double w, double a, double hl, bool fl) {
  return AppendRow(msts, style_names_.first, [&] {
    // Height and width are clamped by ClampSize, so a zero height is stored as 1.0E-10.
    return TDXF_Style{UniqueName(style_names_, na), fl, ClampSize(h), ClampSize(w), a, hl, f1, f2};
  });
}

namespace {

UString HexDigit(int32_t n) {
  // The low four bits of n as one upper-case hex digit.
  return UString(1, u"0123456789ABCDEF"[n & 15]);
}

UString Hex(int32_t n) {
  UString out;
  // Reads n as unsigned and writes it with no leading zeros: 26 gives "1A", 0 gives "0", and -1
  // gives "FFFFFFFF".
  for (uint32_t v = static_cast<uint32_t>(n);; v >>= 4) {
    out.insert(out.begin(), u"0123456789ABCDEF"[v & 15]);
    if (v < 16) break;
  }
  return out;
}

// Characters AC1015 and AC1021 do not take in a layer name.
bool NotInName(char16_t c) {
  // Both ASCII punctuation and full-width forms are listed, so each one is refused in either
  // width.
  static constexpr std::u16string_view kRefused =
      u"!\"#%&'()*+,./:;=?@[\\]^`{|}~<>"
      u"\uFF01\u201D\uFF03\uFF04\uFF05\uFF06\u2019\uFF08\uFF09\uFF0A\uFF0B\uFF0C\uFF0E\uFF0F"
      u"\uFF1A\uFF1B\uFF1C\uFF1D\uFF1E\uFF1F\uFF20\uFF3B\uFFE5\uFF3D\uFF3E\uFF40\uFF5B\uFF5C"
      u"\uFF5D\uFF5E";
  return kRefused.find(c) != std::u16string_view::npos;
}

// The only characters AC1009 takes: $ - _, digits and Latin letters, half- or full-width.
bool InR12Name(char16_t c) {
  // Full-width forms U+FF01..U+FF5E are shifted down by 0xFEE0 onto ASCII, so full-width 'A'
  // (U+FF21) is tested as 'A'.
  if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);  // full-width forms
  return c == u'$' || c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') ||
         (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

UString TDXFmodel::DefautLayerName(int32_t l, const UString& lg, const UString& ly) const {
  // laynametyp 1 uses the layer name as it is. Type 2 joins the blank-stripped group and layer
  // names with "-": group "A", empty layer and l 17 give "A-1".
  if (laynametyp == 1) return ly;
  if (laynametyp == 2) {
    const UString g = StripBlanks(lg), y = StripBlanks(ly);
    if (!g.empty() && !y.empty()) return g + u"-" + y;
    if (!g.empty()) return g + u"-" + HexDigit(l % 16);
    return y;
  }
  // Any other type uses the number l + 1, computed in 64 bits so that INT32_MAX does not overflow.
  return IntToStr(static_cast<int64_t>(l) + 1);
}

UString TDXFmodel::AdjustLayerName(int32_t lg, int32_t ly, const UString& s) const {
  UString out;
  for (char16_t c : StripBlanks(s))
    if (Ver == kDxfAC1009 ? InR12Name(c) : !NotInName(c)) out.push_back(c);
  // When nothing is left, the group and layer numbers in hex are used: 2 and 10 give "2-A".
  if (out.empty()) return Hex(lg) + u"-" + Hex(ly);
  return out;
}

int32_t TDXFmodel::AddBlockDef(const UString& na, int32_t id) {
  // Returns the new definition's index, or -1 when the table is full or memory runs out.
  if (deBlockDef.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return -1;
  try {
    TDXF_BlockDef b;
    // A name that is empty or only blanks becomes "NONAME", and then unique like any other.
    b.nam = UniqueName(block_names_, StripBlanks(na).empty() ? UString(u"NONAME") : na);
    b.IDno = id;
    const UString key = StrUpper(b.nam);
    deBlockDef.push_back(std::move(b));
    const int32_t idx = static_cast<int32_t>(deBlockDef.size() - 1);
    block_names_.first.emplace(key, idx);
    // emplace does not replace, so a repeated id keeps mapping to the first definition that had
    // it.
    block_ids_.emplace(id, idx);
    return idx;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int32_t TDXFmodel::GetBlockIdx(UStringView s) const {
  // Looks the name up without regard to case, so it finds the stored name, which may carry a
  // suffix from UniqueName.
  auto it = block_names_.first.find(StrUpper(s));
  return it == block_names_.first.end() ? -1 : it->second;
}

int32_t TDXFmodel::GetBlockIdx(int32_t id) const {
  auto it = block_ids_.find(id);
  return it == block_ids_.end() ? -1 : it->second;
}

void TDXFmodel::AddFList(const UString& srcfile, const UString& dstpath, double pix, double piy,
                         double psx, double psy, int32_t phnd) {
  // A source file already listed (compared without regard to case) is not listed again.
  if (GetFList(srcfile) >= 0) return;
  try {
    const UString name = FileNameOf(srcfile);
    const size_t dot = name.rfind(u'.');
    const UString base = dot == UString::npos ? name : name.substr(0, dot);
    const UString ext = dot == UString::npos ? UString() : StrLower(UStringView(name).substr(dot));
    // A name that an earlier entry will take counts as taken too: two images of
    // the same name from different folders must not land on one file.
    UString dst = dstpath + base + ext;
    // The destination is dstpath + base name + lower-cased extension. If that file exists or an
    // earlier entry took it, _1, _2, ... are tried in turn: "Photo.JPG" gives "Photo.jpg", and
    // then "Photo_1.jpg".
    for (int32_t i = 1; FileExistsZ(dst) || flist_dst_.contains(StrUpper(dst)); ++i)
      dst = dstpath + base + u"_" + IntToStr(i) + ext;
    deFList.push_back(TDXF_FileNameList{srcfile, dst, pix, piy, psx, psy, phnd});
    flist_index_.emplace(StrUpper(srcfile), static_cast<int32_t>(deFList.size() - 1));
    flist_dst_.insert(StrUpper(dst));
  } catch (const std::bad_alloc&) {
  }
}

int32_t TDXFmodel::GetFList(UStringView srcfile) const {
  auto it = flist_index_.find(StrUpper(srcfile));
  return it == flist_index_.end() ? -1 : it->second;
}

// ---------------------------------------------------------------- entities

TDXF_EntityLists* TDXFmodel::Target(int32_t bn) {
  // -1 selects the model lists, an existing block index selects that definition's lists, and
  // anything else gives nullptr.
  if (bn == -1) return &de;
  if (bn < 0 || static_cast<size_t>(bn) >= deBlockDef.size()) return nullptr;
  return &deBlockDef[static_cast<size_t>(bn)].dm;
}

namespace {

// By layer: an attribute equal to the layer's is stored as 0. By block (-1) stays.
void ReduceByLayer(const TDXF_Layer& l, int32_t* col, int32_t* typ, int32_t* wid) {
  // With layer colour 3, an entity colour of 3 becomes 0 and a colour of 5 stays. Null pointers
  // are skipped.
  if (col && *col != -1 && *col == l.col) *col = 0;
  if (typ && *typ != -1 && *typ == l.ltp) *typ = 0;
  if (wid && *wid != -1 && *wid == l.wid) *wid = 0;
}

}  // namespace

// Declares lists and layer in the calling method. It returns false for an unknown target or a
// layer index outside the table. The void cast keeps methods that do not reduce attributes free of
// unused-variable warnings.
#define DXF_CHECK_TARGET(bn, ly)                                                  \
  TDXF_EntityLists* lists = Target(bn);                                           \
  if (!lists || (ly) < 0 || static_cast<size_t>(ly) >= lays.size()) return false; \
  const TDXF_Layer& layer = lays[static_cast<size_t>(ly)];                        \
  (void)layer

bool TDXFmodel::StoreLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                          double px1, double py1, double px2, double py2) {
  DXF_CHECK_TARGET(bn, ly);
  TDXF_Line r{Space(sp), ly, co, tp, wd, px1, py1, px2, py2};
  ReduceByLayer(layer, &r.col, &r.typ, &r.wid);
  return Append(*lists, kDxfLine, lists->Line, std::move(r));
}

bool TDXFmodel::StoreArc(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                         double px, double py, double pr, double ph, double ps, double pd,
                         double pk) {
  DXF_CHECK_TARGET(bn, ly);
  const double s = std::fabs(pd);
  // A span near 0 or near 360 in magnitude counts as a full turn.
  const bool whole = s <= kTiny || std::fabs(s - 360.0) <= kTiny;
  // A ratio of 1 is a circle or a circular arc. The arc's start is ps + pk, normalized: 350 + 20
  // gives 10.
  if (std::fabs(ph - 1.0) <= kTiny) {
    if (whole) {
      TDXF_Circle r{Space(sp), ly, co, tp, wd, px, py, pr};
      ReduceByLayer(layer, &r.col, &r.typ, &r.wid);
      return Append(*lists, kDxfCircle, lists->Circ, std::move(r));
    }
    TDXF_Arc r{Space(sp), ly, co, tp, wd, px, py, pr, DxfNormalizeAngle(ps + pk), pd};
    ReduceByLayer(layer, &r.col, &r.typ, &r.wid);
    return Append(*lists, kDxfArc, lists->Arc, std::move(r));
  }
  // An ellipse keeps start and rotation apart, and a full ellipse is stored with span 0.
  TDXF_Ellipse r{Space(sp), ly, co, tp, wd, px, py, pr, ph, ps, whole ? 0.0 : pd, pk};
  ReduceByLayer(layer, &r.col, &r.typ, &r.wid);
  return Append(*lists, kDxfEllipse, lists->Elli, std::move(r));
}

bool TDXFmodel::StoreTen(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t wd, int32_t cd,
                         double px, double py, double pa, double pb) {
  DXF_CHECK_TARGET(bn, ly);
  TDXF_Ten r{Space(sp), ly, co, wd, cd, px, py, pa, pb};
  // A point has no line type, so only colour and width are reduced.
  ReduceByLayer(layer, &r.col, nullptr, &r.wid);
  return Append(*lists, kDxfPoint, lists->Ten, std::move(r));
}

bool TDXFmodel::StoreSolid3(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1, double py1,
                            double px2, double py2, double px3, double py3) {
  DXF_CHECK_TARGET(bn, ly);
  // Solids keep their own colour, even when it equals the layer's.
  TDXF_Solid3 r{Space(sp), ly, co, px1, py1, px2, py2, px3, py3};
  return Append(*lists, kDxfSolid3, lists->Sld3, std::move(r));
}

bool TDXFmodel::StoreSolid4(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1, double py1,
                            double px2, double py2, double px3, double py3, double px4,
                            double py4) {
  // A fourth corner that equals the third (within 1.0E-12) makes a three-corner solid.
  if (std::fabs(px3 - px4) <= 1.0E-12 && std::fabs(py3 - py4) <= 1.0E-12)
    return StoreSolid3(bn, sp, ly, co, px1, py1, px2, py2, px3, py3);
  DXF_CHECK_TARGET(bn, ly);
  TDXF_Solid4 r{Space(sp), ly, co, px1, py1, px2, py2, px3, py3, px4, py4};
  return Append(*lists, kDxfSolid4, lists->Sld4, std::move(r));
}

bool TDXFmodel::StoreMoji(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                          int32_t fl, double px1, double py1, double px2, double py2, double pw,
                          double ph, double pd, double pa, const UString& pf, const UString& ps,
                          bool expand) {
  DXF_CHECK_TARGET(bn, ly);
  // Sizes are clamped before an expansion sees them.
  pw = ClampSize(pw);
  ph = ClampSize(ph);
  if (expand && (mexp.flag1 || mexp.flag2)) {
    bool ok = false;
    // A true result from ExpandMoji means it dealt with the text, and ok is the result to return.
    // Otherwise an ordinary text record follows.
    if (ExpandMoji(bn, sp, ly, co, tp, bs, fl, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps, ok))
      return ok;
  }
  const bool tate = (fl & 1) != 0;
  // Bit 0 marks vertical text. Bit 1 counts only when bit 0 is clear.
  const bool syat = !tate && (fl & 2) != 0;
  // The length must fit the record's uint32_t, and a new font row must fit an int32_t.
  if (ps.size() > std::numeric_limits<uint32_t>::max() ||
      fonts.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return false;
  UString& chars = lists->MojiText;
  const size_t st0 = chars.size();
  try {
    // Texts mostly come in runs of one font: the last row is checked before the index.
    if (last_font_ < 0 || static_cast<size_t>(last_font_) >= fonts.size() ||
        fonts[static_cast<size_t>(last_font_)] != pf) {
      // A font not yet listed gets the next row. If storing its name fails, the map entry is
      // removed, so the map and the font vector stay in step.
      auto [font, added] = font_rows_.try_emplace(pf, static_cast<int32_t>(fonts.size()));
      if (added) {
        try {
          fonts.push_back(pf);
        } catch (const std::bad_alloc&) {
          font_rows_.erase(font);
          throw;
        }
      }
      last_font_ = font->second;
    }
    // The characters go into the lists' shared text buffer. The record keeps their offset st0 and
    // their length.
    chars.append(ps);
    TDXF_Moji r{
        Space(sp), ly,  co,  tp,  bs, tate, syat, last_font_, static_cast<uint32_t>(ps.size()),
        px1,       py1, px2, py2, pw, ph,   pd,   pa,         st0};
    // The text type is no line type: only the colour goes by layer.
    ReduceByLayer(layer, &r.col, nullptr, nullptr);
    if (Append(*lists, kDxfText, lists->Moji, std::move(r))) return true;
  } catch (const std::bad_alloc&) {
  }
  // After any failure the buffer is cut back to st0, so no characters are left without a record.
  chars.resize(st0);
  return false;
}

bool TDXFmodel::StoreImage(int32_t bn, int32_t sp, int32_t ly, double px, double py, double pix,
                           double piy, double psx, double psy, double pa, const UString& pf) {
  DXF_CHECK_TARGET(bn, ly);
  try {
    TDXF_Image r{Space(sp), ly, px, py, pix, piy, psx, psy, pa, pf, 0};
    return Append(*lists, kDxfImage, lists->Imag, std::move(r));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TDXFmodel::StorePLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                           double w1, double w2, bool cf, int32_t n,
                           std::span<const TDXF_PLinePoint> pv) {
  DXF_CHECK_TARGET(bn, ly);
  // The vertex count is |n| capped by the points given: n -5 with 3 points gives 3. The sign of n
  // is not kept.
  const size_t vn = std::min(static_cast<size_t>(std::llabs(static_cast<long long>(n))), pv.size());
  const size_t v0 = lists->PLinV.size();
  try {
    // Vertices go into the shared vertex vector. The record keeps the start v0 and the count.
    lists->PLinV.insert(lists->PLinV.end(), pv.begin(), pv.begin() + static_cast<ptrdiff_t>(vn));
  } catch (const std::bad_alloc&) {
    return false;
  }
  TDXF_PLine r{Space(sp), ly, co, tp, wd, w1, w2, cf, static_cast<int32_t>(vn), v0};
  ReduceByLayer(layer, &r.col, &r.typ, &r.wid);
  if (Append(*lists, kDxfPolyline, lists->PLin, std::move(r))) return true;
  // If the record cannot be stored, its vertices are removed again.
  lists->PLinV.resize(v0);
  return false;
}

bool TDXFmodel::StoreDim(int32_t bn, const TDXF_Dimension& d) {
  DXF_CHECK_TARGET(bn, d.lay);
  try {
    // The copy can allocate (the record holds strings), so it sits inside the try.
    TDXF_Dimension r = d;
    r.spc = Space(r.spc);
    ReduceByLayer(layer, &r.col, &r.typ, &r.wid);
    return Append(*lists, kDxfDimension, lists->Dim, std::move(r));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TDXFmodel::StoreBlock(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                           int32_t n, double px, double py, double pa, double pbx, double pby) {
  DXF_CHECK_TARGET(bn, ly);
  TDXF_Block r{Space(sp), ly, co, tp, wd, n, px, py, pa, pbx, pby};
  ReduceByLayer(layer, &r.col, &r.typ, &r.wid);
  return Append(*lists, kDxfInsert, lists->Block, std::move(r));
}

#undef DXF_CHECK_TARGET

bool TDXFmodel::AddLine(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double px1,
                        double py1, double px2, double py2) {
  return StoreLine(-1, sp, ly, co, tp, wd, px1, py1, px2, py2);
}

bool TDXFmodel::AddArc(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double px,
                       double py, double pr, double ph, double ps, double pd, double pk) {
  return StoreArc(-1, sp, ly, co, tp, wd, px, py, pr, ph, ps, pd, pk);
}

bool TDXFmodel::AddTen(int32_t sp, int32_t ly, int32_t co, int32_t wd, int32_t cd, double px,
                       double py, double pa, double pb) {
  return StoreTen(-1, sp, ly, co, wd, cd, px, py, pa, pb);
}

bool TDXFmodel::AddSolid3(int32_t sp, int32_t ly, int32_t co, double px1, double py1, double px2,
                          double py2, double px3, double py3) {
  return StoreSolid3(-1, sp, ly, co, px1, py1, px2, py2, px3, py3);
}

bool TDXFmodel::AddSolid4(int32_t sp, int32_t ly, int32_t co, double px1, double py1, double px2,
                          double py2, double px3, double py3, double px4, double py4) {
  return StoreSolid4(-1, sp, ly, co, px1, py1, px2, py2, px3, py3, px4, py4);
}

bool TDXFmodel::AddMoji(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs, int32_t fl,
                        double px1, double py1, double px2, double py2, double pw, double ph,
                        double pd, double pa, const UString& pf, const UString& ps) {
  return StoreMoji(-1, sp, ly, co, tp, bs, fl, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps, true);
}

bool TDXFmodel::AddMojiA(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs, int32_t fl,
                         double px1, double py1, double px2, double py2, double pw, double ph,
                         double pd, double pa, const UString& pf, const UString& ps) {
  return StoreMoji(-1, sp, ly, co, tp, bs, fl, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps, false);
}

bool TDXFmodel::AddImage(int32_t sp, int32_t ly, double px, double py, double pix, double piy,
                         double psx, double psy, double pa, const UString& pf) {
  return StoreImage(-1, sp, ly, px, py, pix, piy, psx, psy, pa, pf);
}

bool TDXFmodel::AddPLine(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double w1,
                         double w2, bool cf, int32_t n, std::span<const TDXF_PLinePoint> pv) {
  return StorePLine(-1, sp, ly, co, tp, wd, w1, w2, cf, n, pv);
}

bool TDXFmodel::AddDim(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t n,
                       int32_t st, int32_t ba, bool f3, bool f4, bool f5, bool f6, double x0,
                       double y0, double x1, double y1, double x3, double y3, double x4, double y4,
                       double x5, double y5, double x6, double y6, double pl, double pa, double pha,
                       double psa, const UString& pd, const UString& ps) {
  try {
    return StoreDim(-1,
                    TDXF_Dimension{sp, ly, co, tp, wd, n,  st, ba, x0, y0, x1, y1,  f3,  x3, y3,
                                   f4, x4, y4, f5, x5, y5, f6, x6, y6, pl, pa, pha, psa, pd, ps});
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TDXFmodel::AddVPort(int32_t sp, double psc, double pdx, double pdy, double px, double py,
                         double pw, double ph, double pvx, double pvy, double pvh) {
  // Viewport numbers are the count + 1, so they run from 1 in order. mf is false and the extents
  // are 0 until SetVPortMinMax runs. Viewports always go into the model lists.
  TDXF_ViewPort r{Space(sp), static_cast<int32_t>(de.Vport.size()) + 1,
                  px,        py,
                  pw,        ph,
                  pvx,       pvy,
                  pvh,       psc,
                  pdx,       pdy,
                  false,     0.0,
                  0.0,       0.0,
                  0.0};
  return Append(de, kDxfViewport, de.Vport, std::move(r));
}

bool TDXFmodel::AddBlock(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t n,
                         double px, double py, double pa, double pbx, double pby) {
  return StoreBlock(-1, sp, ly, co, tp, wd, n, px, py, pa, pbx, pby);
}

// Block twins: bn must name a block definition (Target(-1) would be the model).

bool TDXFmodel::AddBlockLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                             double px1, double py1, double px2, double py2) {
  // Each block twin refuses a negative bn, so -1 can never put entities into the model through
  // these methods.
  return bn >= 0 && StoreLine(bn, sp, ly, co, tp, wd, px1, py1, px2, py2);
}

bool TDXFmodel::AddBlockArc(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                            double px, double py, double pr, double ph, double ps, double pd,
                            double pk) {
  return bn >= 0 && StoreArc(bn, sp, ly, co, tp, wd, px, py, pr, ph, ps, pd, pk);
}

bool TDXFmodel::AddBlockTen(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t wd, int32_t cd,
                            double px, double py, double pa, double pb) {
  return bn >= 0 && StoreTen(bn, sp, ly, co, wd, cd, px, py, pa, pb);
}

bool TDXFmodel::AddBlockSolid3(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1,
                               double py1, double px2, double py2, double px3, double py3) {
  return bn >= 0 && StoreSolid3(bn, sp, ly, co, px1, py1, px2, py2, px3, py3);
}

bool TDXFmodel::AddBlockSolid4(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1,
                               double py1, double px2, double py2, double px3, double py3,
                               double px4, double py4) {
  return bn >= 0 && StoreSolid4(bn, sp, ly, co, px1, py1, px2, py2, px3, py3, px4, py4);
}

bool TDXFmodel::AddBlockMoji(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                             int32_t fl, double px1, double py1, double px2, double py2, double pw,
                             double ph, double pd, double pa, const UString& pf,
                             const UString& ps) {
  return bn >= 0 &&
         StoreMoji(bn, sp, ly, co, tp, bs, fl, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps, true);
}

bool TDXFmodel::AddBlockMojiA(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp,
                              int32_t bs, int32_t fl, double px1, double py1, double px2,
                              double py2, double pw, double ph, double pd, double pa,
                              const UString& pf, const UString& ps) {
  return bn >= 0 &&
         StoreMoji(bn, sp, ly, co, tp, bs, fl, px1, py1, px2, py2, pw, ph, pd, pa, pf, ps, false);
}

bool TDXFmodel::AddBlockImage(int32_t bn, int32_t sp, int32_t ly, double px, double py, double pix,
                              double piy, double psx, double psy, double pa, const UString& pf) {
  return bn >= 0 && StoreImage(bn, sp, ly, px, py, pix, piy, psx, psy, pa, pf);
}

bool TDXFmodel::AddBlockPLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp,
                              int32_t wd, double w1, double w2, bool cf, int32_t n,
                              std::span<const TDXF_PLinePoint> pv) {
  return bn >= 0 && StorePLine(bn, sp, ly, co, tp, wd, w1, w2, cf, n, pv);
}

bool TDXFmodel::AddBlockDim(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                            int32_t n, int32_t st, int32_t ba, bool f3, bool f4, bool f5, bool f6,
                            double x0, double y0, double x1, double y1, double x3, double y3,
                            double x4, double y4, double x5, double y5, double x6, double y6,
                            double pl, double pa, double pha, double psa, const UString& pd,
                            const UString& ps) {
  if (bn < 0) return false;
  try {
    return StoreDim(bn,
                    TDXF_Dimension{sp, ly, co, tp, wd, n,  st, ba, x0, y0, x1, y1,  f3,  x3, y3,
                                   f4, x4, y4, f5, x5, y5, f6, x6, y6, pl, pa, pha, psa, pd, ps});
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TDXFmodel::AddBlockBlock(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp,
                              int32_t wd, int32_t n, double px, double py, double pa, double pbx,
                              double pby) {
  // A nested insert must also name an existing block definition; AddBlock does not check n.
  if (bn < 0 || n < 0 || static_cast<size_t>(n) >= deBlockDef.size()) return false;
  return StoreBlock(bn, sp, ly, co, tp, wd, n, px, py, pa, pbx, pby);
}

}  // namespace jwwkit
