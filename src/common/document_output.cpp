#include "common/document_output.h"

#include <exception>

#include "common/byte_io.h"
#include "common/io_error.h"
#include "platform/file_system.h"

namespace jwwkit {

DocumentError ErrorFromIo(const IoError& e) {
  return DocumentError{e.what(), e.detail(), e.offset(), true};
}

DocumentError WriteFileWhole(const UString& path, const DocumentWriteFn& write) {
  platform::AtomicFileWriter file;
  if (!file.Open(platform::PathFromU16(path)))
    return DocumentError{kFileIoError, "cannot create the file", 0, false};
  try {
    ByteWriter out(&file);
    write(out);
    out.Flush();
  } catch (const IoError& e) {
    file.Abandon();
    return ErrorFromIo(e);
  } catch (const std::exception& e) {
    file.Abandon();
    return DocumentError{kFileIoError, e.what(), 0, false};
  }
  if (!file.Commit()) return DocumentError{kFileIoError, "cannot finish the file", 0, false};
  return {};
}

DocumentError WriteToBuffer(std::string& out, const DocumentWriteFn& write) {
  out.clear();
  try {
    ByteWriter w;
    write(w);
    out = w.Take();
  } catch (const IoError& e) {
    return ErrorFromIo(e);
  } catch (const std::exception& e) {
    return DocumentError{kFileIoError, e.what(), 0, false};
  }
  return {};
}

}  // namespace jwwkit
