// Helpers shared by the test programs: temporary folders, fixture bytes, the
// corpus of real drawings, and running the built programs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jwwkit::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Builds expected bytes from the layout, so a test reads like the format.
class Bytes {
 public:
  Bytes& u8(uint8_t v);
  Bytes& u16(uint16_t v);
  Bytes& u32(uint32_t v);
  Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  Bytes& f64(double v);
  Bytes& f32(float v);
  Bytes& raw(std::string_view s);
  Bytes& fill(size_t n, uint8_t v);
  const std::string& str() const { return data_; }
  size_t size() const { return data_.size(); }

 private:
  std::string data_;
};

void WriteFile(const fs::path& path, std::string_view bytes);
std::string ReadFile(const fs::path& path);

// ../shared/corpus beside the repository, or empty when it is absent.
fs::path CorpusDir();

// Path <-> UTF-8 text: names in the tests are UTF-8 whatever the system's own
// encoding of names is (on Windows a plain std::string would be the ANSI code page).
fs::path U8Path(std::string_view utf8);
std::string U8(const fs::path& path);

// A started program: its process id on POSIX, its process handle on Windows.
using ProcessRef = intptr_t;

// Starts a program in a folder (the current one when empty) with arguments in
// UTF-8; its standard output and error go to the files, or nowhere when they
// are empty. On POSIX `in_child` runs in the new process just before the
// program (for limits; only calls safe after fork). Returns -1 when it cannot
// start.
ProcessRef StartProgram(const fs::path& program, const std::vector<std::string>& args,
                        const fs::path& cwd = {}, const fs::path& out_file = {},
                        const fs::path& err_file = {}, const std::function<void()>& in_child = {});
// Waits for a started program: its exit status (128 + signal number when a
// signal ended it), or -1.
int WaitProgram(ProcessRef process);

// Runs a program with arguments in a folder; returns its exit status. Its
// output is returned through out and err when they are given.
int RunProgram(const fs::path& program, const std::vector<std::string>& args,
               const fs::path& cwd = {}, std::string* out = nullptr, std::string* err = nullptr);

fs::path ProjectsubExe();
fs::path JwwkitExe();

// What a run of the built jwwkit gave: its exit status and its output.
struct RunResult {
  int rc;
  std::string out, err;
};
RunResult Jwwkit(const std::vector<std::string>& args);

// A symbolic link at `link` to `target`; false where the system makes none
// (the MinGW runtime has none, and Windows asks a privilege for them).
bool MakeSymlink(const fs::path& target, const fs::path& link);

// The file-name ending of programs: ".exe" on Windows.
#ifdef _WIN32
inline constexpr const char* kProgramSuffix = ".exe";
#else
inline constexpr const char* kProgramSuffix = "";
#endif

// A copy of the built projectsub in `folder`, named as this system names
// programs; returns its path.
fs::path CopyProjectsub(const fs::path& folder);

// Ends a test that needs what only POSIX has (signals, file-size limits,
// /proc, permission bits), saying so, when it runs on Windows.
#ifdef _WIN32
#define JWWKIT_POSIX_ONLY(why) GTEST_SKIP() << "POSIX only: " << (why)
#else
#define JWWKIT_POSIX_ONLY(why) static_cast<void>(0)
#endif

// Ends a test of what only Windows has (drive letters), saying so, elsewhere.
#ifdef _WIN32
#define JWWKIT_WINDOWS_ONLY(why) static_cast<void>(0)
#else
#define JWWKIT_WINDOWS_ONLY(why) GTEST_SKIP() << "Windows only: " << (why)
#endif

}  // namespace jwwkit::test
