#include "jww/entity_store.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace jwwkit {
namespace {

UStringView CutSuffix(UStringView s) {
  size_t p = SfigSuffixPos(s);
  return p == UStringView::npos ? s : s.substr(0, p);
}

UString Decimal(uint64_t v) {
  std::string d = std::to_string(v);
  return UString(d.begin(), d.end());
}

bool LiveIn(const TEntJwwNo& e, int32_t n1, int32_t n2, int32_t n3, int32_t n4, int32_t n5,
            int32_t n6, int32_t n7) {
  if (e.EntNo < 0) return false;
  switch (e.EntType) {
    case kEntLine:
      return e.EntNo < n1;
    case kEntEnko:
      return e.EntNo < n2;
    case kEntTen:
      return e.EntNo < n3;
    case kEntMoji:
      return e.EntNo < n4;
    case kEntSunpo:
      return e.EntNo < n5;
    case kEntSolid:
      return e.EntNo < n6;
    case kEntBlock:
      return e.EntNo < n7;
    default:
      return false;
  }
}

}  // namespace

bool IsLiveEntry(const TEntJwwNo& e, const TJwwEntities& d) {
  return LiveIn(e, d.EntLineN, d.EntEnkoN, d.EntTenN, d.EntMojiN, d.EntSunpoN, d.EntSolidN,
                d.EntBlockN);
}

bool IsLiveEntry(const TEntJwwNo& e, const TEntJwwBlockDef& b) {
  return LiveIn(e, b.mLineN, b.mEnkoN, b.mTenN, b.mMojiN, b.mSunpoN, b.mSolidN, b.mBlockN);
}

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

