// The running program itself.
#pragma once

#include <filesystem>

namespace jwwkit::platform {

// Full path of the program file (from the operating system, not from argv[0]).
std::filesystem::path ProgramPath();

}  // namespace jwwkit::platform
