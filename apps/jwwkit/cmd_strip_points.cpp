// jwwkit strip-points IN OUT [--all] [--blocks-only] [--encoding keep|ansi|utf16] [--force]
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit strip-points IN OUT [options]\n"
    "\n"
    "Removes the temporary points of a JWW drawing or JWS figure, in the drawing\n"
    "and in its block definitions, and writes the result to OUT in the same\n"
    "format and version. JWC drawings and JWK symbols have no temporary points:\n"
    "without --all nothing is removed from them (OUT is still written).\n"
    "  --all               remove every point, not only temporary ones\n"
    "  --blocks-only       leave the drawing's own points alone\n"
    "  --encoding E        texts in the output: keep (as read), ansi, utf16\n"
    "                      (JWW and JWS only)\n"
    "  --force             replace OUT if it exists\n";

}  // namespace

int RunStripPoints(int argc, char** argv, int first) {
  constexpr const char* kCmd = "strip-points";
  Args args;
  if (!ParseArgs(kCmd, argc, argv, first,
                 {{"--all", "--blocks-only", "--force", "--help"}, {"--encoding"}}, args))
    return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.positional.size() != 2)
    return UsageError(kCmd, "expects IN and OUT (see jwwkit strip-points --help)");
  ConversionSettings settings;
  settings.remove_points = true;
  settings.rg1 = args.Has("--all") ? 1 : 0;
  settings.rg2 = args.Has("--blocks-only") ? 0 : 1;
  if (auto e = args.Value("--encoding"); e && !ParseEncoding(*e, settings.cb2))
    return UsageError(kCmd, "--encoding is keep, ansi or utf16, not '" + *e + "'");

  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  if (int rc = CheckInOut(kCmd, in, out, args.Has("--force")); rc != kExitOk) return rc;
  DocumentKind kind;
  std::string why;
  if (!DetectDocumentKind(in, kind, why)) return FileError(in, why);
  if (IsFixedFormat(kind) && args.Value("--encoding"))
    return UsageError(kCmd, in + " is a " + DocumentKindDescription(kind) +
                                ", whose texts are always code page 932: leave out --encoding");

  ConversionResult r;
  if (int rc = ConvertDocumentFile(kind, in, out, settings, r); rc != kExitOk) return rc;
  if (IsFixedFormat(kind)) {
    // Say why nothing went rather than leave a bare "removed 0".
    if (settings.rg1 != 1)
      std::printf(
          "removed 0 points: a %s has no temporary points (--all removes every point): %s\n",
          DocumentKindDescription(kind), out.c_str());
    else
      std::printf("removed %lld point%s: %s\n", static_cast<long long>(r.removed.Total()),
                  r.removed.Total() == 1 ? "" : "s", out.c_str());
    return kExitOk;
  }
  std::printf("removed %lld point%s (%lld in the drawing, %lld in block definitions): %s\n",
              static_cast<long long>(r.removed.Total()), r.removed.Total() == 1 ? "" : "s",
              static_cast<long long>(r.removed.drawing),
              static_cast<long long>(r.removed.definitions), out.c_str());
  return kExitOk;
}

}  // namespace jwwkit::cli
