// Reading and writing the entity list and the block definition list of JWW and
// JWS files (the sections after the header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jww/archive.h"
#include "jww/entity_list.h"
#include "jww/entity_store.h"

namespace jwwkit {

// A preview read stops after a number of entity tags (in the drawing's list and
// inside definitions together).
struct EntityReadLimit {
  int64_t max_tags = -1;  // < 0: no limit
  int64_t tags_read = 0;
  bool Reached() const { return max_tags >= 0 && tags_read >= max_tags; }
};

// Reads the drawing's entity list: its COUNT (stored in n1 as soon as it is
// read; EntNo gets n1 entries of (0, 0)) and the objects. Raises IoError for a
// missing count, an unknown class name or the end of the data. A body that is
// cut short drops that entity and reading goes on. The arrays are cut to their
// counts also when an error leaves this function.
void ReadEntityList(ArchiveReader& ar, TJwwEntities& doc, int32_t& n1,
                    EntityReadLimit* limit = nullptr);

// Reads the block definition list: its COUNT (stored in n2 and EntBlockDefN)
// and the definitions with their entities. On a failure the definitions whose
// fixed part was read stay, with the entities read so far, and EntBlockDefN is
// the number present.
void ReadBlockDefList(ArchiveReader& ar, TJwwEntities& doc, int32_t& n2,
                      EntityReadLimit* limit = nullptr);

struct EntityWriteOptions {
  int32_t source_version = 0;  // the drawing's own version (Enthd.jwVer)
  int32_t file_out_opt = 0;    // bits 1 and 8 change image references in texts
  DefaultPens pens = {};       // written for numbers the version cannot hold
  // Every block definition is written under its own number, the inserts keep
  // theirs, so definitions no insert reaches are not lost.
  bool keep_unreferenced_blocks = false;
};

// Number of objects the live entries of a list write as (an SXF dimension
// written below version 420 from a drawing of 420 or later writes seven).
uint32_t CountWrittenObjects(const TJwwEntities& doc, int32_t version,
                             const EntityWriteOptions& opt);

// Writes the drawing's entity list (COUNT and live entries) and the block
// definition list (only referenced definitions, renumbered, unless
// keep_unreferenced_blocks). MakeBlockTree must be up to date.
void WriteEntityList(ArchiveWriter& aw, const TJwwEntities& doc, const EntityWriteOptions& opt);
void WriteBlockDefList(ArchiveWriter& aw, const TJwwEntities& doc, const EntityWriteOptions& opt);

// A drawing's entity list written as it is read, for a conversion that needs
// nothing of the drawing but its output: only the inserts stay in the document
// (for the block tree). The COUNT is written for the count read and the
// inserts' numbers as placeholders; FinishStreamedEntityList writes the real
// ones once the definitions are known.
struct StreamedEntityList {
  uint32_t count_read = 0;
  uint32_t written = 0;  // objects written
  size_t count_at = 0;   // where the COUNT went
  std::vector<size_t> insert_numbers_at;
  int64_t points_removed = 0;
  bool whole = false;  // every object was read whole
};

// point_rule: -1 keeps every point; 0 drops the temporary points, 1 every one.
void StreamEntityList(ArchiveReader& ar, ArchiveWriter& aw, TJwwEntities& doc,
                      const EntityWriteOptions& opt, int32_t point_rule, StreamedEntityList& s);
// Writes the COUNT and the inserts' numbers (MakeBlockTree must be up to date).
// False when the count written first could not hold the real one, or the
// inserts changed: the output is then of no use.
bool FinishStreamedEntityList(ArchiveWriter& aw, const TJwwEntities& doc,
                              const EntityWriteOptions& opt, const StreamedEntityList& s);

// The attribute block, with the conversions of the writer (type: entity kind
// 1..7, 8 for a block definition); numbers that cannot be written become pens'.
void WriteEntityAttr(ArchiveWriter& aw, const TEntJwwAttr& a, int32_t type,
                     const DefaultPens& pens = {});
void ReadEntityAttr(ArchiveReader& ar, TEntJwwAttr& a);
void CopyEntityAttr(const TEntJwwAttr& from, TEntJwwAttr& to);

// The text of a text entity as written: clean-up and the image-path options.
UString TextStrForWrite(UStringView str, int32_t file_out_opt);
// The same text as a view: str itself when nothing changes (the common case),
// otherwise scratch, which then holds the changed copy.
UStringView TextStrForWrite(UStringView str, int32_t file_out_opt, UString& scratch);

}  // namespace jwwkit
