/*
 * Turns a write callback into a DocumentError. WriteFileWhole runs the callback on a ByteWriter
 * over an AtomicFileWriter, then flushes and commits; any exception abandons the file.
 * WriteToBuffer runs the callback in memory and moves the bytes into out. An IoError keeps its
 * byte offset unless the file itself reported a system error.
 */
#include "common/document_output.h"

#include <exception>

#include "common/byte_io.h"
#include "common/io_error.h"
#include "platform/file_system.h"

namespace jwwkit {

DocumentError ErrorFromIo(const IoError& e) {
  return DocumentError{e.what(), e.detail(), e.offset(), true};
}

namespace {

// "what: the system's reason", or what alone when the system gave none.
std::string WithReason(const std::string& what, const platform::AtomicFileWriter& file) {
  const std::string why = platform::SystemErrorText(file.ErrorCode());
  return why.empty() ? what : what + ": " + why;
}

}  // namespace

DocumentError WriteFileWhole(const UString& path, const DocumentWriteFn& write) {
  platform::AtomicFileWriter file;
  if (!file.Open(platform::PathFromU16(path)))
    return DocumentError{kFileIoError, WithReason("cannot create the file", file), 0, false};
  try {
    ByteWriter out(&file);
    write(out);
    // The last partial block is still buffered when write returns; without this flush, the
    // committed file would be short.
    out.Flush();
  } catch (const IoError& e) {
    file.Abandon();
    DocumentError err = ErrorFromIo(e);
    // A failed write of the file, not a fault of the document: say why.
    if (file.ErrorCode() != 0) {
      err.detail = WithReason(err.detail.empty() ? err.message : err.detail, file);
      // The failure belongs to the system's write, so it is reported without a document offset.
      err.has_offset = false;
    }
    return err;
  } catch (const std::exception& e) {
    file.Abandon();
    return DocumentError{kFileIoError, e.what(), 0, false};
  }
  // Only this commit lets the written file take the path's place; before it, the target is
  // untouched.
  if (!file.Commit())
    return DocumentError{kFileIoError, WithReason("cannot finish the file", file), 0, false};
  return {};
}

DocumentError WriteToBuffer(std::string& out, const DocumentWriteFn& write) {
  out.clear();
  try {
    ByteWriter w;
    write(w);
    // out is assigned only after write completes, so a throw leaves it empty as cleared above.
    out = w.Take();
  } catch (const IoError& e) {
    return ErrorFromIo(e);
  } catch (const std::exception& e) {
    return DocumentError{kFileIoError, e.what(), 0, false};
  }
  return {};
}

}  // namespace jwwkit
