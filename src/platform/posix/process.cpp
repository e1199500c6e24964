#include "platform/process.h"

#include <csignal>
#include <system_error>

namespace jwwkit::platform {

std::filesystem::path ProgramPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return p;
}

void FailWritesPastFileSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace jwwkit::platform
