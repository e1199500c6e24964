// The picture of JWW drawings and JWS figures (one entity store, one walk),
// and what every picture shares: the view box, the attribute table, the
// document around the elements.
#include "render/svg_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "attributes/drawing_attributes.h"
#include "common/byte_io.h"
#include "common/colors.h"
#include "common/document_output.h"
#include "common/geometry.h"
#include "common/image_ref.h"
#include "common/image_size.h"
#include "formats/jws_data.h"
#include "jww/entity_list.h"
#include "jww/extents.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "render/painter.h"
#include "render/render_document.h"

namespace jwwkit {
namespace {

constexpr double kPi = std::numbers::pi;

int32_t LayerOf(const TEntJwwAttr& a) {
  return a.nGLayer * 16 + a.nLayer;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                       static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6)
      out += kAlphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The media type of an image the drawing program embeds, by its first bytes.
const char* ImageMediaType(std::string_view b) {
  if (b.starts_with("\x89PNG")) return "image/png";
  if (b.starts_with("\xFF\xD8")) return "image/jpeg";
  if (b.starts_with("GIF8")) return "image/gif";
  if (b.starts_with("BM")) return "image/bmp";
  return nullptr;
}

// Draws the entities of a drawing or figure: its own list in order, each
// block insert through the block tree where it stands in that order.
class EntityWalker {
 public:
  EntityWalker(Painter& p, const TJwwEntities& d, const TBindImageStore* images,
               const SvgOptions& o, SvgStats& st)
      : p_(p), d_(d), images_(images), o_(o), st_(st) {
    // The children of a node were appended together, in the order of the
    // definition's inserts.
    const auto tree = LiveSpan(d.EntBlockTree, d.EntBlockTreeN);
    const size_t n = tree.size();
    first_child_.assign(n, -1);
    child_count_.assign(n, 0);
    for (size_t j = 0; j < n; ++j) {
      const int32_t parent = tree[j].parent;
      if (parent < 0 || static_cast<size_t>(parent) >= n) continue;
      if (first_child_[static_cast<size_t>(parent)] < 0)
        first_child_[static_cast<size_t>(parent)] = static_cast<int32_t>(j);
      ++child_count_[static_cast<size_t>(parent)];
    }
  }

  void DrawAll(const Affine& unit) {
    unit_ = unit;
    const ConstEntityList a = ListOf(d_);
    a.ForEachLive([&](const TEntJwwNo& e) {
      if (e.EntType == kEntBlock) {
        if (p_.Visible(LayerOf(a.AttrOf(e)))) {
          in_insert_ = true;
          DrawInsert(e.EntNo);
          in_insert_ = false;
        }
      } else {
        DrawEntity(a, e, unit);
      }
    });
  }

 private:
  // One node of the tree and everything below it, in the order of each
  // definition's list; a stack instead of recursion, as nesting can be deep.
  void DrawInsert(int32_t root) {
    const auto tree = LiveSpan(d_.EntBlockTree, d_.EntBlockTreeN);
    if (root < 0 || static_cast<size_t>(root) >= tree.size() ||
        tree[static_cast<size_t>(root)].level != 0)
      return;
    struct Frame {
      int32_t node;
      size_t pos;
      Affine m;
    };
    std::vector<Frame> stack;
    auto push = [&](int32_t k) {
      const TEntJwwBlockTree& t = tree[static_cast<size_t>(k)];
      if (!LiveAt(d_.EntBlockDef, d_.EntBlockDefN, t.defno)) return;
      const Affine place{t.r1, t.r3, t.r2, t.r4, t.x, t.y};
      stack.push_back({k, 0, unit_.After(place)});
    };
    push(root);
    while (!stack.empty()) {
      Frame& f = stack.back();
      const TEntJwwBlockTree& t = tree[static_cast<size_t>(f.node)];
      const TEntJwwBlockDef& def = d_.EntBlockDef[static_cast<size_t>(t.defno)];
      if (f.pos >= def.mNo.size()) {
        stack.pop_back();
        continue;
      }
      const TEntJwwNo e = def.mNo[f.pos++];
      const ConstEntityList a = ListOf(def);
      if (!a.IsLive(e)) continue;
      if (inserted_ >= o_.max_inserted) {
        st_.inserts_cut = true;
        return;
      }
      if (e.EntType == kEntBlock) {
        ++inserted_;
        const TEntJwwBlock* b = LiveAt(a.block, a.blockN, e.EntNo);
        const int32_t k = f.node;
        if (b && e.EntNo < child_count_[static_cast<size_t>(k)])
          push(first_child_[static_cast<size_t>(k)] + e.EntNo);
        continue;
      }
      const Affine m = f.m;  // f may move when the stack grows
      inserted_ += Weight(a, e);
      DrawEntity(a, e, m);
    }
  }

  // A block belongs to the layer of its insert: what it holds is drawn with
  // the insert whatever layers its members were made on, as the drawing
  // program shows it (a legend of symbols made on layers hidden since).
  bool Shown(const TEntJwwAttr& a) const { return in_insert_ || p_.Visible(LayerOf(a)); }

