/*
 * Handles path texts and file operations. The text helpers look only at the UTF-16 text: they
 * treat both "\" and "/" as separators and find the file name and extension by scanning from the
 * right. The file operations reject empty paths and paths that contain a NUL. They then convert
 * the path through platform::PathFromU16, pass the work to the platform layer and turn a failure
 * into false or 0. CopyFileZ maps the source and streams it through an atomic writer, which
 * replaces the destination only on Commit.
 */
#include "common/paths.h"

#include <algorithm>
#include <string_view>

#include "common/strings.h"
#include "platform/file_system.h"

namespace jwwkit {
namespace {

// Longest path text we accept (PATH_MAX on the POSIX systems we run on).
constexpr size_t kMaxPathLength = 4096;

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

// A NUL cannot be part of a path on any system we run on.
bool HasInvalidChars(UStringView path) {
  return path.find(u'\0') != UStringView::npos;
}

// Position just after the last separator or drive colon (0 if none).
size_t NameStart(UStringView path) {
  // The scan runs from the end, so "C:a.txt" gives 2 and the drive colon is not part of the name.
  for (size_t i = path.size(); i > 0; --i) {
    const char16_t c = path[i - 1];
    if (IsSeparator(c) || c == u':') return i;
  }
  return 0;
}

// Position of the extension's "." within the file-name part, or npos.
size_t ExtStart(UStringView path) {
  const size_t dot = path.rfind(u'.');
  // A dot inside a folder name does not count: "dir.v1\file" has no extension.
  if (dot == UStringView::npos || dot < NameStart(path)) return UStringView::npos;
  return dot;
}

platform::fs::path ToPath(UStringView path) {
  return platform::PathFromU16(path);
}

}  // namespace

UString PathDelim() {
  return UString(1, platform::NativePathDelim());
}

UString AddPathDelim(UStringView path) {
  UString out(path);
  // An empty path gets the native separator alone. A path already ending in "\" or "/" is left as
  // it is.
  if (out.empty() || !IsSeparator(out.back())) out.push_back(platform::NativePathDelim());
  return out;
}

int32_t SplitPath(UStringView path, std::vector<UString>& parts) {
  parts.clear();
  size_t start = 0;
  // The loop runs one step past the end so the last piece is emitted: "/a//b/" gives "a" and "b"
  // and returns 2.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return static_cast<int32_t>(parts.size());
}

UString FileDirOf(UStringView path) {
  if (path.empty() || path.size() > kMaxPathLength || HasInvalidChars(path)) return UString();
  // A text made only of control characters, blanks or ideographic spaces counts as blank.
  if (std::all_of(path.begin(), path.end(), [](char16_t c) { return c <= u' ' || c == 0x3000; }))
    return UString();
  size_t last = UStringView::npos;
  for (size_t i = 0; i < path.size(); ++i)
    if (IsSeparator(path[i])) last = i;
  if (last == UStringView::npos) return AddPathDelim(UStringView());
  // Keep the path's own separator, so a Windows path stays one.
  UString dir(path.substr(0, last));
  // "C:\dir\f" gives "C:\dir\". "a//f" keeps "a/" without adding a second separator. "/f" gives
  // "/".
  if (dir.empty() || !IsSeparator(dir.back())) dir.push_back(path[last]);
  return dir;
}

UString FileNameOf(UStringView path) {
  if (path.size() > kMaxPathLength || HasInvalidChars(path)) return UString();
  return UString(path.substr(NameStart(path)));
}

UString LowerExtOf(UStringView path) {
  if (HasInvalidChars(path)) return UString();
  const size_t dot = ExtStart(path);
  if (dot == UStringView::npos) return UString();
  return StrLower(path.substr(dot));
}

UString ChangeExtOf(UStringView path, UStringView ext) {
  const size_t dot = ExtStart(path);
  // The extension is found only in the name part: "a.b\c" with ".txt" gives "a.b\c.txt".
  UString out(dot == UStringView::npos ? path : path.substr(0, dot));
  out.append(ext);
  return out;
}

bool FileExistsZ(UStringView path) {
  if (path.empty() || HasInvalidChars(path)) return false;
  return platform::IsFile(ToPath(path));
}

bool DirExistsZ(UStringView path) {
  if (path.empty() || HasInvalidChars(path)) return false;
  return platform::IsDirectory(ToPath(path));
}

TDateTime FileCreateTime(UStringView path) {
  if (path.empty() || HasInvalidChars(path)) return 0.0;
  // A time the platform cannot report (an empty optional) becomes 0.0.
  return platform::FileCreateTime(ToPath(path)).value_or(0.0);
}

TDateTime FileWriteTime(UStringView path) {
  if (path.empty() || HasInvalidChars(path)) return 0.0;
  return platform::FileWriteTime(ToPath(path)).value_or(0.0);
}

bool ForceDirsZ(UStringView path) {
  if (path.empty() || path.size() > kMaxPathLength || HasInvalidChars(path)) return false;
  return platform::CreateDirectories(ToPath(path));
}

bool DeleteFileZ(UStringView path) {
  if (path.empty() || HasInvalidChars(path)) return false;
  return platform::RemoveFile(ToPath(path));
}

bool DeleteDirIfEmpty(UStringView path) {
  if (path.empty() || HasInvalidChars(path)) return false;
  const auto p = ToPath(path);
  // Checking for a folder first means a file at this path is never removed.
  if (!platform::IsDirectory(p)) return false;
  return platform::RemoveEmptyDirectory(p);
}

bool CopyFileZ(UStringView src, UStringView dst) {
  if (src.empty() || dst.empty() || HasInvalidChars(src) || HasInvalidChars(dst)) return false;
  platform::MappedFile in;
  if (!in.Open(ToPath(src))) return false;  // nothing is created
  // The bytes go to a temporary file beside dst that replaces it only when whole.
  platform::AtomicFileWriter out;
  // If the writer cannot open, nothing has been written and dst is untouched.
  if (!out.Open(ToPath(dst))) return false;
  constexpr size_t kBlock = 4096;
  const std::string_view bytes = in.Bytes();
  // For example, 10,000 bytes go out as 4096, 4096 and 1808. An empty source skips the loop, and
  // Commit then produces an empty dst.
  for (size_t pos = 0; pos < bytes.size(); pos += kBlock) {
    const size_t n = std::min(kBlock, bytes.size() - pos);
    if (!out.Write(bytes.data() + pos, n)) {
      // Abandon discards the temporary file, so an existing dst stays as it was.
      out.Abandon();
      return false;
    }
  }
  return out.Commit();
}

}  // namespace jwwkit
