/*
 * Creates a run's folder with mkdir, which fails on anything already there, and finds the
 * temporary folder.
 */
#include "platform/run_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace jwwkit::platform {

bool CreateNewDirectory(const std::filesystem::path& path) {
  if (path.empty()) return false;
  return ::mkdir(path.c_str(), 0700) == 0;
}

std::filesystem::path SystemTempDirectory() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::temp_directory_path(ec);
  // An error or an empty answer falls back to /tmp.
  if (ec || p.empty()) p = "/tmp";
  return p;
}

}  // namespace jwwkit::platform
