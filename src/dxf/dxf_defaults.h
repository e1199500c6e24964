// The tables and blocks every export puts into a DXF model before its
// entities: the standard line types, the four default layers, the two default
// text styles, and the blocks that points and dimension markers are drawn with.
// Each returns false when the model could not take everything.
#pragma once

namespace jwwkit {

class TDXFmodel;

// Line types 1..18 (continuous, the AutoCAD patterns and the five random
// lines), and with `sxf` the SXF types as rows 19..32.
bool AddDefaultLtypes(TDXFmodel& m, bool sxf);
// "0", "DEFPOINTS", "HOJO" (auxiliary lines) and "VP" as layers 0..3.
bool AddDefaultLayers(TDXFmodel& m);
// "Standard" and "Annotative".
bool AddDefaultStyles(TDXFmodel& m);
// For a drawing with points: "_TRANS_TEN" (point conversions 2..6, its index
// in m.tenidx, -1 otherwise) and the "_TRANS_TMARKER..." blocks. False when
// the model ran out of memory.
bool AddPointBlocks(TDXFmodel& m);

}  // namespace jwwkit
