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
  bool AddEntLine(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px1,
                  double py1, double px2, double py2);
  // Angles in degrees, stored unchanged.
  bool AddEntArc(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px, double py,
                 double pr, double ph, double psa, double pea, double pka);
  bool AddEntMoji(int32_t lg, int32_t ly, int32_t mn, int32_t fl, double px1, double py1,
                  double px2, double py2, const UString& ps);
  bool AddEntTen(int32_t lg, int32_t ly, int32_t co, int32_t fl, double px, double py);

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
