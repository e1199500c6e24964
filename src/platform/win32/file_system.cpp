#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/native.h"
#include "platform/text_codec.h"
#include "platform/win32/file_time.h"
#include "platform/win32/native_path.h"

namespace jwwkit::platform {
namespace {

using win32::NativePath;

HANDLE AsHandle(intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

// Closes a handle when it goes out of scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE h) : h_(h) {}
  ~ScopedHandle() {
    if (valid()) CloseHandle(h_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle that only asks about the file (no read or write access), links
// followed; folders open too.
HANDLE OpenForQuery(const fs::path& path) {
  const std::wstring native = NativePath(path);
  if (native.empty()) return INVALID_HANDLE_VALUE;
  return CreateFileW(native.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Information about an open handle that names a file or folder on a disk (not
// a device, pipe or console).
bool DiskInfo(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
  return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info);
}

enum class Kind { kNone, kFile, kFolder, kOther };

Kind KindOf(const fs::path& path) {
  if (path.empty()) return Kind::kNone;
  ScopedHandle h(OpenForQuery(path));
  if (!h.valid()) return Kind::kNone;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!DiskInfo(h.get(), info)) return Kind::kOther;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::kFolder : Kind::kFile;
}

// A regular file opened for shared reading; its information in `info`.
HANDLE OpenFileForRead(const fs::path& path, BY_HANDLE_FILE_INFORMATION& info) {
  const std::wstring native = NativePath(path);
  if (native.empty()) return INVALID_HANDLE_VALUE;
  ScopedHandle h(CreateFileW(native.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!h.valid() || !DiskInfo(h.get(), info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return INVALID_HANDLE_VALUE;
  return h.release();
}

uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// Up to size bytes; 0 at the end, -1 on an error.
ptrdiff_t ReadSome(HANDLE h, void* data, size_t size) {
  const DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(h, data, want, &got, nullptr)) return -1;
  return static_cast<ptrdiff_t>(got);
}

// Replaces or removes a file that the user marked read-only, as POSIX does
// with a file in a writable folder; the mark comes back if that fails.
template <typename Operation>
bool EvenIfReadOnly(const std::wstring& native, Operation op) {
  if (op()) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  const DWORD attrs = GetFileAttributesW(native.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY) ||
      !(attrs & FILE_ATTRIBUTE_READONLY))
    return false;
  if (!SetFileAttributesW(native.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY)) return false;
  if (op()) return true;
  SetFileAttributesW(native.c_str(), attrs);
  return false;
}

// The path with its folder resolved through the file system (links, letter
// case, short names), for comparing paths of files that do not exist.
std::wstring ResolvedPath(const fs::path& path) {
  std::wstring full = win32::FullPath(path);
  if (full.empty()) return full;
  const fs::path whole(full);
  ScopedHandle folder(OpenForQuery(whole.parent_path()));
  if (!folder.valid()) return full;
  std::wstring buf(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD n = GetFinalPathNameByHandleW(folder.get(), buf.data(),
                                              static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return full;
    if (n < buf.size()) {
      buf.resize(n);
      return buf + L"\\" + whole.filename().native();
    }
    buf.assign(n + 1, L'\0');
  }
  return full;
}

std::optional<TDateTime> FileTime(const fs::path& path,
                                  FILETIME WIN32_FILE_ATTRIBUTE_DATA::*which) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const std::wstring native = NativePath(path);
  if (native.empty() || !GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  return win32::FileTimeToLocalDateTime(data.*which);
}

}  // namespace

char16_t NativePathDelim() {
  return u'\\';
}

fs::path PathFromU16(UStringView text) {
  return fs::path(std::wstring(text.begin(), text.end()));
}

UString PathToU16(const fs::path& path) {
  const std::wstring& native = path.native();
  return UString(native.begin(), native.end());
}

fs::path PathFromUtf8(std::string_view text) {
  return PathFromU16(Utf8ToUtf16(text));
}

std::string PathToUtf8(const fs::path& path) {
  return Utf16ToUtf8(PathToU16(path));
}

PathType TypeOf(const fs::path& path) {
  switch (KindOf(path)) {
    case Kind::kNone:
      return PathType::kNone;
    case Kind::kFile:
      return PathType::kFile;
    case Kind::kFolder:
      return PathType::kDirectory;
    case Kind::kOther:
      break;
  }
  return PathType::kOther;
}

std::string SystemErrorText(int code) {
  if (code == kNotRegularFileError) return "not a regular file";
  if (code == 0) return std::string();
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0 || text == nullptr) return "error " + std::to_string(code);
  UString u(reinterpret_cast<const char16_t*>(text), n);
  LocalFree(text);
  // The system's text ends in a full stop and a line end.
  while (!u.empty() &&
         (u.back() == u'\n' || u.back() == u'\r' || u.back() == u' ' || u.back() == u'.'))
    u.pop_back();
  return Utf16ToUtf8(u);
}

bool IsFile(const fs::path& path) {
  return KindOf(path) == Kind::kFile;
}

bool IsDirectory(const fs::path& path) {
  return KindOf(path) == Kind::kFolder;
}

bool CreateDirectories(const fs::path& path) {
  if (path.empty()) return false;
  const std::wstring full = win32::FullPath(path);
  if (full.empty()) return false;
  // Each level in turn; the levels that exist, the drive and the share refuse
  // quietly, and only the last answer counts.
  for (size_t i = 3; i <= full.size(); ++i) {
    if (i < full.size() && full[i] != L'\\') continue;
    const wchar_t before = full[i - 1];
    if (before == L'\\' || before == L':' || before == L'?') continue;
    const std::wstring level = NativePath(fs::path(full.substr(0, i)));
    if (!level.empty()) CreateDirectoryW(level.c_str(), nullptr);
  }
  return IsDirectory(path);
}

bool RemoveFile(const fs::path& path) {
  if (path.empty()) return false;
  const std::wstring native = NativePath(path);
  if (native.empty()) return false;
  const DWORD attrs = GetFileAttributesW(native.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return EvenIfReadOnly(native, [&] { return DeleteFileW(native.c_str()) != 0; });
}

bool RemoveEmptyDirectory(const fs::path& path) {
  if (path.empty()) return false;
  const std::wstring native = NativePath(path);
  // The system refuses a folder that still holds anything.
  return !native.empty() && RemoveDirectoryW(native.c_str()) != 0;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  ScopedHandle ha(OpenForQuery(a)), hb(OpenForQuery(b));
  if (ha.valid() && hb.valid()) {
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    if (GetFileInformationByHandle(ha.get(), &ia) && GetFileInformationByHandle(hb.get(), &ib))
      return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
             ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
  }
  if (ha.valid() != hb.valid()) return false;  // one exists, the other not
  const std::wstring ra = ResolvedPath(a), rb = ResolvedPath(b);
  if (ra.empty() || rb.empty()) return false;
  // Names on Windows ignore case.
  return CompareStringOrdinal(ra.c_str(), static_cast<int>(ra.size()), rb.c_str(),
                              static_cast<int>(rb.size()), TRUE) == CSTR_EQUAL;
}

fs::path FindFileIgnoringCase(const fs::path& path) {
  // The file system itself ignores the letter case of names.
  return path;
}

std::optional<TDateTime> FileWriteTime(const fs::path& path) {
  return FileTime(path, &WIN32_FILE_ATTRIBUTE_DATA::ftLastWriteTime);
}

std::optional<TDateTime> FileCreateTime(const fs::path& path) {
  return FileTime(path, &WIN32_FILE_ATTRIBUTE_DATA::ftCreationTime);
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
  out.clear();
  BY_HANDLE_FILE_INFORMATION info{};
  ScopedHandle h(OpenFileForRead(path, info));
  if (!h.valid()) return false;
  const uint64_t size = SizeOf(info);
  if (size > out.max_size() / 2) return false;
  out.reserve(static_cast<size_t>(size));
  char buf[65536];
  for (;;) {
    const ptrdiff_t n = ReadSome(h.get(), buf, sizeof buf);
    if (n < 0) {
      out.clear();
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

MappedFile::~MappedFile() {
  Close();
}

void MappedFile::Close() {
  if (mapped_ && data_) VirtualFree(const_cast<char*>(data_), 0, MEM_RELEASE);
  data_ = nullptr;
  size_ = 0;
  filled_ = 0;
  mapped_ = false;
  fallback_.clear();
  fallback_.shrink_to_fit();
}

bool MappedFile::Open(const fs::path& path) {
  Close();
  BY_HANDLE_FILE_INFORMATION before{};
  ScopedHandle h(OpenFileForRead(path, before));
  if (!h.valid()) return false;
  const uint64_t size = SizeOf(before);
  if (size == 0) return true;
  // Half the address space of a 32-bit process at most.
  if (size > SIZE_MAX / 2) return false;
  // The bytes are copied into memory of our own, which ReleaseBefore can hand
  // back; a view of the file would change under us if another program wrote it.
  const auto n = static_cast<size_t>(size);
  char* buf =
      static_cast<char*>(VirtualAlloc(nullptr, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!buf) return false;
  size_t got = 0;
  while (got < n) {
    const ptrdiff_t r = ReadSome(h.get(), buf + got, n - got);
    if (r <= 0) break;  // an error, or the file shrank meanwhile
    got += static_cast<size_t>(r);
  }
  // A file that changed while it was read is not one consistent drawing.
  BY_HANDLE_FILE_INFORMATION after{};
  char extra;
  const bool whole = got == n && GetFileInformationByHandle(h.get(), &after) &&
                     SizeOf(after) == size &&
                     CompareFileTime(&after.ftLastWriteTime, &before.ftLastWriteTime) == 0 &&
                     ReadSome(h.get(), &extra, 1) == 0;
  if (!whole) {
    VirtualFree(buf, 0, MEM_RELEASE);
    return false;
  }
  DWORD old = 0;
  VirtualProtect(buf, n, PAGE_READONLY, &old);
  data_ = buf;
  size_ = n;
  filled_ = n;
  mapped_ = true;
  return true;
}

// The whole file is read at once here, which keeps the check of its version simple.
bool MappedFile::OpenOnDemand(const fs::path& path) {
  return Open(path);
}

size_t MappedFile::FillTo(size_t) {
  return filled_;
}

void MappedFile::ReleaseBefore(size_t offset) {
  if (!mapped_ || !data_) return;
  SYSTEM_INFO si{};
  GetSystemInfo(&si);
  const size_t page = si.dwPageSize ? si.dwPageSize : 4096;
  const size_t n = std::min(offset, size_) / page * page;
  // The pages stay addressable; their contents may go, which the caller has
  // promised never to look at.
  if (n > 0) VirtualAlloc(const_cast<char*>(data_), n, MEM_RESET, PAGE_READONLY);
}

InputFile::~InputFile() {
  Close();
}

bool InputFile::Open(const fs::path& path) {
  Close();
  if (path.empty()) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  HANDLE h = OpenFileForRead(path, info);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<intptr_t>(h);
  size_ = SizeOf(info);
  return true;
}

void InputFile::Close() {
  if (handle_ != kNoHandle) CloseHandle(AsHandle(handle_));
  handle_ = kNoHandle;
  size_ = 0;
}

ptrdiff_t InputFile::Read(void* data, size_t size) {
  if (handle_ == kNoHandle) return -1;
  return ReadSome(AsHandle(handle_), data, size);
}

ExclusiveFile::~ExclusiveFile() {
  if (handle_ != kNoHandle) CloseHandle(AsHandle(handle_));
}

bool ExclusiveFile::Create(const fs::path& path) {
  if (handle_ != kNoHandle) return false;
  const std::wstring native = NativePath(path);
  HANDLE h = native.empty() ? INVALID_HANDLE_VALUE
                            : CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
  failed_ = h == INVALID_HANDLE_VALUE;
  handle_ = failed_ ? kNoHandle : reinterpret_cast<intptr_t>(h);
  written_ = 0;
  return !failed_;
}

namespace {

// Writes all of [p, p + size) at the file pointer.
bool WriteAll(HANDLE h, const char* p, size_t size) {
  while (size > 0) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(h, p, want, &done, nullptr) || done == 0) return false;
    p += done;
    size -= done;
  }
  return true;
}

}  // namespace

bool ExclusiveFile::Write(const void* data, size_t size) {
  if (handle_ == kNoHandle || failed_) return false;
  if (!WriteAll(AsHandle(handle_), static_cast<const char*>(data), size)) {
    failed_ = true;
    return false;
  }
  written_ += size;
  return true;
}

bool ExclusiveFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (handle_ == kNoHandle || failed_ || offset > written_ || size > written_ - offset)
    return false;
  // A positioned write moves the file pointer: it is put back at the end after.
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  bool ok = SetFilePointerEx(AsHandle(handle_), at, nullptr, FILE_BEGIN) != 0 &&
            WriteAll(AsHandle(handle_), static_cast<const char*>(data), size);
  LARGE_INTEGER end;
  end.QuadPart = 0;
  ok = SetFilePointerEx(AsHandle(handle_), end, nullptr, FILE_END) != 0 && ok;
  if (!ok) failed_ = true;
  return ok;
}

bool ExclusiveFile::Close() {
  if (handle_ == kNoHandle) return false;
  bool ok = !failed_;
  if (ok && !FlushFileBuffers(AsHandle(handle_))) ok = false;
  if (!CloseHandle(AsHandle(handle_))) ok = false;
  handle_ = kNoHandle;
  return ok;
}

namespace native {

unsigned ProcessId() {
  return static_cast<unsigned>(GetCurrentProcessId());
}

int LastErrorCode() {
  return static_cast<int>(GetLastError());
}

bool CreateFoundName() {
  const DWORD why = GetLastError();
  return why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS;
}

bool PutInPlace(const fs::path& from, const fs::path& to) {
  const std::wstring source = NativePath(from), target = NativePath(to);
  if (source.empty() || target.empty()) return false;
  return EvenIfReadOnly(target, [&] {
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

void DiscardFile(const fs::path& path) {
  const std::wstring native = NativePath(path);
  if (!native.empty()) DeleteFileW(native.c_str());
}

}  // namespace native

}  // namespace jwwkit::platform
