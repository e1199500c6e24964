/*
 * Moves embedded image bytes between a drawing's byte stream and files in the image folder, and
 * converts those files between gzip and plain form. Every file made here is written through an
 * atomic writer: its bytes are written, then committed. Once the target has been opened, a failure
 * abandons the writer and removes the target path. TBindImageStore's methods walk the listed
 * entries, build each path through BindImagePath, and run the copy, gzip or removal helpers on
 * each entry. They ignore the helpers' results, so one failed entry does not stop the rest.
 */
#include "jww/bind_image.h"

#include <zlib.h>

#include <algorithm>

#include "common/live_count.h"

namespace jwwkit {

namespace fs = std::filesystem;

namespace {

// Block size of the gzip transforms: large enough for zlib to work well, small
// enough to sit on the stack.
constexpr size_t kCodecBlockSize = 16 * 1024;

// Only the text from the last dot counts, and it must be exactly three characters: "a.GZ" is true,
// "a.tgz" gives ".tgz" of size 4 and is false, and "gz" has no dot and is false.
bool IsCompressedName(UStringView name) {
  size_t dot = name.rfind(u'.');
  if (dot == UStringView::npos) return false;
  UStringView ext = name.substr(dot);
  if (ext.size() != 3) return false;
  char16_t g = ext[1], z = ext[2];
  return (g == u'g' || g == u'G') && (z == u'z' || z == u'Z');
}

// Drops the three characters of ".gz" only when the name ends in them: "plan.png.gz" becomes
// "plan.png", and "plan.png" stays as it is.
UString PlainNameOf(UStringView name) {
  if (IsCompressedName(name)) name.remove_suffix(3);
  return UString(name);
}

// A target that was replaced but not completed must not stay behind: the old
// file is gone as well, just as if it had been overwritten.
bool FailTarget(platform::AtomicFileWriter& out, const fs::path& dst) {
  out.Abandon();
  platform::RemoveFile(dst);
  return false;
}

// A commit that fails also removes dst, so a failed replacement leaves no file behind, as
// FailTarget does.
bool FinishTarget(platform::AtomicFileWriter& out, const fs::path& dst) {
  if (out.Commit()) return true;
  platform::RemoveFile(dst);
  return false;
}

// Copies a whole file, block by block.
bool CopyWholeFile(const fs::path& src, const fs::path& dst) {
  platform::InputFile in;
  if (!in.Open(src)) return false;
  platform::AtomicFileWriter out;
  // If the target cannot be opened, nothing has been replaced yet, so this returns false without
  // removing dst.
  if (!out.Open(dst)) return false;
  char buf[kCodecBlockSize];
  for (;;) {
    ptrdiff_t n = in.Read(buf, sizeof buf);
    // A negative count is a read error and abandons the target; zero is the end of the source.
    if (n < 0) return FailTarget(out, dst);
    if (n == 0) break;
    if (!out.Write(buf, static_cast<size_t>(n))) return FailTarget(out, dst);
  }
  return FinishTarget(out, dst);
}

}  // namespace

bool IsSafeImageName(UStringView name) {
  if (name.empty()) return false;
  bool only_dots_and_spaces = true;
  for (char16_t c : name) {
    if (c == u'\\' || c == u'/' || c == u':' || c == u'\0') return false;
    if (c != u'.' && c != u' ') only_dots_and_spaces = false;
  }
  // Dots and spaces alone are rejected, so ".", ".." and ". ." fail, while "a.b" passes because
  // 'a' clears the flag.
  return !only_dots_and_spaces;
}

bool CopyBytesToFile(ByteReader& in, size_t n, const fs::path& path) {
  // The file is removed before Need is called, because Need raises when the bytes are short and
  // nothing after it would run.
  if (in.Remaining() < n) {
    platform::RemoveFile(path);
    in.Need(n, "image data past the end");
  }
  // end is fixed before any writing, so a failed open, write or commit can still Seek past the
  // image's bytes and the next record is read from the right place.
  size_t end = in.Position() + n;
  platform::AtomicFileWriter out;
  bool ok = out.Open(path);
  while (ok && in.Position() < end) {
    // Blocks are at most kBindImageBlockSize bytes: n = 5000 is copied as 2048, 2048 and 904.
    std::string_view block = in.Bytes(std::min(kBindImageBlockSize, end - in.Position()));
    ok = out.Write(block.data(), block.size());
  }
  if (ok) ok = out.Commit();
  if (!ok) {
    out.Abandon();
    platform::RemoveFile(path);
    in.Seek(end);
  }
  return ok;
}

bool BindImageSource::Open(const fs::path& path) {
  if (!file_.Open(path)) return false;
  // A file too large for the signed size field is closed, so IsOpen reports false and AppendTo
  // refuses it.
  if (file_.Size() <= kMaxBindImageSize) return true;
  file_.Close();
  return false;
}

bool BindImageSource::AppendTo(ByteWriter& out) {
  if (!file_.IsOpen()) return false;
  // Only the size found at Open is appended, so bytes added to the file since then are left out. A
  // read that returns 0 before left reaches 0 means the file has shrunk.
  uint64_t left = file_.Size();
  char buf[kBindImageBlockSize];
  bool ok = true;
  while (ok && left > 0) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof buf));
    ptrdiff_t n = file_.Read(buf, want);
    if (n <= 0) {
      ok = false;  // unreadable, or shorter than when it was opened
      break;
    }
    out.Bytes(std::string_view(buf, static_cast<size_t>(n)));
    left -= static_cast<uint64_t>(n);
  }
  // The file is closed on success and on failure alike, so each Open allows one AppendTo.
  file_.Close();
  return ok;
}

