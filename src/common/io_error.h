// The internal input/output error. Document operations catch it and turn it into
// their Boolean result; the message is one of the fixed texts below.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace jwwkit {

inline constexpr const char* kFileIoError = "File I/O Error";

class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& message, size_t offset = 0, std::string detail = {})
      : std::runtime_error(message), offset_(offset), detail_(std::move(detail)) {}
  // Byte offset in the input where the failure was found (for messages to people).
  size_t offset() const { return offset_; }
  // What went wrong, in words for people ("string length past the end").
  const std::string& detail() const { return detail_; }

 private:
  size_t offset_;
  std::string detail_;
};

}  // namespace jwwkit
