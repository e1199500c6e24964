#include "common/byte_io.h"

#include "platform/file_system.h"

namespace jwwkit {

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
