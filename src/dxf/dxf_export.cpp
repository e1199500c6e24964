// The export routine. Every kind of document is first seen as JWW-shaped
// entity lists (JWW and JWS hold them already; JWC and JWK records are copied
// into that shape), with the few things that differ per kind in DxfSource.
#include "dxf/dxf_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <optional>
#include <span>

#include "attributes/gra_attribute.h"
#include "common/colors.h"
#include "common/geometry.h"
#include "common/image_ref.h"
#include "common/image_size.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dxf/dimension_groups.h"
#include "dxf/dxf_colors.h"
#include "dxf/dxf_defaults.h"
#include "dxf/dxf_export_source.h"
#include "dxf/dxf_model.h"
#include "dxf/layer_count.h"
#include "jww/entity_list.h"
#include "platform/file_system.h"

namespace jwwkit {
namespace {

constexpr double kPi = std::numbers::pi;
// Multiplying radians by this gives degrees, and dividing degrees by it turns them back, as the
// arc sampling further down does.
constexpr double kRadToDeg = 180.0 / kPi;
constexpr int32_t kHojo = 2;  // layer row of auxiliary entities
// Points visited for the block-tree extents at most, so that a hostile tree of
// many large definitions cannot keep the export busy for hours.
constexpr int64_t kTreeExtentBudget = 50'000'000;

// Group numbers of 16 or more fall to group 0, so rows and table indices built from the result
// stay within the 16 groups; for example, nGLayer 20 gives 0.
int32_t GroupOf(const TEntJwwAttr& a) {
  return a.nGLayer < 16 ? a.nGLayer : 0;
}
// Layer numbers of 16 or more fall to layer 0, in the same way as GroupOf.
int32_t LayerOf(const TEntJwwAttr& a) {
  return a.nLayer < 16 ? a.nLayer : 0;
}
// Layer row of an entity: four default layers, then 16 per group.
int32_t RowOf(const TEntJwwAttr& a) {
  // For example, group 2, layer 3 gives row 2 * 16 + 3 + 4 = 39, so the 256 layers take rows 4 to
  // 259. That is the range Layers() creates after the default layers.
  return GroupOf(a) * 16 + LayerOf(a) + 4;
}
// A text starting with this marker is an image reference. The callers also ask for a comma before
// they treat it as an image, so a bare marker text is still written as text.
bool IsImageRef(const UString& s) {
  return s.starts_with(u"^@BM");
}

// Splits at the first line break: CR LF, else CR, else LF.
void SplitMemo(const UString& memo, UString& first, UString& rest) {
  // The kinds are tried in turn, each over the whole memo. For u"a\r\nb", CR LF matches at 1,
  // giving first "a" and rest "b" rather than a rest that starts with LF.
  for (std::u16string_view br : {u"\r\n", u"\r", u"\n"}) {
    const size_t p = memo.find(br);
    if (p != UString::npos) {
      first = memo.substr(0, p);
      rest = memo.substr(p + br.size());
      return;
    }
  }
  // No break at all: the whole memo is the first line and the rest is empty.
  first = memo;
  rest.clear();
}

// Where and how large an entity lands: space, scale and offset.
struct Place {
  // Space number handed to the model's add calls. It is 0 by default, 1 for the base group in
  // space mode 1, and the frame index plus one in space mode 2.
  int32_t spc = 0;
  // An output coordinate is s * (x + half paper, for model entities) + dx; see X() and Y().
  double s = 1, dx = 0, dy = 0;
  bool model = true;  // the model's own entities get the paper shift
  // Group index 0..15, used by Widen() to pick the viewport that a model point widens.
  int32_t group = 0;
};

// Holds the state of one export: references to the source, the input, the settings and the model
// it fills, plus tables worked out in Build's first steps (group scales, pen colours, the block of
// each definition) that the entity writers read later. Every entity writer takes bn (-1 for the
// model's lists, else a DXF block index) and model (true only for the drawing's own entities). It
// asks PlaceOf() for scale and offset, adds to the model and counts successful adds.
class Exporter {
 public:
  // out_folder_ is the folder of FName, or empty when there is no file name, as for a buffer
  // export. hw_ and hh_ are half the paper size.
  Exporter(const DxfSource& src, const DxfExportInput& in, DxfExportSettings& set, TDXFmodel& m,
           const UString& FName)
      : src_(src),
        in_(in),
        set_(set),
        m_(m),
        hw_(in.paper_w / 2),
        hh_(in.paper_h / 2),
        out_folder_(FName.empty() ? UString() : FileDirOf(FName)) {}

  // Fills the model and reports the entities written and the definitions that got a DXF block.
  void Build(int32_t ver, int64_t& entities, int64_t& blocks);

 private:
  // ---- attributes ----
  uint32_t Rgb(int32_t pen) const { return in_.ga->GetAttrColcol(pen); }
  // Colour indices of the pen numbers, worked out once: the search for the
  // nearest colour is the dearest step per entity.
  void MakePenTable() {
    // One entry for each pen number 0..356, so Aci() needs no colour search for them.
    for (size_t pen = 0; pen < pen_aci_.size(); ++pen) {
      const int32_t n = static_cast<int32_t>(pen);
      // JWC documents map pen numbers straight to colour indices. Other kinds go through the
      // attribute's RGB colour and the nearest index.
      pen_aci_[pen] = src_.jwc ? JwcColorToAci(n) : NearestAci(Rgb(n));
    }
  }
  // Pen numbers outside the table are worked out on each call, in the same way as the table.
  int32_t Aci(int32_t pen) const {
    if (pen >= 0 && static_cast<size_t>(pen) < pen_aci_.size())
      return pen_aci_[static_cast<size_t>(pen)];
    return src_.jwc ? JwcColorToAci(pen) : NearestAci(Rgb(pen));
  }
  // The line type number mapping depends on the kind of document.
  int32_t Ltype(int32_t style) const {
    return src_.jwc ? JwcLtypeToDxf(style) : JwwLtypeToDxf(style);
  }
  // g & 15 keeps the index within the table: 17 gives 1, and -1 gives 15.
  double GroupScale(int32_t g) const { return group_scale_[static_cast<size_t>(g & 15)]; }
  // An entity is visible only when both its group and its layer switch are non-zero. Groups or
  // layers missing from the source count as off.
  bool LayerOn(const TEntJwwAttr& a) const {
    const size_t g = static_cast<size_t>(GroupOf(a)), l = g * 16 + LayerOf(a);
    return g < src_.groups.size() && l < src_.layers.size() && src_.groups[g].anGLay != 0 &&
           src_.layers[l].aanLay != 0;
  }

  // ---- steps ----
  void SetUp(int32_t ver);
  void TextContext();
  void UserLtypes();
  void Layers();
  void Styles();
  bool HasPoints() const;
  void Frames();
  void Entities();
  void TreeExtents();

  // ---- entities ----
  template <class Owner>
  void ConvertTarget(int32_t bn, const Owner& o, bool model);
  void Line(int32_t bn, bool model, const TEntJwwLine& l);
  void Arc(int32_t bn, bool model, const TEntJwwEnko& a);
  void Point(int32_t bn, bool model, const TEntJwwTen& t);
  void Text(int32_t bn, bool model, const TEntJwwMoji& t);
  void Image(int32_t bn, bool model, const TEntJwwMoji& t);
  void Dimension(int32_t bn, bool model, const TEntJwwSunpo& d);
  void Solid(int32_t bn, bool model, const TEntJwwSolid& s);
  void Insert(int32_t bn, bool model, const TEntJwwBlock& b);
  void Polylines(int32_t bn, bool model);

  // ---- dimension groups ----
  // A group recognised as a dimension: its members (order positions) and fit.
  struct DimGroup {
    // Half-open: dim_members_[first] up to, but not including, dim_members_[last].
    size_t first, last;  // range of dim_members_
    DimFit fit;
  };
  // Appends the drawable parts of the entity at order position pos to v, leaving v's earlier
  // contents in place.
  void ViewOf(const ConstEntityList& l, size_t pos, DimGroupView& v) const;
  void FindDimGroups(const ConstEntityList& l);
  void DimGroups(int32_t bn, bool model, const ConstEntityList& l);
  void Entity(int32_t bn, bool model, const ConstEntityList& l, size_t pos);

  // The place of an entity of group g; clip gives the frame it touches (space mode 2).
  template <class Clip>
  Place PlaceOf(int32_t g, bool model, Clip clip);
  // The place every member of a dimension picture takes, while one is written.
  std::optional<Place> forced_;
  // Example: a model x of 10 with hw_ 210, s 0.5 and dx 5 gives 0.5 * 220 + 5 = 115. A
  // definition's entity (model false) gets no half-paper shift.
  double X(const Place& p, double x) const { return p.s * (p.model ? x + hw_ : x) + p.dx; }
  double Y(const Place& p, double y) const { return p.s * (p.model ? y + hh_ : y) + p.dy; }
  // Space mode 1: the model's points widen the viewport of their group.
  void Widen(const Place& p, double x, double y) {
    // Only space mode 1 gathers viewport extents, and only from model entities. The point is
    // shifted by half the paper but not scaled, so it stays in the group's own coordinates.
    if (set_.SpaceMode != 1 || !p.model) return;
    m_.SetVPortMinMax(m_.deLgp[static_cast<size_t>(p.group)].n, x + hw_, y + hh_);
  }
  // entities_ counts only the adds that report success.
  void Count(bool ok) {
    if (ok) ++entities_;
  }

