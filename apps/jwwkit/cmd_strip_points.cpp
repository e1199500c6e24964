// jwwkit strip-points IN OUT [--all] [--blocks-only] [--encoding keep|ansi|utf16] [--force]
#include <cstdio>
#include <string>

#include "batch.h"
#include "cli.h"
#include "commands.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit strip-points IN OUT [options]\n"
    "       jwwkit strip-points IN... --output-dir DIR [options]\n"
    "\n"
    "Removes the temporary points of a JWW drawing or JWS figure, in the drawing\n"
    "and in its block definitions, and writes the result to OUT in the same\n"
    "format and version. JWC drawings and JWK symbols have no temporary points:\n"
    "without --all nothing is removed from them (OUT is still written). Block\n"
    "definitions that no insert uses are left out (and counted) unless\n"
    "--keep-unreferenced-blocks.\n"
    "  --all               remove every point, not only temporary ones\n"
    "  --blocks-only       leave the drawing's own points alone\n"
    "  --encoding E        texts in the output: keep (as read), ansi, utf16\n"
    "                      (JWW and JWS only)\n"
    "  --keep-unreferenced-blocks\n"
    "                      write every block definition under its own number\n";

std::string Plural(int64_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

int RunStripPoints(int argc, char** argv, int first) {
  constexpr const char* kCmd = "strip-points";
  Args args;
  ArgSpec spec{{"--all", "--blocks-only", "--help", "--keep-unreferenced-blocks"}, {"--encoding"}};
  AddBatchOptions(spec);
  if (!ParseArgs(kCmd, argc, argv, first, spec, args)) return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    std::fputs(kBatchHelp, stdout);
    return kExitOk;
  }
  BatchOptions batch;
  if (!ParseBatchOptions(kCmd, args, batch)) return kExitUsage;
  ConversionSettings settings;
  settings.remove_points = true;
  settings.rg1 = args.Has("--all") ? 1 : 0;
  settings.rg2 = args.Has("--blocks-only") ? 0 : 1;
  settings.keep_unreferenced_blocks = args.Has("--keep-unreferenced-blocks");
  settings.dry_run = batch.dry_run;
  if (auto e = args.Value("--encoding"); e && !ParseEncoding(*e, settings.cb2))
    return UsageError(kCmd, "--encoding is keep, ansi or utf16, not '" + *e + "'");

  auto job = [&](const BatchItem& item) {
    const std::string& in = item.in;
    const std::string& out = item.out;
    if (IsFixedFormat(item.kind) && args.Value("--encoding"))
      return UsageError(kCmd, in + " is a " + DocumentKindDescription(item.kind) +
                                  ", whose texts are always code page 932: leave out --encoding");
    ConversionResult r;
    if (int rc = ConvertDocumentFile(item.kind, in, out, settings, r); rc != kExitOk) return rc;
    const std::string verb = batch.dry_run ? "would remove " : "removed ";
    const int64_t total = r.removed.Total();
    if (IsFixedFormat(item.kind) && settings.rg1 != 1) {
      // Say why nothing went rather than leave a bare "removed 0".
      Print(stdout, verb + "0 points: a " + DocumentKindDescription(item.kind) +
                        " has no temporary points (--all removes every point): " + out + "\n");
    } else if (IsFixedFormat(item.kind)) {
      Print(stdout, verb + Plural(total, "point") + ": " + out + "\n");
    } else {
      Print(stdout, verb + Plural(total, "point") + " (" + std::to_string(r.removed.drawing) +
                        " in the drawing, " + std::to_string(r.removed.definitions) +
                        " in block definitions): " + out + "\n");
    }
    ReportUnreferencedBlocks(r.unreferenced, settings.keep_unreferenced_blocks, batch.dry_run);
    WarnIfExtensionDiffers(out, item.kind);
    return kExitOk;
  };
  return RunBatch(
      kCmd, args.positional, batch, [](DocumentKind k) { return DocumentKindExtension(k); }, job);
}

}  // namespace jwwkit::cli
