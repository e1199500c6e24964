// Runs of the launcher-facing program as the launcher makes them: a program
// folder holding the program and its settings, drawings elsewhere, several runs
// at once, and runs under a file-size limit. Header-only, for this folder's tests.
#pragma once

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit::test {

// Settings that remove temporary points and keep the text form.
inline constexpr const char* kProjectsubSettings =
    "50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n\n1\nWindows\n0\n1\n0\n";

// A copy of the built program with its settings in `folder`; returns the program.
inline fs::path InstallProjectsub(const fs::path& folder) {
  fs::create_directories(folder);
  WriteFile(folder / "Pelmora.dat", kProjectsubSettings);
  return CopyProjectsub(folder);
}

// One run of the program on src -> dst, waited for.
inline int RunProjectsub(const fs::path& program, const fs::path& src, const fs::path& dst) {
  return WaitProgram(StartProgram(program, {"a", "b", U8(src), U8(dst)}, program.parent_path()));
}

#ifndef _WIN32
struct ChildLimits {
  rlim_t file_size = RLIM_INFINITY;  // bytes a file may grow to ("disk full" beyond)
  bool ignore_xfsz = false;          // writes past the limit fail instead of killing
};

// One run of the program on src -> dst under limits, waited for.
inline int RunProjectsub(const fs::path& program, const fs::path& src, const fs::path& dst,
                         ChildLimits limits) {
  return WaitProgram(StartProgram(program, {"a", "b", src.string(), dst.string()},
                                  program.parent_path(), {}, {}, [limits] {
                                    if (limits.ignore_xfsz) signal(SIGXFSZ, SIG_IGN);
                                    if (limits.file_size == RLIM_INFINITY) return;
                                    rlimit r;
                                    getrlimit(RLIMIT_FSIZE, &r);
                                    r.rlim_cur = limits.file_size;
                                    if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(126);
                                  }));
}
#endif

// Bytes that do not compress, different for every seed.
inline std::string NoiseBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s)
    c = static_cast<char>(gen() & 0xFF);
  return s;
}

// A version-700 drawing at `path`: a line, a temporary point and, when `image`
// is not empty, the text "^@BM%temp%photo.png,10,10" with `image` embedded as
// photo.png.gz. `work` is a folder for the image files.
inline void WriteDrawingWithImage(const fs::path& path, const fs::path& work,
                                  const std::string& image) {
  TJwwData d;
  NewDrawing(d, 700);
  AddLine(d, 1);
  AddPoint(d, 2, true);
  if (!image.empty()) {
    fs::create_directories(work);
    WriteFile(work / "photo.png", image);
    d.BindImageFolder = platform::PathToU16(work) + u"/";
    d.BindImageExp = d.BindImageExr = true;
    d.BindImage = {{u"photo.png", static_cast<int32_t>(image.size()), false}};
    d.BindImageN = 1;
    d.BindImagePack();  // photo.png.gz beside it, and the entry renamed to it
    AddText(d, 3, u"^@BM%temp%photo.png,10,10");
  }
  d.MakeBlockTree();
  if (!d.FileOut(platform::PathToU16(path), 700)) throw std::runtime_error("cannot write drawing");
}

// A drawing of many lines and no image, large enough to take many flushes.
inline void WriteLargeDrawing(const fs::path& path) {
  TJwwData d;
  NewDrawing(d, 700);
  for (int i = 0; i < 10000; ++i)
    AddLine(d, i);
  d.MakeBlockTree();
  if (!d.FileOut(platform::PathToU16(path), 700)) throw std::runtime_error("cannot write drawing");
}

inline size_t FilesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace jwwkit::test
