/*
 * Creates a directory and finds the system temporary directory through the wide-character Win32
 * calls, resolving paths with NativePath first.
 */
#include "platform/run_folder.h"

#include <windows.h>

#include "platform/win32/native_path.h"

namespace jwwkit::platform {

bool CreateNewDirectory(const std::filesystem::path& path) {
  if (path.empty()) return false;
  const std::wstring native = win32::NativePath(path);
  // An empty native path means it could not be resolved; CreateDirectoryW also fails when the
  // directory already exists, so true means this call made it.
  return !native.empty() && CreateDirectoryW(native.c_str(), nullptr) != 0;
}

std::filesystem::path SystemTempDirectory() {
  wchar_t buf[MAX_PATH + 2];
  const DWORD n = GetTempPathW(MAX_PATH + 2, buf);
  // A result above MAX_PATH + 1 is the buffer size that would have been needed; like zero, it
  // falls back to the fixed directory.
  if (n == 0 || n > MAX_PATH + 1) return std::filesystem::path(L"C:\\Windows\\Temp");
  std::wstring dir(buf, n);
  // Without the trailing separator, as on POSIX ("C:\" keeps it).
  if (dir.size() > 3 && dir.back() == L'\\') dir.pop_back();
  return std::filesystem::path(dir);
}

}  // namespace jwwkit::platform