  const DxfSource& src_;
  const DxfExportInput& in_;
  DxfExportSettings& set_;
  TDXFmodel& m_;
  const double hw_, hh_;  // half the paper: the shift of the model's coordinates
  // Filled at the start of Build() from the groups' scales; groups the source lacks get 1.0.
  std::array<double, 16> group_scale_{};
  std::array<int32_t, 357> pen_aci_{};  // pen numbers 0..356
  int32_t most_used_ = -1;              // the group whose scale space mode 2 uses
  std::vector<int32_t> def_block_;      // DXF block of each definition, -1 none
  size_t insertable_ = 0;               // blocks an insert may name: not the dimension pictures
  // One byte for each order position of the list being converted, refilled by FindDimGroups() for
  // each list.
  std::vector<uint8_t> dim_taken_;      // order positions that a dimension group takes
  // Order positions of the members of all kept groups; each DimGroup owns one contiguous range of
  // them.
  std::vector<size_t> dim_members_;
  std::vector<DimGroup> dim_groups_;
  // Numbers the "*D" picture blocks. It is never reset, so pictures from the model and from
  // definitions get distinct names.
  int32_t dim_pictures_ = 0;
  int64_t entities_ = 0;
  const UString out_folder_;  // where copied images go
};

void Exporter::Build(int32_t ver, int64_t& entities, int64_t& blocks) {
  // Groups missing from the source get scale 1.0, so GroupScale() always reads a set value.
  for (int32_t g = 0; g < 16; ++g)
    group_scale_[static_cast<size_t>(g)] =
        static_cast<size_t>(g) < src_.groups.size()
            ? LayerScaleOfGroup(src_.groups[static_cast<size_t>(g)].adScale)
            : 1.0;
  // The pen table must exist before Layers() counts colours through Aci().
  MakePenTable();
  // SetUp() clears the model first, so everything added must come after it.
  SetUp(ver);
  // TextContext() passes group_scale_ on, so it follows the loop above.
  TextContext();
  m_.SetLayerNameType(set_.LayerNameType);
  m_.SetTenTransType(set_.PointConversion, set_.PointSize);
  m_.SetMojiStyle(set_.TextStyleMode);
  AddDefaultLtypes(m_, true);
  UserLtypes();
  Layers();
  Styles();
  // The point blocks are added only when a point exists in the model list or in a referenced
  // definition.
  if (HasPoints()) AddPointBlocks(m_);
  // The frames must exist before Entities(): in space mode 2, PlaceOf() clips the base group's
  // entities against them.
  if (set_.SpaceMode == 2) Frames();
  Entities();
  // TreeExtents() widens the same viewports that the entity writers widened, so SetVPortArea()
  // runs only after both.
  if (set_.SpaceMode == 1) {
    TreeExtents();
    m_.SetVPortArea();
  }
  // Dimension pictures are never entered in def_block_, so they are not counted as blocks.
  entities = entities_;
  blocks = static_cast<int64_t>(
      std::count_if(def_block_.begin(), def_block_.end(), [](int32_t b) { return b >= 0; }));
}

void Exporter::SetUp(int32_t ver) {
  // Resets the model; every later add builds on this empty state.
  m_.DataInit();
  m_.SetDXFVer(ver, set_.SpaceMode);
  m_.SetAppName(set_.ExportAppName);
  const ZahyoBox& e = in_.extents;
  // The extents get the same half-paper shift as model coordinates in X() and Y().
  m_.SetPap(e.MinX + hw_, e.MinY + hh_, e.MaxX + hw_, e.MaxY + hh_, in_.paper_w, in_.paper_h);
  // The base group's scale; GroupScale() masks a base group outside 0..15.
  m_.SetScale(GroupScale(set_.BaseLayerGroup));
}

void Exporter::TextContext() {
  UString first, rest;
  SplitMemo(in_.memo, first, rest);
  // Colour indices for pens 1 to 9, found the same way as in MakePenTable().
  std::array<int32_t, 9> pens{};
  for (int32_t i = 0; i < 9; ++i)
    pens[static_cast<size_t>(i)] = src_.jwc ? JwcColorToAci(i + 1) : NearestAci(Rgb(i + 1));
  m_.SetMojiExpInfo(set_.ExpandTextCodes, set_.ExpandTextFormatting, in_.file_name, first, rest,
                    in_.file_date, in_.now, in_.draw_time, in_.print_scale, group_scale_, pens,
                    in_.refs);
}

// The drawing's own SXF line types become rows 33 to 48.
void Exporter::UserLtypes() {
  // Indices 17 to 32 of the drawing's SXF line types. Entries the source lacks are
  // default-constructed and pass through the same name and pattern rules.
  for (int32_t k = 17; k <= 32; ++k) {
    const TEntJwwLineTypeExNo e = static_cast<size_t>(k) < src_.sxf_ltypes.size()
                                      ? src_.sxf_ltypes[static_cast<size_t>(k)]
                                      : TEntJwwLineTypeExNo{};
    UString name = e.astrUDLTypeName;
    // Each occurrence of the two sequences is removed. The search restarts from the front after
    // each removal, so a sequence formed by joining the text around a removed one is removed too.
    for (std::u16string_view seq : {u"^m", u"\\n"})
      for (size_t p = name.find(seq); p != UString::npos; p = name.find(seq))
        name.erase(p, seq.size());
    name = StripControl(name);
    // A name that is empty or blank after cleaning becomes "LType_" with the index, for example
    // "LType_17".
    if (StripBlanks(name).empty()) name = u"LType_" + IntToStr(k);
    const int32_t seg = e.anUDLTypeSegment;
    // Only 2, 4, 6 or 8 segments are kept; any other count becomes 2.
    const int32_t n = seg == 2 || seg == 4 || seg == 6 || seg == 8 ? seg : 2;
    std::array<double, 8> pat{};
    for (int32_t j = 0; j < n; ++j) {
      double v = std::fabs(e.aadUDLTypePitch[static_cast<size_t>(j)]);
      if (!(v > 0.01)) v = 0.01;  // NaN too
      // Even positions are dashes and odd positions are gaps, which are negative. For example,
      // pitches 5 and -2 give a pattern of 5 and -2, and a pitch of 0 gives 0.01.
      pat[static_cast<size_t>(j)] = (j & 1) != 0 ? -v : v;
    }
    // The name gets an "SXF_" prefix and the description carries the index, so two drawings' types
    // with equal names still differ by index.
    m_.AddLtype(u"SXF_" + name, IntToStr(k) + u" SXF-Extended", n,
                std::span<const double>(pat.data(), static_cast<size_t>(n)));
  }
}

void Exporter::Layers() {
  // Tallies, for each of the 256 layers, the colours and line types its entities use, so each
  // layer can take its most used ones.
  TJwLayerCount c;
  if (src_.jwc)
    c.JWC_Init();
  else
    c.JWW_Init();
  // with_ltype false passes -1, so the entity votes for a colour only. own_colour lets a solid
  // vote with its own RGB colour instead of its pen.
  auto count = [&](const TEntJwwAttr& a, bool own_colour, uint32_t colour, bool with_ltype) {
    const int32_t lt = with_ltype ? a.nPenStyle : -1;
    if (src_.jwc)
      c.JWC_CountUp(GroupOf(a) * 16 + LayerOf(a), a.nPenColor, lt);
    else
      c.JWW_CountUpIndex(GroupOf(a), LayerOf(a), own_colour ? NearestAci(colour) : Aci(a.nPenColor),
                         lt);
  };
  auto linear = [&](const TEntJwwAttr& a) {
    // Auxiliary entities (colour 9 or style 9) go to the auxiliary row, so they do not vote for
    // their layer.
    if (a.nPenColor != 9 && a.nPenStyle != 9) count(a, false, 0, true);
  };
  auto coloured = [&](const TEntJwwAttr& a) {
    // Points and texts vote for colour only; their pen style is not a line type.
    if (a.nPenColor != 9) count(a, false, 0, false);
  };
  const TJwwEntities& d = *src_.d;
  const ConstEntityList l = ListOf(d);
  l.ForEachLive([&](const TEntJwwNo& e) {
    switch (e.EntType) {
      case kEntLine:
        if (auto* p = LiveAt(l.line, l.lineN, e.EntNo)) linear(p->att);
        break;
      case kEntEnko:
        if (auto* p = LiveAt(l.enko, l.enkoN, e.EntNo)) linear(p->att);
        break;
      case kEntTen:
        if (auto* p = LiveAt(l.ten, l.tenN, e.EntNo)) coloured(p->att);
        break;
      case kEntMoji:
        if (auto* p = LiveAt(l.moji, l.mojiN, e.EntNo)) coloured(p->att);
        break;
      case kEntSunpo:
        // A dimension votes with its line for colour and type, and with its text for colour.
        if (auto* p = LiveAt(l.sunpo, l.sunpoN, e.EntNo)) {
          linear(p->Sen.att);
          coloured(p->Moji.att);
        }
        break;
      case kEntSolid:
        if (auto* p = LiveAt(l.solid, l.solidN, e.EntNo)) {
          if (p->att.nPenColor == 9) break;
          // Pen colour 10 means the solid carries its own colour in Color.
          if (p->att.nPenColor == 10)
            count(p->att, true, WinColorToAlpha(static_cast<int32_t>(p->Color)), false);
          else
            count(p->att, false, 0, false);
        }
        break;
      default:
        break;
    }
  });
  // The base group is handed to the counter before it works out its maxima; gnmax is then the most
  // used group, negative when there is none.
  c.gnmaxr = set_.BaseLayerGroup;
  c.CaluMax();
  set_.MostUsedLayerGroup = c.gnmax;
  // Without another group in use, the base group's scale stands in.
  most_used_ = c.gnmax >= 0 ? c.gnmax : std::clamp(set_.BaseLayerGroup, 0, 15);

  // The default layers come first, then the 256 group/layer rows in the order that RowOf() numbers
  // them.
  AddDefaultLayers(m_);
  for (int32_t i = 0; i < 256; ++i) {
    const size_t g = static_cast<size_t>(i / 16), li = static_cast<size_t>(i);
    const UString gname = g < src_.groups.size() ? src_.groups[g].aStrGLayName : UString();
    const UString lname = li < src_.layers.size() ? src_.layers[li].aStrLayName : UString();
    // The layer name is built from the group and layer names and then adjusted by the model's
    // naming setting.
    const UString name = m_.AdjustLayerName(i / 16, i % 16, m_.DefautLayerName(i, gname, lname));
    const TJwLayerCount_Work& w = c.cn[li];
    // Without any vote a layer gets colour 7 and line type 1.
    int32_t col = 7, lt = 1;
    // JWC tallies are zero-based, where a value of 0 or more means set, and are shifted by one.
    // JWW tallies already hold the colour index and type number, where a positive value means set.
    if (src_.jwc) {
      if (w.colman >= 0) col = JwcColorToAci(w.colman + 1);
      if (w.ltpman >= 0) lt = w.ltpman + 1;
    } else {
      if (w.colman > 0) col = w.colman;
      if (w.ltpman > 0) lt = w.ltpman;
    }
    // The same visibility rule as LayerOn(), so a layer's state matches what the entity writers
    // see.
    const bool on = g < src_.groups.size() && li < src_.layers.size() &&
                    src_.groups[g].anGLay != 0 && src_.layers[li].aanLay != 0;
    m_.AddLayer(name, col, lt, 0, on, true);
  }
}

void Exporter::Styles() {
  AddDefaultStyles(m_);
  const UString half = u"exthalf2.shx", big = u"extfont2.shx", big_v = u"@extfont2.shx";
  // Mode 2 makes a pair of styles for each font, numbered from 1: "MOJI1" with the font and
  // "MOJI1T" with the "@" vertical form.
  if (set_.TextStyleMode == 2) {
    for (size_t n = 0; n < src_.fonts.size(); ++n) {
      const UString k = IntToStr(static_cast<int64_t>(n) + 1);
      m_.AddStyle(u"MOJI" + k, src_.fonts[n] + u".ttf", UString(), 0, 1, 0, 2, false);
      m_.AddStyle(u"MOJI" + k + u"T", u"@" + src_.fonts[n] + u".ttf", UString(), 0, 1, 0, 2, false);
    }
    return;
  }
  // Mode 1 writes only MOJI1 and MOJI1T. Mode 0 writes MOJI0 and MOJI0T, then MOJI1 to MOJI10 from
  // the text types.
  const UString base = set_.TextStyleMode == 1 ? u"MOJI1" : u"MOJI0";
  m_.AddStyle(base, half, big, 0, 1, 0, 2, false);
  m_.AddStyle(base + u"T", half, big_v, 0, 1, 0, 2, true);
  if (set_.TextStyleMode == 1) return;
  for (int32_t k = 1; k <= 10; ++k) {
    const TEntJwwMojiType t = static_cast<size_t>(k - 1) < src_.text_types.size()
                                  ? src_.text_types[static_cast<size_t>(k - 1)]
                                  : TEntJwwMojiType{};
    // Width factor is width over height; for example, 3 / 4 gives 0.75. A zero height or a
    // non-finite ratio gives 1.
    const double w =
        t.adMojiY != 0 && std::isfinite(t.adMojiX / t.adMojiY) ? t.adMojiX / t.adMojiY : 1.0;
    const UString name = u"MOJI" + IntToStr(k);
    m_.AddStyle(name, half, big, 0, w, 0, t.adMojiY, false);
    m_.AddStyle(name + u"T", half, big_v, 0, w, 0, t.adMojiY, true);
  }
}

bool Exporter::HasPoints() const {
  const TJwwEntities& d = *src_.d;
  bool any = false;
  // The model walk always runs to its end; only the definition loop stops early once a point has
  // been found.
  ListOf(d).ForEachLive([&](const TEntJwwNo& e) { any |= e.EntType == kEntTen; });
  for (const TEntJwwBlockDef& b : Definitions(d)) {
    if (any) break;
    // Only definitions that are referenced are searched, since only those become blocks.
    if (b.ref_flag) ListOf(b).ForEachLive([&](const TEntJwwNo& e) { any |= e.EntType == kEntTen; });
  }
  return any;
}

// A number of at most eight digits right after one of the markers.
int32_t FrameNumber(const UString& s) {
  // The earliest marker wins: in "a n=12 N=3", "n=" at 2 comes before "N=" at 7, giving 12.
  size_t at = UString::npos;
  size_t len = 0;
  for (std::u16string_view mk : {u"N=", u"n=", u"N:", u"n:", u"Ｎ＝", u"ｎ＝", u"Ｎ：", u"ｎ："}) {
    const size_t p = s.find(mk);
    if (p < at) {
      at = p;
      len = mk.size();
    }
  }
  // Without a marker, or without a digit after it, the frame gets 99999999, so it sorts after
  // every numbered frame.
  if (at == UString::npos) return 99999999;
  UString digits;
  // Only ASCII digits count, at most eight of them: "N=123456789" gives 12345678.
  for (size_t i = at + len; i < s.size() && digits.size() < 8 && s[i] >= u'0' && s[i] <= u'9'; ++i)
    digits += s[i];
  return digits.empty() ? 99999999 : StrToIntZ(digits);
}

// The number just before the first percent sign, or 0 when there is none.
double FramePercent(const UString& s) {
  // The earlier of the ASCII and the full-width percent sign is used.
  size_t p = s.find(u'%');
  const size_t q = s.find(u'％');
  if (q < p) p = q;
  if (p == UString::npos) return 0;
  size_t b = p;
  // Walks back over digits and dots: "A3 50.5%" gives "50.5". A sign with nothing numeric before
  // it gives 0.
  while (b > 0 && ((s[b - 1] >= u'0' && s[b - 1] <= u'9') || s[b - 1] == u'.'))
    --b;
  return b < p ? StrToFloatZ(UStringView(s).substr(b, p - b)) : 0;
}

void Exporter::Frames() {
  const TJwwEntities& d = *src_.d;
  const ConstEntityList l = ListOf(d);
  // Frame lines are collected between InitZwhv(true) and InitZwhv(false), with Zw_SearchBox() run
  // in between.
  m_.InitZwhv(true);
  l.ForEachLive([&](const TEntJwwNo& e) {
    if (e.EntType != kEntLine) return;
    const TEntJwwLine* p = LiveAt(l.line, l.lineN, e.EntNo);
    // A frame line is visible, has colour 9 and style 16, and has width 200; other lines are
    // ignored.
    if (!p || !LayerOn(p->att) || p->att.nPenColor != 9 || p->att.nPenStyle != 16 ||
        p->att.nPenWidth != 200)
      return;
    const double ax = std::fabs(p->start_x - p->end_x), ay = std::fabs(p->start_y - p->end_y);
    // Horizontal means at least 1 long in x and within 1.0E-8 in y; vertical is the reverse.
    // Slanted or short lines are dropped.
    if (ax >= 1 && ay <= 1.0E-8)
      m_.Zw_AddH(p->start_x, p->start_y, p->end_x, p->end_y);
    else if (ax <= 1.0E-8 && ay >= 1)
      m_.Zw_AddV(p->start_x, p->start_y, p->end_x, p->end_y);
  });
  m_.Zw_SearchBox();
  m_.InitZwhv(false);

  // Positive frame paper sizes in the settings override the drawing's paper.
  const double fw = set_.FramePaperWidth > 0 ? set_.FramePaperWidth : in_.paper_w;
  const double fh = set_.FramePaperHeight > 0 ? set_.FramePaperHeight : in_.paper_h;
  const std::u16string_view mark = u"【印刷原点】";
  l.ForEachLive([&](const TEntJwwNo& e) {
    if (e.EntType != kEntMoji) return;
    const TEntJwwMoji* t = LiveAt(l.moji, l.mojiN, e.EntNo);
    // A print-origin text is visible, has colour 9, has a type that is a multiple of 100, is not
    // an image reference, and starts with the marker.
    if (!t || !LayerOn(t->att) || t->att.nPenColor != 9 || t->nMojiShu % 100 != 0 ||
        IsImageRef(t->str) || !t->str.starts_with(mark))
      return;
    const UString rest = t->str.substr(mark.size());
    double p = FramePercent(rest);
    // A missing, NaN or out-of-range percent counts as 100.
    if (!(p >= 0.001 && p <= 1000000)) p = 100;
    const double f = p / 100;
    // The frame is the paper divided by the print scale: 420 wide at 50% gives 840.
    double a = fw / f, b = fh / f;
    // Either keyword turns the frame, swapping its width and height.
    if (rest.find(u"回転") != UString::npos || rest.find(u"逆転") != UString::npos) std::swap(a, b);
    int32_t pos = src_.print_origin;
    // Origins outside 0..8 fall to 4, the centre.
    if (pos < 0 || pos > 8) pos = 4;
    // The origin is a 3 x 3 grid: the column is pos % 3 and the row is pos / 3, each in half-frame
    // steps. For pos 4 the text marks the centre (x1 = x - a / 2); for pos 0 it marks the lower
    // left corner.
    const double x1 = t->start_x - a * (pos % 3) / 2, y1 = t->start_y - b * (pos / 3) / 2;
    m_.Zw_AddW(FrameNumber(rest), x1, x1 + a, y1, y1 + b);
  });
  // Without any frame, one frame numbered 0 covers the paper centred on the origin.
  if (m_.zw_w.empty()) m_.Zw_AddW(0, -hw_, hw_, -hh_, hh_);
  m_.Zw_SortN();
}

template <class Clip>
Place Exporter::PlaceOf(int32_t g, bool model, Clip clip) {
  // While a dimension picture is written, every member takes the dimension's place unchanged.
  if (forced_) return *forced_;
  Place p;
  p.model = model;
  p.group = g & 15;
  const TDXF_LGroup& lg = m_.deLgp[static_cast<size_t>(p.group)];
  switch (set_.SpaceMode) {
    // Mode 1: the base group goes to space 1 and other groups to space 0. Each group has its own
    // scale and, for model entities, its own offset.
    case 1:
      p.spc = p.group == set_.BaseLayerGroup ? 1 : 0;
      p.s = lg.sc;
      if (model) {
        p.dx = lg.dx;
        p.dy = lg.dy;
      }
      break;
    case 2: {
      // Mode 2: every group takes the most used group's scale, and only base-group entities look
      // for a frame. clip() is called only then, so other groups skip the clipping work.
      p.s = GroupScale(most_used_);
      if (p.group != set_.BaseLayerGroup) break;
      const int32_t f = clip();
      if (f < 0) break;
      p.spc = f + 1;
      // A model entity in frame f is drawn at scale 1 with the frame's lower left corner at the
      // origin: X gives (x + hw_) - (hw_ + x1) = x - x1.
      if (model) {
        const TJwZumenWakuWork& w = m_.zw_w[static_cast<size_t>(f)];
        p.s = 1;
        p.dx = -(hw_ + w.x1);
        p.dy = -(hh_ + w.y1);
      }
      break;
    }
    // Any other mode uses the group's scale, space 0 and no offset.
    default:
      p.s = lg.sc;
      break;
  }
  return p;
}

void Exporter::Entities() {
  // The model's group scales are set here so that PlaceOf() reads lg.sc for them.
  for (size_t g = 0; g < 16; ++g)
    m_.deLgp[g].sc = group_scale_[g];
  m_.SetLgp(set_.BaseLayerGroup, most_used_);
  const TJwwEntities& d = *src_.d;
  const auto defs = Definitions(d);
  // -1 marks definitions that get no block; only referenced ones are added.
  def_block_.assign(defs.size(), -1);
  for (size_t i = 0; i < defs.size(); ++i) {
    const TEntJwwBlockDef& b = defs[i];
    if (!b.ref_flag) continue;
    UString name = b.strName;
    // The name is cut at this marker, so the block carries only the part before it.
    const size_t cut = name.find(u"@@SfigorgFlag@@");
    if (cut != UString::npos) name.resize(cut);
    // The block takes the definition's number, which Insert() later looks up through
    // GetBlockIdx().
    def_block_[i] = m_.AddBlockDef(name, static_cast<int32_t>(b.nNumber));
  }
  // Taken before any "*D" picture exists, so Insert() can never name a picture.
  insertable_ = m_.deBlockDef.size();
  // The model list is converted first, then each definition that got a block, into that block.
  ConvertTarget(-1, d, true);
  for (size_t i = 0; i < defs.size(); ++i)
    if (def_block_[i] >= 0) ConvertTarget(def_block_[i], defs[i], false);
}

// Room for what a list of the drawing becomes, so that a large drawing's
// model lists do not grow by copying (nor hold twice their size meanwhile).
void Reserve(TDXF_EntityLists& t, const ConstEntityList& l) {
  // Arcs are counted by the same test that ArcOf() and the model use: a flatness not 1 gives an
  // ellipse, else the whole flag gives a circle, else an arc.
  size_t circles = 0, arcs = 0, ellipses = 0;
  for (const TEntJwwEnko& c : l.Arcs()) {
    if (std::fabs(c.dHenpeiRitsu - 1) > 1.0E-12)
      ++ellipses;
    else if (c.bZenEnFlg != 0)
      ++circles;
    else
      ++arcs;
  }
  const size_t dims = l.Dimensions().size(), points = l.Points().size();
  // A dimension may write three lines, two points and a text, hence the extra room for each
  // dimension.
  t.No.reserve(t.No.size() + l.no.size() + 3 * dims);
  t.Line.reserve(t.Line.size() + l.Lines().size() + 3 * dims);
  // Points are counted with circles as well, since a temporary point becomes a circle.
  t.Circ.reserve(t.Circ.size() + circles + points);
  t.Arc.reserve(t.Arc.size() + arcs);
  t.Elli.reserve(t.Elli.size() + ellipses);
  t.Ten.reserve(t.Ten.size() + points + 2 * dims);
  t.Moji.reserve(t.Moji.size() + l.Texts().size() + dims);
  size_t chars = 0;
  for (const TEntJwwMoji& m : l.Texts())
    chars += m.str.size();
  t.MojiText.reserve(t.MojiText.size() + chars);
  t.Block.reserve(t.Block.size() + l.Inserts().size());
}

template <class Owner>
void Exporter::ConvertTarget(int32_t bn, const Owner& o, bool model) {
  const ConstEntityList l = ListOf(o);
  try {
    // A block index outside the model's definitions gets no reservation, but conversion still goes
    // on.
    if (bn < 0)
      Reserve(m_.de, l);
    else if (static_cast<size_t>(bn) < m_.deBlockDef.size())
      Reserve(m_.deBlockDef[static_cast<size_t>(bn)].dm, l);
  } catch (const std::bad_alloc&) {
    // The lists grow as they go, and fail there if they must.
  }
  // Images first, so that the pictures lie under the drawing.
  l.ForEachLive([&](const TEntJwwNo& e) {
    // Images go first and only from texts with the marker and a comma; Text() skips the same
    // texts.
    if (e.EntType != kEntMoji) return;
    const TEntJwwMoji* t = LiveAt(l.moji, l.mojiN, e.EntNo);
    if (t && IsImageRef(t->str) && t->str.find(u',') != UString::npos) Image(bn, model, *t);
  });
  // The joining work is cleared before each list, so polylines never mix entities of different
  // lists.
  if (set_.JoinPolylines) m_.Pw_Init();
  const bool dims = set_.ConvertDimensionGroups;
  // Grouped members found here are skipped in the walk below and written by DimGroups() instead.
  if (dims) FindDimGroups(l);
  l.ForEachLive([&](const TEntJwwNo& e) {
    // The order position is recovered from the element's address, which needs the walk to hand out
    // references into l.no itself.
    const size_t pos = static_cast<size_t>(&e - l.no.data());
    if (!dims || dim_taken_[pos] == 0) Entity(bn, model, l, pos);
  });
  if (dims) DimGroups(bn, model, l);
  if (set_.JoinPolylines) {
    // Polylines gathered by Line() and Arc() during the walk are written after it, then the work
    // is cleared.
    Polylines(bn, model);
    m_.Pw_Init();
  }
}

bool Auxiliary(const TEntJwwAttr& a) {
  return a.nPenColor == 9 || a.nPenStyle == 9;
}

// Writes one line, or hands it to polyline joining.
void Exporter::Line(int32_t bn, bool model, const TEntJwwLine& l) {
  const TEntJwwAttr& a = l.att;
  // Lines with coinciding ends are dropped.
  if (SamePoint12(l.start_x, l.start_y, l.end_x, l.end_y)) return;
  // Joining takes grouped lines with the flag bits clear, but never while a dimension picture is
  // written. The combined row passed has no +4; Polylines() adds it.
  if (set_.JoinPolylines && !forced_ && (a.sFlg & 0x2020) == 0 && a.lGroup != 0) {
    m_.Pw_AddEnt(static_cast<int32_t>(a.lGroup), 0, 1, GroupOf(a) * 16 + LayerOf(a), a.nPenColor,
                 a.nPenStyle, a.nPenWidth, l.start_x, l.start_y, l.end_x, l.end_y, 0);
    return;
  }
  const Place p = PlaceOf(GroupOf(a), model,
                          [&] { return m_.Zw_ClipLine(l.start_x, l.start_y, l.end_x, l.end_y); });
  Widen(p, l.start_x, l.start_y);
  Widen(p, l.end_x, l.end_y);
  // Auxiliary lines go to the auxiliary row whatever their group and layer.
  const int32_t ly = Auxiliary(a) ? kHojo : RowOf(a);
  const int32_t co = Aci(a.nPenColor), lt = Ltype(a.nPenStyle), wd = WidthToLineweight(a.nPenWidth);
  const double x1 = X(p, l.start_x), y1 = Y(p, l.start_y), x2 = X(p, l.end_x), y2 = Y(p, l.end_y);
  Count(bn < 0 ? m_.AddLine(p.spc, ly, co, lt, wd, x1, y1, x2, y2)
               : m_.AddBlockLine(bn, p.spc, ly, co, lt, wd, x1, y1, x2, y2));
}

// An arc's start and sweep in degrees with a positive sweep; a whole curve
// sweeps 360.
struct ArcDeg {
  double start, sweep, flat, tilt;
};
// Example: start pi/2 with sweep -pi/2 gives start 90 and sweep -90, turned into start 0 and sweep
// 90. A whole curve ignores both and gives 0 and 360.
ArcDeg ArcOf(double t0, double sweep, bool whole, double flat, double tilt) {
  ArcDeg r{t0 * kRadToDeg, sweep * kRadToDeg, flat, tilt * kRadToDeg};
  if (whole) {
    r.start = 0;
    r.sweep = 360;
  } else if (r.sweep < 0) {
    r.start += r.sweep;
    r.sweep = -r.sweep;
  }
  // Flatness within 1.0E-12 of 1 is snapped to exactly 1, so the model sees a true circle.
  if (std::fabs(r.flat - 1) <= 1.0E-12) r.flat = 1;
  return r;
}

void Exporter::Arc(int32_t bn, bool model, const TEntJwwEnko& c) {
  const TEntJwwAttr& a = c.att;
  const bool whole = c.bZenEnFlg != 0;
  // Only circular, grouped, partial arcs with the flag bits clear join polylines. A sweep near 0
  // or near a full turn is written as an arc instead.
  if (set_.JoinPolylines && !forced_ && !whole && std::fabs(c.dHenpeiRitsu - 1) <= 1.0E-12 &&
      (a.sFlg & 0x60) == 0 && a.lGroup != 0 && std::fabs(c.radEnkoKaku) > 1.0E-12 &&
      std::fabs(std::fabs(c.radEnkoKaku) - 2 * kPi) > 1.0E-12) {
    double sx, sy, ex, ey, tx, ty;
    // Only the end points are used here; the tangent point outputs go unused.
    ArcEndsTangent(c.start_x, c.start_y, c.dHankei, 1, c.radKaishiKaku, c.radEnkoKaku,
                   c.radKatamukiKaku, sx, sy, ex, ey, tx, ty);
    // Kind 2 marks an arc, and its sweep is passed in radians.
    m_.Pw_AddEnt(static_cast<int32_t>(a.lGroup), 0, 2, GroupOf(a) * 16 + LayerOf(a), a.nPenColor,
                 a.nPenStyle, a.nPenWidth, sx, sy, ex, ey, c.radEnkoKaku);
    return;
  }
  const ArcDeg d = ArcOf(c.radKaishiKaku, c.radEnkoKaku, whole, c.dHenpeiRitsu, c.radKatamukiKaku);
  const Place p = PlaceOf(GroupOf(a), model, [&] {
    return m_.Zw_ClipArc(c.start_x, c.start_y, c.dHankei, d.flat, d.start, d.sweep, d.tilt);
  });
  // 33 points along the sweep widen the viewport, so bulging arcs are covered and not just their
  // ends.
  if (set_.SpaceMode == 1 && model)
    for (int32_t i = 0; i <= 32; ++i) {
      double x, y;
      EllipsePoint(x, y, c.start_x, c.start_y, c.dHankei, d.flat, c.radKatamukiKaku,
                   (d.start + d.sweep * i / 32) / kRadToDeg);
      Widen(p, x, y);
    }
  const int32_t ly = Auxiliary(a) ? kHojo : RowOf(a);
  const int32_t co = Aci(a.nPenColor), lt = Ltype(a.nPenStyle), wd = WidthToLineweight(a.nPenWidth);
  // The radius is scaled by the place's scale; the centre goes through X() and Y().
  const double x = X(p, c.start_x), y = Y(p, c.start_y), r = c.dHankei * p.s;
  Count(bn < 0
            ? m_.AddArc(p.spc, ly, co, lt, wd, x, y, r, d.flat, d.start, d.sweep, d.tilt)
            : m_.AddBlockArc(bn, p.spc, ly, co, lt, wd, x, y, r, d.flat, d.start, d.sweep, d.tilt));
}

void Exporter::Point(int32_t bn, bool model, const TEntJwwTen& t) {
  const TEntJwwAttr& a = t.att;
  const Place p = PlaceOf(GroupOf(a), model, [&] { return m_.Zw_ClipTen(t.start_x, t.start_y); });
  Widen(p, t.start_x, t.start_y);
  const double x = X(p, t.start_x), y = Y(p, t.start_y);
  // A temporary point becomes a circle of PointSize radius on the auxiliary row, with zero colour,
  // type and width.
  if (t.bKariten != 0) {
    const double r = p.s * set_.PointSize;
    Count(bn < 0 ? m_.AddArc(p.spc, kHojo, 0, 0, 0, x, y, r, 1, 0, 360, 0)
                 : m_.AddBlockArc(bn, p.spc, kHojo, 0, 0, 0, x, y, r, 1, 0, 360, 0));
    return;
  }
  const int32_t ly = a.nPenColor == 9 ? kHojo : RowOf(a);
  const int32_t co = Aci(a.nPenColor);
  int32_t code = 0, wd = 5;
  double angle = 0, scale;
  // Style 100 is a symbol point with its own code, angle and factor. Other points take their size
  // from the pen's point size plus half its width.
  if (a.nPenStyle == 100) {
    code = static_cast<int32_t>(t.nCode);
    angle = t.radKaitenKaku * kRadToDeg;
    scale = p.s * t.dBairitsu;
    wd = 0;
  } else {
    scale = p.s * (in_.ga->GetAttrColten(a.nPenColor) + in_.ga->GetAttrColwid(a.nPenColor) / 2);
  }
  Count(bn < 0 ? m_.AddTen(p.spc, ly, co, wd, code, x, y, angle, scale)
               : m_.AddBlockTen(bn, p.spc, ly, co, wd, code, x, y, angle, scale));
}

void Exporter::Text(int32_t bn, bool model, const TEntJwwMoji& t) {
  // Image references are written by Image(), and zero-length texts are dropped.
  if (IsImageRef(t.str) && t.str.find(u',') != UString::npos) return;
  if (SamePoint12(t.start_x, t.start_y, t.end_x, t.end_y)) return;
  const TEntJwwAttr& a = t.att;
  // The text type becomes an even style number: type 3 gives 8, or 9 when vertical.
  int32_t type = static_cast<int32_t>(t.nMojiShu % 100) * 2 + 2;
  // Flag 2 is set when the ten-thousands digit of nMojiShu is odd.
  int32_t flags = ((t.nMojiShu / 10000) % 2) != 0 ? 2 : 0;
  double w = t.dSizeX, h = t.dSizeY;
  // Most texts are horizontal: their font is passed on without a copy.
  UString vertical_font;
  const UString* font = &t.strFontName;
  double x1 = t.start_x, y1 = t.start_y, x2 = t.end_x, y2 = t.end_y;
  const double ang = std::atan2(y2 - y1, x2 - x1);
  // Vertical text swaps width and height, takes the "@" font form, sets flag 1 and uses the "T"
  // style number. Outside mode 2 its base line is moved half the swapped height to the left of its
  // direction.
  if ((a.sFlg & 0x20) != 0) {
    std::swap(w, h);
    vertical_font = u"@" + t.strFontName;
    font = &vertical_font;
    flags |= 1;
    ++type;
    if (set_.TextStyleMode != 2) {
      const double ox = -std::sin(ang) * h / 2, oy = std::cos(ang) * h / 2;
      x1 += ox;
      y1 += oy;
      x2 += ox;
      y2 += oy;
    }
  }
  // The text's box: its base line and that line moved up by the height.
  const double ux = -std::sin(ang) * h, uy = std::cos(ang) * h;
  // Clipping uses all four corners of the text box, so a text crossing a frame edge is judged by
  // its whole area.
  const Place p = PlaceOf(GroupOf(a), model, [&] {
    return m_.Zw_ClipSquare(x1, y1, x2, y2, x2 + ux, y2 + uy, x1 + ux, y1 + uy);
  });
  Widen(p, x1, y1);
  Widen(p, x2, y2);
  Widen(p, x1 + ux, y1 + uy);
  Widen(p, x2 + ux, y2 + uy);
  const int32_t ly = a.nPenColor == 9 ? kHojo : RowOf(a);
  const int32_t co = Aci(a.nPenColor);
  const double deg = ang * kRadToDeg;
  const double px1 = X(p, x1), py1 = Y(p, y1), px2 = X(p, x2), py2 = Y(p, y2);
  // Sizes and spacing are scaled by the place's scale; the angle is the base line's direction in
  // degrees.
  Count(bn < 0 ? m_.AddMoji(p.spc, ly, co, type, a.nPenStyle, flags, px1, py1, px2, py2, w * p.s,
                            h * p.s, t.dKankaku * p.s, deg, *font, t.str)
               : m_.AddBlockMoji(bn, p.spc, ly, co, type, a.nPenStyle, flags, px1, py1, px2, py2,
                                 w * p.s, h * p.s, t.dKankaku * p.s, deg, *font, t.str));
}

// The file an image reference names. "%temp%" names one of the drawing's
// embedded images, which lie flat in the image folder: a name that would
// climb out of it, or any name without an image folder, gives nothing.
UString ImagePath(const UString& path, const UString& folder) {
  static constexpr std::u16string_view kTemp = u"%temp%";
  if (path.size() < kTemp.size() || StrUpper(path.substr(0, kTemp.size())) != u"%TEMP%")
    return path;
  UString name = path.substr(kTemp.size());
  // Leading slashes and backslashes are dropped before the name is checked.
  while (!name.empty() && (name.front() == u'\\' || name.front() == u'/'))
    name.erase(0, 1);
  // A name with a folder separator or a colon, ".", "..", or an empty name gives nothing.
  if (folder.empty() || name.empty() || name == u"." || name == u".." ||
      name.find_first_of(u"\\/:") != UString::npos)
    return UString();
  return AddPathDelim(folder) + name;
}

void Exporter::Image(int32_t bn, bool model, const TEntJwwMoji& t) {
  UString ref;
  double w = 0, h = 0, d3 = 0, d4 = 0, scale = 1, angle = 0;
  int32_t i1 = 0, i2 = 0, i3 = 0;
  // Only ref, w and angle are used below; the other parsed values are ignored.
  ImageRefParse(t.str, ref, w, h, d3, d4, scale, angle, i1, i2, i3);
  const UString path = ImagePath(ref, in_.image_folder);
  int32_t pw = 0, ph = 0;
  // An image of no known size cannot be placed: it is left out.
  if (path.empty() || !GetImageSize(path, pw, ph) || pw <= 0 || ph <= 0) return;
  // The height follows the image's pixel shape: width 100 with 640 x 480 pixels gives 75.
  h = w * ph / pw;
  const TEntJwwAttr& a = t.att;
  const Place p = PlaceOf(GroupOf(a), model, [&] { return m_.Zw_ClipTen(t.start_x, t.start_y); });
  Widen(p, t.start_x, t.start_y);
  // The image is listed for copying into the output folder, with its scaled size.
  m_.AddFList(path, out_folder_, pw, ph, w * p.s, h * p.s, 0);
  const double x = X(p, t.start_x), y = Y(p, t.start_y);
  // Images always take the entity's own row, even for colour 9.
  Count(bn < 0
            ? m_.AddImage(p.spc, RowOf(a), x, y, pw, ph, w * p.s, h * p.s, angle, path)
            : m_.AddBlockImage(bn, p.spc, RowOf(a), x, y, pw, ph, w * p.s, h * p.s, angle, path));
}

void Exporter::Dimension(int32_t bn, bool model, const TEntJwwSunpo& d) {
  // The dimension line is always written; SXF dimensions add two extension lines and two points.
  // Each part goes through its own writer, so lines may join polylines.
  Line(bn, model, d.Sen);
  if (d.bSxfMode != 0) {
    Line(bn, model, d.Ho1);
    Line(bn, model, d.Ho2);
    Point(bn, model, d.Te1);
    Point(bn, model, d.Te2);
  }
  Text(bn, model, d.Moji);
}

void Exporter::Solid(int32_t bn, bool model, const TEntJwwSolid& s) {
  const TEntJwwAttr& a = s.att;
  const int32_t ly = a.nPenColor == 9 ? kHojo : RowOf(a);
  // Pen colour 10 uses the solid's own colour.
  const int32_t co = a.nPenColor == 10 ? NearestAci(WinColorToAlpha(static_cast<int32_t>(s.Color)))
                                       : Aci(a.nPenColor);
  const int32_t style = a.nPenStyle;
  // Curved solids reuse the record: end_x is the radius, end_y the flatness, DPoint2_x the tilt,
  // DPoint2_y the start, DPoint3_x the sweep and DPoint3_y the kind or inner radius.
  if (style >= kSolidCurved) {
    const double cx = s.start_x, cy = s.start_y, r = s.end_x, k = s.end_y, tilt = s.DPoint2_x;
    const double kind = s.DPoint3_y;
    // A kind of 100 on a curved or elliptic solid, or a sweep of a full turn, makes the shape
    // whole.
    const bool whole =
        ((style == kSolidCurved || style == kSolidEllipse) && std::fabs(kind - 100) <= 1.0E-12) ||
        std::fabs(s.DPoint3_x) >= 2 * kPi - 1.0E-12;
    const ArcDeg d = ArcOf(s.DPoint2_y, s.DPoint3_x, whole, k, tilt);
    const Place p = PlaceOf(GroupOf(a), model, [&] {
      return m_.Zw_ClipArc(cx, cy, r, d.flat, d.start, d.sweep, d.tilt);
    });
    // Point i of 72 along the sweep at radius rr, in the unshifted coordinates of the record.
    auto at = [&](double rr, int32_t i, double& x, double& y) {
      EllipsePoint(x, y, cx, cy, rr, d.flat, tilt, (d.start + d.sweep * i / 72) / kRadToDeg);
    };
    if (set_.SpaceMode == 1 && model)
      for (int32_t i = 0; i <= 72; i += 9) {
        double x, y;
        at(r, i, x, y);
        Widen(p, x, y);
      }
    // Curved styles other than these three are written as an arc outline with line type 1, not
    // filled.
    if (style != kSolidCurved && style != kSolidRing && style != kSolidRingOther) {
      // A filled ellipse: its outline.
      const int32_t wd = WidthToLineweight(a.nPenWidth);
      Count(bn < 0 ? m_.AddArc(p.spc, ly, co, 1, wd, X(p, cx), Y(p, cy), r * p.s, d.flat, d.start,
                               d.sweep, d.tilt)
                   : m_.AddBlockArc(bn, p.spc, ly, co, 1, wd, X(p, cx), Y(p, cy), r * p.s, d.flat,
                                    d.start, d.sweep, d.tilt));
      return;
    }
    if (style == kSolidCurved) {
      double ax = cx, ay = cy;
      // Kind 5 fans the triangles from the middle of the chord. Other non-zero kinds of a partial
      // shape fan from the tangent point that ArcEndsTangent() returns; otherwise the fan starts
      // at the centre.
      if (!whole && std::fabs(kind - 5) <= 1.0E-12) {
        double sx, sy, ex, ey;
        at(r, 0, sx, sy);
        at(r, 72, ex, ey);
        ax = (sx + ex) / 2;
        ay = (sy + ey) / 2;
      } else if (!whole && std::fabs(kind) > 1.0E-12) {
        double sx, sy, ex, ey;
        ArcEndsTangent(cx, cy, r, d.flat, d.start / kRadToDeg, d.sweep / kRadToDeg, tilt, sx, sy,
                       ex, ey, ax, ay);
      }
      double px, py;
      at(r, 0, px, py);
      // 72 triangles from the anchor to each step of the outline.
      for (int32_t i = 1; i <= 72; ++i) {
        double qx, qy;
        at(r, i, qx, qy);
        Count(bn < 0 ? m_.AddSolid3(p.spc, ly, co, X(p, ax), Y(p, ay), X(p, px), Y(p, py), X(p, qx),
                                    Y(p, qy))
                     : m_.AddBlockSolid3(bn, p.spc, ly, co, X(p, ax), Y(p, ay), X(p, px), Y(p, py),
                                         X(p, qx), Y(p, qy)));
        px = qx;
        py = qy;
      }
      return;
    }
    // A ring sector; the record keeps the inner radius.
    const double ri = std::isfinite(kind) ? std::min(std::fabs(kind), std::fabs(r)) : 0;
    double ox, oy, ix, iy;
    at(r, 0, ox, oy);
    at(ri, 0, ix, iy);
    // 72 four-sided pieces between the outer and inner curves.
    for (int32_t i = 1; i <= 72; ++i) {
      double qx, qy, jx, jy;
      at(r, i, qx, qy);
      at(ri, i, jx, jy);
      Count(bn < 0 ? m_.AddSolid4(p.spc, ly, co, X(p, ox), Y(p, oy), X(p, qx), Y(p, qy), X(p, jx),
                                  Y(p, jy), X(p, ix), Y(p, iy))
                   : m_.AddBlockSolid4(bn, p.spc, ly, co, X(p, ox), Y(p, oy), X(p, qx), Y(p, qy),
                                       X(p, jx), Y(p, jy), X(p, ix), Y(p, iy)));
      ox = qx;
      oy = qy;
      ix = jx;
      iy = jy;
    }
    return;
  }
  // Corners in outline order; repeated neighbours fall together.
  const std::array<double, 8> c4{s.start_x,   s.start_y,   s.end_x,     s.end_y,
                                 s.DPoint2_x, s.DPoint2_y, s.DPoint3_x, s.DPoint3_y};
  std::array<double, 8> c{};
  int32_t n = 0;
  // Corners repeated by an earlier one are dropped, so a square given as a, b, c, c becomes a
  // triangle.
  for (int32_t i = 0; i < 4; ++i) {
    const double x = c4[static_cast<size_t>(2 * i)], y = c4[static_cast<size_t>(2 * i + 1)];
    bool seen = false;
    for (int32_t j = 0; j < n && !seen; ++j)
      seen = SamePoint12(x, y, c[static_cast<size_t>(2 * j)], c[static_cast<size_t>(2 * j + 1)]);
    if (seen) continue;
    c[static_cast<size_t>(2 * n)] = x;
    c[static_cast<size_t>(2 * n + 1)] = y;
    ++n;
  }
  // Fewer than two distinct corners write nothing.
  if (n < 2) return;
  // Clipping uses the four corners as recorded, repeats included.
  const Place p = PlaceOf(GroupOf(a), model, [&] {
    return m_.Zw_ClipSquare(c4[0], c4[1], c4[2], c4[3], c4[4], c4[5], c4[6], c4[7]);
  });
  for (int32_t i = 0; i < n; ++i)
    Widen(p, c[static_cast<size_t>(2 * i)], c[static_cast<size_t>(2 * i + 1)]);
  auto px = [&](int32_t i) { return X(p, c[static_cast<size_t>(2 * i)]); };
  auto py = [&](int32_t i) { return Y(p, c[static_cast<size_t>(2 * i + 1)]); };
  // Two distinct corners give a line of type 1, three a triangle, four a quadrilateral.
  if (n == 2) {
    const int32_t lt = 1, wd = WidthToLineweight(a.nPenWidth);
    Count(bn < 0 ? m_.AddLine(p.spc, ly, co, lt, wd, px(0), py(0), px(1), py(1))
                 : m_.AddBlockLine(bn, p.spc, ly, co, lt, wd, px(0), py(0), px(1), py(1)));
  } else if (n == 3) {
    Count(bn < 0 ? m_.AddSolid3(p.spc, ly, co, px(0), py(0), px(1), py(1), px(2), py(2))
                 : m_.AddBlockSolid3(bn, p.spc, ly, co, px(0), py(0), px(1), py(1), px(2), py(2)));
  } else {
    Count(bn < 0
              ? m_.AddSolid4(p.spc, ly, co, px(0), py(0), px(1), py(1), px(2), py(2), px(3), py(3))
              : m_.AddBlockSolid4(bn, p.spc, ly, co, px(0), py(0), px(1), py(1), px(2), py(2),
                                  px(3), py(3)));
  }
}

void Exporter::Insert(int32_t bn, bool model, const TEntJwwBlock& b) {
  // The block is found by the definition's number and must be one of the definitions' blocks, not
  // a "*D" picture.
  const int32_t blk = m_.GetBlockIdx(static_cast<int32_t>(b.nNumber));
  if (blk < 0 || static_cast<size_t>(blk) >= insertable_) return;
  const TEntJwwAttr& a = b.att;
  const Place p =
      PlaceOf(GroupOf(a), model, [&] { return m_.Zw_ClipTen(b.DPKijunTen_x, b.DPKijunTen_y); });
  Widen(p, b.DPKijunTen_x, b.DPKijunTen_y);
  const int32_t ly = Auxiliary(a) ? kHojo : RowOf(a);
  const int32_t co = Aci(a.nPenColor), lt = Ltype(a.nPenStyle), wd = WidthToLineweight(a.nPenWidth);
  const double x = X(p, b.DPKijunTen_x), y = Y(p, b.DPKijunTen_y);
  const double deg = b.radKaitenKaku * kRadToDeg;
  // The place moves and scales only the base point; the insert's own factors are passed on as they
  // are.
  Count(bn < 0 ? m_.AddBlock(p.spc, ly, co, lt, wd, blk, x, y, deg, b.dBairitsuX, b.dBairitsuY)
               : m_.AddBlockBlock(bn, p.spc, ly, co, lt, wd, blk, x, y, deg, b.dBairitsuX,
                                  b.dBairitsuY));
}

void Exporter::Polylines(int32_t bn, bool model) {
  // Pw_Sort() chains the gathered pieces into dpw2, and each chain becomes one polyline.
  m_.Pw_Sort();
  std::vector<TDXF_PLinePoint> v;
  for (const TDXF_PolyWorkSub& c : m_.dpw2) {
    if (c.v.empty()) continue;
    // The chain's bounding box decides which frame it falls in.
    double x1 = c.v[0].x, y1 = c.v[0].y, x2 = x1, y2 = y1;
    for (const TDXF_PLinePoint& q : c.v) {
      x1 = std::min(x1, q.x);
      y1 = std::min(y1, q.y);
      x2 = std::max(x2, q.x);
      y2 = std::max(y2, q.y);
    }
    // The group comes from the combined row that Line() and Arc() stored.
    const int32_t g = (c.lay / 16) & 15;
    const Place p =
        PlaceOf(g, model, [&] { return m_.Zw_ClipSquare(x1, y1, x2, y1, x2, y2, x1, y2); });
    // The points are converted in a copy, so the model's chain keeps its drawing coordinates.
    v.assign(c.v.begin(), c.v.end());
    for (TDXF_PLinePoint& q : v) {
      Widen(p, q.x, q.y);
      q.x = X(p, q.x);
      q.y = Y(p, q.y);
    }
    // Auxiliary colour or style goes to the auxiliary row; otherwise the stored row gets the +4 of
    // RowOf().
    const int32_t ly = c.col == 9 || c.ltp == 9 ? kHojo : (c.lay & 255) + 4;
    const int32_t co = Aci(c.col), lt = Ltype(c.ltp), wd = WidthToLineweight(c.wid);
    const int32_t n = static_cast<int32_t>(v.size());
    Count(bn < 0 ? m_.AddPLine(p.spc, ly, co, lt, wd, 0, 0, false, n, v)
                 : m_.AddBlockPLine(bn, p.spc, ly, co, lt, wd, 0, 0, false, n, v));
  }
}

// Texts that are never part of a dimension: image references and texts of no length.
bool DrawnText(const TEntJwwMoji& t) {
  // These are the same texts that Text() refuses to write, so a group never counts a text that
  // would not appear.
  return !(IsImageRef(t.str) && t.str.find(u',') != UString::npos) &&
         !SamePoint12(t.start_x, t.start_y, t.end_x, t.end_y);
}

void Exporter::ViewOf(const ConstEntityList& l, size_t pos, DimGroupView& v) const {
  const TEntJwwNo& e = l.no[pos];
  auto line = [&](const TEntJwwLine& p) {
    // Zero-length lines are skipped, as Line() would skip them.
    if (!SamePoint12(p.start_x, p.start_y, p.end_x, p.end_y)) v.lines.push_back(&p);
  };
  auto text = [&](const TEntJwwMoji& p) {
    if (DrawnText(p)) v.texts.push_back(&p);
  };
  switch (e.EntType) {
    case kEntLine:
      if (auto* p = LiveAt(l.line, l.lineN, e.EntNo)) line(*p);
      break;
    case kEntEnko:
      if (auto* p = LiveAt(l.enko, l.enkoN, e.EntNo)) v.arcs.push_back(p);
      break;
    case kEntTen:
      if (auto* p = LiveAt(l.ten, l.tenN, e.EntNo)) v.points.push_back(p);
      break;
    case kEntMoji:
      if (auto* p = LiveAt(l.moji, l.mojiN, e.EntNo)) text(*p);
      break;
    case kEntSolid:
      if (auto* p = LiveAt(l.solid, l.solidN, e.EntNo)) v.solids.push_back(p);
      break;
    case kEntSunpo:  // an SXF dimension: its parts as Dimension() writes them
      if (auto* p = LiveAt(l.sunpo, l.sunpoN, e.EntNo)) {
        line(p->Sen);
        line(p->Ho1);
        line(p->Ho2);
        v.points.push_back(&p->Te1);
        v.points.push_back(&p->Te2);
        text(p->Moji);
      }
      break;
    default:
      break;
  }
}

// Groups the list's members by group number (an SXF dimension is a group of its
// own) and keeps those that fit a dimension; their members are then left out of
// the ordinary walk.
void Exporter::FindDimGroups(const ConstEntityList& l) {
  // Clears the previous list's results, since the members are order positions of this list only.
  dim_taken_.assign(l.no.size(), 0);
  dim_members_.clear();
  dim_groups_.clear();
  DimGroupView v;
  // The members from first on are a group: kept when they fit, else dropped.
  auto keep = [&](size_t first) {
    // Undoes the group when it does not fit, truncating its members back to first, so dim_members_
    // keeps only kept groups.
    DimFit f;
    if (!FitDimension(v, f)) {
      dim_members_.resize(first);
      return;
    }
    for (size_t i = first; i < dim_members_.size(); ++i)
      dim_taken_[dim_members_[i]] = 1;
    dim_groups_.push_back({first, dim_members_.size(), f});
  };
  std::vector<std::pair<uint32_t, size_t>> keyed;  // group number, order position
  for (size_t pos = 0; pos < l.no.size(); ++pos) {
    const TEntJwwNo& e = l.no[pos];
    // Group numbers are read only from live entries.
    if (!l.IsLive(e)) continue;
    uint32_t group = 0;
    switch (e.EntType) {
      case kEntLine:
        group = l.line[static_cast<size_t>(e.EntNo)].att.lGroup;
        break;
      case kEntEnko:
        group = l.enko[static_cast<size_t>(e.EntNo)].att.lGroup;
        break;
      case kEntTen:
        group = l.ten[static_cast<size_t>(e.EntNo)].att.lGroup;
        break;
      case kEntMoji: {
        const TEntJwwMoji& t = l.moji[static_cast<size_t>(e.EntNo)];
        // Texts that would not be drawn keep group 0 and never join a group.
        if (DrawnText(t)) group = t.att.lGroup;
        break;
      }
      case kEntSolid:
        group = l.solid[static_cast<size_t>(e.EntNo)].att.lGroup;
        break;
      case kEntSunpo:
        // Each SXF dimension is tried alone at once; other dimensions keep group 0 and are never
        // grouped.
        if (l.sunpo[static_cast<size_t>(e.EntNo)].bSxfMode != 0) {
          v.Clear();
          ViewOf(l, pos, v);
          const size_t first = dim_members_.size();
          dim_members_.push_back(pos);
          keep(first);
        }
        break;
      default:
        break;
    }
    // Group 0 means ungrouped.
    if (group != 0) keyed.emplace_back(group, pos);
  }
  // The sort is by group number, then order position, so each group's members stay in drawing
  // order.
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < keyed.size();) {
    size_t j = i;
    v.Clear();
    const size_t first = dim_members_.size();
    // One run of equal group numbers forms one candidate group.
    for (; j < keyed.size() && keyed[j].first == keyed[i].first; ++j) {
      ViewOf(l, keyed[j].second, v);
      dim_members_.push_back(keyed[j].second);
    }
    keep(first);
    i = j;
  }
  // Dimensions come out in the order their first members were drawn.
  std::sort(dim_groups_.begin(), dim_groups_.end(), [&](const DimGroup& a, const DimGroup& b) {
    return dim_members_[a.first] < dim_members_[b.first];
  });
}

// The entity of order position pos.
void Exporter::Entity(int32_t bn, bool model, const ConstEntityList& l, size_t pos) {
  // Dispatches to the writer for the entity's kind; dead or unknown entries write nothing.
  const TEntJwwNo& e = l.no[pos];
  switch (e.EntType) {
    case kEntLine:
      if (auto* p = LiveAt(l.line, l.lineN, e.EntNo)) Line(bn, model, *p);
      break;
    case kEntEnko:
      if (auto* p = LiveAt(l.enko, l.enkoN, e.EntNo)) Arc(bn, model, *p);
      break;
    case kEntTen:
      if (auto* p = LiveAt(l.ten, l.tenN, e.EntNo)) Point(bn, model, *p);
      break;
    case kEntMoji:
      if (auto* p = LiveAt(l.moji, l.mojiN, e.EntNo)) Text(bn, model, *p);
      break;
    case kEntSunpo:
      if (auto* p = LiveAt(l.sunpo, l.sunpoN, e.EntNo)) Dimension(bn, model, *p);
      break;
    case kEntSolid:
      if (auto* p = LiveAt(l.solid, l.solidN, e.EntNo)) Solid(bn, model, *p);
      break;
    case kEntBlock:
      if (auto* p = LiveAt(l.block, l.blockN, e.EntNo)) Insert(bn, model, *p);
      break;
    default:
      break;
  }
}

// Each recognised group becomes a "*D" block holding its own entities, placed
// as they would have been, and a DIMENSION that shows that block.
void Exporter::DimGroups(int32_t bn, bool model, const ConstEntityList& l) {
  DimGroupView v;
  for (const DimGroup& g : dim_groups_) {
    v.Clear();
    for (size_t i = g.first; i < g.last; ++i)
      ViewOf(l, dim_members_[i], v);
    // The box starts empty, at plus and minus infinity, and grows with each member.
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
    auto box = [&](double x, double y, double r = 0) {
      x1 = std::min(x1, x - r);
      y1 = std::min(y1, y - r);
      x2 = std::max(x2, x + r);
      y2 = std::max(y2, y + r);
    };
    for (const TEntJwwLine* p : v.lines) {
      box(p->start_x, p->start_y);
      box(p->end_x, p->end_y);
    }
    // Arcs count by their whole circle, which may make the box larger than the arc.
    for (const TEntJwwEnko* p : v.arcs)
      box(p->start_x, p->start_y, std::fabs(p->dHankei));
    for (const TEntJwwTen* p : v.points)
      box(p->start_x, p->start_y);
    for (const TEntJwwMoji* p : v.texts) {
      box(p->start_x, p->start_y);
      box(p->end_x, p->end_y);
    }
    for (const TEntJwwSolid* p : v.solids) {
      box(p->start_x, p->start_y);
      // Curved solids add only their centre, since their other fields are not points.
      if (p->att.nPenStyle < kSolidCurved) box(p->end_x, p->end_y);
    }
    const DimFit& f = g.fit;
    // The dimension's place comes from the fitted attribute's group and from the box of all
    // members.
    const Place p = PlaceOf(GroupOf(*f.att), model,
                            [&] { return m_.Zw_ClipSquare(x1, y1, x2, y1, x2, y2, x1, y2); });
    const int32_t pic =
        m_.AddBlockDef(u"*D" + IntToStr(++dim_pictures_), std::numeric_limits<int32_t>::min());
    if (pic < 0) {
      // No room for the picture: the members are written as they are.
      for (size_t i = g.first; i < g.last; ++i)
        Entity(bn, model, l, dim_members_[i]);
      continue;
    }
    // The picture sits in whatever space shows its dimension.
    Place in_picture = p;
    in_picture.spc = 0;
    // forced_ gives every member the dimension's place and keeps Line() and Arc() from sending
    // them to polyline joining.
    forced_ = in_picture;
    for (size_t i = g.first; i < g.last; ++i)
      Entity(pic, model, l, dim_members_[i]);
    forced_.reset();
    const TEntJwwAttr& a = *f.att;
    const int32_t ly = Auxiliary(a) ? kHojo : RowOf(a);
    const int32_t co = Aci(a.nPenColor), lt = Ltype(a.nPenStyle),
                  wd = WidthToLineweight(a.nPenWidth);
    // Flags: the block is this dimension's own (32), its text placed by hand (128).
    const int32_t type = f.type | 32 | 128;
    // The dimension style name passed with every dimension.
    const UString style = u"ISO-25";
    Count(bn < 0 ? m_.AddDim(p.spc, ly, co, lt, wd, pic, type, 5, f.f3, f.f4, f.f5, f.f6,
                             X(p, f.x0), Y(p, f.y0), X(p, f.x1), Y(p, f.y1), X(p, f.x3), Y(p, f.y3),
                             X(p, f.x4), Y(p, f.y4), X(p, f.x5), Y(p, f.y5), X(p, f.x6), Y(p, f.y6),
                             -1, f.ang, -1, 0, style, f.text->str)
                 : m_.AddBlockDim(bn, p.spc, ly, co, lt, wd, pic, type, 5, f.f3, f.f4, f.f5, f.f6,
                                  X(p, f.x0), Y(p, f.y0), X(p, f.x1), Y(p, f.y1), X(p, f.x3),
                                  Y(p, f.y3), X(p, f.x4), Y(p, f.y4), X(p, f.x5), Y(p, f.y5),
                                  X(p, f.x6), Y(p, f.y6), -1, f.ang, -1, 0, style, f.text->str));
  }
}

void Exporter::TreeExtents() {
  const TJwwEntities& d = *src_.d;
  // The budget is shared by all tree entries; when it runs out, both the entry loop and the inner
  // walk stop.
  int64_t budget = kTreeExtentBudget;
  const auto defs = Definitions(d);
  for (const TEntJwwBlockTree& t : LiveSpan(d.EntBlockTree, d.EntBlockTreeN)) {
    if (budget <= 0) break;
    // Tree entries naming a definition that does not exist are skipped.
    if (t.defno < 0 || static_cast<size_t>(t.defno) >= defs.size()) continue;
    const TEntJwwBlockDef& b = defs[static_cast<size_t>(t.defno)];
    const ConstEntityList l = ListOf(b);
    auto widen = [&](const TEntJwwAttr& a, double x, double y) {
      --budget;
      // Each point goes through the entry's 2 x 2 matrix and offset, then the half-paper shift.
      // The group's viewport is chosen by the entity's own attribute.
      m_.SetVPortMinMax(m_.deLgp[static_cast<size_t>(GroupOf(a))].n,
                        t.r1 * x + t.r2 * y + t.x + hw_, t.r3 * x + t.r4 * y + t.y + hh_);
    };
    l.ForEachLive([&](const TEntJwwNo& e) {
      if (budget <= 0) return;
      switch (e.EntType) {
        case kEntLine:
          if (auto* p = LiveAt(l.line, l.lineN, e.EntNo)) {
            widen(p->att, p->start_x, p->start_y);
            widen(p->att, p->end_x, p->end_y);
          }
          break;
        case kEntEnko:
          if (auto* p = LiveAt(l.enko, l.enkoN, e.EntNo)) {
            const ArcDeg a = ArcOf(p->radKaishiKaku, p->radEnkoKaku, p->bZenEnFlg != 0,
                                   p->dHenpeiRitsu, p->radKatamukiKaku);
            // Arcs widen at 33 points along their sweep, as Arc() does.
            for (int32_t i = 0; i <= 32; ++i) {
              double x, y;
              EllipsePoint(x, y, p->start_x, p->start_y, p->dHankei, a.flat, p->radKatamukiKaku,
                           (a.start + a.sweep * i / 32) / kRadToDeg);
              widen(p->att, x, y);
            }
          }
          break;
        case kEntTen:
          if (auto* p = LiveAt(l.ten, l.tenN, e.EntNo)) widen(p->att, p->start_x, p->start_y);
          break;
        case kEntMoji:
          if (auto* p = LiveAt(l.moji, l.mojiN, e.EntNo)) {
            widen(p->att, p->start_x, p->start_y);
            widen(p->att, p->end_x, p->end_y);
          }
          break;
        case kEntSolid:
          if (auto* p = LiveAt(l.solid, l.solidN, e.EntNo)) {
            widen(p->att, p->start_x, p->start_y);
            // Styles below 101 are plain solids, with four corners; other styles add only their
            // first point.
            if (p->att.nPenStyle < 101) {
              widen(p->att, p->end_x, p->end_y);
              widen(p->att, p->DPoint2_x, p->DPoint2_y);
              widen(p->att, p->DPoint3_x, p->DPoint3_y);
            }
          }
          break;
        default:
          break;
      }
    });
  }
}

}  // namespace

