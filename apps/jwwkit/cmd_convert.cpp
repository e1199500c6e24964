// jwwkit convert IN OUT [--version N] [--encoding keep|ansi|utf16] [--force]
#include <charconv>
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"
#include "jww/jww_header.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit convert IN OUT [options]\n"
    "\n"
    "Reads a JWW drawing, JWS figure, JWC drawing or JWK symbol (told apart by\n"
    "content) and writes it again in the same format, unchanged but for the\n"
    "version and the text form.\n"
    "  --version N         write version N (220 to 700; a JWS figure writes 230 or\n"
    "                      less as 230 and 300 as 351); default: the version read.\n"
    "                      JWC and JWK files have no versions.\n"
    "  --encoding E        texts in the output: keep (as read), ansi, utf16\n"
    "                      (JWW and JWS only; JWC and JWK store code page 932)\n"
    "  --force             replace OUT if it exists\n";

}  // namespace

int RunConvert(int argc, char** argv, int first) {
  constexpr const char* kCmd = "convert";
  Args args;
  if (!ParseArgs(kCmd, argc, argv, first, {{"--force", "--help"}, {"--version", "--encoding"}},
                 args))
    return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.positional.size() != 2)
    return UsageError(kCmd, "expects IN and OUT (see jwwkit convert --help)");
  ConversionSettings settings;
  settings.remove_points = false;
  if (auto e = args.Value("--encoding"); e && !ParseEncoding(*e, settings.cb2))
    return UsageError(kCmd, "--encoding is keep, ansi or utf16, not '" + *e + "'");
  if (auto v = args.Value("--version")) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec != std::errc() || end != v->data() + v->size() || n < kJwwMinVersion ||
        n > kJwwMaxVersion)
      return UsageError(kCmd, "--version is a number from 220 to 700, not '" + *v + "'");
    settings.out_version = n;
  }

  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  if (int rc = CheckInOut(kCmd, in, out, args.Has("--force")); rc != kExitOk) return rc;
  DocumentKind kind;
  std::string why;
  if (!DetectDocumentKind(in, kind, why)) return FileError(in, why);
  if (IsFixedFormat(kind)) {
    if (args.Value("--version"))
      return UsageError(kCmd, in + " is a " + DocumentKindDescription(kind) +
                                  ", which has no versions: leave out --version");
    if (args.Value("--encoding"))
      return UsageError(kCmd, in + " is a " + DocumentKindDescription(kind) +
                                  ", whose texts are always code page 932: leave out --encoding");
  }

  ConversionResult r;
  if (int rc = ConvertDocumentFile(kind, in, out, settings, r); rc != kExitOk) return rc;
  if (IsFixedFormat(kind))
    std::printf("wrote %s (%s)\n", out.c_str(), DocumentKindDescription(kind));
  else
    std::printf("wrote %s (%s, version %d, read as version %d)\n", out.c_str(),
                DocumentKindDescription(kind), r.version_written, r.version_read);
  return kExitOk;
}

}  // namespace jwwkit::cli
