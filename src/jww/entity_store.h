// The entity lists, block definitions and block-insert tree of a drawing. JWW
// and JWS documents both derive from TJwwEntities; only their headers differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/types.h"
#include "jww/jww_types.h"

namespace jwwkit {

// A nesting of definitions can multiply the inserts exponentially (each level
// inserting the next one twice); the tree stops growing at this many nodes.
inline constexpr size_t kMaxBlockTreeNodes = 2'000'000;

class TJwwEntities {
 public:
  std::vector<TEntJwwNo> EntNo;  // the drawing's entities in file order
  std::vector<TEntJwwLine> EntLine;
  int32_t EntLineN = 0;
  std::vector<TEntJwwEnko> EntEnko;
  int32_t EntEnkoN = 0;
  std::vector<TEntJwwTen> EntTen;
  int32_t EntTenN = 0;
  std::vector<TEntJwwMoji> EntMoji;
  int32_t EntMojiN = 0;
  std::vector<TEntJwwSunpo> EntSunpo;
  int32_t EntSunpoN = 0;
  std::vector<TEntJwwSolid> EntSolid;
  int32_t EntSolidN = 0;
  std::vector<TEntJwwBlock> EntBlock;
  int32_t EntBlockN = 0;
  std::vector<TEntJwwBlockDef> EntBlockDef;
  int32_t EntBlockDefN = 0;
  std::vector<TEntJwwBlockTree> EntBlockTree;
  int32_t EntBlockTreeN = 0;
  int32_t EntBlockNum = 0;  // definitions reachable from the drawing's inserts

  // Empties every list, definition and the tree.
  void EntitiesFree();
  // Empties the store like EntitiesFree, but hands its memory to the end of the
  // process instead of freeing it: a program that exits right after a large
  // drawing need not walk a model of a million pieces to free it, the system
  // takes the whole address space back at once. Only for a program's last job.
  void LeaveToProcessExit();

  // Rebuilds the insert tree, each definition's ref_flag/ref_no and EntBlockNum.
  // A definition that inserts itself (directly or through others) is not
  // descended into again below itself, so the walk always ends.
  void MakeBlockTree();
  // The number under which block number n is written.
  uint32_t ChangeBlockNo(uint32_t n) const;
  // Index of the definition named ps (ignoring an "@@SFIG..." suffix), or -1.
  int32_t GetBlkNo(UStringView ps) const;
  // nNumber of definition bdn, or -1 for an invalid index.
  int32_t GetBlkNumber(int32_t bdn) const;
  // A name derived from ps that no definition has yet ("Door~2").
  UString GetBlkName(UStringView ps) const;
};

// The definitions the writer leaves out by default: those no insert of the
// drawing reaches (and later ones repeating a number), with their live entities.
// MakeBlockTree must be up to date.
struct UnreferencedBlocks {
  int32_t definitions = 0;
  int64_t entities = 0;
};
UnreferencedBlocks CountUnreferencedBlocks(const TJwwEntities& d);

// An entry of kind 0 is left where an entity could not be read whole.
bool HasUnusedEntry(const std::vector<TEntJwwNo>& no);

// Position of the "@@SFIG" suffix of a definition name (ASCII letters in any
// case), or npos.
size_t SfigSuffixPos(UStringView s);

}  // namespace jwwkit
