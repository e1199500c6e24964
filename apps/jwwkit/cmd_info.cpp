// jwwkit info FILE [--json]
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "jww/drawing_summary.h"
#include "jww/entity_list.h"
#include "jww/jww_data.h"
#include "platform/text_codec.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit info FILE [--json]\n"
    "\n"
    "Shows what a JWW drawing, JWS figure, JWC drawing or JWK symbol holds (the\n"
    "kind is told by content): format and version, the entities of each kind in\n"
    "the drawing and in its block definitions, temporary points, block\n"
    "definitions (referenced or not), embedded images, whether texts are stored\n"
    "in UTF-16, the extents (block inserts included), the paper size (JWW and\n"
    "JWC) and the font names of the texts.\n"
    "  --json   one JSON object on stdout\n";

struct KindCounts {
  int64_t kind[8] = {};
  int64_t temporary_points = 0;
};

constexpr const char* kKindNames[8] = {"",      "lines",      "arcs",   "points",
                                       "texts", "dimensions", "solids", "inserts"};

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
  int64_t defs = 0, referenced = 0;
  std::vector<std::pair<UString, int64_t>> images;
  std::optional<Extents> extents;  // none for a document without geometry
  std::optional<std::pair<double, double>> paper;
  std::vector<UString> fonts;
};

void CountList(const ConstEntityList& l, KindCounts& counts) {
  l.ForEachLive([&](const TEntJwwNo& e) {
    ++counts.kind[e.EntType];
    if (e.EntType == kEntTen && l.ten[static_cast<size_t>(e.EntNo)].bKariten != 0)
      ++counts.temporary_points;
  });
}

// The entity counts of a drawing or figure (the lists they share).
void CountEntities(const TJwwEntities& d, Info& info) {
  CountList(ListOf(d), info.drawing);
  for (const TEntJwwBlockDef& b : Definitions(d)) {
    CountList(ListOf(b), info.definitions);
    ++info.defs;
    if (b.ref_flag) ++info.referenced;
  }
}

Extents ExtentsOf(const ZahyoBox& b) {
  return {b.MinX, b.MinY, b.MaxX, b.MaxY};
}

std::optional<Info> ReadJww(const std::string& file) {
  TJwwData d;
  // The image list is kept, the images themselves are not unpacked.
  d.BindImageExr = true;
  if (!d.FileIn(ArgPath(file))) {
    FileError(file, DescribeError(d.LastError()));
    return std::nullopt;
  }
  Info info;
  info.version = d.Enthd.jwVer;
  info.utf16 = d.MojiEncode;
  info.memo = d.Enthd.strMemo;
  info.print_scale = d.Enthd.dPrtBairitsu;
  CountEntities(d, info);
  for (const TBindImageType& img : LiveSpan(d.BindImage, d.BindImageN))
    info.images.emplace_back(img.Fname, img.Fsize);
  const JwwDrawingSummary s = SummarizeDrawing(d);
  if (s.HasExtents) info.extents = Extents{s.MinX, s.MinY, s.MaxX, s.MaxY};
  info.paper = std::make_pair(s.PaperWidth, s.PaperHeight);
  info.fonts = s.FontNames;
  return info;
}

std::optional<Info> ReadJws(const std::string& file) {
  TJwsData d;
  if (!d.FileIn(ArgPath(file))) {
    FileError(file, DescribeError(d.LastError()));
    return std::nullopt;
  }
  Info info;
  info.version = d.Enthd.jwVer;
  info.utf16 = d.MojiEncode;
  CountEntities(d, info);
  // Seeded with the base point, so a figure always has extents.
  info.extents = ExtentsOf(d.GetMinMaxZahyo(kPreviewZahyo));
  d.GetFontNames();
  info.fonts = d.FontNames;
  return info;
}

// What JWC and JWK documents share: lines, arcs, points and texts only.
template <typename Doc>
void CountFixed(const Doc& d, Info& info) {
  info.drawing.kind[kEntLine] = d.lineN;
  info.drawing.kind[kEntEnko] = d.arcN;
  info.drawing.kind[kEntTen] = d.tenN;
  info.drawing.kind[kEntMoji] = d.mojiN;
}

std::optional<Info> ReadJwc(const std::string& file) {
  TJwcData d;
  if (!d.FileIn(ArgPath(file))) {
    FileError(file, DescribeError(d.LastError()));
    return std::nullopt;
  }
  Info info;
  CountFixed(d, info);
  info.extra_points = std::max(d.Enthd.vtenCount, 0);
  // The walk seeds with the first entity; an empty drawing has no extents.
  if (d.lineN + d.arcN + d.mojiN + d.tenN > 0 || d.Enthd.vtenCount > 0)
    info.extents = ExtentsOf(d.GetMinMaxZahyo());
  double px = 0, py = 0;
  d.GetPaperSize(px, py);
  info.paper = std::make_pair(px, py);
  return info;
}

