// Helpers shared by the test programs: temporary folders, fixture bytes, the
// corpus of real drawings, and running the built programs.
#pragma once

#include <cstdint>
#include <filesystem>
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

// Runs a program with arguments in a folder; returns its exit status. Output
// goes to the given files when not empty.
int RunProgram(const fs::path& program, const std::vector<std::string>& args,
               const fs::path& cwd = {}, std::string* out = nullptr, std::string* err = nullptr);

fs::path ProjectsubExe();
fs::path JwwkitExe();

}  // namespace jwwkit::test
