// Writing a whole document: into a file that appears whole or not at all, or into
// memory, with the failure turned into the document's error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "common/document_error.h"
#include "common/types.h"

namespace jwwkit {

class ByteWriter;
class IoError;

// The error of a failed read or write, with where it happened.
DocumentError ErrorFromIo(const IoError& e);

using DocumentWriteFn = std::function<void(ByteWriter&)>;

// Runs write on a ByteWriter that flushes into a temporary file beside path; the
// file takes path's place only once everything was written, and is removed on any
// failure. Returns the failure, or an empty error.
DocumentError WriteFileWhole(const UString& path, const DocumentWriteFn& write);

// Runs write on an in-memory ByteWriter and moves its bytes into out (cleared
// first, left empty on failure). Returns the failure, or an empty error.
DocumentError WriteToBuffer(std::string& out, const DocumentWriteFn& write);

}  // namespace jwwkit
