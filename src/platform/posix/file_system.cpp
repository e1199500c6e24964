#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <system_error>

#include "platform/case_map.h"
#include "platform/clock.h"
#include "platform/native.h"
#include "platform/text_codec.h"

namespace jwwkit::platform {

char16_t NativePathDelim() {
  return u'/';
}

namespace {

// Length of the valid UTF-8 sequence at s[i] (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0; its code point in cp.
size_t Utf8Sequence(std::string_view s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  size_t n = 0;
  char32_t min = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// File names are bytes on POSIX; those that are not UTF-8 travel as lone low
// surrogates (U+DC80..U+DCFF), which valid UTF-8 can never produce.
fs::path PathFromU16(UStringView text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xDC80 && u <= 0xDCFF) {
      bytes += static_cast<char>(u - 0xDC00);
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      AppendUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00), bytes);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(0xFFFD, bytes);  // a lone surrogate no name can hold
    } else {
      AppendUtf8(u, bytes);
    }
  }
  return fs::path(std::move(bytes));
}

UString PathToU16(const fs::path& path) {
  const std::string& s = path.native();
  UString out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const size_t n = Utf8Sequence(s, i, cp);
    if (n == 0) {
      out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(s[i]));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

fs::path PathFromUtf8(std::string_view text) {
  return fs::path(std::string(text));
}

std::string PathToUtf8(const fs::path& path) {
  return path.native();
}

PathType TypeOf(const fs::path& path) {
  if (path.empty()) return PathType::kNone;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return PathType::kNone;
  // A link to nothing still occupies the name.
  if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) return PathType::kOther;
  if (S_ISREG(st.st_mode)) return PathType::kFile;
  if (S_ISDIR(st.st_mode)) return PathType::kDirectory;
  return PathType::kOther;
}

std::string SystemErrorText(int code) {
  if (code == kNotRegularFileError) return "not a regular file";
  if (code == 0) return std::string();
  return std::generic_category().message(code);
}

bool IsFile(const fs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsDirectory(const fs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool CreateDirectories(const fs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return !ec && IsDirectory(path);
}

bool RemoveFile(const fs::path& path) {
  if (path.empty()) return false;
  if (TypeOf(path) != PathType::kFile) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RemoveEmptyDirectory(const fs::path& path) {
  if (path.empty()) return false;
  // rmdir refuses a folder that still holds anything, so nothing inside is touched.
  return ::rmdir(path.c_str()) == 0;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) {
    bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
  }
  auto ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  auto cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  if (ec) return false;
  return ca == cb;
}

fs::path FindFileIgnoringCase(const fs::path& path) {
  if (path.empty() || IsFile(path)) return path;
  const UString wanted = ToUpperLocale(PathToU16(path.filename()));
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (ToUpperLocale(PathToU16(it->path().filename())) == wanted && IsFile(it->path()))
      return path.has_parent_path() ? it->path() : it->path().filename();
  }
  return path;
}

std::optional<TDateTime> FileWriteTime(const fs::path& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
  return UnixToLocalDateTime(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9 / 86400.0;
}

std::optional<TDateTime> FileCreateTime(const fs::path& path) {
  if (path.empty()) return std::nullopt;
#ifdef STATX_BTIME
  struct statx stx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME))
    return UnixToLocalDateTime(stx.stx_btime.tv_sec) + stx.stx_btime.tv_nsec / 1e9 / 86400.0;
#endif
  // No birth time on this file system: the last status change is the nearest.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return UnixToLocalDateTime(st.st_ctim.tv_sec) + st.st_ctim.tv_nsec / 1e9 / 86400.0;
}

