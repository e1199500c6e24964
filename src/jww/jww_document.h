// What a JWW drawing and a JWS figure share around their headers: reading a
// file or bytes (whole, header only, or as a preview), writing a file or
// bytes, the failure of the last of these, the drawing information of a read,
// the text form, the font names and the whole-drawing edits. Each format adds
// its header and the sections that are its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/document_error.h"
#include "common/drawing_info.h"
#include "common/types.h"
#include "jww/bind_image.h"
#include "jww/entity_builder.h"

namespace jwwkit {

namespace platform {
class MappedFile;
}
class ArchiveReader;
class ArchiveWriter;
class ByteReader;
class ByteWriter;

class TJwwDocument : public TJwwBuilder, public TBindImageStore {
 public:
  int32_t FileOutOpt = 0;  // output option bits for the next write, 0..63
  // Writes every block definition under its own number (see EntityWriteOptions).
  bool KeepUnreferencedBlocks = false;
  int32_t FontNameN = 0;
  std::vector<UString> FontNames;
  bool MojiEncode = false;  // the file read had strings in UTF-16 form

  // The file starts with the format's identifier and a version it reads.
  bool FileCheck(const UString& FName);
  // Header and tables only.
  bool FileHeaderIn(const UString& FName);
  // The whole document; true only if every section was read. On failure the
  // document keeps what was read, with consistent counts.
  bool FileIn(const UString& FName);
  // FileIn of a file's bytes already in memory; FName is the name in
  // DrawingInfo.
  bool FileInBytes(std::string_view bytes, const UString& FName);
  // A preview: stops after ZMaxN entity tags, gives no DrawingInfo and reads no
  // images.
  bool FilePrevIn(const UString& FName, int32_t ZMaxN);
  // The file name and the header's drawing values of the document read by the
  // last FileIn or FileInBytes, once its header was read (also when the rest
  // then failed); none after any other read or DataInit.
  const std::optional<TCurrentDrawingInfo>& DrawingInfo() const { return drawing_info_; }

  // Bits outside 0..63 clear every option.
  void SetFileOutOption(int32_t n);
  // Writes the document in version Ver (as the format maps it). The file
  // appears whole or not at all; a failed write leaves an existing file of
  // that name untouched.
  bool FileOut(const UString& FName, int32_t Ver);
  // The bytes FileOut would write, in memory.
  bool FileOutToBuffer(std::string& out, int32_t Ver);

  void GetFontNames();  // rebuilds FontNames/FontNameN
  int32_t GetFontNamesIndex(const UString& s) const;
  void MoveEntALL(double dx, double dy);
  void ScaleEntALL(double cx, double cy, double sc);

  // The failure of the last FileCheck, read or write (empty after a success).
  const DocumentError& LastError() const { return last_error_; }
  // Bytes of the file consumed by the last read.
  size_t LastReadEnd() const { return last_read_end_; }

 protected:
  enum class ReadMode { kHeader, kFull, kPreview };

  // Empties what every document holds: the entities, the images, the text
  // form, the font names and the drawing information.
  void DocumentInit();

  // --- the format's own part ---
  // The document's DataInit.
  virtual void ResetDocument() = 0;
  // Identifier and version; raises the format's header or version error.
  virtual void ReadSignature(ByteReader& in) const = 0;
  // The header section up to the entity list; raises IoError.
  virtual void ReadHeader(ByteReader& in) = 0;
  // The version the file was read in (its header's).
  virtual int32_t FileVersion() const = 0;
  // The drawing values of a read of FName.
  virtual TCurrentDrawingInfo ReadInfo(const UString& FName) const = 0;
  // What follows the block definitions in a full read.
  virtual void ReadTail(ArchiveReader&) {}
  // The version written for Ver, or 0 when it cannot be written.
  virtual int32_t OutputVersionOf(int32_t Ver) const = 0;
  // The error of a version that cannot be written.
  virtual const char* VersionError() const = 0;
  virtual void WriteHeader(ArchiveWriter& aw) = 0;
  // What follows the block definitions.
  virtual void WriteTail(ArchiveWriter&) {}

 private:
  bool ReadFile(const UString& FName, ReadMode mode, int32_t max_tags);
  bool ReadBytes(std::string_view bytes, const UString& FName, ReadMode mode, int32_t max_tags,
                 platform::MappedFile* file);
  // After a definition with a cut entity list, the definitions that seem to
  // follow were read from the rest of the cut data: drop them. True if there
  // was such a definition.
  bool DropDefinitionsAfterCut();
  bool WriteCheckedVersion(int32_t Ver, int32_t& ver);
  void WriteDocument(ByteWriter& out, int32_t ver);
  void SetError(const char* message, std::string detail);

  DocumentError last_error_;
  size_t last_read_end_ = 0;
  std::optional<TCurrentDrawingInfo> drawing_info_;
};

}  // namespace jwwkit
