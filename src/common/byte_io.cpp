#include "common/byte_io.h"

#include "platform/file_system.h"

namespace jwwkit {

ByteReader::ByteReader(platform::MappedFile& file)
    : data_(file.Bytes()), filled_(file.Filled()), file_(&file) {}

void ByteReader::FillTo(size_t end) {
  const size_t got = file_ ? file_->FillTo(end) : 0;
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

void ByteWriter::WriteThrough(std::string_view b) {
  if (!file_->Write(b.data(), b.size())) throw IoError(kFileIoError, Size(), "write failed");
  flushed_ += b.size();
}

}  // namespace jwwkit