bool AppendFileBytes(const fs::path& path, ByteWriter& out) {
  BindImageSource source;
  return source.Open(path) && source.AppendTo(out);
}

bool GzipFile(const fs::path& src, const fs::path& dst) {
  platform::InputFile in;
  if (!in.Open(src)) return false;
  platform::AtomicFileWriter out;
  if (!out.Open(dst)) return false;
  z_stream zs{};
  // Window bits 15 + 16 ask zlib for a gzip header and trailer rather than a zlib wrapper; level 9
  // is its strongest compression.
  if (deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return FailTarget(out, dst);

  // Exactly the size found on opening is compressed, even if the file grows meanwhile.
  uint64_t left = in.Size();
  unsigned char inbuf[kCodecBlockSize];
  unsigned char outbuf[kCodecBlockSize];
  bool ok = true;
  for (;;) {
    if (left > 0) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof inbuf));
      ptrdiff_t n = in.Read(inbuf, want);
      if (n <= 0) {
        ok = false;
        break;
      }
      zs.next_in = inbuf;
      zs.avail_in = static_cast<uInt>(n);
      left -= static_cast<uint64_t>(n);
    }
    // Z_FINISH goes with the last block read. For an empty file, left is 0 from the start, so the
    // first pass finishes the stream without reading.
    int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int ret;
    do {
      zs.next_out = outbuf;
      zs.avail_out = sizeof outbuf;
      ret = deflate(&zs, flush);
      size_t produced = sizeof outbuf - zs.avail_out;
      if (ret == Z_STREAM_ERROR || (produced > 0 && !out.Write(outbuf, produced))) {
        ok = false;
        break;
      }
    } while (zs.avail_out == 0);
    if (!ok) break;
    if (flush == Z_FINISH) {
      // With Z_FINISH, only Z_STREAM_END counts as a complete stream.
      ok = ret == Z_STREAM_END;
      break;
    }
  }
  deflateEnd(&zs);
  return ok ? FinishTarget(out, dst) : FailTarget(out, dst);
}

bool GunzipFile(const fs::path& src, const fs::path& dst) {
  platform::InputFile in;
  if (!in.Open(src)) return false;
  platform::AtomicFileWriter out;
  if (!out.Open(dst)) return false;
  z_stream zs{};
  // Window bits 15 + 16 accept only gzip-wrapped input.
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return FailTarget(out, dst);

  // One gzip member, as the drawings embed them; what may follow it is ignored.
  unsigned char inbuf[kCodecBlockSize];
  unsigned char outbuf[kCodecBlockSize];
  bool ok = true;
  for (;;) {
    // New input is read only once the last block has been used up. A read that returns 0 before
    // Z_STREAM_END means the file is cut short.
    if (zs.avail_in == 0) {
      ptrdiff_t n = in.Read(inbuf, sizeof inbuf);
      if (n <= 0) {
        ok = false;  // unreadable, or the stream ends before its trailer
        break;
      }
      zs.next_in = inbuf;
      zs.avail_in = static_cast<uInt>(n);
    }
    zs.next_out = outbuf;
    zs.avail_out = sizeof outbuf;
    int ret = inflate(&zs, Z_NO_FLUSH);
    size_t produced = sizeof outbuf - zs.avail_out;
    if (produced > 0 && !out.Write(outbuf, produced)) {
      ok = false;
      break;
    }
    if (ret == Z_STREAM_END) break;
    // Z_BUF_ERROR only means no progress was possible with the current buffers, so the loop goes
    // on to read more input instead of treating it as damage.
    if (ret != Z_OK && ret != Z_BUF_ERROR) {
      ok = false;  // damaged data
      break;
    }
  }
  inflateEnd(&zs);
  return ok ? FinishTarget(out, dst) : FailTarget(out, dst);
}

