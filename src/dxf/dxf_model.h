// The DXF drawing in memory, independent of the DXF version: line-type, layer and
// text-style tables, block definitions with their own entity lists, the drawing's
// entity list in drawing order, viewports and the image files to reference.
// Converters fill it with final DXF coordinates, colour indices and table rows;
// SaveDXF writes it in the version chosen with SetDXFVer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/document_error.h"
#include "common/types.h"
#include "dxf/text_expression.h"

namespace jwwkit {

// DXF versions (`Ver`).
inline constexpr int32_t kDxfAC1009 = 0;
inline constexpr int32_t kDxfAC1015 = 1;
inline constexpr int32_t kDxfAC1021 = 2;

// Entity kinds (`tp` of TDXF_EntNo).
inline constexpr int32_t kDxfLine = 1;
inline constexpr int32_t kDxfCircle = 2;
inline constexpr int32_t kDxfArc = 3;
inline constexpr int32_t kDxfEllipse = 4;
inline constexpr int32_t kDxfPoint = 5;
inline constexpr int32_t kDxfSolid3 = 6;
inline constexpr int32_t kDxfSolid4 = 7;
inline constexpr int32_t kDxfText = 8;
inline constexpr int32_t kDxfImage = 9;
inline constexpr int32_t kDxfPolyline = 10;
inline constexpr int32_t kDxfDimension = 11;
inline constexpr int32_t kDxfViewport = 98;
inline constexpr int32_t kDxfInsert = 99;

// An angle in degrees brought into [0, 360); within 1.0E-10 of 0 or 360 it is 0.
// Values that are not finite come back as they are.
double DxfNormalizeAngle(double a);

// Table rows.
struct TDXF_Ltype {
  UString nam;             // table name
  UString exp;             // description
  int32_t n = 0;           // number of pattern elements
  std::vector<double> pt;  // dash > 0, gap < 0, dot 0
  double pl = 0.0;         // sum of the absolute values of the elements
};

struct TDXF_Layer {
  UString nam;
  int32_t col = 7;  // colour index 1..255
  int32_t ltp = 1;  // line-type row, counted from 1
  int32_t wid = 0;  // lineweight, 0 = default
  bool dsp = true;  // on
  bool prn = true;  // plotted
};

struct TDXF_Style {
  UString nam;
  bool fla = false;  // vertical text
  double mh = 0.0;   // fixed height
  double mw = 1.0;   // width factor
  double ang = 0.0;  // oblique angle
  double mhl = 0.0;  // last height used
  UString fo1, fo2;  // primary and big font files
};

struct TDXF_EntNo {
  int32_t tp = 0;  // entity kind
  int32_t no = 0;  // index in the store of that kind
};

// Entity records. spc: 0 model space, 1 first paper space, 2.. further layouts.
// lay: layer row (from 0). col: 0 by layer, -1 by block, else 1..255. typ: line-type
// row counted from 1, 0 by layer, -1 by block. wid: lineweight in 1/100 mm, 0 by
// layer, -1 by block. Angles are degrees.
struct TDXF_Line {
  int32_t spc, lay, col, typ, wid;
  double x1, y1, x2, y2;
};
struct TDXF_Circle {
  int32_t spc, lay, col, typ, wid;
  double x, y, r;
};
struct TDXF_Arc {
  int32_t spc, lay, col, typ, wid;
  double x, y, r;
  double sa;  // start, normalised to [0, 360)
  double da;  // signed sweep
};
struct TDXF_Ellipse {
  int32_t spc, lay, col, typ, wid;
  double x, y;
  double r;       // major radius
  double he;      // minor / major
  double sa, da;  // parameter angles; da 0 = whole ellipse
  double ka;      // tilt of the major axis
};
struct TDXF_Ten {
  int32_t spc, lay, col, wid;
  int32_t cod;  // marker code
  double x, y;
  double a;   // rotation
  double ba;  // scale
};
struct TDXF_Solid3 {
  int32_t spc, lay, col;
  double x1, y1, x2, y2, x3, y3;
};
struct TDXF_Solid4 {  // corners in outline order 1-2-3-4
  int32_t spc, lay, col;
  double x1, y1, x2, y2, x3, y3, x4, y4;
};
// Texts are the most numerous large records: the font is a row of the model's
// font list and the characters lie in the list's MojiText, so that a text
// costs no allocations of its own (TDXF_EntityLists::Text, TDXFmodel::Font).
struct TDXF_Moji {
  int32_t spc, lay, col, typ;
  int32_t bas;     // text type number
  bool tate;       // vertical
  bool syat;       // slanted
  int32_t fo;      // font: row of TDXFmodel::fonts
  uint32_t stn;    // text: length
  double x1, y1;   // start
  double x2, y2;   // end
  double w, h, d;  // character width, height, spacing
  double a;        // angle
  size_t st0;      // text: start in MojiText
};
struct TDXF_Image {
  int32_t spc, lay;
  double x, y;    // insertion point
  double ix, iy;  // pixels
  double sx, sy;  // size in drawing units
  double a;
  UString fna;      // source file
  int32_t hnd = 0;  // handle, given while writing
};
struct TDXF_PLinePoint {
  double x = 0.0, y = 0.0;
  double a = 0.0;  // included angle of the segment from this vertex, radians; 0 straight
};
// The vertices of every polyline of one list sit in one array (`PLinV` of the
// list), vn of them from v0, so that a large drawing does not allocate per polyline.
struct TDXF_PLine {
  int32_t spc, lay, col, typ, wid;
  double wd1, wd2;  // start and end width
  bool clf;         // closed
  int32_t vn;
  size_t v0;
};
struct TDXF_ViewPort {
  int32_t spc;
  int32_t id;             // 1-based number
  double cx, cy;          // centre on paper
  double w, h;            // size on paper
  double vx, vy;          // view centre in model space
  double vh;              // view height
  double sc;              // scale
  double dx, dy;          // model offset
  bool mf;                // extents started
  double x1, y1, x2, y2;  // extents collected on paper
};
struct TDXF_Dimension {
  int32_t spc, lay, col, typ, wid;
  int32_t bln;    // block definition of the picture, -1 none
  int32_t stp;    // DXF dimension type
  int32_t bas;    // text attachment
  double x0, y0;  // definition point
  double x1, y1;  // text middle
  bool fl3;
  double x3, y3;
  bool fl4;
  double x4, y4;
  bool fl5;
  double x5, y5;
  bool fl6;
  double x6, y6;
  double hlen;  // leader length, negative = none
  double ang;   // rotation
  double hang, sang;
  UString sst;  // dimension style
  UString str;  // text
};
struct TDXF_Block {  // insert
  int32_t spc, lay, col, typ, wid;
  int32_t bln;  // block definition
  double x, y;
  double a;
  double bx, by;
};

// One drawing-order list with the stores it points into: the model's (`de`) and
// every block definition's (`dm`). Counts are the sizes of the vectors.
struct TDXF_EntityLists {
  std::vector<TDXF_EntNo> No;
  std::vector<TDXF_Line> Line;
  std::vector<TDXF_Circle> Circ;
  std::vector<TDXF_Arc> Arc;
  std::vector<TDXF_Ellipse> Elli;
  std::vector<TDXF_Ten> Ten;
  std::vector<TDXF_Solid3> Sld3;
  std::vector<TDXF_Solid4> Sld4;
  std::vector<TDXF_Moji> Moji;
  std::vector<TDXF_Image> Imag;
  std::vector<TDXF_PLine> PLin;
  std::vector<TDXF_PLinePoint> PLinV;  // vertices of PLin
  UString MojiText;                    // characters of Moji
  std::vector<TDXF_ViewPort> Vport;    // the model's only
  std::vector<TDXF_Dimension> Dim;
  std::vector<TDXF_Block> Block;

