#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace jwwkit::test {

TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() /
                 ("jwwkit-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable before removal.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, ec);
  fs::remove_all(path_, ec);
}

Bytes& Bytes::u8(uint8_t v) {
  data_.push_back(static_cast<char>(v));
  return *this;
}
Bytes& Bytes::u16(uint16_t v) {
  for (int i = 0; i < 2; ++i)
    data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return *this;
}
Bytes& Bytes::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i)
    data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return *this;
}
Bytes& Bytes::f64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i)
    data_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  return *this;
}
Bytes& Bytes::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return u32(bits);
}
Bytes& Bytes::raw(std::string_view s) {
  data_.append(s);
  return *this;
}
Bytes& Bytes::fill(size_t n, uint8_t v) {
  data_.append(n, static_cast<char>(v));
  return *this;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

fs::path CorpusDir() {
  // JWWKIT_CORPUS names another folder (a checkout without ../shared beside it).
  const char* env = std::getenv("JWWKIT_CORPUS");
  fs::path p =
      env && *env ? fs::path(env) : fs::path(JWWKIT_SOURCE_DIR).parent_path() / "shared" / "corpus";
  std::error_code ec;
  return fs::is_directory(p, ec) ? p : fs::path();
}

int RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd,
               std::string* out, std::string* err) {
  fs::path out_file = fs::temp_directory_path() / ("jwwkit-run-" + std::to_string(::getpid()));
  fs::path err_file = out_file;
  out_file += ".out";
  err_file += ".err";
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    FILE* o = freopen(out_file.c_str(), "w", stdout);
    FILE* e = freopen(err_file.c_str(), "w", stderr);
    (void)o;
    (void)e;
    std::vector<char*> argv;
    std::string prog = program.string();
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = ReadFile(out_file);
  if (err) *err = ReadFile(err_file);
  std::error_code ec;
  fs::remove(out_file, ec);
  fs::remove(err_file, ec);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

fs::path ProjectsubExe() {
  return PROJECTSUB_EXE;
}
fs::path JwwkitExe() {
  return JWWKIT_EXE;
}

}  // namespace jwwkit::test
