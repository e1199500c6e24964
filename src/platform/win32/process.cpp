#include "platform/process.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/text_codec.h"

namespace jwwkit::platform {

std::filesystem::path ProgramPath() {
  std::wstring buf(MAX_PATH, L'\0');
  // The name is cut to the buffer's size without an error: grow until it fits.
  while (buf.size() <= 32768 * 2) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return std::filesystem::path(buf);
    }
    buf.resize(buf.size() * 2);
  }
  return {};
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto* w = reinterpret_cast<const char16_t*>(wide[i]);
    out.push_back(Utf16ToUtf8(UStringView(w)));
  }
  LocalFree(wide);
  return out;
}

void FailWritesPastFileSizeLimit() {
  // Windows has no such limit or signal: a full disk already fails the write.
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

void UseBinaryStandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace jwwkit::platform