  std::span<const TDXF_PLinePoint> Vertices(const TDXF_PLine& p) const {
    return {PLinV.data() + p.v0, static_cast<size_t>(p.vn)};
  }
  UStringView Text(const TDXF_Moji& m) const { return UStringView(MojiText).substr(m.st0, m.stn); }
  void Clear() { *this = TDXF_EntityLists(); }
};

struct TDXF_BlockDef {
  UString nam;
  int32_t IDno = 0;  // the caller's block number
  TDXF_EntityLists dm;
};

struct TDXF_FileNameList {
  UString src;            // source image path
  UString dst;            // destination path beside the DXF file
  double ix = 0, iy = 0;  // pixels
  double sx = 0, sy = 0;  // drawing size
  int32_t hnd = 0;        // IMAGEDEF handle
};

// Per source layer group: viewport number (0 = paper space), scale, model offset.
struct TDXF_LGroup {
  int32_t n = 0;
  double sc = 1.0;
  double dx = 0.0, dy = 0.0;
};

// Frame search work records: segments (no = frame number once used) and frames.
struct TJwZumenWakuWork {
  int32_t no = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Polyline-join work records.
struct TDXF_PolyWorkEntity {
  int32_t eno = 0;  // source entity number
  int32_t etp = 0;  // 1 line, 2 arc, 0 once consumed
  int32_t lay = 0, col = 0, ltp = 0, wid = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double da = 0;  // included angle, radians; 0 for lines
};
struct TDXF_PolyWorkMain {
  int32_t no = 0;  // group key
  int32_t en = 0;
  std::vector<TDXF_PolyWorkEntity> e;
};
struct TDXF_PolyWorkSub {
  int32_t lay = 0, col = 0, ltp = 0, wid = 0;
  bool clf = false;
  int32_t n = 0;
  std::vector<TDXF_PLinePoint> v;
};

class TDXFmodel {
 public:
  TDXFmodel();  // Create: empty tables and lists
  ~TDXFmodel() = default;
  TDXFmodel(const TDXFmodel&) = delete;
  TDXFmodel& operator=(const TDXFmodel&) = delete;

