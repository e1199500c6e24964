// Values that several parts of the program share: the drawing last read, its
// extents, the writer's fallback numbers and the reference text list. One set
// for the program.
#pragma once

#include <vector>

#include "common/types.h"

namespace jwwkit {

// What text variables need to know about the drawing last read.
struct TCurrentDrawingInfo {
  UString DrawInfoFileName;  // path of the drawing last read
  UString DrawInfoTime;      // drawing time "h : mm"
  UString DrawInfoMemo1;     // memo up to its first CR LF
  UString DrawInfoMemo2;     // memo after it
  UString DrawInfoMemo;      // both joined by U+3000
  double DrawInfoPrintScale = 1.0;
};

struct TStr2List {
  UString s1;
  UString s2;
};

struct SharedValues {
  TCurrentDrawingInfo CurrentDrawingInfo;
  TDateTime DrawInfoFileDate = 0.0;
  // Layer-group scale kept while texts are measured for the extents.
  double LayerGroupScale = 1.0;

  double ZahyoMinX = 0.0, ZahyoMinY = 0.0, ZahyoMaxX = 400.0, ZahyoMaxY = 400.0;

  // Background taken from the drawing last read (0 light, 1 dark) and the
  // printer dot pitch in mm its line types were measured with.
  int32_t BackgroundNo = 0;
  double DotPitch = 0.035;

  // What the writer writes for colour and line-type numbers it cannot write.
  int32_t DefPenColor = 1;
  int32_t DefPenStyle = 1;

  UString RefFileName;
  std::vector<TStr2List> RefList;
  int32_t RefListN = 0;
};

// The program's one set of shared values.
SharedValues& Shared();

}  // namespace jwwkit
