#include "platform/run_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <system_error>

namespace jwwkit::platform {

std::string UniqueRunName() {
  static std::mt19937_64 gen{std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32)};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld-%012llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(gen() & 0xFFFFFFFFFFFFull));
  return buf;
}

bool CreateNewDirectory(const std::filesystem::path& path) {
  if (path.empty()) return false;
  return ::mkdir(path.c_str(), 0700) == 0;
}

std::filesystem::path SystemTempDirectory() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::temp_directory_path(ec);
  if (ec || p.empty()) p = "/tmp";
  return p;
}

}  // namespace jwwkit::platform
