// File-system services. Every function answers with a value and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/types.h"

namespace jwwkit::platform {

namespace fs = std::filesystem;

// The separator of the paths this platform builds ("/" on POSIX, "\\" on Windows).
char16_t NativePathDelim();

// Path <-> UTF-16 text (UTF-8 file names on POSIX, UTF-16 on Windows). A POSIX
// name's bytes that are not UTF-8 each become a lone surrogate U+DC80..U+DCFF
// and go back to the same byte, so every name survives the round trip.
fs::path PathFromU16(UStringView text);
UString PathToU16(const fs::path& path);
// Path <-> UTF-8 text, as program arguments and messages carry names.
fs::path PathFromUtf8(std::string_view text);
std::string PathToUtf8(const fs::path& path);

// What a path names, links followed: nothing, a regular file, a folder, or
// something else that exists (a device, a pipe, a socket, a link to nothing).
enum class PathType { kNone, kFile, kDirectory, kOther };
PathType TypeOf(const fs::path& path);

// The system's words for an error code of this platform ("No such file or
// directory"), as AtomicFileWriter::ErrorCode gives it.
std::string SystemErrorText(int code);
// Our own code for "exists but is not a regular file", which no system has.
inline constexpr int kNotRegularFileError = -1;

bool IsFile(const fs::path& path);       // a regular file; links are followed
bool IsDirectory(const fs::path& path);  // a folder; links are followed
bool CreateDirectories(const fs::path& path);
// Removes a regular file, or a link to one (the link goes, not its target);
// never a folder, device or pipe. A file marked read-only on Windows goes too,
// as it does on POSIX when its folder is writable.
bool RemoveFile(const fs::path& path);
bool RemoveEmptyDirectory(const fs::path& path);
// Both paths name the same existing file, or the same path after resolving "."/".." and links.
bool SameFile(const fs::path& a, const fs::path& b);

// The path of an existing file that differs from `path` at most in the letter
// case of its file name, or `path` itself. Names stored by Windows programs
// ignore case (and are often upper-cased); POSIX file systems do not.
fs::path FindFileIgnoringCase(const fs::path& path);

std::optional<TDateTime> FileWriteTime(const fs::path& path);   // local time
std::optional<TDateTime> FileCreateTime(const fs::path& path);  // local time; birth time if known

// Reads the whole file (shared read: other processes may read or write it meanwhile).
bool ReadWholeFile(const fs::path& path, std::string& out);

// An open file of the system: a descriptor on POSIX, a HANDLE on Windows.
inline constexpr intptr_t kNoHandle = -1;

// A read-only copy of a whole file in memory. Open fails when the file changes
// while it is read, so the bytes are one consistent version of it.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Open(const fs::path& path);
  // Opens the file to be read as far as FillTo asks (a ByteReader over it does
  // so): Bytes() spans the whole file at once, but only its first Filled()
  // bytes hold data. A large file then never needs to be resident at once,
  // nor its memory zeroed before the copy. Windows reads the whole file here.
  bool OpenOnDemand(const fs::path& path);
  void Close();
  std::string_view Bytes() const { return {data_, size_}; }
  size_t Filled() const { return filled_; }
  // Reads on until at least the first end bytes (at most the size) are in, and
  // returns the new Filled(); less than end when the file shrank or changed
  // since it was opened, after which nothing more is read. Bytes read before
  // stay where they are.
  size_t FillTo(size_t end);
  // The bytes before offset will not be read again: their memory may go.
  void ReleaseBefore(size_t offset);

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  size_t filled_ = 0;
  bool mapped_ = false;
  std::string fallback_;
  // Reading on demand: the open file and its version when opened, the address
  // range reserved for it, and windows let go of, kept for reuse.
  intptr_t handle_ = kNoHandle;
  int64_t version_[3] = {};
  char* region_ = nullptr;
  size_t region_size_ = 0;
  size_t released_ = 0;
  char* spare_[4] = {};
  size_t spares_ = 0;
  bool reuse_ = true;
  bool failed_ = false;
};

// A regular file opened for reading in blocks (shared read). Refuses folders,
// devices and pipes, so a read can neither hang nor run forever.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept
      : handle_(std::exchange(other.handle_, kNoHandle)), size_(std::exchange(other.size_, 0)) {}
  InputFile& operator=(InputFile&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, kNoHandle);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }

  bool Open(const fs::path& path);
  void Close();
  bool IsOpen() const { return handle_ != kNoHandle; }
  // The size when the file was opened.
  uint64_t Size() const { return size_; }
  // Up to size bytes; 0 at the end of the file, -1 on a read error.
  ptrdiff_t Read(void* data, size_t size);

 private:
  intptr_t handle_ = kNoHandle;
  uint64_t size_ = 0;
};

// A file created exclusively: fails if the path exists already.
class ExclusiveFile {
 public:
  ExclusiveFile() = default;
  ~ExclusiveFile();
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;

  bool Create(const fs::path& path);
  bool Write(const void* data, size_t size);
  // Writes over bytes written before; later Writes still go to the end.
  bool WriteAt(uint64_t offset, const void* data, size_t size);
  bool Close();  // flushes to the disk; false if anything failed
  bool IsOpen() const { return handle_ != kNoHandle; }

 private:
  intptr_t handle_ = kNoHandle;
  bool failed_ = false;
  uint64_t written_ = 0;    // bytes written so far
  uint64_t writeback_ = 0;  // bytes whose writeback has been started
};

// Writes a file so that it appears whole or not at all: the bytes go to a
// temporary file beside the target, which is renamed over the target on Commit
// and removed if the writer is abandoned. A target that exists but is not a
// regular file (a device, a pipe, a link to nothing) is refused: the rename
// would put a file in its place.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();  // abandons an uncommitted file
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const fs::path& target);
  bool Write(const void* data, size_t size);
  // Writes over bytes written before (a number known only later).
  bool WriteAt(uint64_t offset, const void* data, size_t size);
  bool Commit();
  void Abandon();
  // The system's error code of the last failure (0 if none is known).
  int ErrorCode() const { return error_; }

 private:
  void NoteError();
  fs::path target_;
  fs::path temp_;
  ExclusiveFile file_;
  bool open_ = false;
  int error_ = 0;
};

}  // namespace jwwkit::platform
