// jwwkit: the command-line tool for people.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "jwwkit/version.h"
#include "platform/process.h"

namespace {

// Its exit status line matches main: 0 for help and version, 2 for usage mistakes, and otherwise
// whatever the command returns.
constexpr const char* kUsage =
    "usage: jwwkit <command> [options]\n"
    "\n"
    "Commands:\n"
    "  info FILE [options]             what a drawing holds (--layers, --blocks,\n"
    "                                  --texts, --json)\n"
    "  strip-points IN OUT [options]   remove temporary points (or all points)\n"
    "  convert IN OUT [options]        write a drawing again in another version or text form\n"
    "  render IN OUT.svg [options]     draw a drawing as an SVG picture\n"
    "  to-dxf IN OUT.dxf [options]     write a drawing as a DXF file for CAD programs\n"
    "  (strip-points, convert, render and to-dxf take several inputs with --output-dir DIR)\n"
    "  sample OUT [--force]            write a small sample of the kind OUT's extension\n"
    "                                  names (.jww, .jws, .jwc, .jwk)\n"
    "\n"
    "FILE, IN: a JWW drawing, JWS figure, JWC drawing or JWK symbol (told by content).\n"
    "  --help                          show this help (jwwkit COMMAND --help for a command)\n"
    "  --version                       show the version\n"
    "\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 wrong usage.\n";

// Pairs the word typed after jwwkit with the function that runs that command.
struct Command {
  const char* name;
  int (*run)(int argc, char** argv, int first);
};

// Searched in order by exact name. A word not listed here is reported as an unknown command.
constexpr Command kCommands[] = {
    {"info", jwwkit::cli::RunInfo},       {"strip-points", jwwkit::cli::RunStripPoints},
    {"convert", jwwkit::cli::RunConvert}, {"render", jwwkit::cli::RunRender},
    {"to-dxf", jwwkit::cli::RunToDxf},    {"sample", jwwkit::cli::RunSample},
};

}  // namespace

int main(int argc, char** argv) {
  // A full disk or a file-size limit makes a write fail (and clean up) instead
  // of ending the program halfway.
  jwwkit::platform::FailWritesPastFileSizeLimit();
  jwwkit::platform::UseBinaryStandardStreams();
  // The arguments in UTF-8 whatever the system's own encoding of them.
  std::vector<std::string> args = jwwkit::platform::ProgramArguments(argc, argv);
  // argv is rebuilt over the UTF-8 strings. arg_ptrs points into args, so args must outlive every
  // command, and the final null keeps argv[argc] null.
  std::vector<char*> arg_ptrs;
  for (std::string& a : args)
    arg_ptrs.push_back(a.data());
  arg_ptrs.push_back(nullptr);
  argc = static_cast<int>(args.size());
  argv = arg_ptrs.data();
  // With only the program name, usage goes to stderr and the exit code is 2.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string cmd = argv[1];
  // Help and version words must stand alone: "jwwkit --help foo" exits with 2. A command's own
  // --help is left to that command.
  const bool bare = cmd == "--help" || cmd == "-h" || cmd == "help" || cmd == "--version";
  if (bare && argc > 2) {
    std::fprintf(stderr, "jwwkit: %s takes no arguments (see jwwkit --help)\n", cmd.c_str());
    return 2;
  }
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cmd == "--version") {
    std::printf("jwwkit %s\n", JWWKIT_VERSION);
    return 0;
  }
  for (const Command& c : kCommands)
    if (cmd == c.name) return c.run(argc, argv, 2);
  std::fprintf(stderr, "jwwkit: unknown command '%s' (see jwwkit --help)\n", cmd.c_str());
  return 2;
}