  int64_t Weight(const ConstEntityList& a, const TEntJwwNo& e) const {
    if (e.EntType == kEntMoji)
      if (const TEntJwwMoji* t = LiveAt(a.moji, a.mojiN, e.EntNo))
        return Painter::TextWeight(t->str.size());
    if (e.EntType == kEntSunpo)
      if (const TEntJwwSunpo* s = LiveAt(a.sunpo, a.sunpoN, e.EntNo))
        return 4 + Painter::TextWeight(s->Moji.str.size());
    return 1;
  }

  // Entries reach here live and never as inserts, which the walks take apart.
  void DrawEntity(const ConstEntityList& a, const TEntJwwNo& e, const Affine& m) {
    if (!Shown(a.AttrOf(e))) return;
    a.Visit(e, [&](const auto& x) { Draw(x, m); });
  }

  void Draw(const TEntJwwLine& l, const Affine& m) {
    p_.Line(m, l.att.nPenColor, l.att.nPenStyle, l.start_x, l.start_y, l.end_x, l.end_y);
  }

  void Draw(const TEntJwwEnko& c, const Affine& m) {
    const bool whole = c.bZenEnFlg != 0;
    p_.Arc(m, c.att.nPenColor, c.att.nPenStyle, c.start_x, c.start_y, c.dHankei, c.dHenpeiRitsu,
           c.radKatamukiKaku, whole ? 0.0 : c.radKaishiKaku, whole ? 2 * kPi : c.radEnkoKaku);
  }

  void Draw(const TEntJwwTen& t, const Affine& m) { DrawPoint(t, m); }
  void Draw(const TEntJwwMoji& t, const Affine& m) { DrawText(t, m); }
  void Draw(const TEntJwwBlock&, const Affine&) {}

  void DrawPoint(const TEntJwwTen& t, const Affine& m) {
    if (t.bKariten != 0 && !o_.temp_points) return;
    const bool coded = t.att.nPenStyle == 100;
    p_.Marker(m, t.att.nPenColor, t.start_x, t.start_y, coded ? static_cast<int32_t>(t.nCode) : 0,
              coded ? t.radKaitenKaku : 0.0, coded ? t.dBairitsu : 1.0, t.bKariten != 0);
  }

  void DrawText(const TEntJwwMoji& t, const Affine& m) {
    if (t.str.starts_with(u"^@BM")) {
      DrawImage(t, m);
      return;
    }
    // The drawing program gives every text a length; one without is empty.
    if (SamePoint12(t.start_x, t.start_y, t.end_x, t.end_y)) return;
    TextRun r;
    r.x = t.start_x;
    r.y = t.start_y;
    r.angle = std::atan2(t.end_y - t.start_y, t.end_x - t.start_x);
    r.w = t.dSizeX;
    r.h = t.dSizeY;
    r.pitch = t.dKankaku;
    r.vertical = (t.att.sFlg & 0x20) != 0;
    // The ten-thousands digit of the text type: 1 slanted, 2 bold.
    const uint32_t style = (t.nMojiShu / 10000) % 10;
    r.slanted = (style & 1) != 0;
    r.bold = (style & 2) != 0;
    r.color = t.att.nPenColor;
    r.layer = LayerOf(t.att);
    r.font = t.strFontName;
    r.text = t.str;
    p_.Text(m, r);
  }

  void DrawImage(const TEntJwwMoji& t, const Affine& m) {
    UString path;
    double w = 0, h = 0, d3 = 0, d4 = 0, scale = 1, angle = 0;
    int32_t i1 = 0, i2 = 0, i3 = 0;
    ImageRefParse(t.str, path, w, h, d3, d4, scale, angle, i1, i2, i3);
    const SvgImage* img = nullptr;
    if (path.starts_with(u"%temp%")) img = Embedded(path.substr(6));
    p_.Image(m, img, path, t.start_x, t.start_y, w, h, angle * kPi / 180);
  }

  // The image the drawing carries under that name, read once. Only images of
  // the drawing's own list are read: a path in a text never reaches other
  // files.
  const SvgImage* Embedded(const UString& name) {
    auto it = image_cache_.find(name);
    if (it != image_cache_.end()) return it->second.data_uri.empty() ? nullptr : &it->second;
    SvgImage& img = image_cache_[name];
    if (!images_ || images_->BindImageFolder.empty()) return nullptr;
    bool listed = false;
    const size_t n = LiveCount(images_->BindImageN, images_->BindImage.size());
    for (size_t i = 0; i < n && !listed; ++i)
      listed = images_->BindImagePlainName(static_cast<int32_t>(i)) == name;
    if (!listed) return nullptr;
    const auto path = images_->BindImagePath(name);
    if (path.empty() || !platform::IsFile(path)) return nullptr;
    std::string bytes;
    bool read = false;
    WriteToBuffer(bytes, [&](ByteWriter& w) { read = AppendFileBytes(path, w); });
    const char* type = read ? ImageMediaType(bytes) : nullptr;
    if (!type || !GetImageSize(platform::PathToU16(path), img.pixel_w, img.pixel_h)) return nullptr;
    img.data_uri = std::string("data:") + type + ";base64," + Base64(bytes);
    return &img;
  }

