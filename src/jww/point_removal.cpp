#include "jww/point_removal.h"

#include <algorithm>
#include <vector>

#include "formats/jws_data.h"
#include "jww/jww_data.h"

namespace jwwkit {
namespace {

// Marks the removed points among the first `n` entries of `order`; `points`
// holds `point_n` points as far as the vector reaches.
int64_t MarkPoints(std::vector<TEntJwwNo>& order, int32_t n, const std::vector<TEntJwwTen>& points,
                   int32_t point_n, int32_t rg1) {
  if (rg1 != 0 && rg1 != 1) return 0;
  const size_t entries = std::min(order.size(), static_cast<size_t>(std::max(n, 0)));
  const size_t listed = std::min(points.size(), static_cast<size_t>(std::max(point_n, 0)));
  int64_t marked = 0;
  for (size_t i = 0; i < entries; ++i) {
    TEntJwwNo& e = order[i];
    if (e.EntType != kEntTen) continue;
    if (e.EntNo < 0 || static_cast<size_t>(e.EntNo) >= listed) continue;
    if (rg1 == 0 && points[static_cast<size_t>(e.EntNo)].bKariten == 0) continue;
    e.EntType = kEntNone;
    ++marked;
  }
  return marked;
}

}  // namespace

PointRemovalStats RemovePoints(TJwwEntities& d, int32_t order_n, int32_t def_n, int32_t rg1,
                               int32_t rg2) {
  PointRemovalStats stats;
  if (rg2 == 1) stats.drawing = MarkPoints(d.EntNo, order_n, d.EntTen, d.EntTenN, rg1);
  const size_t defs = std::min(d.EntBlockDef.size(), static_cast<size_t>(std::max(def_n, 0)));
  for (size_t i = 0; i < defs; ++i) {
    TEntJwwBlockDef& def = d.EntBlockDef[i];
    stats.definitions += MarkPoints(def.mNo, def.N, def.mTen, def.mTenN, rg1);
  }
  return stats;
}

PointRemovalStats Proc2a(TJwwData& JWW1, int32_t rg1, int32_t rg2) {
  return RemovePoints(JWW1, JWW1.Enthd.n1, JWW1.Enthd.n2, rg1, rg2);
}

PointRemovalStats Proc2a(TJwsData& JWS, int32_t rg1, int32_t rg2) {
  return RemovePoints(JWS, JWS.Enthd.n1, JWS.Enthd.n2, rg1, rg2);
}

}  // namespace jwwkit
