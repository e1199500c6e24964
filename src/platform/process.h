// The running program itself.
#pragma once

#include <filesystem>

namespace jwwkit::platform {

// Full path of the program file (from the operating system, not from argv[0]).
std::filesystem::path ProgramPath();

// A write past the process's file-size limit then fails like a full disk,
// instead of ending the process with its temporary files left behind.
void FailWritesPastFileSizeLimit();

}  // namespace jwwkit::platform
