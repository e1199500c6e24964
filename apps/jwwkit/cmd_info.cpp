// jwwkit info FILE [--json]
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"
#include "jww/jww_data.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit info FILE [--json]\n"
    "\n"
    "Shows a drawing's format and version, the entities of each kind in the\n"
    "drawing and in its block definitions, temporary points, block definitions\n"
    "(referenced or not), embedded images and whether texts are stored in UTF-16.\n"
    "  --json   one JSON object on stdout\n";

struct KindCounts {
  int64_t kind[8] = {};
  int64_t temporary_points = 0;
};

constexpr const char* kKindNames[8] = {"",      "lines",      "arcs",   "points",
                                       "texts", "dimensions", "solids", "inserts"};

template <typename Container>
void CountList(const std::vector<TEntJwwNo>& order, const Container& c,
               const std::vector<TEntJwwTen>& points, KindCounts& counts) {
  for (const TEntJwwNo& e : order) {
    if (!IsLiveEntry(e, c)) continue;
    ++counts.kind[e.EntType];
    if (e.EntType == kEntTen && static_cast<size_t>(e.EntNo) < points.size() &&
        points[static_cast<size_t>(e.EntNo)].bKariten != 0)
      ++counts.temporary_points;
  }
}

struct JwwSummary {
  KindCounts drawing, definitions;
  int64_t defs = 0, referenced = 0;
};

JwwSummary Summarise(const TJwwData& d) {
  JwwSummary s;
  CountList(d.EntNo, d, d.EntTen, s.drawing);
  const size_t defs =
      std::min(d.EntBlockDef.size(), static_cast<size_t>(std::max(d.EntBlockDefN, 0)));
  for (size_t i = 0; i < defs; ++i) {
    const TEntJwwBlockDef& b = d.EntBlockDef[i];
    CountList(b.mNo, b, b.mTen, s.definitions);
    ++s.defs;
    if (b.ref_flag) ++s.referenced;
  }
  return s;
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

void PrintJson(const std::string& file, const TJwwData& d, const JwwSummary& s) {
  std::string out = "{\"file\":" + JsonString(file) + ",\"format\":\"JWW\"" +
                    ",\"version\":" + std::to_string(d.Enthd.jwVer) +
                    ",\"utf16_texts\":" + (d.MojiEncode ? "true" : "false") +
                    ",\"memo\":" + JsonString(UStringView(d.Enthd.strMemo)) +
                    ",\"print_scale\":" + JsonNumber(d.Enthd.dPrtBairitsu) +
                    ",\"drawing\":" + CountsJson(s.drawing) +
                    ",\"block_definitions\":{\"count\":" + std::to_string(s.defs) +
                    ",\"referenced\":" + std::to_string(s.referenced) +
                    ",\"unreferenced\":" + std::to_string(s.defs - s.referenced) +
                    ",\"entities\":" + CountsJson(s.definitions) + "},\"images\":[";
  const size_t n = std::min(d.BindImage.size(), static_cast<size_t>(std::max(d.BindImageN, 0)));
  for (size_t i = 0; i < n; ++i) {
    if (i) out += ",";
    out += "{\"name\":" + JsonString(UStringView(d.BindImage[i].Fname)) +
           ",\"bytes\":" + std::to_string(d.BindImage[i].Fsize) + "}";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
}

void PrintText(const std::string& file, const TJwwData& d, const JwwSummary& s) {
  std::printf("%s: JWW drawing, version %d\n", file.c_str(), d.Enthd.jwVer);
  std::printf("texts stored in UTF-16: %s\n", d.MojiEncode ? "yes" : "no");
  std::printf("%-18s %12s %18s\n", "entities", "drawing", "block definitions");
  for (int k = 1; k <= 7; ++k) {
    std::printf("%-18s %12lld %18lld\n", kKindNames[k], static_cast<long long>(s.drawing.kind[k]),
                static_cast<long long>(s.definitions.kind[k]));
    if (k == kEntTen)
      std::printf("%-18s %12lld %18lld\n", "  temporary",
                  static_cast<long long>(s.drawing.temporary_points),
                  static_cast<long long>(s.definitions.temporary_points));
  }
  std::printf("block definitions: %lld (%lld referenced, %lld not referenced)\n",
              static_cast<long long>(s.defs), static_cast<long long>(s.referenced),
              static_cast<long long>(s.defs - s.referenced));
  const size_t n = std::min(d.BindImage.size(), static_cast<size_t>(std::max(d.BindImageN, 0)));
  long long bytes = 0;
  for (size_t i = 0; i < n; ++i)
    bytes += d.BindImage[i].Fsize;
  std::printf("images: %zu (%lld bytes)\n", n, bytes);
}

int InfoJww(const std::string& file, bool json) {
  TJwwData d;
  // The image list is kept, the images themselves are not unpacked.
  d.BindImageExr = true;
  if (!d.FileIn(ArgPath(file))) return FileError(file, DescribeError(d.LastError()));
  const JwwSummary s = Summarise(d);
  if (json)
    PrintJson(file, d, s);
  else
    PrintText(file, d, s);
  return kExitOk;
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
  switch (kind) {
    case DocumentKind::kJww:
      return InfoJww(file, args.Has("--json"));
    case DocumentKind::kUnknown:
      break;
  }
  return FileError(file, "not a drawing jwwkit can read");
}

}  // namespace jwwkit::cli
