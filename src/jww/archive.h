// The archive encoding of JWW and JWS files: counts, strings in code page 932
// or UTF-16, and class tags numbered by one map index for the whole file.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/byte_io.h"
#include "common/types.h"
#include "jww/jww_types.h"

namespace jwwkit {

// Kind of the archive classes; kEntLine ... kEntBlock are the entity kinds.
inline constexpr int32_t kClassList = 8;  // CDataList, a block definition

// The class name of a kind (1..8), in code page 932 (plain ASCII).
const char* ArchiveClassName(int32_t kind);
// The kind of a class name, or 0 if it is not one of the eight names.
int32_t ArchiveClassKind(std::string_view name);

// Text clean-up before a name or text is written: "^m" and "\n" pairs and
// control characters are dropped; a text that loses everything becomes " ".
UString SanitizeForWrite(UStringView text);
// The same clean-up, as a view of text itself when there is nothing to drop
// (the common case) or of scratch, which then holds the cleaned copy.
UStringView SanitizedView(UStringView text, UString& scratch);

class ArchiveReader {
 public:
  // moji_encode (may be null) is set when a string in UTF-16 form is read.
  ArchiveReader(ByteReader& in, int32_t version, bool* moji_encode)
      : in_(in), version_(version), moji_encode_(moji_encode) {}

  ByteReader& In() { return in_; }
  int32_t Version() const { return version_; }

  // COUNT: a WORD, or 0xFFFF and a DWORD.
  uint32_t ReadCount();
  UString ReadArchiveString();
  // ReadArchiveString without the characters below U+0020.
  UString ReadArchiveText();

  // Reads a class tag and returns the kind registered under its class index,
  // or 0 when the index names no registered class. A new class takes the
  // current map index. A new class whose name is none of the eight archive
  // names raises the read failure unless accept_any_name is set (block
  // definitions), in which case it registers as kClassList.
  int32_t ReadClassTag(bool accept_any_name = false) {
    // A short reference to a registered class, the common tag, is found here;
    // everything else takes the full path.
    const uint16_t t = in_.U16();
    if (t > 0x8000 && t != 0xFFFF) {
      const uint32_t index = t - 0x8000u;
      for (int32_t k = 1; k <= kClassList; ++k)
        if (index_of_kind_[k] == index) return k;
    }
    return ReadOtherClassTag(t, accept_any_name);
  }
  // An object takes the next map index (call once per object read).
  void TakeMapIndex() { ++map_index_; }
  uint32_t MapIndex() const { return map_index_; }

 private:
  // The rest of a tag that starts with t.
  int32_t ReadOtherClassTag(uint16_t t, bool accept_any_name);
  // The bytes of a string and their form (UTF-16LE or code page 932).
  std::string_view ReadStringBytes(bool& utf16);
  // The text of those bytes, up to the first NUL.
  static UString DecodeString(std::string_view bytes, bool utf16);

  ByteReader& in_;
  int32_t version_;
  bool* moji_encode_;
  uint32_t map_index_ = 1;
  // Registered classes by map index; indices only grow, so the list stays sorted.
  std::vector<std::pair<uint32_t, int32_t>> classes_;
  // The map index last registered for each kind: nearly every tag names one of
  // these, without a search. No tag can name index 0xFFFFFFFF.
  uint32_t index_of_kind_[kClassList + 1] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                             0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                             0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

class ArchiveWriter {
 public:
  // Option bit 32 of file_out_opt writes every string in UTF-16 form.
  ArchiveWriter(ByteWriter& out, int32_t version, int32_t file_out_opt)
      : out_(out), version_(version), utf16_((file_out_opt & 32) != 0) {}

  ByteWriter& Out() { return out_; }
  int32_t Version() const { return version_; }

  void WriteArchiveCount(uint32_t n);
  // Texts too long for the prefixes are cut at a character boundary to 65,533
  // bytes (ANSI) or code units (UTF-16).
  void WriteArchiveString(UStringView text);
  // WriteArchiveString of the text after SanitizeForWrite.
  void WriteArchiveText(UStringView text);
  // Writes a short printable ASCII text that the clean-up keeps as it stands
  // (most names and texts) in one pass and returns true; otherwise writes
  // nothing and returns false.
  bool WritePlainText(UStringView text);
  void WriteClassRef(uint32_t class_index);
  // New-class tag the first time a kind is written, a reference afterwards.
  void WriteClassTag(int32_t kind) {
    if (kind >= 1 && kind <= kClassList && class_index_[kind] - 1 < 32766u) {
      out_.U16(static_cast<uint16_t>(0x8000u + class_index_[kind]));  // a short reference
      return;
    }
    WriteOtherClassTag(kind);
  }
  // The object just written takes the next map index.
  void AdvanceMapIndex() { ++map_index_; }
  uint32_t MapIndex() const { return map_index_; }

 private:
  void WriteOtherClassTag(int32_t kind);

  ByteWriter& out_;
  int32_t version_;
  bool utf16_;
  uint32_t map_index_ = 1;
  uint32_t class_index_[kClassList + 1] = {};  // 0 = not yet written
};

}  // namespace jwwkit
