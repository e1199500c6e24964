/*
 * Gives each fuzzer process one scratch folder, made on first use, and one input file in it that
 * every run overwrites, so readers that take file names can be fed the fuzz bytes.
 */
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_system.h"

namespace jwwkit::fuzz {
namespace {

// Prefers the memory-backed /dev/shm, else the system temp folder; the process id in the name
// keeps parallel fuzzer processes apart.
std::filesystem::path Base() {
  std::error_code ec;
  std::filesystem::path shm = "/dev/shm";
  if (!std::filesystem::is_directory(shm, ec)) shm = std::filesystem::temp_directory_path();
  return shm / ("jwwkit-fuzz-" + std::to_string(::getpid()));
}

}  // namespace

const UString& ScratchFolder() {
  static const UString folder = [] {
    std::filesystem::path p = Base();
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return platform::PathToU16(p) + u"/";
  }();
  return folder;
}

const UString& InputFile(const uint8_t* data, size_t size) {
  static const UString path = ScratchFolder() + u"input";
  // Mode "wb" truncates the previous run's bytes.
  std::FILE* f = std::fopen(platform::PathFromU16(path).c_str(), "wb");
  if (f) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace jwwkit::fuzz
