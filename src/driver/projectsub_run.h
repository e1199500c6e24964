// The whole run of the launcher-facing program: start-up, the checks, one
// conversion, shut-down.
#pragma once

#include <string>
#include <vector>

namespace jwwkit {

// args[0] is the program path as given; the program's folder is taken from the
// operating system. Never throws.
void RunProjectsub(const std::vector<std::string>& args);

}  // namespace jwwkit
