#include "jww/jww_document.h"

#include <algorithm>

#include "common/byte_io.h"
#include "common/document_output.h"
#include "common/io_error.h"
#include "jww/archive.h"
#include "jww/entity_codec.h"
#include "jww/entity_list.h"
#include "jww/extents.h"
#include "platform/file_system.h"

namespace jwwkit {

void TJwwDocument::DocumentInit() {
  FileOutOpt = 0;
  EntitiesFree();
  BindImageInit();
  FontNameN = 0;
  FontNames.clear();
  MojiEncode = false;
  drawing_info_.reset();
}

void TJwwDocument::SetFileOutOption(int32_t n) {
  FileOutOpt = n >= 0 && n <= 63 ? n : 0;
}

void TJwwDocument::SetError(const char* message, std::string detail) {
  last_error_ = DocumentError{message, std::move(detail), 0, false};
}

bool TJwwDocument::FileCheck(const UString& FName) {
  last_error_ = {};
  platform::MappedFile file;
  if (!file.OpenOnDemand(platform::PathFromU16(FName))) {
    SetError(kFileIoError, "cannot open the file");
    return false;
  }
  ByteReader in(file);
  try {
    ReadSignature(in);
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    return false;
  }
  return true;
}

bool TJwwDocument::FileHeaderIn(const UString& FName) {
  return ReadFile(FName, ReadMode::kHeader, -1);
}

bool TJwwDocument::FileIn(const UString& FName) {
  return ReadFile(FName, ReadMode::kFull, -1);
}

bool TJwwDocument::FilePrevIn(const UString& FName, int32_t ZMaxN) {
  return ReadFile(FName, ReadMode::kPreview, std::max(ZMaxN, 0));
}

bool TJwwDocument::ReadFile(const UString& FName, ReadMode mode, int32_t max_tags) {
  ResetDocument();
  last_error_ = {};
  last_read_end_ = 0;
  platform::MappedFile file;
  if (!file.OpenOnDemand(platform::PathFromU16(FName))) {
    SetError(kFileIoError, "cannot open the file");
    if (mode != ReadMode::kHeader) MakeBlockTree();
    return false;
  }
  return ReadBytes(file.Bytes(), FName, mode, max_tags, &file);
}

bool TJwwDocument::FileInBytes(std::string_view bytes, const UString& FName) {
  ResetDocument();
  last_error_ = {};
  last_read_end_ = 0;
  return ReadBytes(bytes, FName, ReadMode::kFull, -1, nullptr);
}

bool TJwwDocument::ReadBytes(std::string_view bytes, const UString& FName, ReadMode mode,
                             int32_t max_tags, platform::MappedFile* file) {
  // Over a file, the bytes come in as the reader reaches them and go as it moves on.
  ByteReader in = file ? ByteReader(*file) : ByteReader(bytes);
  try {
    ReadHeader(in);
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    last_read_end_ = in.Position();
    return false;
  }
  if (mode == ReadMode::kHeader) {
    last_read_end_ = in.Position();
    return true;
  }
  if (mode == ReadMode::kFull) drawing_info_ = ReadInfo(FName);

  bool ok = true;
  ArchiveReader ar(in, FileVersion(), &MojiEncode);
  EntityReadLimit limit;
  EntityReadLimit* lim = nullptr;
  if (mode == ReadMode::kPreview) {
    limit.max_tags = max_tags;
    lim = &limit;
  }
  // An entity whose body was cut short is dropped and leaves an unused (0, 0)
  // order entry. The reader reaches the whole file, so a short body means the data
  // ended there: whatever seems to follow is the rest of that body, and must
  // not be read as further entities, definitions or images. When it was the
  // last entity of the last definition nothing else is left to fail on, so
  // the unused entry tells.
  const IoError data_ended(kFileIoError, in.Size(), "entity data past the end");
  try {
    ReadEntityList(ar, *this, OrderCount(), lim);
    if (lim && lim->Reached()) {
      // A preview leaves the entries it did not reach unused.
    } else {
      if (HasUnusedEntry(EntNo)) throw data_ended;
      ReadBlockDefList(ar, *this, BlockDefCount(), lim);
      if (!(lim && lim->Reached()) && DropDefinitionsAfterCut()) throw data_ended;
      if (mode == ReadMode::kFull) ReadTail(ar);
    }
  } catch (const IoError& e) {
    last_error_ = ErrorFromIo(e);
    if (!(lim && lim->Reached())) DropDefinitionsAfterCut();
    // A definition cut inside its entity list keeps the entries it holds.
    for (TEntJwwBlockDef& b : EntBlockDef)
      b.N = static_cast<int32_t>(b.mNo.size());
    ok = false;
  } catch (const std::exception& e) {
    last_error_ = DocumentError{kFileIoError, e.what(), in.Position(), true};
    ok = false;
  }
  last_read_end_ = in.Position();
  MakeBlockTree();
  return ok;
}

bool TJwwDocument::DropDefinitionsAfterCut() {
  const size_t n = Definitions(*this).size();
  for (size_t i = 0; i < n; ++i) {
    if (!HasUnusedEntry(EntBlockDef[i].mNo)) continue;
    if (i + 1 == n) return true;
    EntBlockDef.resize(i + 1);
    EntBlockDefN = static_cast<int32_t>(i + 1);
    return true;
  }
  return false;
}

bool TJwwDocument::WriteCheckedVersion(int32_t Ver, int32_t& ver) {
  ver = OutputVersionOf(Ver);
  // A version the reader would refuse is not written.
  if (ver == 0) {
    SetError(VersionError(), "cannot write version " + std::to_string(Ver));
    return false;
  }
  return true;
}

bool TJwwDocument::FileOut(const UString& FName, int32_t Ver) {
  last_error_ = {};
  int32_t ver = 0;
  if (!WriteCheckedVersion(Ver, ver)) return false;
  last_error_ = WriteFileWhole(FName, [&](ByteWriter& out) { WriteDocument(out, ver); });
  return !last_error_.Failed();
}

bool TJwwDocument::FileOutToBuffer(std::string& out, int32_t Ver) {
  last_error_ = {};
  out.clear();
  int32_t ver = 0;
  if (!WriteCheckedVersion(Ver, ver)) return false;
  last_error_ = WriteToBuffer(out, [&](ByteWriter& w) { WriteDocument(w, ver); });
  return !last_error_.Failed();
}

bool TJwwDocument::StreamConvert(const UString& FName, const UString& OutName,
                                 const StreamOptions& how, int64_t& points_removed) {
  ResetDocument();
  last_error_ = {};
  last_read_end_ = 0;
  points_removed = 0;
  platform::MappedFile file;
  if (!file.OpenOnDemand(platform::PathFromU16(FName))) return false;
  platform::AtomicFileWriter output;
  try {
    ByteReader in(file);
    ReadHeader(in);
    drawing_info_ = ReadInfo(FName);
    int32_t ver = 0;
    if (!WriteCheckedVersion(how.version != 0 ? how.version : FileVersion(), ver)) return false;
    SetFileOutOption(how.text_option(MojiEncode));
    const int32_t out_opt = FileOutOpt;
    if (!output.Open(platform::PathFromU16(OutName))) return false;
    ByteWriter out(&output);
    ArchiveWriter aw(out, ver, FileOutOpt);
    WriteHeader(aw);
    EntityWriteOptions opt = WriteOptions();

    ArchiveReader ar(in, FileVersion(), &MojiEncode);
    StreamedEntityList list;
    StreamEntityList(ar, aw, *this, opt, how.point_rule, list);
    OrderCount() = static_cast<int32_t>(list.count_read);
    if (!list.whole) return false;
    ReadBlockDefList(ar, *this, BlockDefCount());
    if (DropDefinitionsAfterCut()) return false;
    ReadTail(ar);
    last_read_end_ = in.Position();
    // Images are unpacked and their references rewritten between the read and
    // the write, and a UTF-16 string met late changes how every text is written.
    if (BindImageN > 0 || !BindImage.empty() || how.text_option(MojiEncode) != out_opt)
      return false;
    MakeBlockTree();
    if (how.after_read) how.after_read();
    opt = WriteOptions();  // after_read may keep every definition
    WriteBlockDefList(aw, *this, opt);
    WriteTail(aw);
    out.Flush();
    if (!FinishStreamedEntityList(aw, *this, opt, list)) return false;
    if (!output.Commit()) return false;
    points_removed = list.points_removed;
    return true;
  } catch (const std::exception&) {
    return false;  // the output is abandoned; the model's conversion names the error
  }
}

EntityWriteOptions TJwwDocument::WriteOptions() const {
  EntityWriteOptions opt;
  opt.source_version = FileVersion();
  opt.file_out_opt = FileOutOpt;
  opt.pens = DefPens;
  opt.keep_unreferenced_blocks = KeepUnreferencedBlocks;
  return opt;
}

void TJwwDocument::WriteDocument(ByteWriter& out, int32_t ver) {
  ArchiveWriter aw(out, ver, FileOutOpt);
  WriteHeader(aw);
  const EntityWriteOptions opt = WriteOptions();
  WriteEntityList(aw, *this, opt);
  WriteBlockDefList(aw, *this, opt);
  WriteTail(aw);
}

void TJwwDocument::GetFontNames() {
  FontNames = CollectFontNames(*this);
  FontNameN = static_cast<int32_t>(FontNames.size());
}

int32_t TJwwDocument::GetFontNamesIndex(const UString& s) const {
  return FontNameIndex(FontNames, FontNameN, s);
}

void TJwwDocument::MoveEntALL(double dx, double dy) {
  MoveEntities(*this, dx, dy);
}

void TJwwDocument::ScaleEntALL(double cx, double cy, double sc) {
  ScaleEntities(*this, cx, cy, sc);
}

}  // namespace jwwkit
