#include "jww/drawing_summary.h"

#include "common/shared_values.h"
#include "jww/extents.h"

namespace jwwkit {

JwwDrawingSummary SummarizeDrawing(TJwwData& d) {
  JwwDrawingSummary s;
  s.HasExtents = MeasureSharedExtents(d);  // what GetMinMaxZahyo does
  const SharedValues& sv = Shared();
  s.MinX = sv.ZahyoMinX;
  s.MinY = sv.ZahyoMinY;
  s.MaxX = sv.ZahyoMaxX;
  s.MaxY = sv.ZahyoMaxY;
  d.GetPaperSize(s.PaperWidth, s.PaperHeight);
  d.GetFontNames();
  s.FontNames = d.FontNames;
  return s;
}

}  // namespace jwwkit
