// jwwkit convert IN OUT [--version N] [--encoding keep|ansi|utf16] [--force]
#include <charconv>
#include <cstdio>
#include <string>

#include "batch.h"
#include "cli.h"
#include "commands.h"
#include "jww/jww_header.h"

namespace jwwkit::cli {
namespace {

// Printed before the shared batch options' help, which ParseBatchCommand appends.
constexpr const char* kHelp =
    "usage: jwwkit convert IN OUT [options]\n"
    "       jwwkit convert IN... --output-dir DIR [options]\n"
    "\n"
    "Reads a JWW drawing, JWS figure, JWC drawing or JWK symbol (told apart by\n"
    "content) and writes it again in the same format, in another version or text\n"
    "form. Block definitions that no insert uses are left out (and counted)\n"
    "unless --keep-unreferenced-blocks.\n"
    "  --version N         write version N (220 to 700; a JWS figure writes 230 or\n"
    "                      less as 230 and 300 as 351); default: the version read.\n"
    "                      JWC and JWK files have no versions.\n"
    "  --encoding E        texts in the output: keep (as read), ansi, utf16\n"
    "                      (JWW and JWS only; JWC and JWK store code page 932)\n"
    "  --keep-unreferenced-blocks\n"
    "                      write every block definition under its own number\n";

}  // namespace

// Parses the shared batch and rewrite options plus --version, then hands each file to
// RunRewriteBatch with a report that names the versions.
int RunConvert(int argc, char** argv, int first) {
  constexpr const char* kCmd = "convert";
  Args args;
  BatchOptions batch;
  // Adds this command's own flag and value options to the batch ones. A returned code means help
  // was printed or usage failed.
  if (auto rc = ParseBatchCommand(kCmd, argc, argv, first,
                                  {{"--keep-unreferenced-blocks"}, {"--version", "--encoding"}},
                                  kHelp, args, batch))
    return *rc;
  ConversionSettings settings;
  // convert keeps every point; only the shared parsing and running are the same as strip-points.
  settings.remove_points = false;
  if (!ParseRewriteOptions(kCmd, args, batch, settings)) return kExitUsage;
  // Checked once for the whole batch. Without --version, out_version keeps its default.
  if (auto v = args.Value("--version")) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    // The whole text must be a number in range: "600" passes, while "6.0" stops at '.' and "7000"
    // is too large.
    if (ec != std::errc() || end != v->data() + v->size() || n < kJwwMinVersion ||
        n > kJwwMaxVersion)
      return UsageError(kCmd, "--version is a number from 220 to 700, not '" + *v + "'");
    settings.out_version = n;
  }

  // Called from worker threads in a batch. Print there is captured, so lines stay in input order.
  auto say = [&](const BatchItem& item, const ConversionResult& r) {
    const std::string verb = batch.dry_run ? "would write " : "wrote ";
    // JWC and JWK have no versions, so the line leaves them out.
    if (IsFixedFormat(item.kind))
      Print(stdout, verb + item.out + " (" + DocumentKindDescription(item.kind) + ")\n");
    else
      Print(stdout, verb + item.out + " (" + DocumentKindDescription(item.kind) + ", version " +
                        std::to_string(r.version_written) + ", read as version " +
                        std::to_string(r.version_read) + ")\n");
  };
  return RunRewriteBatch(kCmd, args, batch, settings, say);
}

}  // namespace jwwkit::cli
