// What a person asks first about a drawing: how far it reaches, on what paper,
// with which fonts.
#pragma once

#include <vector>

#include "common/types.h"
#include "jww/jww_data.h"

namespace jwwkit {

struct JwwDrawingSummary {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;  // extents in drawing units
  bool HasExtents = false;                        // false for a drawing without geometry
  double PaperWidth = 0, PaperHeight = 0;         // mm
  std::vector<UString> FontNames;
};

// Measures a drawing read into d, its extents grown from kPreviewZahyo. Runs
// GetFontNames, so d's font list is updated as a side effect.
JwwDrawingSummary SummarizeDrawing(TJwwData& d);

}  // namespace jwwkit
