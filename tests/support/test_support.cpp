/*
 * Implements the shared test helpers: a unique temporary folder that is removed with its contents
 * when it goes out of scope, a little-endian byte builder, whole-file reads and writes, paths to
 * the corpus and the built programs, and child processes whose standard output and error go to
 * files. RunProgram ties StartProgram and WaitProgram together and captures the output through two
 * temporary files, which it reads and then removes. On Windows a ProcessRef holds a process handle
 * and elsewhere a process id. On both, -1 means the program could not be started.
 */
#include "support/test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/file_system.h"

namespace jwwkit::test {

namespace {

#ifdef _WIN32
unsigned long ProcessNumber() {
  return GetCurrentProcessId();
}
#else
// Used in folder and file names so test programs running at the same time do not collide.
unsigned long ProcessNumber() {
  return static_cast<unsigned long>(::getpid());
}
#endif

}  // namespace

TempDir::TempDir() {
  std::random_device rd;
  // create_directory returns false for a name that already exists, so a clash just moves on to a
  // fresh random name; after 100 misses the constructor throws.
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() /
                 ("jwwkit-test-" + std::to_string(ProcessNumber()) + "-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // Every call takes an error code, so the destructor never throws; anything that cannot be
  // removed is left behind.
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable before removal.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Removing entries needs write access to the folder holding them, so each folder is opened up
    // first.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, ec);
  fs::remove_all(path_, ec);
}

// Each writer appends low byte first and returns the builder for chaining; u16(0x1234) appends
// 0x34 then 0x12.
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
  // The double's bit pattern is copied unchanged and written low byte first, like u32.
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
  // Checked after the write, so both a failed open and a failed write throw.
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
  // A non-empty JWWKIT_CORPUS wins; otherwise shared/corpus beside the source tree's parent is
  // used.
  fs::path p =
      env && *env ? fs::path(env) : fs::path(JWWKIT_SOURCE_DIR).parent_path() / "shared" / "corpus";
  std::error_code ec;
  // Returns an empty path when the folder does not exist, so callers can test for that.
  return fs::is_directory(p, ec) ? p : fs::path();
}

fs::path U8Path(std::string_view utf8) {
  return platform::PathFromUtf8(utf8);
}

std::string U8(const fs::path& path) {
  return platform::PathToUtf8(path);
}

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8) {
  return U8Path(utf8).native();
}

// One argument as the C runtime splits the command line again: quotes around
// it when needed, backslashes doubled only before a quote.
std::wstring Quote(const std::wstring& arg) {
  // A non-empty argument without blanks, tabs, line breaks or quotes passes unchanged. An empty
  // one must be quoted as "", or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote, so a"b becomes
    // "a\"b". Backslashes elsewhere stay single.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

HANDLE OpenOutput(const fs::path& file) {
  // The handle is inheritable so the child receives it, and it is shared so others can open the
  // file while the child writes.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const bool none = file.empty();
  // An empty path sends output to the NUL device, which is opened because it already exists rather
  // than created.
  return CreateFileW(none ? L"NUL" : file.c_str(), GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     none ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProcessRef StartProgram(const fs::path& program, const std::vector<std::string>& args,
                        const fs::path& cwd, const fs::path& out_file, const fs::path& err_file,
                        const std::function<void()>&) {
  // The program's own quoted path becomes the command line's first argument.
  std::wstring command = Quote(program.native());
  for (const std::string& a : args)
    command += L" " + Quote(Wide(a));
  HANDLE out = OpenOutput(out_file);
  HANDLE err = OpenOutput(err_file);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = INVALID_HANDLE_VALUE;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, cwd.empty() ? nullptr : cwd.c_str(), &si, &pi);
  // The child holds its own inherited copies, so the parent's handles can be closed whether or not
  // it started.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
  if (!started) return -1;
  // Only the process handle is kept; the thread handle is not needed.
  CloseHandle(pi.hThread);
  return reinterpret_cast<ProcessRef>(pi.hProcess);
}

// Waits without a time limit and closes the handle, so each ProcessRef can be waited on only once.
int WaitProgram(ProcessRef process) {
  if (process == -1) return -1;
  HANDLE h = reinterpret_cast<HANDLE>(process);
  DWORD code = 0;
  const bool ok = WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(h, &code);
  CloseHandle(h);
  return ok ? static_cast<int>(code) : -1;
}

#else

ProcessRef StartProgram(const fs::path& program, const std::vector<std::string>& args,
                        const fs::path& cwd, const fs::path& out_file, const fs::path& err_file,
                        const std::function<void()>& in_child) {
  // Everything the child needs is prepared before the fork.
  std::string prog = program.string();
  // argv needs non-const char pointers into strings that outlive the fork, so the arguments are
  // copied and every path is converted beforehand.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  argv.push_back(prog.data());
  for (auto& a : copy)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string dir = cwd.string();
  const std::string out = out_file.empty() ? "/dev/null" : out_file.string();
  const std::string err = err_file.empty() ? "/dev/null" : err_file.string();
  const pid_t pid = fork();
  // The parent returns the child's id, or -1 when fork fails.
  if (pid != 0) return pid < 0 ? -1 : pid;
  // The child: only calls that are safe between fork and exec.
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
  const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Setup failures exit with 127, the same code a failed execv gives, so a caller sees one code
  // for a program that could not be run.
  if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
  // The callback runs after redirection and just before exec.
  if (in_child) in_child();
  execv(prog.c_str(), argv.data());
  _exit(127);
}

int WaitProgram(ProcessRef process) {
  int status = 0;
  const auto pid = static_cast<pid_t>(process);
  // -1 from a failed start is also rejected here.
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A signal gives 128 plus its number, e.g. 137 for signal 9.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

#endif

int RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd,
               std::string* out, std::string* err) {
  // The counter and the process number give each run in this process its own pair of files.
  static int runs = 0;
  const fs::path base =
      fs::temp_directory_path() /
      ("jwwkit-run-" + std::to_string(ProcessNumber()) + "-" + std::to_string(runs++));
  fs::path out_file = base, err_file = base;
  out_file += ".out";
  err_file += ".err";
  const int status = WaitProgram(StartProgram(program, args, cwd, out_file, err_file));
  // Read only after the wait, once the child has finished writing.
  if (out) *out = ReadFile(out_file);
  if (err) *err = ReadFile(err_file);
  std::error_code ec;
  fs::remove(out_file, ec);
  fs::remove(err_file, ec);
  return status;
}

bool MakeSymlink(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  fs::create_symlink(target, link, ec);
  // Reports failure as false rather than throwing, so a test can skip where links cannot be made.
  return !ec;
}

fs::path CopyProjectsub(const fs::path& folder) {
  const fs::path exe = folder / (std::string("projectsub") + kProgramSuffix);
  // This overload of copy_file throws when the file cannot be copied, including when exe already
  // exists.
  fs::copy_file(ProjectsubExe(), exe);
  return exe;
}

fs::path ProjectsubExe() {
  // Both programs' paths are fixed when this file is built.
  return PROJECTSUB_EXE;
}
fs::path JwwkitExe() {
  return JWWKIT_EXE;
}

RunResult Jwwkit(const std::vector<std::string>& args) {
  RunResult r;
  // Runs in the current folder (empty cwd), capturing both outputs.
  r.rc = RunProgram(JwwkitExe(), args, {}, &r.out, &r.err);
  return r;
}

}  // namespace jwwkit::test
