// What text variables need to know about a drawing that was read: its file,
// drawing time, memo and print scale. A document hands it out after a full
// read; the caller decides where it goes.
#pragma once

#include "common/types.h"

namespace jwwkit {

struct TCurrentDrawingInfo {
  UString DrawInfoFileName;  // path of the drawing read
  UString DrawInfoTime;      // drawing time "h : mm"
  UString DrawInfoMemo1;     // memo up to its first CR LF
  UString DrawInfoMemo2;     // memo after it
  UString DrawInfoMemo;      // both joined by U+3000
  double DrawInfoPrintScale = 1.0;
};

}  // namespace jwwkit
