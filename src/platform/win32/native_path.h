// Paths as the wide-character file functions take them. Internal to the Win32
// side of src/platform.
#pragma once

#include <filesystem>
#include <string>

namespace jwwkit::platform::win32 {

// The full path of `path`, with the "\\?\" prefix when it is too long for the
// plain form, so that paths of any length reach the file system. Empty when
// the path cannot be resolved.
std::wstring NativePath(const std::filesystem::path& path);

// The full path without any prefix (for comparing and for building further).
std::wstring FullPath(const std::filesystem::path& path);

}  // namespace jwwkit::platform::win32
