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
    "Removes the temporary points of a drawing, in the drawing and in its block\n"
    "definitions, and writes the result to OUT in the drawing's version.\n"
    "  --all               remove every point, not only temporary ones\n"
    "  --blocks-only       leave the drawing's own points alone\n"
    "  --encoding E        texts in the output: keep (as read), ansi, utf16\n"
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
  if (kind != DocumentKind::kJww)
    return FileError(in, "points can be removed only from JWW drawings");

  ConversionResult r;
  if (int rc = ConvertJwwFile(in, out, settings, r); rc != kExitOk) return rc;
  std::printf("removed %lld point%s (%lld in the drawing, %lld in block definitions): %s\n",
              static_cast<long long>(r.removed.Total()), r.removed.Total() == 1 ? "" : "s",
              static_cast<long long>(r.removed.drawing),
              static_cast<long long>(r.removed.definitions), out.c_str());
  return kExitOk;
}

}  // namespace jwwkit::cli