std::optional<Info> ReadJwk(const std::string& file) {
  TJwkData d;
  if (!d.FileIn(ArgPath(file))) {
    FileError(file, DescribeError(d.LastError()));
    return std::nullopt;
  }
  Info info;
  CountFixed(d, info);
  // Seeded with the symbol's origin, so a symbol always has extents.
  info.extents = ExtentsOf(d.GetMinMaxZahyo(kPreviewZahyo));
  return info;
}

std::string CountsJson(const KindCounts& c) {
  std::string out = "{";
  for (int k = 1; k <= 7; ++k) {
    out += "\"" + std::string(kKindNames[k]) + "\":" + std::to_string(c.kind[k]) + ",";
    if (k == kEntTen) out += "\"temporary_points\":" + std::to_string(c.temporary_points) + ",";
  }
  out.back() = '}';
  return out;
}

void PrintJson(const std::string& file, const Info& info) {
  std::string out = "{\"file\":" + JsonString(file) + ",\"format\":\"" +
                    DocumentKindName(info.kind) +
                    "\",\"version\":" + (info.version ? std::to_string(*info.version) : "null") +
                    ",\"utf16_texts\":" + (info.utf16 ? "true" : "false");
  if (info.memo) out += ",\"memo\":" + JsonString(UStringView(*info.memo));
  if (info.print_scale) out += ",\"print_scale\":" + JsonNumber(*info.print_scale);
  out += ",\"drawing\":" + CountsJson(info.drawing);
  if (info.extra_points) out += ",\"extra_points\":" + std::to_string(*info.extra_points);
  out += ",\"block_definitions\":{\"count\":" + std::to_string(info.defs) +
         ",\"referenced\":" + std::to_string(info.referenced) +
         ",\"unreferenced\":" + std::to_string(info.defs - info.referenced) +
         ",\"entities\":" + CountsJson(info.definitions) + "},\"images\":[";
  for (size_t i = 0; i < info.images.size(); ++i) {
    if (i) out += ",";
    out += "{\"name\":" + JsonString(UStringView(info.images[i].first)) +
           ",\"bytes\":" + std::to_string(info.images[i].second) + "}";
  }
  out += "],\"extents\":";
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
  out += ",\"fonts\":[";
  for (size_t i = 0; i < info.fonts.size(); ++i) {
    if (i) out += ",";
    out += JsonString(UStringView(info.fonts[i]));
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
}

void PrintText(const std::string& file, const Info& info) {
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
    std::printf("extents: (%s, %s) - (%s, %s)\n", JsonNumber(e->min_x).c_str(),
                JsonNumber(e->min_y).c_str(), JsonNumber(e->max_x).c_str(),
                JsonNumber(e->max_y).c_str());
  else
    std::printf("extents: none (nothing drawn)\n");
  if (info.paper)
    std::printf("paper: %s x %s mm\n", JsonNumber(info.paper->first).c_str(),
                JsonNumber(info.paper->second).c_str());
  std::string fonts;
  for (const UString& f : info.fonts)
    fonts += (fonts.empty() ? "" : ", ") + platform::Utf16ToUtf8(f);
  std::printf("fonts: %s\n", fonts.empty() ? "none" : fonts.c_str());
}

}  // namespace

int RunInfo(int argc, char** argv, int first) {
  Args args;
  if (!ParseArgs("info", argc, argv, first, {{"--json", "--help"}, {}}, args)) return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.positional.size() != 1)
    return UsageError("info", "expects one FILE (see jwwkit info --help)");
  const std::string& file = args.positional[0];
  DocumentKind kind;
  std::string why;
  if (!DetectDocumentKind(file, kind, why)) return FileError(file, why);
  std::optional<Info> info;
  switch (kind) {
    case DocumentKind::kJww:
      info = ReadJww(file);
      break;
    case DocumentKind::kJws:
      info = ReadJws(file);
      break;
    case DocumentKind::kJwc:
      info = ReadJwc(file);
      break;
    case DocumentKind::kJwk:
      info = ReadJwk(file);
      break;
    case DocumentKind::kUnknown:
      return FileError(file, "not a drawing jwwkit can read");
  }
  if (!info) return kExitFile;
  info->kind = kind;
  if (args.Has("--json"))
    PrintJson(file, *info);
  else
    PrintText(file, *info);
  return kExitOk;
}

}  // namespace jwwkit::cli
