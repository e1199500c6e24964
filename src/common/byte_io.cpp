/*
 * Out-of-line parts of the reader and writer. A reader over a mapped file brings in bytes when a
 * read passes the filled part, and it lets go of data it has already passed. A writer over a file
 * grows its block up to kFlushSize and then flushes it. It sends runs longer than a block straight
 * to the file, and it patches earlier bytes in the file or in the buffer, depending on where they
 * now are.
 */
#include "common/byte_io.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace jwwkit {

ByteReader::ByteReader(platform::MappedFile& file)
    : data_(file.Bytes()), filled_(file.Filled()), file_(&file) {}

void ByteReader::FillTo(size_t end) {
  const size_t got = file_ ? file_->FillTo(end) : 0;
  // If the file gives back fewer bytes than its size promised, it has shrunk since it was opened.
  if (got < end) Fail("the file changed while it was read");
  filled_ = got;
}

void ByteReader::Release() {
  file_->ReleaseBefore(pos_);
  released_ = pos_;
}

void ByteWriter::Flush() {
  if (!file_ || len_ == 0) return;
  if (!file_->Write(buf_.data(), len_)) throw IoError(kFileIoError, Size(), "write failed");
  flushed_ += len_;
  len_ = 0;
}

void ByteWriter::MakeRoom(size_t n) {
  if (file_) {
    if (buf_.size() < kFlushSize) {
      // The block doubles from 64 KiB toward 1 MiB, but a larger request is met at once. For
      // example, with 64 KiB, len_ = 60 KiB and n = 10 KiB, the block grows to 128 KiB.
      buf_.resize(std::min(kFlushSize, std::max(buf_.size() * 2, len_ + n)));
      if (n <= buf_.size() - len_) return;
    }
    Flush();
    if (n <= buf_.size() - len_) return;
    // Flushing emptied the buffer, so n still does not fit only when it is larger than a whole
    // block.
    if (n > buf_.size()) return;  // Bytes() writes such a run straight through
  }
  buf_.resize(std::max({buf_.size() * 2, len_ + n, size_t{256}}));
}

void ByteWriter::Patch(size_t pos, std::string_view b) {
  if (pos > Size() || b.size() > Size() - pos)
    throw IoError(kFileIoError, pos, "patch past the end");
  // The part in the file goes there; the part still buffered is changed in place.
  const size_t in_file = pos < flushed_ ? std::min(b.size(), flushed_ - pos) : 0;
  // Example: with flushed_ = 100, pos = 98 and 4 bytes, 2 bytes go to the file at 98 and the other
  // 2 are copied to buf_[0].
  if (in_file > 0 && !file_->WriteAt(pos, b.data(), in_file))
    throw IoError(kFileIoError, pos, "write failed");
  if (in_file < b.size())
    std::memcpy(buf_.data() + (pos + in_file - flushed_), b.data() + in_file, b.size() - in_file);
}

void ByteWriter::WriteThrough(std::string_view b) {
  if (!file_->Write(b.data(), b.size())) throw IoError(kFileIoError, Size(), "write failed");
  flushed_ += b.size();
}

}  // namespace jwwkit
