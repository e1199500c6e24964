/*
 * Reads the program path from the /proc/self/exe link, or gives an empty path if the link cannot
 * be read.
 */
#include "platform/process.h"

#include <system_error>

namespace jwwkit::platform {

std::filesystem::path ProgramPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return p;
}

}  // namespace jwwkit::platform
