// Telling a group of loose lines, arcs and one text apart as a dimension, so
// that the DXF file can carry it as a DIMENSION entity. Jw_cad leaves
// dimensions in this shape when they have been put into a block or broken up.
#pragma once

#include <cstdint>
#include <vector>

#include "jww/jww_types.h"

namespace jwwkit {

// The members of one group, in drawing order. Zero-length lines and texts are
// left out by the caller.
struct DimGroupView {
  std::vector<const TEntJwwLine*> lines;
  std::vector<const TEntJwwEnko*> arcs;
  std::vector<const TEntJwwTen*> points;
  std::vector<const TEntJwwSolid*> solids;
  std::vector<const TEntJwwMoji*> texts;

  void Clear() {
    lines.clear();
    arcs.clear();
    points.clear();
    solids.clear();
    texts.clear();
  }
};

// A recognised dimension in the group's own coordinates (DXF meaning of the
// points: 10 definition point, 11 text middle, 13..16 as the type wants).
struct DimFit {
  int32_t type = 0;  // DXF dimension type: 0 linear, 3 diameter, 4 radius, 5 angular
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool f3 = false, f4 = false, f5 = false, f6 = false;
  double x3 = 0, y3 = 0, x4 = 0, y4 = 0, x5 = 0, y5 = 0, x6 = 0, y6 = 0;
  double ang = 0;                    // direction of a linear dimension, degrees
  const TEntJwwAttr* att = nullptr;  // attributes the DIMENSION takes (its line or arc)
  const TEntJwwMoji* text = nullptr;
};

// Tries diameter, radius, angular and linear in that order; false when the
// group fits none (it then stays as the entities it is).
bool FitDimension(const DimGroupView& g, DimFit& out);

}  // namespace jwwkit