bool ExportDxf(const DxfSource& src, const UString& FName, int32_t Ver, DxfExportSettings& s,
               const DxfExportInput& in, std::string* buffer, DxfExportStats* stats) {
  // A caller without stats still gets a local record; either way it starts cleared.
  DxfExportStats local;
  DxfExportStats& st = stats ? *stats : local;
  st = DxfExportStats{};
  TgraAttribute fallback;
  DxfExportInput input = in;
  // Without attributes, a default TgraAttribute stands in for pen colours and sizes for this call.
  if (!input.ga) input.ga = &fallback;
  TDXFmodel m;
  Exporter(src, input, s, m, FName).Build(Ver, st.entities, st.blocks);
  const UString& name = input.file_name;
  // With a buffer, the DXF text goes there and no images are counted.
  if (buffer) {
    if (!m.SaveDXFToBuffer(name, *buffer)) {
      st.error = m.LastError();
      return false;
    }
    return true;
  }
  if (!m.SaveDXF(name, FName)) {
    st.error = m.LastError();
    return false;
  }
  // A failed copy leaves no file behind: count what arrived.
  for (const TDXF_FileNameList& f : m.deFList)
    if (!f.dst.empty() && platform::IsFile(platform::PathFromU16(f.dst))) ++st.images;
  return true;
}

}  // namespace jwwkit
