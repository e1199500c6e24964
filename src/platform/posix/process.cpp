/*
 * POSIX answers to the process queries: the program path read from /proc/self/exe, argv copied as
 * given, SIGXFSZ ignored, and a terminal check on standard error.
 */
#include "platform/process.h"

#include <unistd.h>

#include <csignal>
#include <system_error>

namespace jwwkit::platform {

std::filesystem::path ProgramPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A link that cannot be read gives an empty path.
  if (ec) return {};
  return p;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void FailWritesPastFileSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

void UseBinaryStandardStreams() {}

}  // namespace jwwkit::platform
