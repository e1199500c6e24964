/*
 * Reads and writes a drawing or symbol through the format's virtual hooks. The file methods map
 * the file and hand its bytes to ReadHeader or to the shared Read, which resets the document, runs
 * ReadContent and turns an IoError or out-of-memory into last_error_. Writing always runs
 * PrepareOut first, then Emit, into a whole file or a string.
 */
#include "formats/jwc_document.h"

#include <new>

#include "common/byte_io.h"
#include "common/document_output.h"
#include "common/io_error.h"
#include "formats/jwc_codec.h"
#include "platform/file_system.h"

namespace jwwkit {

bool TJwcDocument::FileHeaderIn(const UString& fname) {
  // FileHeaderIn reports failure only through its result; it never sets last_error_.
  ResetDocument();
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(fname))) return false;
  try {
    ByteReader in(file.Bytes());
    ReadHeader(in);
  } catch (const IoError&) {
    return false;
  }
  return true;
}

bool TJwcDocument::FileIn(const UString& fname) {
  ResetDocument();
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(fname))) {
    // Set here because Read is never reached when opening fails.
    last_error_ = DocumentError{kFileIoError, "cannot open the file", 0, false};
    return false;
  }
  // Passing the name is what lets ReadContent fill DrawingInfo; the memory and preview forms pass
  // null.
  return Read(file.Bytes(), &fname, false, 0);
}

bool TJwcDocument::FilePrevIn(const UString& fname, int32_t zmaxn) {
  ResetDocument();
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(fname))) return false;
  return Read(file.Bytes(), nullptr, true, zmaxn);
}

bool TJwcDocument::ReadBytes(std::string_view data) {
  return Read(data, nullptr, false, 0);
}

bool TJwcDocument::PreviewBytes(std::string_view data, int32_t zmaxn) {
  return Read(data, nullptr, true, zmaxn);
}

bool TJwcDocument::Read(std::string_view data, const UString* publish_name, bool preview,
                        int32_t zmaxn) {
  // Reset again so that ReadBytes and PreviewBytes, which arrive without a reset, start from an
  // empty document.
  ResetDocument();
  last_error_ = {};
  jwc_codec::PreviewCounter counter{preview, zmaxn, 0};
  bool ok = true;
  try {
    ByteReader in(data);
    ReadContent(in, publish_name, counter);
  } catch (const IoError& e) {
    last_error_ = DocumentError{e.what(), e.detail(), e.offset(), true};
    ok = false;
  } catch (const std::bad_alloc&) {
    last_error_ = DocumentError{kFileIoError, "out of memory", 0, false};
    ok = false;
  }
  // Every preview, including a failed one, cuts each list to its live count; the result of the cut
  // is ignored.
  if (preview) CutListsToLive();
  return ok;
}

bool TJwcDocument::FileOut(const UString& fname) {
  // PrepareOut runs before any output, so a drawing the format cannot hold produces no file at
  // all.
  if (!PrepareOut()) return false;
  return !WriteFileWhole(fname, [this](ByteWriter& out) { Emit(out); }).Failed();
}

bool TJwcDocument::WriteBytes(std::string& bytes) {
  if (!PrepareOut()) return false;
  ByteWriter out;
  Emit(out);
  // bytes is replaced only on success; a failed PrepareOut leaves it as it was.
  bytes = out.Take();
  return true;
}

}  // namespace jwwkit
