// jwwkit to-dxf IN OUT.dxf [options], or IN... --output-dir DIR
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <type_traits>

#include "attributes/gra_attribute.h"
#include "batch.h"
#include "cli.h"
#include "commands.h"
#include "dxf/dxf_export.h"
#include "dxf/dxf_model.h"
#include "jww/entity_list.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace jwwkit::cli {
namespace {

// Names the command in usage errors and in the batch run, and is the first argument to UsageError,
// ParseBatchCommand and RunBatch.
constexpr const char* kCmd = "to-dxf";

// Each option described here also appears in one of the two lists that RunToDxf gives to
// ParseBatchCommand: the flags in the first list, the options with values in the second.
constexpr const char* kHelp =
    "usage: jwwkit to-dxf IN OUT.dxf [options]\n"
    "       jwwkit to-dxf IN... --output-dir DIR [options]\n"
    "\n"
    "Writes a JWW drawing, JWS figure, JWC drawing or JWK symbol (told apart by\n"
    "content) as a DXF file that CAD programs open. Each layer of the drawing\n"
    "becomes a DXF layer; auxiliary lines and temporary points go to the layer\n"
    "HOJO. Pictures the drawing shows are copied beside OUT.dxf.\n"
    "  --dxf-version V      r12, 2000 or 2007 (the default): the DXF release\n"
    "  --space S            model (the default): everything in model space;\n"
    "                       paper: the base layer group on the paper, the other\n"
    "                       groups in model space seen through viewports;\n"
    "                       layouts: one paper layout per drawing frame\n"
    "  --base-group N       the layer group (0-15, default 0) that is the paper\n"
    "  --layer-names K      how layers are named: number (1-256), name (the\n"
    "                       layer's name) or group (group and layer name, the default)\n"
    "  --points P           how points are drawn: point (the default), circle,\n"
    "                       double-circle, cross, diamond, filled-diamond or disc\n"
    "  --point-size MM      size of drawn points and temporary points (default 0.5)\n"
    "  --no-expand-codes    keep text codes such as %f or =d as they are written\n"
    "  --no-expand-formatting  keep caret codes (^u, ^o ...) in texts as they are\n"
    "  --join-polylines     join grouped lines and arcs into polylines\n"
    "  --dimensions         turn grouped dimension lines and texts (and SXF\n"
    "                       dimensions) into DXF dimensions; groups that are no\n"
    "                       clear dimension stay lines and texts\n"
    "  --text-styles T      per-type (the default): one style per text type;\n"
    "                       fixed: one style for all; per-font: one per font\n"
    "  --frame-paper WxH    paper of print-origin frames in mm (default: the\n"
    "                       drawing's paper), e.g. 420x297\n";

// The position of text among the choices, or -1.
int32_t Choice(const std::string& text, std::initializer_list<const char*> choices) {
  // Matching is exact and case-sensitive, so "Paper" gives -1. The index follows the list order:
  // "layouts" among {"model", "paper", "layouts"} gives 2, and callers store that index directly
  // as the setting.
  int32_t i = 0;
  for (const char* c : choices) {
    if (text == c) return i;
    ++i;
  }
  return -1;
}

// Succeeds only when strtod consumes the whole text and the value is finite. "12mm" stops at 'm'
// and fails, and "inf" parses but fails isfinite. Leading spaces are accepted by strtod. v may be
// written even when the result is false.
bool ParseNumber(const std::string& text, double& v) {
  if (text.empty()) return false;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

// Reads the options into s and the version; false after saying what is wrong.
bool ParseOptions(const Args& args, DxfExportSettings& s, int32_t& ver) {
  // Reports through UsageError and yields false, so each check ends ParseOptions in one return.
  // The first bad option stops parsing, and later options go unchecked.
  auto bad = [](const std::string& what) {
    UsageError(kCmd, what);
    return false;
  };
  if (auto v = args.Value("--dxf-version")) {
    // ver becomes index 0, 1 or 2. RunToDxf indexes kVersions with the same value, so the two
    // lists must keep the same order.
    const int32_t i = Choice(*v, {"r12", "2000", "2007"});
    if (i < 0) return bad("--dxf-version is r12, 2000 or 2007, not '" + *v + "'");
    ver = i;
  }
  if (auto v = args.Value("--space")) {
    s.SpaceMode = Choice(*v, {"model", "paper", "layouts"});
    if (s.SpaceMode < 0) return bad("--space is model, paper or layouts, not '" + *v + "'");
  }
  if (auto v = args.Value("--base-group")) {
    double n = 0;
    // Parsed as a double, so "3.0" passes as 3, while "3.5", "-1" and "16" fail. The floor test
    // rejects fractions before the cast.
    if (!ParseNumber(*v, n) || n < 0 || n > 15 || n != std::floor(n))
      return bad("--base-group is a layer group from 0 to 15, not '" + *v + "'");
    s.BaseLayerGroup = static_cast<int32_t>(n);
  }
  if (auto v = args.Value("--layer-names")) {
    s.LayerNameType = Choice(*v, {"number", "name", "group"});
    if (s.LayerNameType < 0) return bad("--layer-names is number, name or group, not '" + *v + "'");
  }
  if (auto v = args.Value("--points")) {
    s.PointConversion = Choice(
        *v, {"point", "circle", "double-circle", "cross", "diamond", "filled-diamond", "disc"});
    if (s.PointConversion < 0)
      return bad(
          "--points is point, circle, double-circle, cross, diamond, filled-diamond or disc, "
          "not '" +
          *v + "'");
  }
  if (auto v = args.Value("--point-size")) {
    // Written straight into s.PointSize. Zero and negative sizes are refused only after parsing.
    if (!ParseNumber(*v, s.PointSize) || s.PointSize <= 0)
      return bad("--point-size is a size in millimetres above 0, not '" + *v + "'");
  }
  if (auto v = args.Value("--text-styles")) {
    s.TextStyleMode = Choice(*v, {"per-type", "fixed", "per-font"});
    if (s.TextStyleMode < 0)
      return bad("--text-styles is per-type, fixed or per-font, not '" + *v + "'");
  }
  if (auto v = args.Value("--frame-paper")) {
    // Splits at the first x or X: "420x297" gives width 420 and height 297. "420" with no
    // separator, "x297" with an empty width, or "420x0" fails.
    const size_t x = v->find_first_of("xX");
    if (x == std::string::npos || !ParseNumber(v->substr(0, x), s.FramePaperWidth) ||
        !ParseNumber(v->substr(x + 1), s.FramePaperHeight) || s.FramePaperWidth <= 0 ||
        s.FramePaperHeight <= 0)
      return bad("--frame-paper is WIDTHxHEIGHT in millimetres (420x297), not '" + *v + "'");
  }
  // These four are set whether given or not: expansion of codes and formatting is on unless turned
  // off, and joining and dimensions are off unless asked for.
  s.ExpandTextCodes = !args.Has("--no-expand-codes");
  s.ExpandTextFormatting = !args.Has("--no-expand-formatting");
  s.JoinPolylines = args.Has("--join-polylines");
  s.ConvertDimensionGroups = args.Has("--dimensions");
  return true;
}

// A text that begins with ^@BM names a picture, like the seed text "^@BM%temp%a.png,10,10".
bool IsImageReference(const UString& s) {
  return s.starts_with(u"^@BM");
}

// Whether the export may copy pictures beside OUT.
template <class Doc>
bool ShowsPictures(const Doc& d) {
  // Documents built on TJwwEntities are searched in their top-level list and in every block
  // definition's list. One picture text anywhere is enough.
  if constexpr (std::is_base_of_v<TJwwEntities, Doc>) {
    auto any = [](ConstEntityList l) {
      for (const auto& t : l.Texts())
        if (IsImageReference(t.str)) return true;
      return false;
    };
    if (any(ListOf(d))) return true;
    for (const auto& b : Definitions(d))
      if (any(ListOf(b))) return true;
    return false;
  } else {
    // Other kinds keep texts in EntMoji, and only the first LiveCount(d.mojiN, EntMoji.size())
    // entries are searched.
    for (size_t i = 0, n = LiveCount(d.mojiN, d.EntMoji.size()); i < n; ++i)
      if (IsImageReference(d.EntMoji[i].s)) return true;
    return false;
  }
}

// Exports a document read from IN into OUT, or into memory on a dry run; the
// exit code, after saying why it failed.
template <class Doc>
int Export(const Doc& d, const BatchItem& item, int32_t ver, bool dry_run, DxfExportSettings& s,
           DxfExportStats& st, UnreferencedBlocks& unreferenced) {
  // The DXF holds only the definitions that the inserts reach.
  if constexpr (std::is_base_of_v<TJwwEntities, Doc>) unreferenced = CountUnreferencedBlocks(d);
  // PrepareDxfExport fills ga and input from d. input then gets IN's write time (0 when it cannot
  // be read), the local time, and IN's path when no file name was set.
  TgraAttribute ga;
  DxfExportInput input;
  PrepareDxfExport(d, ga, input);
  const auto date = platform::FileWriteTime(platform::PathFromUtf8(item.in));
  input.file_date = date ? *date : 0;
  input.now = platform::NowLocal();
  if (input.file_name.empty()) input.file_name = ArgPath(item.in);
  // A copied picture takes the first free name beside OUT, chosen before it is
  // copied: two parallel exports into one folder could otherwise both choose
  // "plan.bmp", and one drawing would show the other's picture.
  static std::mutex pictures;
  // Once taken, the lock is held until return, so exports that copy pictures write one at a time.
  // Dry runs and drawings with no picture text never take it.
  std::unique_lock<std::mutex> lock(pictures, std::defer_lock);
  if (!dry_run && ShowsPictures(d)) lock.lock();
  std::string bytes;
  // A dry run builds the DXF in bytes, which are then dropped. Only st and the result are used.
  const bool ok = dry_run ? DxfOfDocument(d, ArgPath(item.out), ver, s, input, bytes, &st)
                          : FileOutDXF(d, ArgPath(item.out), ver, s, input, &st);
  // The failure message is built from st.error.
  return ok ? kExitOk : FileError(item.out, DescribeError(st.error));
}

}  // namespace

int RunToDxf(int argc, char** argv, int first) {
  Args args;
  BatchOptions batch;
  // Flags without values and options with values go in separate lists. Any returned code ends the
  // command before the options are read.
  if (auto rc = ParseBatchCommand(
          kCmd, argc, argv, first,
          {{"--no-expand-codes", "--no-expand-formatting", "--join-polylines", "--dimensions"},
           {"--dxf-version", "--space", "--base-group", "--layer-names", "--points", "--point-size",
            "--text-styles", "--frame-paper"}},
          kHelp, args, batch))
    return *rc;
  DxfExportSettings settings;
  // Starts at kDxfAC1021, the 2007 default in kHelp. ParseOptions overwrites it only when
  // --dxf-version is given.
  int32_t ver = kDxfAC1021;
  if (!ParseOptions(args, settings, ver)) return kExitUsage;

  // Runs once per input. Each run copies settings and keeps its own st and unreferenced, so items
  // never share export state; the mutex in Export exists for runs that overlap.
  auto job = [&](const BatchItem& item) {
    DxfExportSettings s = settings;  // the export notes what it found in it
    DxfExportStats st;
    UnreferencedBlocks unreferenced;
    // WithDocument reads IN as item.kind and calls the generic lambda with the concrete document,
    // so Export and ShowsPictures are instantiated per document type.
    const int rc = WithDocument(item.kind, item.in, [&](const auto& d) {
      return Export(d, item, ver, batch.dry_run, s, st, unreferenced);
    });
    // A failed read or export returns its code with nothing printed on stdout.
    if (rc != kExitOk) return rc;
    static constexpr const char* kVersions[] = {"R12", "2000", "2007"};
    const bool dry = batch.dry_run;
    // For example, a dry run with ver 1 prints "would write OUT (DXF 2000 from a ...: N entities,
    // M blocks)". A real run also adds the number of images copied.
    Print(stdout, std::string(dry ? "would write " : "wrote ") + item.out + " (DXF " +
                      kVersions[ver] + " from a " + DocumentKindDescription(item.kind) + ": " +
                      std::to_string(st.entities) + " entities, " + std::to_string(st.blocks) +
                      " blocks" +
                      (dry ? ")\n" : ", " + std::to_string(st.images) + " images copied)\n"));
    ReportUnreferencedBlocks(unreferenced, false, dry, false);
    return kExitOk;
  };
  // Every document kind gets the output extension .dxf.
  return RunBatch(
      kCmd, args.positional, batch, [](DocumentKind) { return ".dxf"; }, job);
}

}  // namespace jwwkit::cli
