// Folders that belong to one run of a program: a unique name, creation that
// fails rather than share a folder with another run, and the system's folder
// for temporary files.
#pragma once

#include <filesystem>
#include <string>

namespace jwwkit::platform {

// "<process id>-<random hex>": differs between runs started at the same time.
std::string UniqueRunName();

// Creates exactly this folder (its parent must exist); false if anything is
// there already or it cannot be made.
bool CreateNewDirectory(const std::filesystem::path& path);

// The system's folder for temporary files (TMPDIR, else /tmp; on Windows
// TMP, TEMP or the user's own), without a trailing separator.
std::filesystem::path SystemTempDirectory();

}  // namespace jwwkit::platform
