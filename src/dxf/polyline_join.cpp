// Joining grouped lines and arcs into polylines: the segments of one group that
// share their attributes and meet end to end become one chain.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <numbers>
#include <set>
#include <tuple>
#include <vector>

#include "dxf/dxf_model.h"

namespace jwwkit {
namespace {

constexpr double kMeet = 1.0e-8;  // ends closer than this in x and y meet

struct XY {
  double x, y;
};

bool Meets(XY a, XY b) {
  return std::fabs(a.x - b.x) <= kMeet && std::fabs(a.y - b.y) <= kMeet;
}

XY First(const TDXF_PolyWorkEntity& s) {
  return {s.x1, s.y1};
}
XY Second(const TDXF_PolyWorkEntity& s) {
  return {s.x2, s.y2};
}

// The unused segments of a group by their attributes and the grid cells
// (kMeet wide) of their ends, so that the next segment meeting a chain end is
// found without a pass over the whole group.
class EndGrid {
 public:
  explicit EndGrid(const std::vector<TDXF_PolyWorkEntity>& segs) : segs_(segs) {
    for (size_t i = 0; i < segs.size(); ++i)
      if (segs[i].etp != 0) Insert(i);
  }

  void Remove(size_t i) {
    for (XY p : {First(segs_[i]), Second(segs_[i])}) {
      Key k;
      if (!MakeKey(segs_[i], p, k)) continue;
      auto it = cells_.find(k);
      if (it == cells_.end()) continue;
      it->second.erase(i);
      if (it->second.empty()) cells_.erase(it);
    }
  }

  // The first unused segment after position `after` (or from the start when
  // after is npos) with the attributes of `like` and an end meeting p.
  size_t Next(const TDXF_PolyWorkEntity& like, XY p, size_t after) const {
    size_t best = kNone;
    Key centre;
    if (!MakeKey(like, p, centre)) return kNone;
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        Key k = centre;
        k.cx += dx;
        k.cy += dy;
        auto cell = cells_.find(k);
        if (cell == cells_.end()) continue;
        auto it = after == kNone ? cell->second.begin() : cell->second.upper_bound(after);
        for (; it != cell->second.end() && *it < best; ++it) {
          if (Meets(First(segs_[*it]), p) || Meets(Second(segs_[*it]), p)) {
            best = *it;
            break;
          }
        }
      }
    }
    return best;
  }

  static constexpr size_t kNone = std::numeric_limits<size_t>::max();

 private:
  struct Key {
    int32_t lay, col, ltp, wid;
    int64_t cx, cy;
    bool operator<(const Key& o) const {
      return std::tie(lay, col, ltp, wid, cx, cy) <
             std::tie(o.lay, o.col, o.ltp, o.wid, o.cx, o.cy);
    }
  };

  // Far-out coordinates share the outermost cells; the exact test sorts them out.
  static int64_t Cell(double v) {
    const double c = std::floor(v / kMeet);
    constexpr double kLimit = 4.0e18;
    return static_cast<int64_t>(std::clamp(c, -kLimit, kLimit));
  }

  static bool MakeKey(const TDXF_PolyWorkEntity& s, XY p, Key& k) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;  // meets nothing
    k = {s.lay, s.col, s.ltp, s.wid, Cell(p.x), Cell(p.y)};
    return true;
  }

  void Insert(size_t i) {
    for (XY p : {First(segs_[i]), Second(segs_[i])}) {
      Key k;
      if (MakeKey(segs_[i], p, k)) cells_[k].insert(i);
    }
  }

  const std::vector<TDXF_PolyWorkEntity>& segs_;
  std::map<Key, std::set<size_t>> cells_;
};

struct Link {
  size_t seg;
  bool reversed;  // used from its second end to its first
};

