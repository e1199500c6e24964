/*
 * Keeps a drawing's entity lists and block definitions, and builds from the drawing's inserts a
 * tree of placed blocks, each with a 2x2 matrix and offset. MakeBlockTree must run before
 * ChangeBlockNo or CountUnreferencedBlocks can be relied on, because it sets each definition's
 * ref_flag and ref_no and EntBlockNum. Name lookups compare definition names with any "@@SFIG"
 * suffix cut off, through SfigSuffixPos. LeaveToProcessExit moves the whole store into a static
 * list that is never freed, then resets the object.
 */
#include "jww/entity_store.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>

#include "jww/entity_list.h"

namespace jwwkit {
namespace {

UStringView CutSuffix(UStringView s) {
  size_t p = SfigSuffixPos(s);
  return p == UStringView::npos ? s : s.substr(0, p);
}

// Digits are ASCII, so widening each char gives the same number in UString.
UString Decimal(uint64_t v) {
  std::string d = std::to_string(v);
  return UString(d.begin(), d.end());
}

}  // namespace

void TJwwEntities::EntitiesFree() {
  EntNo.clear();
  EntLine.clear();
  EntEnko.clear();
  EntTen.clear();
  EntMoji.clear();
  EntSunpo.clear();
  EntSolid.clear();
  EntBlock.clear();
  EntBlockDef.clear();
  EntBlockTree.clear();
  EntLineN = EntEnkoN = EntTenN = EntMojiN = EntSunpoN = EntSolidN = EntBlockN = 0;
  EntBlockDefN = EntBlockTreeN = EntBlockNum = 0;
}

void TJwwEntities::LeaveToProcessExit() {
  // Kept reachable from a static list, so leak checkers do not count it.
  struct Kept {
    TJwwEntities entities;
    Kept* next = nullptr;
  };
  static std::atomic<Kept*> kept{nullptr};
  // The move takes the vectors; EntitiesFree then also zeroes the counts that the move copied.
  auto* k = new Kept{std::move(*this)};
  // Pushes onto the static list without a lock, so concurrent callers each keep their node.
  k->next = kept.exchange(k);
  EntitiesFree();
}

void TJwwEntities::MakeBlockTree() {
  EntBlockTree.clear();
  EntBlockTreeN = 0;
  for (auto& d : EntBlockDef) {
    d.ref_flag = false;
    d.ref_no = -1;
  }
  EntBlockNum = 0;
  // An empty drawing leaves an empty tree, every definition unreferenced and EntBlockNum 0.
  const std::span<const TEntJwwBlock> inserts = ListOf(std::as_const(*this)).Inserts();
  if (inserts.empty()) return;

  // The tree and the writer match only the first definition of each number.
  const DefinitionsByNumber first_def(*this);
  auto lookup = [&](TEntJwwBlockTree& node) {
    const int32_t i = first_def.Find(node.no);
    if (i < 0) return;
    node.defno = i;
    node.name = EntBlockDef[i].strName;
    EntBlockDef[i].ref_flag = true;
  };

  EntBlockTree.reserve(inserts.size());
  for (const TEntJwwBlock& b : inserts) {
    TEntJwwBlockTree node;
    node.att = b.att;
    node.level = 0;
    node.parent = -1;
    node.no = b.nNumber;
    node.x = b.DPKijunTen_x;
    node.y = b.DPKijunTen_y;
    const double c = std::cos(b.radKaitenKaku), s = std::sin(b.radKaitenKaku);
    // Rotation times scale: at 90 degrees with scales 2 and 1, c=0 and s=1 give r1=0, r2=-1, r3=2,
    // r4=0, so a local (1,0) lands 2 above the base point.
    node.r1 = c * b.dBairitsuX;
    node.r2 = -s * b.dBairitsuY;
    node.r3 = s * b.dBairitsuX;
    node.r4 = c * b.dBairitsuY;
    lookup(node);
    EntBlockTree.push_back(std::move(node));
  }

  // Nodes appended during the walk are walked too (breadth first).
  for (size_t k = 0; k < EntBlockTree.size(); ++k) {
    const int32_t defno = EntBlockTree[k].defno;
    if (defno < 0) continue;
    const std::span<const TEntJwwBlock> nested = ListOf(EntBlockDef[defno]).Inserts();
    if (nested.empty()) continue;
    // A definition already on the path from the root would repeat forever.
    bool cycle = false;
    // Follows parent links up to a root, whose parent is -1.
    for (int32_t p = EntBlockTree[k].parent; p >= 0; p = EntBlockTree[p].parent) {
      if (EntBlockTree[p].defno == defno) {
        cycle = true;
        break;
      }
    }
    if (cycle) continue;
    // At the node limit the loop adds no more children, but the outer loop still visits the nodes
    // already there.
    for (size_t i = 0; i < nested.size() && EntBlockTree.size() < kMaxBlockTreeNodes; ++i) {
      const TEntJwwBlock& b = nested[i];
      const TEntJwwBlockTree& parent = EntBlockTree[k];
      TEntJwwBlockTree node;
      // Nested nodes take the attributes of the definition that contains them, not of the insert.
      node.att = EntBlockDef[defno].att;
      node.level = parent.level + 1;
      node.parent = static_cast<int32_t>(k);
      node.no = b.nNumber;
      // The child's base point is mapped through the parent's matrix and offset.
      node.x = parent.x + parent.r1 * b.DPKijunTen_x + parent.r2 * b.DPKijunTen_y;
      node.y = parent.y + parent.r3 * b.DPKijunTen_x + parent.r4 * b.DPKijunTen_y;
      const double c = std::cos(b.radKaitenKaku), s = std::sin(b.radKaitenKaku);
      const double w = c * b.dBairitsuX, sx = s * b.dBairitsuX, t = -s * b.dBairitsuY,
                   u = c * b.dBairitsuY;
      // Parent matrix times child matrix, so a point is scaled and rotated by the child first,
      // then by the parent.
      node.r1 = parent.r1 * w + parent.r2 * sx;
      node.r2 = parent.r1 * t + parent.r2 * u;
      node.r3 = parent.r3 * w + parent.r4 * sx;
      node.r4 = parent.r3 * t + parent.r4 * u;
      lookup(node);
      EntBlockTree.push_back(std::move(node));
    }
  }
  EntBlockTreeN = static_cast<int32_t>(EntBlockTree.size());

  // Reachability does not depend on the node limit: follow the inserts of each
  // referenced definition once.
  const std::span<TEntJwwBlockDef> defs = Definitions(*this);
  std::vector<int32_t> work;
  for (size_t i = 0; i < defs.size(); ++i)
    if (defs[i].ref_flag) work.push_back(static_cast<int32_t>(i));
  while (!work.empty()) {
    const TEntJwwBlockDef& d = defs[static_cast<size_t>(work.back())];
    work.pop_back();
    for (const TEntJwwBlock& b : ListOf(d).Inserts()) {
      const int32_t i = first_def.Find(b.nNumber);
      // Each definition is pushed at most once, because its flag is set before it is pushed.
      if (i >= 0 && !defs[static_cast<size_t>(i)].ref_flag) {
        defs[static_cast<size_t>(i)].ref_flag = true;
        work.push_back(i);
      }
    }
  }

  // Numbers the referenced definitions in list order: flags false, true, true give ref_no -1, 0, 1
  // and EntBlockNum 2.
  for (TEntJwwBlockDef& d : defs)
    if (d.ref_flag) d.ref_no = EntBlockNum++;
}

UnreferencedBlocks CountUnreferencedBlocks(const TJwwEntities& d) {
  UnreferencedBlocks u;
  for (const TEntJwwBlockDef& b : Definitions(d)) {
    if (b.ref_flag) continue;
    ++u.definitions;
    ListOf(b).ForEachLive([&](const TEntJwwNo&) { ++u.entities; });
  }
  return u;
}

uint32_t TJwwEntities::ChangeBlockNo(uint32_t n) const {
  const int32_t i = DefinitionsByNumber(*this).Find(n);
  // An unknown number gives 0. A known but unreferenced one keeps its own number.
  if (i < 0) return 0;
  const TEntJwwBlockDef& b = EntBlockDef[static_cast<size_t>(i)];
  return b.ref_flag ? static_cast<uint32_t>(b.ref_no) : n;
}

int32_t TJwwEntities::GetBlkNo(UStringView ps) const {
  UStringView name = CutSuffix(ps);
  const std::span<const TEntJwwBlockDef> defs = Definitions(*this);
  for (size_t i = 0; i < defs.size(); ++i)
    if (CutSuffix(defs[i].strName) == name) return static_cast<int32_t>(i);
  return -1;
}

int32_t TJwwEntities::GetBlkNumber(int32_t bdn) const {
  const std::span<const TEntJwwBlockDef> defs = Definitions(*this);
  if (bdn < 0 || static_cast<size_t>(bdn) >= defs.size()) return -1;
  return static_cast<int32_t>(defs[static_cast<size_t>(bdn)].nNumber);
}

UString TJwwEntities::GetBlkName(UStringView ps) const {
  // A name that no definition uses is returned as it is, with its suffix.
  if (GetBlkNo(ps) < 0) return UString(ps);
  const size_t p = SfigSuffixPos(ps);
  UStringView base = p == UStringView::npos ? ps : ps.substr(0, p);
  UStringView suffix = p == UStringView::npos ? UStringView() : ps.substr(p);
  std::unordered_set<UString> taken;
  for (const TEntJwwBlockDef& d : Definitions(*this))
    taken.emplace(CutSuffix(d.strName));
  // Tries ~1, ~2, … against the suffix-free names and puts the suffix back on the first free one.
  // The set is finite, so the loop ends.
  for (uint64_t b = 1;; ++b) {
    UString candidate = UString(base) + u"~" + Decimal(b);
    if (!taken.count(candidate)) return candidate + UString(suffix);
  }
}

size_t SfigSuffixPos(UStringView s) {
  static constexpr char16_t kMark[] = u"@@SFIG";
  // The mark's length without its terminator.
  constexpr size_t kLen = 6;
  for (size_t i = 0; i + kLen <= s.size(); ++i) {
    size_t j = 0;
    for (; j < kLen; ++j) {
      char16_t c = s[i + j];
      // Folds ASCII lowercase to uppercase only. Other characters are compared as they are, and
      // the first match wins.
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      if (c != kMark[j]) break;
    }
    if (j == kLen) return i;
  }
  return UStringView::npos;
}

bool HasUnusedEntry(const std::vector<TEntJwwNo>& no) {
  return std::any_of(no.begin(), no.end(), [](const TEntJwwNo& e) { return e.EntType == 0; });
}

}  // namespace jwwkit
