#include "platform/win32/native_path.h"

#include <windows.h>

namespace jwwkit::platform::win32 {
namespace {

// Plain paths stop at MAX_PATH; folders already a little earlier, as a 8.3
// name must still fit below them.
constexpr size_t kPlainPathLimit = MAX_PATH - 12;

bool HasLongPrefix(const std::wstring& p) {
  return p.size() >= 4 && p[0] == L'\\' && p[1] == L'\\' && (p[2] == L'?' || p[2] == L'.') &&
         p[3] == L'\\';
}

}  // namespace

std::wstring FullPath(const std::filesystem::path& path) {
  const std::wstring& in = path.native();
  if (in.empty() || in.find(L'\0') != std::wstring::npos) return {};
  // A prefixed path is taken literally by the system, so only its slashes change.
  if (HasLongPrefix(in)) {
    std::wstring out = in;
    for (wchar_t& c : out)
      if (c == L'/') c = L'\\';
    return out;
  }
  std::wstring out(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD n =
        GetFullPathNameW(in.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
    if (n == 0) return {};
    if (n < out.size()) {
      out.resize(n);
      return out;
    }
    out.assign(n + 1, L'\0');  // n is the size needed, with the terminator
  }
  return {};
}

std::wstring NativePath(const std::filesystem::path& path) {
  std::wstring full = FullPath(path);
  if (full.size() < kPlainPathLimit || HasLongPrefix(full)) return full;
  // "\\server\share\..." becomes "\\?\UNC\server\share\...".
  if (full.size() > 2 && full[0] == L'\\' && full[1] == L'\\')
    return L"\\\\?\\UNC" + full.substr(1);
  return L"\\\\?\\" + full;
}

}  // namespace jwwkit::platform::win32
