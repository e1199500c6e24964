// One entity list of a drawing: its order list and the seven arrays of
// entities with their counts, the drawing's own or a block definition's. The
// live-entry rule, the walk over live entries and the lookup of definitions by
// number are here and nowhere else.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "common/live_count.h"
#include "jww/entity_store.h"
#include "jww/jww_types.h"

namespace jwwkit {

// References into the document: writable for reading and building, read-only
// for writing and measuring.
template <bool kConst>
struct BasicEntityList {
  template <class T>
  using Vec = std::conditional_t<kConst, const std::vector<T>, std::vector<T>>;
  using Count = std::conditional_t<kConst, const int32_t, int32_t>;

  Vec<TEntJwwNo>& no;  // in file order; its count is the header's or the definition's N
  Vec<TEntJwwLine>& line;
  Count& lineN;
  Vec<TEntJwwEnko>& enko;
  Count& enkoN;
  Vec<TEntJwwTen>& ten;
  Count& tenN;
  Vec<TEntJwwMoji>& moji;
  Count& mojiN;
  Vec<TEntJwwSunpo>& sunpo;
  Count& sunpoN;
  Vec<TEntJwwSolid>& solid;
  Count& solidN;
  Vec<TEntJwwBlock>& block;
  Count& blockN;
  bool in_block_def;

  // An order entry is live when its kind is 1..7 and its index lies below that
  // kind's count and inside its array. Only live entries are written, counted
  // and drawn.
  bool IsLive(const TEntJwwNo& e) const {
    if (e.EntNo < 0) return false;
    const size_t i = static_cast<size_t>(e.EntNo);
    switch (e.EntType) {
      case kEntLine:
        return i < LiveCount(lineN, line.size());
      case kEntEnko:
        return i < LiveCount(enkoN, enko.size());
      case kEntTen:
        return i < LiveCount(tenN, ten.size());
      case kEntMoji:
        return i < LiveCount(mojiN, moji.size());
      case kEntSunpo:
        return i < LiveCount(sunpoN, sunpo.size());
      case kEntSolid:
        return i < LiveCount(solidN, solid.size());
      case kEntBlock:
        return i < LiveCount(blockN, block.size());
      default:
        return false;
    }
  }

  // Calls f(entry) for every live order entry, in order. The same rule as
  // IsLive, from a table of each kind's live count: a drawing's walks test a
  // million entries, and a switch per entry mispredicts where kinds alternate.
  template <class F>
  void ForEachLive(F&& f) const {
    const std::array<size_t, 8> live = {0,
                                        LiveCount(lineN, line.size()),
                                        LiveCount(enkoN, enko.size()),
                                        LiveCount(tenN, ten.size()),
                                        LiveCount(mojiN, moji.size()),
                                        LiveCount(sunpoN, sunpo.size()),
                                        LiveCount(solidN, solid.size()),
                                        LiveCount(blockN, block.size())};
    for (auto& e : no) {
      // A negative index turns into one above any live count (those fit in int32_t).
      const auto kind = static_cast<uint32_t>(e.EntType);
      if (kind < live.size() && static_cast<uint32_t>(e.EntNo) < live[kind]) f(e);
    }
  }

  // Calls f with the entity a live entry names, as its own type, and returns
  // what f returns. The entry must be live (IsLive): the index is not checked
  // again, so the walks over live entries pay for one switch only.
  template <class F>
  decltype(auto) Visit(const TEntJwwNo& e, F&& f) const {
    const size_t i = static_cast<size_t>(e.EntNo);
    switch (e.EntType) {
      case kEntLine:
        return f(line[i]);
      case kEntEnko:
        return f(enko[i]);
      case kEntTen:
        return f(ten[i]);
      case kEntMoji:
        return f(moji[i]);
      case kEntSunpo:
        return f(sunpo[i]);
      case kEntSolid:
        return f(solid[i]);
      default:
        return f(block[i]);
    }
  }

