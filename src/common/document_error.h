// Why the last read or write of a document failed, shared by every document kind.
#pragma once

#include <cstddef>
#include <string>

namespace jwwkit {

// Why the last read or write of a document failed, for messages to people.
struct DocumentError {
  std::string message;  // fixed text: "JWW-Header Error", "File I/O Error", ...
  std::string detail;   // in words: "unknown entity class", "cannot open the file"
  size_t offset = 0;    // byte offset in the file, when has_offset
  bool has_offset = false;
  bool Failed() const { return !message.empty(); }
};

}  // namespace jwwkit