size_t TBindImageStore::ListedCount() const {
  return LiveCount(BindImageN, BindImage.size());
}

fs::path TBindImageStore::BindImagePath(UStringView name) const {
  // A missing folder or an unsafe name gives an empty path, which every caller tests.
  // BindImageFolder ends with a separator, so a plain append joins the two.
  if (BindImageFolder.empty() || !IsSafeImageName(name)) return {};
  UString joined = BindImageFolder;
  joined.append(name);
  return platform::PathFromU16(joined);
}

void TBindImageStore::BindImageInit() {
  BindImage.clear();
  BindImageN = 0;
}

// For each listed ".gz" entry whose file exists, the plain file is rebuilt beside it, for example
// "a.png.gz" gives "a.png". The list itself is not changed.
void TBindImageStore::BindImageExplode() {
  for (size_t i = 0, n = ListedCount(); i < n; ++i) {
    const UString& name = BindImage[i].Fname;
    if (!IsCompressedName(name)) continue;
    fs::path src = BindImagePath(name);
    fs::path dst = BindImagePath(PlainNameOf(name));
    if (src.empty() || dst.empty() || !platform::IsFile(src)) continue;
    GunzipFile(src, dst);
  }
}

void TBindImageStore::BindImagePack() {
  for (size_t i = 0, n = ListedCount(); i < n; ++i) {
    UString& name = BindImage[i].Fname;
    if (IsCompressedName(name)) continue;
    fs::path src = BindImagePath(name);
    if (src.empty() || !platform::IsFile(src)) continue;
    UString packed = name + u".gz";
    fs::path dst = BindImagePath(packed);
    GzipFile(src, dst);
    // The entry is renamed to its ".gz" form only when a file exists at that path afterwards; the
    // plain file is kept on disk.
    if (platform::IsFile(dst)) name = std::move(packed);
  }
}

void TBindImageStore::BindImageCopy(const UString& dst) {
  // An empty destination would become the root folder.
  if (dst.empty() || BindImageFolder.empty()) return;
  UString folder = dst;
  // A destination without a trailing separator gets one, so both spellings of the folder name the
  // same place.
  if (folder.back() != platform::NativePathDelim()) folder += platform::NativePathDelim();
  for (size_t i = 0, n = ListedCount(); i < n; ++i) {
    // Compressed entries copy their plain file, not the ".gz" one.
    UString plain = PlainNameOf(BindImage[i].Fname);
    fs::path src = BindImagePath(plain);
    if (src.empty() || !platform::IsFile(src)) continue;
    fs::path target = platform::PathFromU16(folder + plain);
    // A target that is the source file itself is skipped, so the file is not replaced by a copy of
    // itself.
    if (platform::SameFile(src, target)) continue;
    CopyWholeFile(src, target);
  }
}

void TBindImageStore::BindImageDeleteFile() {
  for (size_t i = 0, n = ListedCount(); i < n; ++i) {
    // The stored name is removed whether it is a ".gz" or a plain name.
    fs::path path = BindImagePath(BindImage[i].Fname);
    if (!path.empty() && platform::IsFile(path)) platform::RemoveFile(path);
  }
}

void TBindImageStore::BindImageDeleteGzFile() {
  for (size_t i = 0, n = ListedCount(); i < n; ++i) {
    if (!IsCompressedName(BindImage[i].Fname)) continue;
    fs::path path = BindImagePath(BindImage[i].Fname);
    if (!path.empty() && platform::IsFile(path)) platform::RemoveFile(path);
  }
}

void TBindImageStore::BindImageDeleteNonGzFile() {
  for (size_t i = 0, n = ListedCount(); i < n; ++i) {
    // Removes the plain counterpart of each entry; for an entry whose stored name is already
    // plain, that is the stored file itself.
    fs::path path = BindImagePath(PlainNameOf(BindImage[i].Fname));
    if (!path.empty() && platform::IsFile(path)) platform::RemoveFile(path);
  }
}

bool TBindImageStore::BindImageIsCompressed(int32_t i) const {
  // An index outside the listed entries gives false rather than reading past the list.
  if (i < 0 || static_cast<size_t>(i) >= ListedCount()) return false;
  return IsCompressedName(BindImage[i].Fname);
}

UString TBindImageStore::BindImagePlainName(int32_t i) const {
  if (i < 0 || static_cast<size_t>(i) >= ListedCount()) return {};
  return PlainNameOf(BindImage[i].Fname);
}

}  // namespace jwwkit