  // The attributes every kind carries (layer, pen, group), of a live entry.
  decltype(auto) AttrOf(const TEntJwwNo& e) const {
    return Visit(
        e, [](auto& x) -> auto& { return x.att; });
  }

  // The entities of each kind that count, in array order.
  auto Lines() const { return LiveSpan(line, lineN); }
  auto Arcs() const { return LiveSpan(enko, enkoN); }
  auto Points() const { return LiveSpan(ten, tenN); }
  auto Texts() const { return LiveSpan(moji, mojiN); }
  auto Dimensions() const { return LiveSpan(sunpo, sunpoN); }
  auto Solids() const { return LiveSpan(solid, solidN); }
  auto Inserts() const { return LiveSpan(block, blockN); }

  // Calls f(array, count) for each of the seven entity arrays.
  template <class F>
  void ForEachArray(F&& f) const {
    f(line, lineN);
    f(enko, enkoN);
    f(ten, tenN);
    f(moji, mojiN);
    f(sunpo, sunpoN);
    f(solid, solidN);
    f(block, blockN);
  }
};

using EntityList = BasicEntityList<false>;
using ConstEntityList = BasicEntityList<true>;

inline EntityList ListOf(TJwwEntities& d) {
  return {d.EntNo,     d.EntLine,  d.EntLineN,  d.EntEnko,  d.EntEnkoN,  d.EntTen,
          d.EntTenN,   d.EntMoji,  d.EntMojiN,  d.EntSunpo, d.EntSunpoN, d.EntSolid,
          d.EntSolidN, d.EntBlock, d.EntBlockN, false};
}
inline ConstEntityList ListOf(const TJwwEntities& d) {
  return {d.EntNo,     d.EntLine,  d.EntLineN,  d.EntEnko,  d.EntEnkoN,  d.EntTen,
          d.EntTenN,   d.EntMoji,  d.EntMojiN,  d.EntSunpo, d.EntSunpoN, d.EntSolid,
          d.EntSolidN, d.EntBlock, d.EntBlockN, false};
}
inline EntityList ListOf(TEntJwwBlockDef& b) {
  return {b.mNo,    b.mLine,  b.mLineN,  b.mEnko,  b.mEnkoN,  b.mTen,   b.mTenN,   b.mMoji,
          b.mMojiN, b.mSunpo, b.mSunpoN, b.mSolid, b.mSolidN, b.mBlock, b.mBlockN, true};
}
inline ConstEntityList ListOf(const TEntJwwBlockDef& b) {
  return {b.mNo,    b.mLine,  b.mLineN,  b.mEnko,  b.mEnkoN,  b.mTen,   b.mTenN,   b.mMoji,
          b.mMojiN, b.mSunpo, b.mSunpoN, b.mSolid, b.mSolidN, b.mBlock, b.mBlockN, true};
}

// The block definitions that count.
inline std::span<TEntJwwBlockDef> Definitions(TJwwEntities& d) {
  return LiveSpan(d.EntBlockDef, d.EntBlockDefN);
}
inline std::span<const TEntJwwBlockDef> Definitions(const TJwwEntities& d) {
  return LiveSpan(d.EntBlockDef, d.EntBlockDefN);
}

// Inserts name their definition by number and reach the first definition of
// that number; a repeated number is never reached.
class DefinitionsByNumber {
 public:
  explicit DefinitionsByNumber(const TJwwEntities& d) {
    const auto defs = Definitions(d);
    first_.reserve(defs.size());
    for (size_t i = 0; i < defs.size(); ++i)
      first_.emplace(defs[i].nNumber, static_cast<int32_t>(i));
  }
  // Index of the first definition numbered n, or -1.
  int32_t Find(uint32_t n) const {
    auto it = first_.find(n);
    return it == first_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<uint32_t, int32_t> first_;
};

}  // namespace jwwkit