namespace {

// A descriptor of the regular file at path, opened for reading, and its
// status; -1 for anything else (folders, devices, pipes) or a failure.
int OpenRegularFile(const fs::path& path, struct stat& st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool ReadWholeFile(const fs::path& path, std::string& out) {
  out.clear();
  struct stat st {};
  int fd = OpenRegularFile(path, st);
  if (fd < 0) return false;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

MappedFile::~MappedFile() {
  Close();
}

void MappedFile::Close() {
  if (handle_ != kNoHandle) ::close(static_cast<int>(handle_));
  if (region_) {
    munmap(region_, region_size_);
  } else if (mapped_ && data_) {
    munmap(const_cast<char*>(data_), size_);
  }
  data_ = nullptr;
  size_ = 0;
  filled_ = 0;
  mapped_ = false;
  fallback_.clear();
  fallback_.shrink_to_fit();
  handle_ = kNoHandle;
  region_ = nullptr;
  region_size_ = 0;
  released_ = 0;
  spares_ = 0;
  reuse_ = true;
  failed_ = false;
}

namespace {

bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

bool MappedFile::Open(const fs::path& path) {
  Close();
  struct stat st {};
  int fd = OpenRegularFile(path, st);
  if (fd < 0) return false;
  if (st.st_size <= 0) {
    // Files such as those under /proc report no size but have content.
    ::close(fd);
    if (!ReadWholeFile(path, fallback_)) return false;
    data_ = fallback_.data();
    size_ = fallback_.size();
    filled_ = size_;
    return true;
  }
  // The bytes are copied, not mapped: a mapped file that another process cuts
  // short kills the reader (SIGBUS) on its next touch of the lost pages.
  // Anonymous memory lets ReleaseBefore hand the read part back.
  const auto size = static_cast<size_t>(st.st_size);
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  // Large pages make the copy's page faults far fewer.
  madvise(p, size, MADV_HUGEPAGE);
  char* buf = static_cast<char*>(p);
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, buf + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // an error, or the file shrank meanwhile
    got += static_cast<size_t>(n);
  }
  // A file that changed while it was read is not one consistent drawing.
  struct stat after {};
  char extra;
  const bool whole =
      got == size && fstat(fd, &after) == 0 && SameVersion(st, after) && ::read(fd, &extra, 1) == 0;
  ::close(fd);
  if (!whole) {
    munmap(p, size);
    return false;
  }
  mprotect(p, size, PROT_READ);
  data_ = buf;
  size_ = size;
  filled_ = size;
  mapped_ = true;
  return true;
}

namespace {

// Files read on demand come in windows of one huge page.
constexpr size_t kWindow = 2 * 1024 * 1024;
constexpr size_t kMaxFileSize = SIZE_MAX / 2;

// Hands back the whole pages of data[from, to) a reader has let go of.
void DropPages(const char* data, size_t from, size_t to) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t a = from / page * page;
  const size_t b = to / page * page;
  if (b > a) madvise(const_cast<char*>(data) + a, b - a, MADV_DONTNEED);
}

}  // namespace

bool MappedFile::OpenOnDemand(const fs::path& path) {
  Close();
  struct stat st {};
  int fd = OpenRegularFile(path, st);
  if (fd < 0) return false;
  if (st.st_size <= 0 || static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
    ::close(fd);
    return st.st_size <= 0 && Open(path);
  }
  // Address space for the whole file, one window more to align it; memory is
  // only taken as windows are read.
  const auto size = static_cast<size_t>(st.st_size);
  const size_t span = (size + kWindow - 1) / kWindow * kWindow;
  void* p = mmap(nullptr, span + kWindow, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  region_ = static_cast<char*>(p);
  region_size_ = span + kWindow;
  char* base = region_ + (kWindow - reinterpret_cast<uintptr_t>(region_) % kWindow) % kWindow;
  // Huge pages for the whole windows; a short last one takes only the pages it fills.
  if (size >= kWindow) madvise(base, size / kWindow * kWindow, MADV_HUGEPAGE);
  handle_ = fd;
  version_[0] = st.st_size;
  version_[1] = st.st_mtim.tv_sec;
  version_[2] = st.st_mtim.tv_nsec;
  data_ = base;
  size_ = size;
  return true;
}

size_t MappedFile::FillTo(size_t end) {
  end = std::min(end, size_);
  while (filled_ < end && handle_ != kNoHandle) {
    const int fd = static_cast<int>(handle_);
    char* at = const_cast<char*>(data_) + filled_;
    const size_t stop = std::min(size_, (filled_ / kWindow + 1) * kWindow);
    if (stop - filled_ == kWindow && spares_ > 0) {
      // The pages of a window let go of move here: they are not zeroed again,
      // and the copy lands in memory already in use.
      char* spare = spare_[--spares_];
#ifdef MREMAP_DONTUNMAP
      const bool moved = mremap(spare, kWindow, kWindow,
                                MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP, at) != MAP_FAILED;
#else
      const bool moved = false;
#endif
      if (!moved) {
        madvise(spare, kWindow, MADV_DONTNEED);
        reuse_ = false;
      }
    }
    size_t got = 0;
    while (got < stop - filled_) {
      const ssize_t n = ::read(fd, at + got, stop - filled_ - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // an error, or the file shrank meanwhile
      got += static_cast<size_t>(n);
    }
    // A file that changed while it was read is not one consistent drawing.
    struct stat now {};
    bool same = got == stop - filled_ && fstat(fd, &now) == 0 && now.st_size == version_[0] &&
                now.st_mtim.tv_sec == version_[1] && now.st_mtim.tv_nsec == version_[2];
    if (same && stop == size_) {
      char extra;
      same = ::read(fd, &extra, 1) == 0;
    }
    if (same) filled_ = stop;
    if (!same || stop == size_) {
      // Nothing more comes in: the spare windows go back too.
      failed_ = !same;
      ::close(fd);
      handle_ = kNoHandle;
      while (spares_ > 0)
        madvise(spare_[--spares_], kWindow, MADV_DONTNEED);
      DropPages(data_, released_ / kWindow * kWindow, released_);
    }
  }
  return failed_ ? 0 : filled_;
}

InputFile::~InputFile() {
  Close();
}

bool InputFile::Open(const fs::path& path) {
  Close();
  if (path.empty()) return false;
  // Non-blocking open so that a pipe in place of the file cannot stall us.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  handle_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void InputFile::Close() {
  if (handle_ != kNoHandle) ::close(static_cast<int>(handle_));
  handle_ = kNoHandle;
  size_ = 0;
}

ptrdiff_t InputFile::Read(void* data, size_t size) {
  if (handle_ == kNoHandle) return -1;
  for (;;) {
    ssize_t n = ::read(static_cast<int>(handle_), data, size);
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : static_cast<ptrdiff_t>(n);
  }
}

void MappedFile::ReleaseBefore(size_t offset) {
  if (region_) {
    const size_t upto = std::min(offset, filled_);
    if (upto <= released_) return;
    if (handle_ == kNoHandle) {
      // Nothing more comes in, so nothing is kept for reuse: pages go as they are passed.
      DropPages(data_, released_, upto);
    } else {
      // Whole windows only, each once: the one at the cursor is still being read.
      // Kept are as many as whole windows remain to be read, no more.
      char* base = const_cast<char*>(data_);
      const size_t wanted = std::min(std::size(spare_), (size_ - filled_) / kWindow);
      for (size_t w = released_ / kWindow * kWindow; w + kWindow <= upto; w += kWindow) {
        if (reuse_ && spares_ < wanted) {
          spare_[spares_++] = base + w;
        } else {
          madvise(base + w, kWindow, MADV_DONTNEED);
        }
      }
    }
    released_ = upto;
    return;
  }
  // Anonymous memory: dropped pages read back as zeros, which the caller has
  // promised never to look at.
  if (mapped_ && data_) DropPages(data_, 0, std::min(offset, size_));
}

ExclusiveFile::~ExclusiveFile() {
  if (handle_ != kNoHandle) ::close(static_cast<int>(handle_));
}

bool ExclusiveFile::Create(const fs::path& path) {
  if (handle_ != kNoHandle) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  failed_ = fd < 0;
  handle_ = fd < 0 ? kNoHandle : fd;
  written_ = 0;
  writeback_ = 0;
  return fd >= 0;
}

namespace {

// Writes all of [p, p + size): at the file position, or at *at (which moves on)
// when given. False on a failure other than an interruption.
bool WriteAll(int fd, const char* p, size_t size, uint64_t* at) {
  while (size > 0) {
    const ssize_t n = at ? ::pwrite(fd, p, size, static_cast<off_t>(*at)) : ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    if (at) *at += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace

bool ExclusiveFile::Write(const void* data, size_t size) {
  if (handle_ == kNoHandle || failed_) return false;
  const int fd = static_cast<int>(handle_);
  if (!WriteAll(fd, static_cast<const char*>(data), size, nullptr)) {
    failed_ = true;
    return false;
  }
  written_ += size;
#ifdef SYNC_FILE_RANGE_WRITE
  // Start the disk writes of every 2 MiB as they come, so the fsync on Close
  // waits for the tail only. Only a hint: fsync still reports any failure.
  constexpr uint64_t kWritebackStep = 2 * 1024 * 1024;
  if (written_ - writeback_ >= kWritebackStep) {
    ::sync_file_range(fd, static_cast<off_t>(writeback_), static_cast<off_t>(written_ - writeback_),
                      SYNC_FILE_RANGE_WRITE);
    writeback_ = written_;
  }
#endif
  return true;
}

bool ExclusiveFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (handle_ == kNoHandle || failed_ || offset > written_ || size > written_ - offset)
    return false;
  if (!WriteAll(static_cast<int>(handle_), static_cast<const char*>(data), size, &offset)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool ExclusiveFile::Close() {
  if (handle_ == kNoHandle) return false;
  const int fd = static_cast<int>(handle_);
  bool ok = !failed_;
  if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ok = false;
  if (::close(fd) != 0) ok = false;
  handle_ = kNoHandle;
  return ok;
}

namespace native {

unsigned ProcessId() {
  return static_cast<unsigned>(::getpid());
}

int LastErrorCode() {
  return errno;
}

bool CreateFoundName() {
  return errno == EEXIST;
}

bool PutInPlace(const fs::path& from, const fs::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void DiscardFile(const fs::path& path) {
  ::unlink(path.c_str());
}

}  // namespace native

}  // namespace jwwkit::platform
