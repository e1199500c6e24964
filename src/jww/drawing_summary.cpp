/*
 * Fills a summary by growing a box from kPreviewZahyo over d's geometry, then reading d's paper
 * size and its refreshed font names.
 */
#include "jww/drawing_summary.h"

#include "jww/extents.h"

namespace jwwkit {

JwwDrawingSummary SummarizeDrawing(TJwwData& d) {
  JwwDrawingSummary s;
  ZahyoBox box = kPreviewZahyo;
  s.HasExtents = MeasureExtents(d, box);
  s.MinX = box.MinX;
  s.MinY = box.MinY;
  s.MaxX = box.MaxX;
  s.MaxY = box.MaxY;
  d.GetPaperSize(s.PaperWidth, s.PaperHeight);
  d.GetFontNames();
  s.FontNames = d.FontNames;
  return s;
}

}  // namespace jwwkit
