// Records of the JWC drawing format (also used by JWK symbols), and the
// defaults both documents substitute for invalid numbers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/types.h"

namespace jwwkit {

// Coordinates and angles are held in double: the file's float times the unit
// is exact there, so writing divides back to the very value that was read.

// A line. Coordinates in millimetres on paper (JWC) or drawing units (JWK).
struct TEntJwcLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t typ = 0;  // line type
  uint8_t col = 0;  // colour
  uint8_t lay = 0;  // layer + 16 x group
  uint8_t flg1 = 0, flg2 = 0, flg3 = 0;
  bool operator==(const TEntJwcLine&) const = default;
};

// An arc or an elliptic arc; angles in degrees.
struct TEntJwcArc2 {
  double x = 0, y = 0;            // centre
  double r = 0;                   // radius
  double h = 0;                   // flatness: second semi-axis / r
  double st = 0, et = 0, tt = 0;  // start, end, tilt
  uint8_t typ = 0, col = 0, lay = 0, flg1 = 0, flg2 = 0, flg3 = 0;
  bool operator==(const TEntJwcArc2&) const = default;
};

// A text line from (x1, y1) to (x2, y2). flg1 bit 0x20 marks vertical text.
struct TEntJwcMoji2 {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t p = 0;   // address (JWC) or position (JWK) in the file's string area
  uint8_t no = 0;  // text type 1 to 10
  uint8_t lay = 0, flg1 = 0, flg2 = 0;
  UString s;
  bool operator==(const TEntJwcMoji2&) const = default;
};

// A point.
struct TEntJwcTen {
  double x = 0, y = 0;
  uint8_t lay = 0, col = 0, flg1 = 0, flg2 = 0;
  bool operator==(const TEntJwcTen&) const = default;
};

// An entry of the extra point list of a JWC drawing.
struct TEntJwcVten {
  double x = 0, y = 0;
  uint8_t lay = 0;
  bool operator==(const TEntJwcVten&) const = default;
};

// A text type; sizes in tenths of a millimetre, penNo a colour number 1 to 6.
struct TEntJwcMojiType {
  uint16_t penNo = 0, width = 0, height = 0, dist = 0;
  bool operator==(const TEntJwcMojiType&) const = default;
};

struct TEntJwcLayerGroup {
  float scale = 0;  // drawing scale denominator
  uint8_t srchF = 0, dispF = 0, w_lay = 0;
  UString name;
  bool operator==(const TEntJwcLayerGroup&) const = default;
};

// Bit 0 of dispF: visible; bit 0 of srchF: editable.
struct TEntJwcLayer {
  uint8_t srchF = 0, dispF = 0;
  UString name;
  bool operator==(const TEntJwcLayer&) const = default;
};

// The header of a JWC drawing. Only jwID, the comments, scaleF, the counts,
// psize, drawWidth, sBufAdr1, sBufAdr2 and dataUnit mean anything to this
// program; every other field is carried from file to memory to file.
struct TEntJwcHeader {
  UString jwID, comment1, comment2;
  bool scaleF = true;  // group scales stored as float32 (else uint16)
  int32_t lineCount = 0, arcCount = 0, mojiCount = 0, tenCount = 0, vtenCount = 0;
  int32_t curFno = 0, curMfno = 0, curMlcol = 0, curMpcol = 0;
  float wLayScale = 0;
  int32_t wLayNo = 0, psize = 0, lcol = 0, ltyp = 0;
  float plotOrgX = 0, plotOrgY = 0, lpitch1 = 0, lpitch2 = 0;
  int32_t drawtime = 0;
  std::array<int32_t, 6> penWidth{};
  float gridX = 0, gridY = 0, gridOrgX = 0, gridOrgY = 0, gridScale = 0;
  int32_t drawWidth = 0, flgPthin = 0;
  float mvDist = 0, mtDist = 0, arLen = 0, arAng = 0;
  int32_t locMR = 0, flgMconma = 0, flgMzeros = 0, typLside = 0, mvUnit = 0, mvKeta = 0;
  float sOfsetXL = 0, sOfsetXM = 0, sOfsetXR = 0, sOfsetYD = 0, sOfsetYM = 0, sOfsetYT = 0;
  int32_t s1len = 0, sOrgXm = 0, sOrgYm = 0;
  float dlinDistB = 0;
  std::array<float, 5> dlinDist{};
  float svScrnOX = 0, svScrnOY = 0, svScrnScl = 0;
  int32_t sBufAdr1 = 0, sBufAdr2 = 0;  // start and end address of the string area
  float subZm0X = 0, subZm0Y = 0, subZm0S = 0;
  float subZm1X = 0, subZm1Y = 0, subZm1S = 0;
  float subZm2X = 0, subZm2Y = 0, subZm2S = 0;
  float subZm3X = 0, subZm3Y = 0, subZm3S = 0;
  float subZm4X = 0, subZm4Y = 0, subZm4S = 0;
  float hiIdo = 0, hiHi = 0, hiTaka = 0;
  int32_t flgHok = 0, flg25Dm = 0;
  std::vector<UString> para;  // scratch space of the header parser, not written
  float dataUnit = 1.0f;      // millimetres per file unit
  bool operator==(const TEntJwcHeader&) const = default;
};

// A default text type, sizes in millimetres.
struct TJwcDefaultMojiType {
  int32_t penNo = 0;
  double width = 0, height = 0, dist = 0;
};

// What JWC drawings and JWK symbols substitute for numbers they cannot hold,
// and the text types a new symbol starts with.
struct TJwcDefaults {
  // For colours outside 1 to 6 and line types outside 1-9, 11-18.
  int32_t DefColor = 1;
  int32_t DefLtype = 1;
  // Indexed by text type number 1 to 10 (entry 0 unused).
  std::array<TJwcDefaultMojiType, 11> DefMojiType = {{{0, 0, 0, 0},
                                                      {1, 2.0, 2.0, 0},
                                                      {1, 2.5, 2.5, 0.5},
                                                      {2, 3.0, 3.0, 0.5},
                                                      {2, 4.0, 4.0, 0.5},
                                                      {3, 5.0, 5.0, 1.0},
                                                      {3, 6.0, 6.0, 1.0},
                                                      {4, 7.0, 7.0, 1.0},
                                                      {4, 8.0, 8.0, 1.0},
                                                      {5, 9.0, 9.0, 1.0},
                                                      {5, 10.0, 10.0, 1.0}}};
};

}  // namespace jwwkit
