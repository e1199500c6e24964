// The values that the run's parts share, one set for the process: the drawing
// last read, its extents, the writer's fallback numbers, the reference text
// list, the defaults of the JWC and JWK readers and the attribute table. The
// library takes these as arguments and returns results as values; only the run
// sequence keeps them here.
#pragma once

#include <vector>

#include "attributes/gra_attribute.h"
#include "common/drawing_info.h"
#include "common/str2_list.h"
#include "common/types.h"
#include "formats/jwc_types.h"
#include "jww/extents.h"
#include "jww/jww_types.h"

namespace jwwkit {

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

  // What the JWC and JWK documents substitute for numbers they cannot hold.
  TJwcDefaults JwcDefaults;

  ZahyoBox Zahyo() const { return {ZahyoMinX, ZahyoMinY, ZahyoMaxX, ZahyoMaxY}; }
  void SetZahyo(const ZahyoBox& b) {
    ZahyoMinX = b.MinX;
    ZahyoMinY = b.MinY;
    ZahyoMaxX = b.MaxX;
    ZahyoMaxY = b.MaxY;
  }
  DefaultPens DefPens() const { return {DefPenColor, DefPenStyle}; }
};

// The program's one set of shared values.
SharedValues& Shared();

// Restores the JWC and JWK defaults to their start values.
void ResetJwcDefaults();

// The program's one attribute table: null until CreateGraAtt, which replaces
// any earlier table with a fresh one holding the defaults; FreeGraAtt releases
// it and sets GraAtt back to null.
extern TgraAttribute* GraAtt;
TgraAttribute* CreateGraAtt();
void FreeGraAtt();

}  // namespace jwwkit
