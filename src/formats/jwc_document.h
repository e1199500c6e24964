// What a JWC drawing and a JWK symbol share around their layouts: reading a
// file or bytes (whole, header only, or as a preview), writing a file or
// bytes, and the failure of the last read. Each format adds its header, its
// tables and the order of its records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/document_error.h"
#include "common/types.h"
#include "formats/jwc_entities.h"

namespace jwwkit {

class ByteReader;
class ByteWriter;
namespace jwc_codec {
struct PreviewCounter;
}

class TJwcDocument : public TJwcEntityLists {
 public:
  bool FileHeaderIn(const UString& fname);
  bool FileIn(const UString& fname);
  // Reads at most zmaxn + 1 entity records; the header counts keep the file's values.
  bool FilePrevIn(const UString& fname, int32_t zmaxn);
  // Writes the document; the file appears whole or not at all. False (and no
  // file) when PrepareOut finds what the format cannot hold.
  bool FileOut(const UString& fname);
  // The same from and into memory (what the file methods use); the memory
  // forms give no DrawingInfo.
  bool ReadBytes(std::string_view data);
  bool PreviewBytes(std::string_view data, int32_t zmaxn);
  bool WriteBytes(std::string& out);

  // Why the last read failed, with the byte offset where known (for messages to people).
  const DocumentError& LastError() const { return last_error_; }

 protected:
  // --- the format's own part ---
  // The document's DataInit.
  virtual void ResetDocument() = 0;
  // The header alone; raises IoError.
  virtual void ReadHeader(ByteReader& in) = 0;
  // Header, tables and records; a preview stops where counter says. The
  // header's comments become DrawingInfo when publish_name is given. Raises
  // IoError.
  virtual void ReadContent(ByteReader& in, const UString* publish_name,
                           jwc_codec::PreviewCounter& counter) = 0;
  // Cleans the texts and names and checks what the format can express.
  virtual bool PrepareOut() = 0;
  virtual void Emit(ByteWriter& out) const = 0;

 private:
  bool Read(std::string_view data, const UString* publish_name, bool preview, int32_t zmaxn);

  DocumentError last_error_;
};

}  // namespace jwwkit
