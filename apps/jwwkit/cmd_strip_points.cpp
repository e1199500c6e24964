// jwwkit strip-points IN OUT [--all] [--blocks-only] [--encoding keep|ansi|utf16] [--force]
#include <cstdio>
#include <string>

#include "batch.h"
#include "cli.h"
#include "commands.h"

namespace jwwkit::cli {
namespace {

// Implements strip-points. Flags become ConversionSettings with remove_points on. rg1 is 1 with
// --all and 0 otherwise, and rg2 is 0 with --blocks-only and 1 otherwise. ParseRewriteOptions then
// completes the settings. RunRewriteBatch handles each file and calls say with its
// ConversionResult, which reports the counts in one of three forms according to the document kind
// and --all.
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

// Adds the plural s unless n is exactly 1: Plural(1, "point") gives "1 point", while 0 and 3 give
// "0 points" and "3 points".
std::string Plural(int64_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

int RunStripPoints(int argc, char** argv, int first) {
  constexpr const char* kCmd = "strip-points";
  Args args;
  BatchOptions batch;
  if (auto rc = ParseBatchCommand(
          kCmd, argc, argv, first,
          {{"--all", "--blocks-only", "--keep-unreferenced-blocks"}, {"--encoding"}}, kHelp, args,
          batch))
    return *rc;
  ConversionSettings settings;
  settings.remove_points = true;
  settings.rg1 = args.Has("--all") ? 1 : 0;
  settings.rg2 = args.Has("--blocks-only") ? 0 : 1;
  // A false result ends the command with kExitUsage before RunRewriteBatch runs, so no file is
  // written.
  if (!ParseRewriteOptions(kCmd, args, batch, settings)) return kExitUsage;

  auto say = [&](const BatchItem& item, const ConversionResult& r) {
    const std::string verb = batch.dry_run ? "would remove " : "removed ";
    const int64_t total = r.removed.Total();
    // Without --all a JWC or JWK file is always reported as zero points, with the reason, and the
    // total is not consulted.
    if (IsFixedFormat(item.kind) && settings.rg1 != 1) {
      // Say why nothing went rather than leave a bare "removed 0".
      Print(stdout, verb + "0 points: a " + DocumentKindDescription(item.kind) +
                        " has no temporary points (--all removes every point): " + item.out + "\n");
    } else if (IsFixedFormat(item.kind)) {
      // With --all a fixed-format file gets only the total, since no drawing/definition split is
      // printed for it.
      Print(stdout, verb + Plural(total, "point") + ": " + item.out + "\n");
    } else {
      // JWW and JWS results split the total into the drawing's own points and those inside block
      // definitions.
      Print(stdout, verb + Plural(total, "point") + " (" + std::to_string(r.removed.drawing) +
                        " in the drawing, " + std::to_string(r.removed.definitions) +
                        " in block definitions): " + item.out + "\n");
    }
  };
  return RunRewriteBatch(kCmd, args, batch, settings, say);
}

}  // namespace jwwkit::cli
