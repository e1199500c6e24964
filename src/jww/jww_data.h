// One Jw_cad drawing (JWW file) in memory: header and settings tables, the
// entities and block definitions, the embedded images, and the reader and
// writer of the file.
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
#include "jww/extents.h"
#include "jww/jww_header.h"

namespace jwwkit {

namespace platform {
class MappedFile;
}
class ArchiveReader;
class ArchiveWriter;
class ByteWriter;
class TgraAttribute;

class TJwwData : public TJwwBuilder, public TBindImageStore, public TJwwSettings {
 public:
  int32_t FileOutOpt = 0;  // output option bits for the next write, 0..63
  // Writes every block definition under its own number (see EntityWriteOptions).
  bool KeepUnreferencedBlocks = false;
  int32_t FontNameN = 0;
  std::vector<UString> FontNames;
  bool MojiEncode = false;  // the file read had strings in UTF-16 form

  // Create: every field empty, then the empty state. The image folder and
  // both image switches start empty and false.
  TJwwData();

  // The empty state; keeps BindImageFolder, BindImageExp and BindImageExr.
  void DataInit();
  // Releases the block definitions and everything else, then DataInit.
  void DataFree();
  // Header and settings tables of a new drawing; entities stay.
  void DataDefaultSet();

  // Starts with "JwwData." and a version of 220 to 700.
  bool FileCheck(const UString& FName);
  // Header and tables only.
  bool FileHeaderIn(const UString& FName);
  // The whole drawing; true only if every section was read. On failure the
  // document keeps what was read, with consistent counts.
  bool FileIn(const UString& FName);
  // FileIn of a file's bytes already in memory; FName is the drawing's name in
  // DrawingInfo.
  bool FileInBytes(std::string_view bytes, const UString& FName);
  // A preview: stops after ZMaxN entity tags, gives no DrawingInfo and reads no
  // images.
  bool FilePrevIn(const UString& FName, int32_t ZMaxN);
  // The file name, drawing time, memo and print scale of the drawing read by
  // the last FileIn or FileInBytes, once its header was read (also when the
  // rest then failed); none after any other read or DataInit.
  const std::optional<TCurrentDrawingInfo>& DrawingInfo() const { return drawing_info_; }

  // Bits outside 0..63 clear every option.
  void SetFileOutOption(int32_t n);
  // Writes the drawing as version Ver (220..700). The file appears whole or not
  // at all; a failed write leaves an existing file of that name untouched.
  bool FileOut(const UString& FName, int32_t Ver);
  // The bytes FileOut would write, in memory.
  bool FileOutToBuffer(std::string& out, int32_t Ver);

  // Whole-drawing queries and edits (bodies in jww_queries.cpp).
  // Layer states, scales and names into the attribute table.
  void SetGAttLayer(TgraAttribute& att) const;
  // The extents of the drawing grown from start; a drawing without geometry
  // gives start as it is.
  ZahyoBox GetMinMaxZahyo(ZahyoBox start = {}) const;
  void GetPaperSize(double& px, double& py) const;  // mm, from Enthd.nZumen
  void GetFontNames();                              // rebuilds FontNames/FontNameN
  int32_t GetFontNamesIndex(const UString& s) const;
  void MoveEntALL(double dx, double dy);
  void ScaleEntALL(double cx, double cy, double sc);

  // The failure of the last FileCheck, read or write (empty after a success).
  const DocumentError& LastError() const { return last_error_; }
  // Bytes of the file consumed by the last read.
  size_t LastReadEnd() const { return last_read_end_; }

 protected:
  int32_t& OrderCount() override { return Enthd.n1; }
  int32_t& BlockDefCount() override { return Enthd.n2; }
  const std::vector<TEntJwwMojiType>& MojiTypes() const override { return EntMoj; }

 private:
  enum class ReadMode { kHeader, kFull, kPreview };
  bool ReadFile(const UString& FName, ReadMode mode, int32_t max_tags);
  bool ReadBytes(std::string_view bytes, const UString& FName, ReadMode mode, int32_t max_tags,
                 platform::MappedFile* file);
  void ReadImageSection(ArchiveReader& ar);
  // After a definition with a cut entity list, the definitions that seem to
  // follow were read from the rest of the cut data: drop them. True if there
  // was such a definition.
  bool DropDefinitionsAfterCut();
  void WriteDrawing(ByteWriter& out, int32_t ver);
  void WriteImageSection(ArchiveWriter& aw);
  void SetError(const char* message, std::string detail);

  DocumentError last_error_;
  size_t last_read_end_ = 0;
  std::optional<TCurrentDrawingInfo> drawing_info_;
};

// The drawing values of a drawing read from file_name (file name, drawing
// time, memo lines, print scale) for text variables.
TCurrentDrawingInfo DrawingInfoOf(const UString& file_name, const TEntJwwHeader& hd);

}  // namespace jwwkit
