// What a JWW drawing and a JWS figure share around their headers: reading a
// file or bytes (whole, header only, or as a preview), writing a file or
// bytes, the failure of the last of these, the drawing information of a read,
// the text form, the font names and the whole-drawing edits. Each format adds
// its header and the sections that are its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
struct EntityWriteOptions;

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

  // FileIn of FName and FileOut to OutName at once, for a conversion that needs
  // nothing of the drawing but its output: each entity of the drawing's own
  // list is written as it is read and not kept (only the inserts stay, for the
  // block tree), so a large drawing needs no memory for its model.
  struct StreamOptions {
    int32_t version = 0;      // written version; 0: the version read
    int32_t point_rule = -1;  // the drawing's points: -1 kept, 0 temporary ones dropped, 1 all
    // FileOutOpt for the text form the read found (MojiEncode).
    std::function<int32_t(bool moji_encode)> text_option;
    // Runs once the whole file was read, before the definitions are written;
    // it may change the definitions (their points, KeepUnreferencedBlocks).
    std::function<void()> after_read;
  };
  // True when OutName was written, with the drawing's removed points counted
  // in points_removed. False, with no output, when anything failed or the
  // drawing needs its model to be written the same: embedded images, a text
  // form that only a later string showed, a count that no longer fits the
  // width written first. The caller then converts through the model, which
  // also names any error.
  bool StreamConvert(const UString& FName, const UString& OutName, const StreamOptions& how,
                     int64_t& points_removed);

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
  // The entity writer's options from the document's settings.
  EntityWriteOptions WriteOptions() const;
  void WriteDocument(ByteWriter& out, int32_t ver);
  void SetError(const char* message, std::string detail);

  DocumentError last_error_;
  size_t last_read_end_ = 0;
  std::optional<TCurrentDrawingInfo> drawing_info_;
};

}  // namespace jwwkit
