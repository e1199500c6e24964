// jwwkit info FILE [--layers] [--blocks] [--texts] [--json]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "jww/drawing_summary.h"
#include "jww/entity_list.h"
#include "platform/text_codec.h"

namespace jwwkit::cli {
namespace {

// The only help text of info; it takes no batch options.
constexpr const char* kHelp =
    "usage: jwwkit info FILE [options]\n"
    "\n"
    "Shows what a JWW drawing, JWS figure, JWC drawing or JWK symbol holds (the\n"
    "kind is told by content): format and version, the entities of each kind in\n"
    "the drawing and in its block definitions, temporary points, block\n"
    "definitions (referenced or not), embedded images, whether texts are stored\n"
    "in UTF-16, the extents in mm (block inserts included), the paper (JWW and\n"
    "JWC), the scale of each layer group, the memo (JWW) and the font names.\n"
    "  --layers   every layer group and layer: name, state, scale, entities\n"
    "  --blocks   every block definition: number, name, entities, inserts\n"
    "  --texts    every text of the drawing: position, layer, content\n"
    "  --json     one JSON object on stdout (with what the options above add)\n";

// Indexed by entity type: slots 1 to 7 line up with kKindNames, and slot 0 is never printed.
struct KindCounts {
  int64_t kind[8] = {};
  // Points flagged as temporary, counted within the points total as well.
  int64_t temporary_points = 0;
};

// Index 0 is blank because counting and printing start at kind 1.
constexpr const char* kKindNames[8] = {"",      "lines",      "arcs",   "points",
                                       "texts", "dimensions", "solids", "inserts"};

// Layer states as the display resolves them: the stricter of the group's and
// the layer's own state.
enum LayerState : int32_t { kEditable = 1, kDisplayOnly = 2, kHidden = 3 };
// Indexed by LayerState, so the row and layer states 1 to 3 pick their word.
constexpr const char* kStateWords[4] = {"", "editable", "display only", "hidden"};

struct LayerRow {
  UString name;
  int32_t state = kEditable;
  int64_t entities = 0;
};

struct GroupRow {
  UString name;
  int32_t state = kEditable;
  double scale = 1;  // N of 1/N
  int64_t entities = 0;
  // Always 16 layers per group, whether or not the document has names for them.
  std::array<LayerRow, 16> layers;
};

struct BlockRow {
  uint32_t number = 0;
  UString name;
  int64_t entities = 0;
  // Taken from the definition's own ref_flag, not from the counted inserts.
  bool referenced = false;
  // Inserts of this definition, counted in the drawing and inside every definition.
  int64_t inserts = 0;
};

struct TextRow {
  double x = 0, y = 0;
  int32_t group = 0, layer = 0;
  UString text;
};

struct Extents {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// Everything info shows, whatever the kind of document.
struct Info {
  DocumentKind kind = DocumentKind::kUnknown;
  std::optional<int32_t> version;
  bool utf16 = false;
  std::optional<UString> memo;          // JWW only
  std::optional<double> print_scale;    // JWW only
  std::optional<int64_t> extra_points;  // JWC only: its separate point list
  KindCounts drawing, definitions;
  // Unreferenced definitions are not stored; they are derived as defs minus referenced.
  int64_t defs = 0, referenced = 0;
  // Name and size in bytes of each embedded image.
  std::vector<std::pair<UString, int64_t>> images;
  std::optional<Extents> extents;  // none for a document without geometry
  // Width and height in mm, set only for JWW and JWC.
  std::optional<std::pair<double, double>> paper;
  std::vector<UString> fonts;
  std::vector<GroupRow> groups;  // 16, or none for a kind without layers (JWK)
  std::vector<BlockRow> blocks;
  std::vector<TextRow> texts;
};

// The layer an entity lies on; values beyond 15 count as 0, as the display takes them.
void AddToLayer(Info& info, uint32_t group, uint32_t layer) {
  // A document without layers, such as JWK, still has its kinds counted but no layer rows.
  if (info.groups.empty()) return;
  // Out-of-range numbers fold to 0: an entity on group 20, layer 3 counts under group 0, layer 3.
  GroupRow& g = info.groups[group < 16 ? group : 0];
  ++g.entities;
  ++g.layers[layer < 16 ? layer : 0].entities;
}

// Counts only live entities. A point counts as temporary when its entry in ten, found through
// EntNo, has bKariten set.
void CountList(const ConstEntityList& l, KindCounts& counts) {
  l.ForEachLive([&](const TEntJwwNo& e) {
    ++counts.kind[e.EntType];
    if (e.EntType == kEntTen && l.ten[static_cast<size_t>(e.EntNo)].bKariten != 0)
      ++counts.temporary_points;
  });
}

// The counts, layers, definitions and texts of a drawing or figure (the lists
// they share). info.groups is sized before, when the kind has layers.
void ListEntities(const TJwwEntities& d, Info& info) {
  const ConstEntityList main = ListOf(d);
  CountList(main, info.drawing);
  // Maps an insert's block number to the definition's index. Find returns a negative value for a
  // number no definition has, and such inserts are not counted.
  const DefinitionsByNumber by_number(d);
  const auto defs = Definitions(d);
  std::vector<int64_t> inserts(defs.size(), 0);
  auto count_inserts = [&](const ConstEntityList& l) {
    for (const TEntJwwBlock& b : l.Inserts())
      if (const int32_t k = by_number.Find(b.nNumber); k >= 0) ++inserts[static_cast<size_t>(k)];
  };
  // Layer counts and the text list come from the main list only; entities inside definitions add
  // to neither.
  main.ForEachLive([&](const TEntJwwNo& e) {
    const TEntJwwAttr& a = main.AttrOf(e);
    AddToLayer(info, a.nGLayer, a.nLayer);
    if (e.EntType == kEntMoji) {
      const TEntJwwMoji& m = main.moji[static_cast<size_t>(e.EntNo)];
      info.texts.push_back({m.start_x, m.start_y, a.nGLayer, a.nLayer, m.str});
    }
  });
  count_inserts(main);
  for (const TEntJwwBlockDef& b : defs) {
    const ConstEntityList l = ListOf(b);
    CountList(l, info.definitions);
    count_inserts(l);
    ++info.defs;
    if (b.ref_flag) ++info.referenced;
    // The entity count starts at 0 and is filled by the walk below.
    BlockRow row{b.nNumber, b.strName, 0, b.ref_flag, 0};
    l.ForEachLive([&](const TEntJwwNo&) { ++row.entities; });
    info.blocks.push_back(std::move(row));
  }
  // Assigned only after every list has been walked, since a later definition may insert an earlier
  // one. blocks was filled in the order of defs, so index i matches.
  for (size_t i = 0; i < defs.size(); ++i)
    info.blocks[i].inserts = inserts[i];
}

Extents ExtentsOf(const ZahyoBox& b) {
  return {b.MinX, b.MinY, b.MaxX, b.MaxY};
}

// Groups and layers of a drawing: names, scales and the resolved states.
void JwwLayers(const TJwwData& d, Info& info) {
  // 16 default rows (editable, scale 1) stay for any group the document does not supply.
  info.groups.assign(16, {});
  for (size_t g = 0; g < 16 && g < d.EntLgrp.size(); ++g) {
    const TEntJwwLayerGroup& src = d.EntLgrp[g];
    GroupRow& row = info.groups[g];
    row.name = src.aStrGLayName;
    row.scale = src.adScale;
    // anGLay 0 means hidden, 1 means display only, and anything else means editable.
    row.state = src.anGLay == 0 ? kHidden : src.anGLay == 1 ? kDisplayOnly : kEditable;
    for (size_t l = 0; l < 16 && g * 16 + l < d.EntLay.size(); ++l) {
      const TEntJwwLayer& lay = d.EntLay[g * 16 + l];
      row.layers[l].name = lay.aStrLayName;
      int32_t state = kEditable;
      // The stricter of the group's and the layer's state wins. A shown group with layer value 0
      // is hidden; group value 1 with an editable layer is display only.
      if (src.anGLay == 0 || lay.aanLay == 0)
        state = kHidden;
      else if (src.anGLay == 1 || lay.aanLay == 1)
        state = kDisplayOnly;
      row.layers[l].state = state;
    }
  }
}

void FillJww(TJwwData& d, Info& info) {
  info.version = d.Enthd.jwVer;
  info.utf16 = d.MojiEncode;
  info.memo = d.Enthd.strMemo;
  info.print_scale = d.Enthd.dPrtBairitsu;
  JwwLayers(d, info);
  ListEntities(d, info);
  // LiveSpan limits the image array to its count BindImageN.
  for (const TBindImageType& img : LiveSpan(d.BindImage, d.BindImageN))
    info.images.emplace_back(img.Fname, img.Fsize);
  const JwwDrawingSummary s = SummarizeDrawing(d);
  // The extents are left empty when the summary found nothing to measure.
  if (s.HasExtents) info.extents = Extents{s.MinX, s.MinY, s.MaxX, s.MaxY};
  info.paper = std::make_pair(s.PaperWidth, s.PaperHeight);
  info.fonts = s.FontNames;
}

void FillJws(TJwsData& d, Info& info) {
  info.version = d.Enthd.jwVer;
  info.utf16 = d.MojiEncode;
  // A figure stores only the group scales; every layer is editable.
  info.groups.assign(16, {});
  // Group names stay empty and every state stays editable; only the scales are read.
  for (size_t g = 0; g < 16 && g < d.EntLgrp.size(); ++g)
    info.groups[g].scale = d.EntLgrp[g].adScale;
  ListEntities(d, info);
  // Seeded with the base point, so a figure always has extents.
  info.extents = ExtentsOf(d.GetMinMaxZahyo(kPreviewZahyo));
  // Must run first: it fills d.FontNames, which is read next.
  d.GetFontNames();
  info.fonts = d.FontNames;
}

// What JWC and JWK documents share: lines, arcs, points and texts only, each
// with its layer byte (layer + 16 x group).
void ListFixed(const TJwcEntityLists& d, Info& info) {
  const auto lines = LiveSpan(d.EntLine, d.lineN);
  const auto arcs = LiveSpan(d.EntArc, d.arcN);
  const auto points = LiveSpan(d.EntTen, d.tenN);
  const auto texts = LiveSpan(d.EntMoji, d.mojiN);
  // The fixed formats have only these four kinds, so the other counts stay 0 and there are no
  // definitions.
  info.drawing.kind[kEntLine] = static_cast<int64_t>(lines.size());
  info.drawing.kind[kEntEnko] = static_cast<int64_t>(arcs.size());
  info.drawing.kind[kEntTen] = static_cast<int64_t>(points.size());
  info.drawing.kind[kEntMoji] = static_cast<int64_t>(texts.size());
  // The layer byte holds group times 16 plus layer: 0x37 (55) gives group 3, layer 7.
  auto add = [&](uint8_t lay) { AddToLayer(info, lay / 16u, lay % 16u); };
  for (const auto& e : lines)
    add(e.lay);
  for (const auto& e : arcs)
    add(e.lay);
  for (const auto& e : points)
    add(e.lay);
  for (const auto& e : texts) {
    add(e.lay);
    // A text's position is its x1, y1.
    info.texts.push_back({e.x1, e.y1, e.lay / 16, e.lay % 16, e.s});
  }
}

void FillJwc(TJwcData& d, Info& info) {
  // Bit 0 of dispF shows, bit 0 of srchF (of the group and the layer) edits.
  info.groups.assign(16, {});
  for (size_t g = 0; g < 16 && g < d.EntLgrp.size(); ++g) {
    const TEntJwcLayerGroup& src = d.EntLgrp[g];
    GroupRow& row = info.groups[g];
    row.name = src.name;
    row.scale = src.scale;
    const bool shown = (src.dispF & 1) != 0;
    // A group with bit 0 of dispF clear is hidden; otherwise bit 0 of srchF decides between
    // editable and display only.
    row.state = !shown ? kHidden : (src.srchF & 1) ? kEditable : kDisplayOnly;
    for (size_t l = 0; l < 16 && g * 16 + l < d.EntLay.size(); ++l) {
      const TEntJwcLayer& lay = d.EntLay[g * 16 + l];
      row.layers[l].name = lay.name;
      // A layer is editable only when both the group and the layer have the srchF bit. It is
      // hidden when the group is hidden or the layer's own dispF bit is clear. A shown, editable
      // group with a layer of dispF 1 and srchF 0 gives display only.
      int32_t state = (src.srchF & 1) && (lay.srchF & 1) ? kEditable : kDisplayOnly;
      if (!shown || !(lay.dispF & 1)) state = kHidden;
      row.layers[l].state = state;
    }
  }
  ListFixed(d, info);
  // A negative count in the header is shown as 0.
  info.extra_points = std::max(d.Enthd.vtenCount, 0);
  // The walk seeds with the first entity; an empty drawing has no extents.
  if (d.lineN + d.arcN + d.mojiN + d.tenN > 0 || d.Enthd.vtenCount > 0)
    info.extents = ExtentsOf(d.GetMinMaxZahyo());
  double px = 0, py = 0;
  // GetPaperSize leaves px and py at 0 unless it writes them.
  d.GetPaperSize(px, py);
  info.paper = std::make_pair(px, py);
}

void FillJwk(TJwkData& d, Info& info) {
  ListFixed(d, info);
  // Seeded with the symbol's origin, so a symbol always has extents.
  info.extents = ExtentsOf(d.GetMinMaxZahyo(kPreviewZahyo));
}

// Reads FILE as a Doc and fills what info shows; nothing after saying why it
// cannot be read.
template <class Doc>
std::optional<Info> Read(const std::string& file, void (*fill)(Doc&, Info&)) {
  // fill takes the document as non-const because some fillers call methods that fill it further,
  // such as GetFontNames.
  Doc d;
  // A drawing's image list is kept, the images themselves are not unpacked.
  if constexpr (std::is_same_v<Doc, TJwwData>) d.BindImageExr = true;
  if (!d.FileIn(ArgPath(file))) {
    FileError(file, DescribeError(d.LastError()));
    return std::nullopt;
  }
  Info info;
  // kind is not set here; RunInfo sets it after the fill.
  fill(d, info);
  return info;
}

// What the options ask for besides the summary.
struct Lists {
  bool layers = false, blocks = false, texts = false;
};

// After the points entry comes temporary_points. Each entry ends in a comma, and the final one
// becomes the closing brace; with seven kinds there is always a comma to replace.
std::string CountsJson(const KindCounts& c) {
  std::string out = "{";
  for (int k = 1; k <= 7; ++k) {
    out += "\"" + std::string(kKindNames[k]) + "\":" + std::to_string(c.kind[k]) + ",";
    if (k == kEntTen) out += "\"temporary_points\":" + std::to_string(c.temporary_points) + ",";
  }
  out.back() = '}';
  return out;
}

// "[...]" of each element's JSON.
template <class T, class F>
std::string JsonArray(const T& items, F&& one) {
  std::string out = "[";
  for (const auto& item : items) {
    // Size above 1 means an element already follows the '[', so a comma is needed.
    if (out.size() > 1) out += ",";
    out += one(item);
  }
  return out + "]";
}

std::string ListsJson(const Info& info, const Lists& lists) {
  std::string out;
  if (lists.layers) {
    // JsonArray calls the lambda once per row, in order, so g++ numbers the groups 0 to 15. l
    // restarts at 0 inside each group.
    int32_t g = 0;
    out += ",\"layer_groups\":" + JsonArray(info.groups, [&](const GroupRow& row) {
             int32_t l = 0;
             return "{\"group\":" + std::to_string(g++) +
                    ",\"name\":" + JsonString(UStringView(row.name)) + ",\"state\":\"" +
                    kStateWords[row.state] + "\",\"scale\":" + JsonNumber(row.scale) +
                    ",\"entities\":" + std::to_string(row.entities) + ",\"layers\":" +
                    JsonArray(row.layers,
                              [&](const LayerRow& lay) {
                                return "{\"layer\":" + std::to_string(l++) +
                                       ",\"name\":" + JsonString(UStringView(lay.name)) +
                                       ",\"state\":\"" + kStateWords[lay.state] +
                                       "\",\"entities\":" + std::to_string(lay.entities) + "}";
                              }) +
                    "}";
           });
  }
  if (lists.blocks)
    out += ",\"blocks\":" + JsonArray(info.blocks, [](const BlockRow& b) {
             return "{\"number\":" + std::to_string(b.number) +
                    ",\"name\":" + JsonString(UStringView(b.name)) +
                    ",\"entities\":" + std::to_string(b.entities) +
                    ",\"referenced\":" + (b.referenced ? "true" : "false") +
                    ",\"inserts\":" + std::to_string(b.inserts) + "}";
           });
  if (lists.texts)
    out += ",\"texts\":" + JsonArray(info.texts, [](const TextRow& t) {
             return "{\"x\":" + JsonNumber(t.x) + ",\"y\":" + JsonNumber(t.y) +
                    ",\"group\":" + std::to_string(t.group) +
                    ",\"layer\":" + std::to_string(t.layer) +
                    ",\"text\":" + JsonString(UStringView(t.text)) + "}";
           });
  return out;
}

void PrintJson(const std::string& file, const Info& info, const Lists& lists) {
  // One JSON object on one line. version is null for the kinds without versions.
  std::string out = "{\"file\":" + JsonString(file) + ",\"format\":\"" +
                    DocumentKindName(info.kind) +
                    "\",\"version\":" + (info.version ? std::to_string(*info.version) : "null") +
                    ",\"utf16_texts\":" + (info.utf16 ? "true" : "false");
  if (info.memo) out += ",\"memo\":" + JsonString(UStringView(*info.memo));
  if (info.print_scale) out += ",\"print_scale\":" + JsonNumber(*info.print_scale);
  out += ",\"drawing\":" + CountsJson(info.drawing);
  // Tests presence, not value, so a JWC with 0 extra points still prints "extra_points":0.
  if (info.extra_points) out += ",\"extra_points\":" + std::to_string(*info.extra_points);
  out += ",\"block_definitions\":{\"count\":" + std::to_string(info.defs) +
         ",\"referenced\":" + std::to_string(info.referenced) +
         ",\"unreferenced\":" + std::to_string(info.defs - info.referenced) +
         ",\"entities\":" + CountsJson(info.definitions) + "},\"images\":";
  out += JsonArray(info.images, [](const std::pair<UString, int64_t>& image) {
    return "{\"name\":" + JsonString(UStringView(image.first)) +
           ",\"bytes\":" + std::to_string(image.second) + "}";
  });
  out += ",\"extents\":";
  if (const auto& e = info.extents)
    out += "{\"min_x\":" + JsonNumber(e->min_x) + ",\"min_y\":" + JsonNumber(e->min_y) +
           ",\"max_x\":" + JsonNumber(e->max_x) + ",\"max_y\":" + JsonNumber(e->max_y) + "}";
  else
    out += "null";
  out += ",\"paper\":";
  if (info.paper)
    out += "{\"width\":" + JsonNumber(info.paper->first) +
           ",\"height\":" + JsonNumber(info.paper->second) + "}";
  else
    out += "null";
  out += ",\"fonts\":" +
         JsonArray(info.fonts, [](const UString& f) { return JsonString(UStringView(f)); });
  out += ListsJson(info, lists) + "}\n";
  std::fputs(out.c_str(), stdout);
}

// A length for reading: rounded to 0.001, without a "-0.000".
std::string Mm(double v) {
  // Non-finite values print as "null" via JsonNumber. Otherwise %.3f is used, and anything under
  // 0.0005 in size becomes 0.0: -0.0004 gives "0.000" and 12.3456 gives "12.346".
  if (!std::isfinite(v)) return JsonNumber(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 0.0005 ? 0.0 : v);
  return buf;
}

// "1/100" for a scale denominator.
std::string Scale(double n) {
  return "1/" + JsonNumber(n);
}

// The name of a standard paper of that size ("A3 landscape"), or empty.
std::string PaperName(double w, double h) {
  static constexpr struct {
    const char* name;
    double w, h;
  } kSizes[] = {{"4A0", 2378, 1682}, {"2A0", 1682, 1189}, {"A0", 1189, 841}, {"A1", 841, 594},
                {"A2", 594, 420},    {"A3", 420, 297},    {"A4", 297, 210}};
  // Within 0.5 mm either way round: 420 × 297 gives "A3 landscape", 297 × 420 gives "A3 portrait",
  // and 400 × 300 gives "".
  for (const auto& s : kSizes) {
    if (std::fabs(w - s.w) < 0.5 && std::fabs(h - s.h) < 0.5)
      return std::string(s.name) + " landscape";
    if (std::fabs(w - s.h) < 0.5 && std::fabs(h - s.w) < 0.5)
      return std::string(s.name) + " portrait";
  }
  return "";
}

// A text of the document on one line: its line breaks shown as "\n".
std::string OneLine(const UString& text) {
  std::string out;
  // Carriage returns are dropped and each line feed becomes the two characters \n, so "a\r\nb"
  // prints as a\nb.
  for (char c : platform::Utf16ToUtf8(text)) {
    if (c == '\r') continue;
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out;
}

std::string Hex(size_t n) {
  // One hex digit from the low four bits: 10 gives "A". Enough for the group and layer indices 0
  // to 15.
  return std::string(1, "0123456789ABCDEF"[n & 15]);
}

void PrintLists(const Info& info, const Lists& lists) {
  if (lists.layers) {
    // For a JWK the header says there are none, and the loop below runs zero times.
    if (info.groups.empty())
      std::printf("layers: none (a %s has no layers)\n", DocumentKindDescription(info.kind));
    else
      std::printf("layers (state, scale of the group, entities):\n");
    for (size_t g = 0; g < info.groups.size(); ++g) {
      const GroupRow& row = info.groups[g];
      const std::string label = "[" + Hex(g) + "] " + OneLine(row.name);
      std::printf("  %-28s %-13s %-10s %8lld\n", label.c_str(), kStateWords[row.state],
                  Scale(row.scale).c_str(), static_cast<long long>(row.entities));
      for (size_t l = 0; l < 16; ++l) {
        const LayerRow& lay = row.layers[l];
        const std::string name = "(" + Hex(l) + ") " + OneLine(lay.name);
        std::printf("    %-26s %-13s %-10s %8lld\n", name.c_str(), kStateWords[lay.state], "",
                    static_cast<long long>(lay.entities));
      }
    }
  }
  if (lists.blocks) {
    std::printf("block definitions (number, name, entities, inserts):\n");
    for (const BlockRow& b : info.blocks)
      std::printf("  %6u  %-24s %8lld entit%s %6lld insert%s%s\n", b.number,
                  OneLine(b.name).c_str(), static_cast<long long>(b.entities),
                  b.entities == 1 ? "y" : "ies", static_cast<long long>(b.inserts),
                  b.inserts == 1 ? "" : "s", b.referenced ? "" : "  (not referenced)");
    // The header is printed even when there are none, followed by "none".
    if (info.blocks.empty()) std::printf("  none\n");
  }
  if (lists.texts) {
    std::printf("texts (position in mm, [group](layer), content):\n");
    for (const TextRow& t : info.texts)
      std::printf("  (%s, %s) [%s](%s) %s\n", Mm(t.x).c_str(), Mm(t.y).c_str(),
                  Hex(static_cast<size_t>(t.group)).c_str(),
                  Hex(static_cast<size_t>(t.layer)).c_str(), OneLine(t.text).c_str());
    if (info.texts.empty()) std::printf("  none\n");
  }
}

void PrintText(const std::string& file, const Info& info, const Lists& lists) {
  // JWC and JWK carry no version, so only the kind is named.
  if (info.version)
    std::printf("%s: %s, version %d\n", file.c_str(), DocumentKindDescription(info.kind),
                *info.version);
  else
    std::printf("%s: %s\n", file.c_str(), DocumentKindDescription(info.kind));
  std::printf("texts stored in UTF-16: %s\n", info.utf16 ? "yes" : "no");
  std::printf("%-18s %12s %18s\n", "entities", "drawing", "block definitions");
  for (int k = 1; k <= 7; ++k) {
    std::printf("%-18s %12lld %18lld\n", kKindNames[k],
                static_cast<long long>(info.drawing.kind[k]),
                static_cast<long long>(info.definitions.kind[k]));
    if (k == kEntTen)
      std::printf("%-18s %12lld %18lld\n", "  temporary",
                  static_cast<long long>(info.drawing.temporary_points),
                  static_cast<long long>(info.definitions.temporary_points));
  }
  // Present only for JWC, and printed even when it is 0.
  if (info.extra_points)
    std::printf("extra points (separate list): %lld\n", static_cast<long long>(*info.extra_points));
  std::printf("block definitions: %lld (%lld referenced, %lld not referenced)\n",
              static_cast<long long>(info.defs), static_cast<long long>(info.referenced),
              static_cast<long long>(info.defs - info.referenced));
  long long bytes = 0;
  for (const auto& image : info.images)
    bytes += image.second;
  std::printf("images: %zu (%lld bytes)\n", info.images.size(), bytes);
  if (const auto& e = info.extents)
    std::printf("extents: (%s, %s) - (%s, %s) mm\n", Mm(e->min_x).c_str(), Mm(e->min_y).c_str(),
                Mm(e->max_x).c_str(), Mm(e->max_y).c_str());
  else
    std::printf("extents: none (nothing drawn)\n");
  if (info.paper) {
    const std::string name = PaperName(info.paper->first, info.paper->second);
    std::printf("paper: %s%s%s \xc3\x97 %s mm\n", name.c_str(), name.empty() ? "" : ", ",
                JsonNumber(info.paper->first).c_str(), JsonNumber(info.paper->second).c_str());
  }
  if (!info.groups.empty()) {
    // Exact comparison of the doubles: scales differing only slightly are listed group by group.
    const bool same = std::all_of(info.groups.begin(), info.groups.end(), [&](const GroupRow& g) {
      return g.scale == info.groups[0].scale;
    });
    std::string scales;
    if (same)
      scales = Scale(info.groups[0].scale) + " (every group)";
    else
      for (size_t g = 0; g < info.groups.size(); ++g)
        scales += (g ? ", [" : "[") + Hex(g) + "] " + Scale(info.groups[g].scale);
    std::printf("scales: %s\n", scales.c_str());
  }
  if (info.print_scale) std::printf("print scale: %s\n", JsonNumber(*info.print_scale).c_str());
  // Present only for JWW; an empty memo prints "none".
  if (info.memo)
    std::printf("memo: %s\n", info.memo->empty() ? "none" : OneLine(*info.memo).c_str());
  std::string fonts;
  for (const UString& f : info.fonts)
    fonts += (fonts.empty() ? "" : ", ") + platform::Utf16ToUtf8(f);
  std::printf("fonts: %s\n", fonts.empty() ? "none" : fonts.c_str());
  PrintLists(info, lists);
}

}  // namespace

// Accepts exactly one FILE. It detects the kind by content, reads the file with that kind's
// filler, then prints text or JSON.
int RunInfo(int argc, char** argv, int first) {
  Args args;
  if (!ParseArgs("info", argc, argv, first,
                 {{"--json", "--help", "--layers", "--blocks", "--texts"}, {}}, args))
    return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.positional.size() != 1)
    return UsageError("info", "expects one FILE (see jwwkit info --help)");
  const std::string& file = args.positional[0];
  DocumentKind kind;
  std::string why;
  // The file is read only for the detected kind; a read failure is reported inside Read.
  if (!DetectDocumentKind(file, kind, why)) return FileError(file, why);
  std::optional<Info> info;
  switch (kind) {
    case DocumentKind::kJww:
      info = Read(file, FillJww);
      break;
    case DocumentKind::kJws:
      info = Read(file, FillJws);
      break;
    case DocumentKind::kJwc:
      info = Read(file, FillJwc);
      break;
    case DocumentKind::kJwk:
      info = Read(file, FillJwk);
      break;
    case DocumentKind::kUnknown:
      return FileError(file, "not a drawing jwwkit can read");
  }
  // The reason was already printed by Read.
  if (!info) return kExitFile;
  // The fillers leave kind unset, so it is set from detection here.
  info->kind = kind;
  const Lists lists{args.Has("--layers"), args.Has("--blocks"), args.Has("--texts")};
  if (args.Has("--json"))
    PrintJson(file, *info, lists);
  else
    PrintText(file, *info, lists);
  return kExitOk;
}

}  // namespace jwwkit::cli
