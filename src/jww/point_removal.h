// Removal of point entities from a drawing read into memory: the order entries
// of the removed points get the kind 0, which the writer skips. Nothing is moved
// or renumbered, and every count stays as read.
#pragma once

#include <cstdint>

#include "jww/entity_store.h"

namespace jwwkit {

class TJwwData;
class TJwsData;

// Entries marked by one removal.
struct PointRemovalStats {
  int64_t drawing = 0;      // in the drawing's own order list
  int64_t definitions = 0;  // in all block definitions together
  int64_t Total() const { return drawing + definitions; }
};

// rg1: 0 removes only temporary points (bKariten != 0), 1 removes every point;
// other values remove nothing. rg2: 1 also treats the drawing's own list; the
// block definitions are treated in any case. An entry whose index lies outside
// its point list is left unchanged. order_n and def_n are the header's counts
// of order entries and definitions.
PointRemovalStats RemovePoints(TJwwEntities& d, int32_t order_n, int32_t def_n, int32_t rg1,
                               int32_t rg2);
// The same on a drawing.
PointRemovalStats Proc2a(TJwwData& JWW1, int32_t rg1, int32_t rg2);
// The same rule on a figure, whose lists are those of a drawing.
PointRemovalStats Proc2a(TJwsData& JWS, int32_t rg1, int32_t rg2);

}  // namespace jwwkit