// Chains of one group. A chain grows in passes over the group's unused
// segments in list order: a segment meeting the head is put before it, else
// one meeting the tail after it; a new pass starts while the last one added
// something. Each segment is used once.
void SortGroup(std::vector<TDXF_PolyWorkEntity>& segs, std::vector<TDXF_PolyWorkSub>& out) {
  EndGrid grid(segs);
  for (size_t s0 = 0; s0 < segs.size(); ++s0) {
    if (segs[s0].etp == 0) continue;
    const TDXF_PolyWorkEntity first = segs[s0];
    segs[s0].etp = 0;
    grid.Remove(s0);
    XY head = First(first), tail = Second(first);
    std::vector<Link> before, after;  // `before` runs from the chain outwards
    size_t pos = EndGrid::kNone;      // the segment added last in this pass
    for (;;) {
      const size_t j = std::min(grid.Next(first, head, pos), grid.Next(first, tail, pos));
      if (j == EndGrid::kNone) {
        if (pos == EndGrid::kNone) break;  // a whole pass added nothing
        pos = EndGrid::kNone;
        continue;
      }
      const TDXF_PolyWorkEntity& s = segs[j];
      if (Meets(First(s), head)) {
        before.push_back({j, true});
        head = Second(s);
      } else if (Meets(Second(s), head)) {
        before.push_back({j, false});
        head = First(s);
      } else if (Meets(First(s), tail)) {
        after.push_back({j, false});
        tail = Second(s);
      } else {
        after.push_back({j, true});
        tail = First(s);
      }
      segs[j].etp = 0;
      grid.Remove(j);
      pos = j;
    }

    TDXF_PolyWorkSub chain;
    chain.lay = first.lay;
    chain.col = first.col;
    chain.ltp = first.ltp;
    chain.wid = first.wid;
    chain.clf = false;
    chain.v.reserve(before.size() + after.size() + 2);
    double last_angle = 0.0;
    auto vertex = [&](const Link& l) {
      const TDXF_PolyWorkEntity& s = segs[l.seg];
      const XY p = l.reversed ? Second(s) : First(s);
      last_angle = l.reversed ? -s.da : s.da;
      chain.v.push_back({p.x, p.y, last_angle});
    };
    for (auto it = before.rbegin(); it != before.rend(); ++it)
      vertex(*it);
    vertex({s0, false});
    for (const Link& l : after)
      vertex(l);
    chain.v.push_back({tail.x, tail.y, last_angle});
    chain.n = static_cast<int32_t>(chain.v.size());
    out.push_back(std::move(chain));
  }
}

}  // namespace

void TDXFmodel::Pw_Init() {
  dpw1.clear();
  dpw2.clear();
  dpw1_index_.clear();
}

int32_t TDXFmodel::Pw_GetIdx(int32_t n) const {
  auto it = dpw1_index_.find(n);
  return it == dpw1_index_.end() ? -1 : it->second;
}

bool TDXFmodel::Pw_AddEnt(int32_t n, int32_t no, int32_t tp, int32_t la, int32_t co, int32_t lt,
                          int32_t wd, double x1, double y1, double x2, double y2, double da) {
  try {
    int32_t g = Pw_GetIdx(n);
    if (g < 0 || static_cast<size_t>(g) >= dpw1.size() || dpw1[static_cast<size_t>(g)].no != n) {
      TDXF_PolyWorkMain group;
      group.no = n;
      dpw1.push_back(std::move(group));
      g = static_cast<int32_t>(dpw1.size() - 1);
      dpw1_index_[n] = g;
    }
    // An included angle of a whole turn or more says no more than its rest.
    const double turn = 2.0 * std::numbers::pi;
    if (std::isfinite(da)) da = std::fmod(da, turn);
    TDXF_PolyWorkMain& group = dpw1[static_cast<size_t>(g)];
    group.e.push_back({no, tp, la, co, lt, wd, x1, y1, x2, y2, da});
    group.en = static_cast<int32_t>(group.e.size());
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TDXFmodel::Pw_Sort() {
  try {
    dpw2.clear();
    for (TDXF_PolyWorkMain& group : dpw1)
      SortGroup(group.e, dpw2);
    return true;
  } catch (const std::bad_alloc&) {
    dpw2.clear();
    return false;
  }
}

}  // namespace jwwkit
