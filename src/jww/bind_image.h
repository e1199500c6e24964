// Images embedded in a drawing. The document keeps only their names and sizes;
// the bytes live as files in one image folder on disk, compressed (".gz", as
// embedded) and plain (what texts refer to).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/byte_io.h"
#include "common/types.h"
#include "platform/file_system.h"

namespace jwwkit {

struct TBindImageType {
  UString Fname;      // name inside the image folder, as stored in the drawing
  int32_t Fsize = 0;  // bytes of image data in the drawing's image section
  bool exf = false;   // set by the writer while it collects the images to embed
};

// True if a stored image name can be joined to the image folder safely: not
// empty, no path separator ("\" or "/"), no drive or stream (":"), no NUL, and
// not made of dots and spaces only ("." and "..", and what Windows trims to them).
bool IsSafeImageName(UStringView name);

// Image bytes move between a drawing and the image folder in blocks of this size.
inline constexpr size_t kBindImageBlockSize = 2048;
// The largest image whose size the drawing's signed size field can hold.
inline constexpr uint64_t kMaxBindImageSize = 0x7FFFFFFF;

// Reading: copies the next n bytes of `in` into a file at `path` (replacing an
// existing file), block by block; the file appears whole or not at all. If the
// file cannot be written, no file is left at `path`, `in` is still moved past
// the n bytes and the result is false. If fewer than n bytes remain, any file
// at `path` is removed and `in` raises its IoError.
bool CopyBytesToFile(ByteReader& in, size_t n, const std::filesystem::path& path);

// Writing: an image file opened before its record is written, so that the
// writer knows which images it can embed (and their sizes) before it writes
// the image count.
class BindImageSource {
 public:
  // False if the file is missing, not a regular file, cannot be opened or is
  // larger than kMaxBindImageSize.
  bool Open(const std::filesystem::path& path);
  bool IsOpen() const { return file_.IsOpen(); }
  // The size when opened; exactly this many bytes are appended.
  uint32_t Size() const { return static_cast<uint32_t>(file_.Size()); }
  // Appends Size() bytes in blocks of kBindImageBlockSize, then closes the
  // file. False if it is not open, cannot be read or has become shorter; the
  // writer then holds a partial record and its output must be abandoned.
  // Raises IoError when `out` cannot flush to its file.
  bool AppendTo(ByteWriter& out);

 private:
  platform::InputFile file_;
};

// Appends a whole file's bytes to `out` (BindImageSource::Open, then AppendTo).
bool AppendFileBytes(const std::filesystem::path& path, ByteWriter& out);

// The gzip transforms between the embedded and the plain files, streamed in
// fixed-size blocks. `dst` is replaced; on any failure (unreadable source,
// damaged data, a write that fails) no file is left at `dst`.
bool GzipFile(const std::filesystem::path& src, const std::filesystem::path& dst);
bool GunzipFile(const std::filesystem::path& src, const std::filesystem::path& dst);

// The image list and folder of a document (JWW and JWS documents derive from it).
// Every operation visits entries 0 .. BindImageN-1 (as far as BindImage holds
// them), treats each on its own, skips entries whose names are not safe and
// reports nothing. Without a folder nothing on disk is touched.
class TBindImageStore {
 public:
  UString BindImageFolder;  // ends with a path separator
  std::vector<TBindImageType> BindImage;
  int32_t BindImageN = 0;
  bool BindImageExp = false;  // reading: write each embedded image into the folder
  bool BindImageExr = false;  // reading: keep the list; writing: with Exp, embed images

  void BindImageInit();
  void BindImageExplode();
  void BindImagePack();
  void BindImageCopy(const UString& dst);
  void BindImageDeleteFile();
  void BindImageDeleteGzFile();
  void BindImageDeleteNonGzFile();

  // Entry i's name is "*.gz" (letter case ignored).
  bool BindImageIsCompressed(int32_t i) const;
  // Entry i's name without its ".gz".
  UString BindImagePlainName(int32_t i) const;

  // BindImageFolder + name as a path; empty when the name is not safe or no
  // folder is set. The reader and writer form image paths only through this.
  std::filesystem::path BindImagePath(UStringView name) const;

 private:
  size_t ListedCount() const;
};

}  // namespace jwwkit