  // Back to the empty model with default settings.
  void DataInit();

  // Configuration.
  void SetDXFVer(int32_t v, int32_t sp);
  void SetAppName(const UString& s);
  void SetPap(double Mix, double Miy, double Max, double May, double pax, double pay);
  void SetScale(double scl);
  // fdate (the drawing's last-write time) and ndate ("now") come from the
  // caller's platform calls; refs is the reference list for "%%" names.
  void SetMojiExpInfo(bool fl1, bool fl2, const UString& fname, const UString& mem1,
                      const UString& mem2, TDateTime fdate, TDateTime ndate, int32_t dtime,
                      double pscl, const std::array<double, 16>& lgscale,
                      const std::array<int32_t, 9>& cl, std::span<const TStr2List> refs = {});
  void SetLayerNameType(int32_t n);
  void SetTenTransType(int32_t n, double r);
  void SetMojiStyle(int32_t n);
  // Viewports and layer groups; deLgp[i].sc must hold the scale of group i.
  void SetLgp(int32_t base, int32_t nmax);
  void SetVPortMinMax(int32_t i, double x, double y);
  void SetVPortArea();
  void SetLayout(int32_t nmax);

  // Tables. Names are made unique (ignoring case) by appending "_" + a number.
  bool AddLtype(const UString& na, const UString& ex, int32_t pn, std::span<const double> pa);
  bool AddLayer(const UString& na, int32_t co, int32_t lt, int32_t wd, bool dp, bool pr);
  bool AddStyle(const UString& na, const UString& f1, const UString& f2, double h, double w,
                double a, double hl, bool fl);
  // Layer names of the converters. DefautLayerName: by laynametyp, the layer
  // name (1), group and layer name joined by "-" (2), or the number l + 1 of
  // layer l (0..255, 16 a group). AdjustLayerName: s without blanks and the
  // characters the version does not allow in names; when nothing remains, group
  // and layer in hexadecimal ("2-A").
  UString DefautLayerName(int32_t l, const UString& lg, const UString& ly) const;
  UString AdjustLayerName(int32_t lg, int32_t ly, const UString& s) const;
  // Index of the new empty definition, -1 when memory runs out. A blank name
  // becomes "NONAME".
  int32_t AddBlockDef(const UString& na, int32_t id);
  int32_t GetBlockIdx(UStringView s) const;  // by name, ignoring case; -1 when absent
  int32_t GetBlockIdx(int32_t id) const;     // by IDno; -1 when absent
  const UString& Font(const TDXF_Moji& m) const { return fonts[static_cast<size_t>(m.fo)]; }

