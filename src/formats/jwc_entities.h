// The entity lists that JWC drawings and JWK symbols hold alike, and the
// building methods that fill them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/drawing_info.h"
#include "common/types.h"
#include "formats/jwc_codec.h"
#include "formats/jwc_types.h"

namespace jwwkit {

// The arguments of the adding methods, filled by name:
// jwc.AddEntLine({.co = 1, .tp = 1, .px2 = 10}). lg/ly are the layer group and
// layer, co the colour, tp the line type, fl the flags; what a call leaves out
// is 0 or empty.
struct JwcLineArgs {
  int32_t lg = 0, ly = 0, co = 0, tp = 0, fl = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
};
// Centre, radius pr, flattening ph, start psa, end pea and tilt pka; angles in
// degrees, stored unchanged.
struct JwcArcArgs {
  int32_t lg = 0, ly = 0, co = 0, tp = 0, fl = 0;
  double px = 0, py = 0, pr = 0, ph = 0, psa = 0, pea = 0, pka = 0;
};
// mn is the text type (1..10, else 10), ps the text.
struct JwcMojiArgs {
  int32_t lg = 0, ly = 0, mn = 0, fl = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  UString ps{};
};
struct JwcTenArgs {
  int32_t lg = 0, ly = 0, co = 0, fl = 0;
  double px = 0, py = 0;
};

class TJwcEntityLists {
 public:
  // Put in place of colours and line types the format cannot hold, by the
  // adding methods and by the writer. Emptying the document keeps them.
  TJwcDefaults Defaults;
  // Live numbers of the entities in the lists; authoritative.
  int32_t lineN = 0, arcN = 0, mojiN = 0, tenN = 0;
  std::vector<TEntJwcLine> EntLine;
  std::vector<TEntJwcArc2> EntArc;
  std::vector<TEntJwcMoji2> EntMoji;
  std::vector<TEntJwcTen> EntTen;

  // Between AddEntPre and AddEntPost; false when the list cannot grow.
  bool AddEntLine(const JwcLineArgs& a);
  bool AddEntArc(const JwcArcArgs& a);
  bool AddEntMoji(const JwcMojiArgs& a);
  bool AddEntTen(const JwcTenArgs& a);

  // Applies f to every coordinate pair of the entities the header counts
  // (header fields lineCount, arcCount, mojiCount, tenCount).
  template <typename H, typename F>
  void ForEachEntityPoint(const H& h, F f);

  // The file name and memo of the document read by the last FileIn, once its
  // header was read; none after any other read or DataInit.
  const std::optional<TCurrentDrawingInfo>& DrawingInfo() const { return drawing_info_; }

 protected:
  std::optional<TCurrentDrawingInfo> drawing_info_;

  // Cuts every list to its live count; false when that fails.
  bool CutListsToLive();
  // Every live count is 0 or more and within its list.
  bool ListsHoldLive() const;
};

template <typename H, typename F>
void TJwcEntityLists::ForEachEntityPoint(const H& h, F f) {
  for (size_t i = 0, n = LiveCount(h.lineCount, EntLine.size()); i < n; ++i) {
    f(EntLine[i].x1, EntLine[i].y1);
    f(EntLine[i].x2, EntLine[i].y2);
  }
  for (size_t i = 0, n = LiveCount(h.arcCount, EntArc.size()); i < n; ++i)
    f(EntArc[i].x, EntArc[i].y);
  for (size_t i = 0, n = LiveCount(h.mojiCount, EntMoji.size()); i < n; ++i) {
    f(EntMoji[i].x1, EntMoji[i].y1);
    f(EntMoji[i].x2, EntMoji[i].y2);
  }
  for (size_t i = 0, n = LiveCount(h.tenCount, EntTen.size()); i < n; ++i)
    f(EntTen[i].x, EntTen[i].y);
}

}  // namespace jwwkit
