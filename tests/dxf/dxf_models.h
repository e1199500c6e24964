// Small DXF models that the writer tests spell out group by group.
#pragma once

#include <cmath>
#include <string>

#include "dxf/dxf_model.h"

namespace jwwkit::test {

inline constexpr int32_t kVersions[] = {kDxfAC1009, kDxfAC1015, kDxfAC1021};

inline const char* VersionName(int32_t v) {
  return v == kDxfAC1009 ? "AC1009" : v == kDxfAC1015 ? "AC1015" : "AC1021";
}

// Line types "Continuous" and "DASHED"; layers "0" (colour 7, line type 1) and
// "L1" (colour 1, line type 2, lineweight 25); styles "Standard" and "Annotative".
inline void AddSmallTables(TDXFmodel& m) {
  const double dashed[] = {12.7, -6.35};
  m.AddLtype(u"Continuous", u"Solid line", 0, {});
  m.AddLtype(u"DASHED", u"Dashed __ __", 2, dashed);
  m.AddLayer(u"0", 7, 1, 0, true, true);
  m.AddLayer(u"L1", 1, 2, 25, true, true);
  m.AddStyle(u"Standard", u"txt", u"", 0, 1, 0, 2.5, false);
  m.AddStyle(u"Annotative", u"txt", u"", 0, 1, 0, 2.5, false);
}

// One entity of every kind in model space, a skipped blank text, and the
// viewport of the first paper space.
inline void AddOneOfEach(TDXFmodel& m) {
  const int32_t b = m.AddBlockDef(u"*D1", 7);
  m.AddBlockLine(b, 0, 0, -1, -1, -1, 0, 0, 1, 0);
  m.AddLine(0, 1, 3, 1, 13, 0, 0, 10, 5);
  m.AddArc(0, 0, 2, 2, 0, 5, 5, 3, 1, 0, 360, 0);
  m.AddArc(0, 1, 0, 0, 0, 5, 5, 3, 1, 350, 20, 0);
  m.AddArc(0, 1, -1, -1, -1, 5, 5, 3, 1, 350, -20, 0);
  m.AddArc(0, 0, 4, 1, 0, 5, 5, 4, 0.5, 0, 360, 30);
  m.AddArc(0, 0, 4, 1, 0, 5, 5, 4, 0.5, 0, 180, 0);
  m.AddTen(0, 0, 3, 0, 0, 1, 2, 0, 1);
  m.AddSolid3(0, 0, 4, 0, 0, 1, 0, 1, 1);
  m.AddSolid4(0, 0, 4, 0, 0, 1, 0, 1, 1, 0, 1);
  m.AddMojiA(0, 0, 5, 1, 0, 2, 0, 0, 10, 0, 2, 2.5, 0, 0, u"font", u"Slanted");
  m.AddMojiA(0, 0, 0, 0, 0, 1, 0, 0, 0, -10, 2.5, 2.5, 0, 270, u"font", u"Tate");
  m.AddMojiA(0, 0, 5, 0, 0, 0, 0, 0, 10, 0, 2.5, 2.5, 0, 0, u"font", u" \u3000 ");
  const TDXF_PLinePoint v[] = {{0, 0, 0}, {1, 0, std::acos(-1.0)}, {1, 1, 0}};
  m.AddPLine(0, 0, 6, 2, 0, 0.5, 0, true, 3, v);
  m.AddVPort(1, 1, 0, 0, 148.5, 105, 297, 210, 148.5, 105, 210);
  m.AddDim(0, 0, 1, 1, 0, b, 0, 1, true, true, false, false, 0, 0, 5, 1, 0, 0, 10, 0, 0, 0, 0, 0,
           -1, 0, 0, 0, u"ISO-25", u"10");
  m.AddBlock(0, 0, 0, 0, 0, b, 3, 3, 0, 1, 1);
  m.AddBlock(0, 1, 2, 2, 50, b, 3, 3, 45, 2, 3);
}

}  // namespace jwwkit::test