  // Image files: listed once; the destination is dstpath + the file name with a
  // lower-cased extension, numbered so that it names no existing file.
  void AddFList(const UString& srcfile, const UString& dstpath, double pix, double piy, double psx,
                double psy, int32_t phnd);
  int32_t GetFList(UStringView srcfile) const;  // ignoring case; -1 when absent

  // Entities: true when stored; false when memory runs out, the layer row does not
  // exist, or (block twins) bn is no block definition. Nothing is stored then.
  bool AddLine(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double px1, double py1,
               double px2, double py2);
  // A circle, arc or ellipse: ph is the minor/major ratio, ps the start, pd the
  // signed sweep and pk the tilt, in degrees.
  bool AddArc(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double px, double py,
              double pr, double ph, double ps, double pd, double pk);
  bool AddTen(int32_t sp, int32_t ly, int32_t co, int32_t wd, int32_t cd, double px, double py,
              double pa, double pb);
  bool AddSolid3(int32_t sp, int32_t ly, int32_t co, double px1, double py1, double px2, double py2,
                 double px3, double py3);
  // A three-corner solid when corners 3 and 4 coincide.
  bool AddSolid4(int32_t sp, int32_t ly, int32_t co, double px1, double py1, double px2, double py2,
                 double px3, double py3, double px4, double py4);
  // fl: bit 0 vertical, bit 1 slanted. AddMoji expands text expressions when the
  // context asks for it; AddMojiA stores the text as it is.
  bool AddMoji(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs, int32_t fl, double px1,
               double py1, double px2, double py2, double pw, double ph, double pd, double pa,
               const UString& pf, const UString& ps);
  bool AddMojiA(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs, int32_t fl, double px1,
                double py1, double px2, double py2, double pw, double ph, double pd, double pa,
                const UString& pf, const UString& ps);
  bool AddImage(int32_t sp, int32_t ly, double px, double py, double pix, double piy, double psx,
                double psy, double pa, const UString& pf);
  // |n| vertices of pv (no more than pv holds).
  bool AddPLine(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double w1, double w2,
                bool cf, int32_t n, std::span<const TDXF_PLinePoint> pv);
  bool AddDim(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t n, int32_t st,
              int32_t ba, bool f3, bool f4, bool f5, bool f6, double x0, double y0, double x1,
              double y1, double x3, double y3, double x4, double y4, double x5, double y5,
              double x6, double y6, double pl, double pa, double pha, double psa, const UString& pd,
              const UString& ps);
  bool AddVPort(int32_t sp, double psc, double pdx, double pdy, double px, double py, double pw,
                double ph, double pvx, double pvy, double pvh);
  bool AddBlock(int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t n, double px,
                double py, double pa, double pbx, double pby);

