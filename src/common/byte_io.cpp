#include "common/byte_io.h"

#include "platform/file_system.h"

namespace jwwkit {

void ByteWriter::Flush() {
  if (!file_ || buf_.empty()) return;
  if (!file_->Write(buf_.data(), buf_.size())) throw IoError(kFileIoError, Size(), "write failed");
  flushed_ += buf_.size();
  buf_.clear();
}

}  // namespace jwwkit
