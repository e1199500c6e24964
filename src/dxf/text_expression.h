// Text expressions: whole texts that stand for the drawing's file name, dates,
// memo, scale or drawing time ("%f", "=d", "%SS", ...), and caret codes that
// format the characters of a text ("m^u2", "^_underlined^_"). The export
// replaces both by what they stand for. Nothing here reads the clock or the
// disk: the caller puts the file date and "now" into the context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/str2_list.h"
#include "common/types.h"

namespace jwwkit {

// A line drawn for a formatted text (underline, overline, frame), in final
// coordinates.
struct TDXF_ExpLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t col = 0;  // DXF colour index
};

// A piece of a formatted text: plain characters of one size, colour and slant.
struct TDXF_ExpMoji {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start and end of the base line
  double w = 0, h = 0;                    // character width and height
  double a = 0;                           // angle, degrees
  int32_t col = 0;
  bool tate = false;  // vertical
  bool syat = false;  // slanted
  UString st;
};

// What the expansions need to know; filled once per export.
struct TDXF_Moji_Exp_Info {
  bool flag1 = false;      // expand whole-text codes
  bool flag2 = false;      // expand caret codes
  UString filename;        // path of the drawing
  TDateTime filedate = 0;  // its last-write time (0 when unknown)
  UString memo1, memo2;    // first line and rest of the drawing memo
  std::array<double, 16> scale{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  double prtscale = 1.0;                                  // print scale
  TDateTime nowdate = 0;                                  // time of the export
  int32_t drawtime = 0;                                   // drawing time, seconds
  std::array<int32_t, 9> col{7, 7, 7, 7, 7, 7, 7, 7, 7};  // DXF colours of pens 1..9
  std::vector<TStr2List> refs;                            // the reference list, for "%%" names
  std::vector<TDXF_ExpLine> eLine;                        // filled by GetMojiExp2exp
  std::vector<TDXF_ExpMoji> eMoji;
};

// s is a whole-text code.
bool CheckMojiExp1(UStringView s);
// What the code s stands for, for a text on DXF layer ly (layers 4 and up
// belong to the source's layer groups, 16 each); s itself when it is none.
UString GetMojiExp1(const TDXF_Moji_Exp_Info& e, int32_t ly, UStringView s);
// At the n-th non-blank character of f: the blanks just before it, or, without
// any, f from that character on. With fewer than n: the blanks at f's end.
UString GetStrNSpace(UStringView f, int32_t n);

// s carries caret codes (or ends in a middle dot).
bool CheckMojiExp2(UStringView s);
// The characters of s that stay on the base line at full size.
UString GetMojiExp2Str(int32_t fl, UStringView s);
// The length of those characters at character width pw and spacing pd (fl bit
// 0: vertical); positive whenever GetMojiExp2Str(fl, s) is not empty.
double GetMojiExp2Len(int32_t fl, double pw, double pd, UStringView s);
// Appends to e.eMoji and e.eLine the pieces that draw s from (px1, py1) at the
// angle pa (degrees), pw being the advance of one base-line character and ph
// the height; co is the text's colour, fl bit 0 vertical, bit 1 slanted.
void GetMojiExp2exp(TDXF_Moji_Exp_Info& e, int32_t co, int32_t fl, double px1, double py1,
                    double pw, double ph, double pa, UStringView s);

// How a text is expanded: not at all, as the value of a whole-text code, or
// as the pieces and lines of its caret codes.
enum class MojiExpansion { kNone, kWhole, kPieces };
// Expands the text ps (on DXF layer ly, colour co, fl bit 0 vertical, drawn
// from (px1, py1) at the angle pa in degrees with character width pw, height
// ph and spacing pd) as the export does: e.eLine and e.eMoji are emptied;
// kWhole puts the code's value into whole, kPieces fills e.eLine and e.eMoji.
MojiExpansion ExpandMojiText(TDXF_Moji_Exp_Info& e, int32_t ly, int32_t co, int32_t fl, double px1,
                             double py1, double pw, double ph, double pd, double pa, UStringView ps,
                             UString& whole);

}  // namespace jwwkit