void TJwwEntities::MakeBlockTree() {
  EntBlockTree.clear();
  EntBlockTreeN = 0;
  const int32_t ndef = std::min<int32_t>(EntBlockDefN, static_cast<int32_t>(EntBlockDef.size()));
  for (auto& d : EntBlockDef) {
    d.ref_flag = false;
    d.ref_no = -1;
  }
  EntBlockNum = 0;
  const int32_t nblock = std::min<int32_t>(EntBlockN, static_cast<int32_t>(EntBlock.size()));
  if (nblock <= 0) return;

  // The first definition of each number: the tree and the writer match only it.
  std::unordered_map<uint32_t, int32_t> first_def;
  first_def.reserve(static_cast<size_t>(ndef));
  for (int32_t i = 0; i < ndef; ++i)
    first_def.emplace(EntBlockDef[i].nNumber, i);
  auto lookup = [&](TEntJwwBlockTree& node) {
    auto it = first_def.find(node.no);
    if (it == first_def.end()) return;
    node.defno = it->second;
    node.name = EntBlockDef[it->second].strName;
    EntBlockDef[it->second].ref_flag = true;
  };

  EntBlockTree.reserve(static_cast<size_t>(nblock));
  for (int32_t i = 0; i < nblock; ++i) {
    const TEntJwwBlock& b = EntBlock[i];
    TEntJwwBlockTree node;
    node.att = b.att;
    node.level = 0;
    node.parent = -1;
    node.no = b.nNumber;
    node.x = b.DPKijunTen_x;
    node.y = b.DPKijunTen_y;
    const double c = std::cos(b.radKaitenKaku), s = std::sin(b.radKaitenKaku);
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
    const TEntJwwBlockDef& d = EntBlockDef[defno];
    const int32_t nb = std::min<int32_t>(d.mBlockN, static_cast<int32_t>(d.mBlock.size()));
    if (nb <= 0) continue;
    // A definition already on the path from the root would repeat forever.
    bool cycle = false;
    for (int32_t p = EntBlockTree[k].parent; p >= 0; p = EntBlockTree[p].parent) {
      if (EntBlockTree[p].defno == defno) {
        cycle = true;
        break;
      }
    }
    if (cycle) continue;
    for (int32_t i = 0; i < nb && EntBlockTree.size() < kMaxBlockTreeNodes; ++i) {
      const TEntJwwBlock& b = d.mBlock[i];
      const TEntJwwBlockTree& parent = EntBlockTree[k];
      TEntJwwBlockTree node;
      node.att = d.att;
      node.level = parent.level + 1;
      node.parent = static_cast<int32_t>(k);
      node.no = b.nNumber;
      node.x = parent.x + parent.r1 * b.DPKijunTen_x + parent.r2 * b.DPKijunTen_y;
      node.y = parent.y + parent.r3 * b.DPKijunTen_x + parent.r4 * b.DPKijunTen_y;
      const double c = std::cos(b.radKaitenKaku), s = std::sin(b.radKaitenKaku);
      const double w = c * b.dBairitsuX, sx = s * b.dBairitsuX, t = -s * b.dBairitsuY,
                   u = c * b.dBairitsuY;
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
  std::vector<int32_t> work;
  for (int32_t i = 0; i < ndef; ++i)
    if (EntBlockDef[i].ref_flag) work.push_back(i);
  while (!work.empty()) {
    const TEntJwwBlockDef& d = EntBlockDef[work.back()];
    work.pop_back();
    const int32_t nb = std::min<int32_t>(d.mBlockN, static_cast<int32_t>(d.mBlock.size()));
    for (int32_t i = 0; i < nb; ++i) {
      auto it = first_def.find(d.mBlock[i].nNumber);
      if (it != first_def.end() && !EntBlockDef[it->second].ref_flag) {
        EntBlockDef[it->second].ref_flag = true;
        work.push_back(it->second);
      }
    }
  }

  for (int32_t i = 0; i < ndef; ++i)
    if (EntBlockDef[i].ref_flag) EntBlockDef[i].ref_no = EntBlockNum++;
}

UnreferencedBlocks CountUnreferencedBlocks(const TJwwEntities& d) {
  UnreferencedBlocks u;
  const int32_t ndef =
      std::min<int32_t>(d.EntBlockDefN, static_cast<int32_t>(d.EntBlockDef.size()));
  for (int32_t i = 0; i < ndef; ++i) {
    const TEntJwwBlockDef& b = d.EntBlockDef[i];
    if (b.ref_flag) continue;
    ++u.definitions;
    for (const TEntJwwNo& e : b.mNo)
      if (IsLiveEntry(e, b)) ++u.entities;
  }
  return u;
}

uint32_t TJwwEntities::ChangeBlockNo(uint32_t n) const {
  const int32_t ndef = std::min<int32_t>(EntBlockDefN, static_cast<int32_t>(EntBlockDef.size()));
  for (int32_t i = 0; i < ndef; ++i) {
    if (EntBlockDef[i].nNumber == n)
      return EntBlockDef[i].ref_flag ? static_cast<uint32_t>(EntBlockDef[i].ref_no) : n;
  }
  return 0;
}

int32_t TJwwEntities::GetBlkNo(UStringView ps) const {
  UStringView name = CutSuffix(ps);
  const int32_t ndef = std::min<int32_t>(EntBlockDefN, static_cast<int32_t>(EntBlockDef.size()));
  for (int32_t i = 0; i < ndef; ++i)
    if (CutSuffix(EntBlockDef[i].strName) == name) return i;
  return -1;
}

int32_t TJwwEntities::GetBlkNumber(int32_t bdn) const {
  if (bdn < 0 || bdn >= EntBlockDefN || bdn >= static_cast<int32_t>(EntBlockDef.size())) return -1;
  return static_cast<int32_t>(EntBlockDef[bdn].nNumber);
}

UString TJwwEntities::GetBlkName(UStringView ps) const {
  if (GetBlkNo(ps) < 0) return UString(ps);
  const size_t p = SfigSuffixPos(ps);
  UStringView base = p == UStringView::npos ? ps : ps.substr(0, p);
  UStringView suffix = p == UStringView::npos ? UStringView() : ps.substr(p);
  std::unordered_set<UString> taken;
  const int32_t ndef = std::min<int32_t>(EntBlockDefN, static_cast<int32_t>(EntBlockDef.size()));
  for (int32_t i = 0; i < ndef; ++i)
    taken.emplace(CutSuffix(EntBlockDef[i].strName));
  for (uint64_t b = 1;; ++b) {
    UString candidate = UString(base) + u"~" + Decimal(b);
    if (!taken.count(candidate)) return candidate + UString(suffix);
  }
}

size_t SfigSuffixPos(UStringView s) {
  static constexpr char16_t kMark[] = u"@@SFIG";
  constexpr size_t kLen = 6;
  for (size_t i = 0; i + kLen <= s.size(); ++i) {
    size_t j = 0;
    for (; j < kLen; ++j) {
      char16_t c = s[i + j];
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
