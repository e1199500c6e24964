/*
 * Builds run names from the process id followed by 48 random bits written as twelve hex digits.
 */
#include "platform/run_folder.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/native.h"

namespace jwwkit::platform {

std::string UniqueRunName() {
  // Seeded once per process; the process id in the high half gives runs whose device seed matches
  // different seeds.
  static std::mt19937_64 gen{std::random_device{}() ^
                             (static_cast<uint64_t>(native::ProcessId()) << 32)};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%u-%012llx", native::ProcessId(),
                static_cast<unsigned long long>(gen() & 0xFFFFFFFFFFFFull));
  return buf;
}

}  // namespace jwwkit::platform