  void Draw(const TEntJwwSunpo& s, const Affine& m) {
    const TEntJwwLine& l = s.Sen;
    p_.Line(m, l.att.nPenColor, l.att.nPenStyle, l.start_x, l.start_y, l.end_x, l.end_y);
    if (s.bSxfMode != 0) {
      for (const TEntJwwLine* h : {&s.Ho1, &s.Ho2})
        p_.Line(m, h->att.nPenColor, h->att.nPenStyle, h->start_x, h->start_y, h->end_x, h->end_y);
      for (const TEntJwwTen* t : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2})
        DrawPoint(*t, m);
    }
    DrawText(s.Moji, m);
  }

  void Draw(const TEntJwwSolid& s, const Affine& m) {
    const uint32_t argb = s.att.nPenColor == 10 ? WinColorToAlpha(static_cast<int32_t>(s.Color))
                                                : p_.PenColor(s.att.nPenColor);
    const int32_t style = s.att.nPenStyle;
    if (style >= kSolidCurved) {
      // Centre, radius, flattening, tilt, start, sweep and kind in the corners.
      p_.CurvedSolid(m, argb,
                     style == kSolidRing || style == kSolidRingOther || style == kSolidCurved
                         ? style
                         : kSolidEllipse,
                     s.start_x, s.start_y, s.end_x, s.end_y, s.DPoint2_x, s.DPoint2_y, s.DPoint3_x,
                     s.DPoint3_y);
      return;
    }
    const double xy[8] = {s.start_x,   s.start_y,   s.end_x,     s.end_y,
                          s.DPoint2_x, s.DPoint2_y, s.DPoint3_x, s.DPoint3_y};
    p_.Polygon(m, argb, xy, 4);
  }

  Painter& p_;
  const TJwwEntities& d_;
  const TBindImageStore* images_;
  const SvgOptions& o_;
  SvgStats& st_;
  Affine unit_;
  std::vector<int32_t> first_child_;
  std::vector<int32_t> child_count_;
  int64_t inserted_ = 0;
  bool in_insert_ = false;
  std::unordered_map<UString, SvgImage> image_cache_;
};

}  // namespace

void PrepareBaseAttributes(SvgBackground bg, TgraAttribute& ga) {
  ga.DataInit();
  ga.SetDisplayMode(true);
  ga.SetBackColor(bg == SvgBackground::kBlack ? 1 : 0);
  ga.SetDefaultColor();
  ga.SetDefaultLayer();
  ga.SetDefaultWidth();
  ga.SetDefaultTenR();
  ga.SetDefaultLtype();
  ga.SetDispHojo(1);
  ga.SetDispKijun(1);
}

void PrepareRenderAttributes(const TJwwData& d, SvgBackground bg, TgraAttribute& ga) {
  PrepareBaseAttributes(bg, ga);
  JwwFileColorSet(d, ga);
  JwwFileLtypeSet(d, ga);
  d.SetGAttLayer(ga);
  // The drawing's own wish for a background gives way to the one asked for.
  ga.SetBackColor(bg == SvgBackground::kBlack ? 1 : 0);
}

void PrepareRenderAttributes(const TJwsData& d, SvgBackground bg, TgraAttribute& ga) {
  PrepareBaseAttributes(bg, ga);
  d.SetGAttLayer(ga);
}

void SetTextCodeContext(TDXF_Moji_Exp_Info& e, const TgraAttribute& ga,
                        const std::optional<TCurrentDrawingInfo>& info, int32_t drawtime,
                        TDateTime file_date, TDateTime now) {
  e.flag1 = true;
  e.flag2 = true;
  if (info) {
    e.filename = info->DrawInfoFileName;
    e.memo1 = info->DrawInfoMemo1;
    e.memo2 = info->DrawInfoMemo2;
    e.prtscale = info->DrawInfoPrintScale;
  }
  e.filedate = file_date;
  e.nowdate = now;
  e.drawtime = drawtime;
  for (int32_t g = 0; g < 16; ++g)
    e.scale[static_cast<size_t>(g)] = ga.GetAttrLayerScale(g * 16);
  for (int32_t i = 0; i < 9; ++i)
    e.col[static_cast<size_t>(i)] = i + 1;
}

SvgStats RenderSvg(const TJwwData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink) {
  return RenderDocument(PaperOrExtents(d, o.extents), ga, o, sink, [&](Painter& p, SvgStats& st) {
    EntityWalker(p, d, &d, o, st).DrawAll({});
  });
}

SvgStats RenderSvg(const TJwsData& d, const TgraAttribute& ga, const SvgOptions& o,
                   const SvgSink& sink) {
  // A figure has no paper: its extents, base point included.
  const SvgView view = ExtentsView(d.GetMinMaxZahyo(kPreviewZahyo));
  return RenderDocument(view, ga, o, sink, [&](Painter& p, SvgStats& st) {
    // A figure holds no images.
    EntityWalker(p, d, nullptr, o, st).DrawAll({});
  });
}

}  // namespace jwwkit