  // Block twins: the same into block definition bn.
  bool AddBlockLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                    double px1, double py1, double px2, double py2);
  bool AddBlockArc(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   double px, double py, double pr, double ph, double ps, double pd, double pk);
  bool AddBlockTen(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t wd, int32_t cd,
                   double px, double py, double pa, double pb);
  bool AddBlockSolid3(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1, double py1,
                      double px2, double py2, double px3, double py3);
  bool AddBlockSolid4(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1, double py1,
                      double px2, double py2, double px3, double py3, double px4, double py4);
  bool AddBlockMoji(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                    int32_t fl, double px1, double py1, double px2, double py2, double pw,
                    double ph, double pd, double pa, const UString& pf, const UString& ps);
  bool AddBlockMojiA(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                     int32_t fl, double px1, double py1, double px2, double py2, double pw,
                     double ph, double pd, double pa, const UString& pf, const UString& ps);
  bool AddBlockImage(int32_t bn, int32_t sp, int32_t ly, double px, double py, double pix,
                     double piy, double psx, double psy, double pa, const UString& pf);
  bool AddBlockPLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                     double w1, double w2, bool cf, int32_t n, std::span<const TDXF_PLinePoint> pv);
  bool AddBlockDim(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t n, int32_t st, int32_t ba, bool f3, bool f4, bool f5, bool f6, double x0,
                   double y0, double x1, double y1, double x3, double y3, double x4, double y4,
                   double x5, double y5, double x6, double y6, double pl, double pa, double pha,
                   double psa, const UString& pd, const UString& ps);
  bool AddBlockBlock(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                     int32_t n, double px, double py, double pa, double pbx, double pby);

  // Drawing frames (drawing_frames.cpp). InitZwhv empties the segment lists, and
  // the frames too when f. Frames are rectangles with x1 <= x2 and y1 <= y2.
  void InitZwhv(bool f);
  void Zw_AddH(double x1, double y1, double x2, double y2);
  void Zw_AddV(double x1, double y1, double x2, double y2);
  void Zw_AddW(int32_t n, double x1, double x2, double y1, double y2);
  // Appends a frame (number 0) for every closed rectangle of two horizontal and
  // two vertical segments not used yet, and marks them with the frame count.
  void Zw_SearchBox();
  // AC1009 keeps the first frame only; then the frames by number.
  void Zw_SortN();
  // The first frame the shape touches, or -1. Angles in degrees.
  int32_t Zw_ClipTen(double px, double py) const;
  int32_t Zw_ClipLine(double x1, double y1, double x2, double y2) const;
  int32_t Zw_ClipArc(double px, double py, double pr, double ph, double ps, double pd,
                     double pk) const;
  int32_t Zw_ClipTriangle(double x1, double y1, double x2, double y2, double x3, double y3) const;
  int32_t Zw_ClipSquare(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4) const;

  // Polyline joining (polyline_join.cpp). Pw_AddEnt files a line (tp 1) or arc
  // (tp 2, da its included angle in radians) under group n; Pw_Sort turns each
  // group's segments into chains in dpw2. False when memory runs out.
  void Pw_Init();
  bool Pw_AddEnt(int32_t n, int32_t no, int32_t tp, int32_t la, int32_t co, int32_t lt, int32_t wd,
                 double x1, double y1, double x2, double y2, double da);
  int32_t Pw_GetIdx(int32_t n) const;  // position of group n in dpw1, or -1
  bool Pw_Sort();

  // Writes the model as one DXF file at dst, whole or not at all (an existing file
  // stays untouched on failure), then copies the listed images beside it. src is
  // the source drawing, whose dates go into the header.
  bool SaveDXF(const UString& src, const UString& dst);
  // The same file into memory (no images copied).
  bool SaveDXFToBuffer(const UString& src, std::string& out);
  // Why the last SaveDXF failed.
  const DocumentError& LastError() const { return error_; }

