/*
 * Marks point entities as kind none in the drawing's order list and in each block definition,
 * scanning only as many entries as the counts allow, and tallies the marks per place. The two
 * Proc2a overloads feed RemovePoints the n1 and n2 counts from the header of a drawing or a
 * figure.
 */
#include "jww/point_removal.h"

#include <algorithm>
#include <vector>

#include "formats/jws_data.h"
#include "jww/entity_list.h"
#include "jww/jww_data.h"

namespace jwwkit {
namespace {

// Marks the removed points among the first `n` entries of the list's order.
int64_t MarkPoints(const EntityList& l, int32_t n, int32_t rg1) {
  // Any other mode marks nothing and leaves the list untouched.
  if (rg1 != 0 && rg1 != 1) return 0;
  int64_t marked = 0;
  for (TEntJwwNo& e : LiveSpan(l.no, n)) {
    if (e.EntType != kEntTen || !l.IsLive(e)) continue;
    // In mode 0, points whose bKariten is 0 are kept.
    if (rg1 == 0 && l.ten[static_cast<size_t>(e.EntNo)].bKariten == 0) continue;
    e.EntType = kEntNone;
    ++marked;
  }
  return marked;
}

}  // namespace

PointRemovalStats RemovePoints(TJwwEntities& d, int32_t order_n, int32_t def_n, int32_t rg1,
                               int32_t rg2) {
  PointRemovalStats stats;
  // The drawing's own list is scanned only when rg2 is 1, while the definitions are always
  // scanned.
  if (rg2 == 1) stats.drawing = MarkPoints(ListOf(d), order_n, rg1);
  for (TEntJwwBlockDef& def : LiveSpan(d.EntBlockDef, def_n))
    stats.definitions += MarkPoints(ListOf(def), def.N, rg1);
  return stats;
}

PointRemovalStats Proc2a(TJwwData& JWW1, int32_t rg1, int32_t rg2) {
  return RemovePoints(JWW1, JWW1.Enthd.n1, JWW1.Enthd.n2, rg1, rg2);
}

PointRemovalStats Proc2a(TJwsData& JWS, int32_t rg1, int32_t rg2) {
  return RemovePoints(JWS, JWS.Enthd.n1, JWS.Enthd.n2, rg1, rg2);
}

}  // namespace jwwkit
