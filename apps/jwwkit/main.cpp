// jwwkit: the command-line tool for people.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: jwwkit <command> [options]\n"
    "\n"
    "Commands:\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cmd == "--version") {
    std::printf("jwwkit %s\n", JWWKIT_VERSION);
    return 0;
  }
  std::fprintf(stderr, "jwwkit: unknown command '%s' (see jwwkit --help)\n", cmd.c_str());
  return 2;
}