  // Fields. Counts are the sizes of the vectors.
  int32_t DXFHnd = 1;  // next free handle while writing
  int32_t hn_blk = 0;  // handle of the BLOCK_RECORD table while writing
  int32_t Ver = kDxfAC1009;
  int32_t Spa = 0;  // 0 model space, 1 viewports per scale, 2 one layout per frame
  int32_t Ltn = 2;  // paper-space layouts, at least 2
  UString AppNam;
  UString srcName;
  double MinWx = 0, MinWy = 0, MaxWx = 10, MaxWy = 10;
  double papx = 297, papy = 210;
  double pscale = 1.0;
  double tenrad = 0.5;
  int32_t laynametyp = 0;
  int32_t tentyp = 0;
  int32_t tenidx = -1;  // block definition "_TRANS_TEN", -1 when none
  int32_t mojistyle = 0;
  std::vector<TDXF_Ltype> ltps;
  std::vector<TDXF_Layer> lays;
  std::vector<TDXF_Style> msts;
  TDXF_Moji_Exp_Info mexp;  // the text-expression context (its refs: set by the caller)
  std::vector<TDXF_PolyWorkMain> dpw1;
  std::vector<TDXF_PolyWorkSub> dpw2;
  TDXF_EntityLists de;
  std::vector<TDXF_BlockDef> deBlockDef;
  std::vector<TDXF_FileNameList> deFList;
  std::vector<UString> fonts;  // the texts' fonts, each once
  std::array<TDXF_LGroup, 16> deLgp{};
  std::vector<TJwZumenWakuWork> zw_h, zw_v, zw_w;

 private:
  // The entity lists of block definition bn (-1: the model), or null.
  TDXF_EntityLists* Target(int32_t bn);
  bool StoreLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double px1,
                 double py1, double px2, double py2);
  bool StoreArc(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double px,
                double py, double pr, double ph, double ps, double pd, double pk);
  bool StoreTen(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t wd, int32_t cd, double px,
                double py, double pa, double pb);
  bool StoreSolid3(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1, double py1,
                   double px2, double py2, double px3, double py3);
  bool StoreSolid4(int32_t bn, int32_t sp, int32_t ly, int32_t co, double px1, double py1,
                   double px2, double py2, double px3, double py3, double px4, double py4);
  bool StoreMoji(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs, int32_t fl,
                 double px1, double py1, double px2, double py2, double pw, double ph, double pd,
                 double pa, const UString& pf, const UString& ps, bool expand);
  bool StoreImage(int32_t bn, int32_t sp, int32_t ly, double px, double py, double pix, double piy,
                  double psx, double psy, double pa, const UString& pf);
  bool StorePLine(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, double w1,
                  double w2, bool cf, int32_t n, std::span<const TDXF_PLinePoint> pv);
  bool StoreDim(int32_t bn, const TDXF_Dimension& d);
  bool StoreBlock(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t n,
                  double px, double py, double pa, double pbx, double pby);

  // Text expressions: when the context's flags ask for it and ps is an
  // expression, stores what it expands into (into block definition bn, -1 the
  // model), sets ok and returns true; false leaves ps to the plain path.
  bool ExpandMoji(int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                  int32_t fl, double px1, double py1, double px2, double py2, double pw, double ph,
                  double pd, double pa, const UString& pf, const UString& ps, bool& ok);

  // Unique names: the upper-cased names of a table and, per upper-cased base
  // name, the last number tried, so that adding many equal names stays linear.
  struct NameIndex {
    std::unordered_map<UString, int32_t> first;  // upper-cased name -> first row
    std::unordered_map<UString, int32_t> next;   // upper-cased base -> last number tried
    void Clear() {
      first.clear();
      next.clear();
    }
  };
  static UString UniqueName(NameIndex& index, const UString& na);

  // After writing dst: the listed images beside it (dxf_objects.cpp).
  void CopyImages(const UString& dst);

  NameIndex ltype_names_, layer_names_, style_names_, block_names_;
  std::unordered_map<int32_t, int32_t> block_ids_;    // IDno -> first definition
  std::unordered_map<int32_t, int32_t> dpw1_index_;   // group key -> position in dpw1
  std::unordered_map<UString, int32_t> flist_index_;  // upper-cased source -> entry
  std::unordered_set<UString> flist_dst_;             // upper-cased destinations
  std::unordered_map<UString, int32_t> font_rows_;    // font -> row of fonts
  int32_t last_font_ = -1;                            // row of the last text's font
  DocumentError error_;
};

}  // namespace jwwkit
