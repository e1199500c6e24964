// Appending entities and block definitions to a drawing from plain numbers and
// texts. JWW and JWS documents both derive from TJwwBuilder; they differ only
// in where they keep the order count, the definition count and the text types.
//
// Every adding method corrects its attribute arguments silently:
//   cn  -> lGroup (unchanged)       lg, ly -> nGLayer, nLayer (0..15, else 0)
//   co  -> nPenColor (1..10, 101..356, else DefPens.color)
//   tp  -> nPenStyle (line type 1..9, 11..19, 31..62, else DefPens.style; points,
//          texts and curved solids have their own rules)
//   wd  -> nPenWidth (unchanged)    fl -> sFlg, mapped per kind
// Angles are taken in degrees and stored in radians, except the text angle,
// which the records keep in degrees.
//
// The AddBlk... twins take the index of a block definition first and append to
// it instead of the drawing; an index out of range returns false and changes
// nothing. Every method returns false, with the counts unchanged, when a list
// cannot grow.
#pragma once

#include <cstdint>
#include <vector>

#include "common/types.h"
#include "jww/entity_store.h"
#include "jww/jww_types.h"

namespace jwwkit {

// The dimension text when given by its two end points.
struct SunpoTextBox {
  double px3, py3, px4, py4;
};

class TJwwBuilder : public TJwwEntities {
 public:
  virtual ~TJwwBuilder() = default;

  // Put in place of colour and line-type numbers that cannot be stored, by the
  // adding methods and by the writer. Emptying the document keeps them.
  DefaultPens DefPens;

  // Reserves room for a batch of additions (lists grow on their own as well).
  bool AddEntPre();
  // Cuts every list to its count and rebuilds the block tree.
  virtual bool AddEntPost();
  // Cuts the lists of definition bdn to their counts (no effect for a bad index).
  void AddBlkDefPost(int32_t bdn);

  // Lines.
  bool AddEntLine(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                  int32_t fl, double px1, double py1, double px2, double py2);
  bool AddBlkLine(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                  int32_t wd, int32_t fl, double px1, double py1, double px2, double py2);

  // Arcs: centre, radius pr, flattening ph, start psa, sweep pda, tilt pka.
  // fl bit 8 makes a full circle.
  bool AddEntArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                 double px, double py, double pr, double ph, double psa, double pda, double pka);
  bool AddBlkArc(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                 int32_t wd, int32_t fl, double px, double py, double pr, double ph, double psa,
                 double pda, double pka);

  // Points: tp is the marker code (-7..11, else 0), pa its angle, pb its scale.
  // fl bit 8 makes a temporary point.
  bool AddEntTen(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                 double px, double py, double pa, double pb);
  bool AddBlkTen(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                 int32_t wd, int32_t fl, double px, double py, double pa, double pb);

  // Texts: tp is the reference position (1..9: bottom-left ... top-right), ms the
  // text kind (ms mod 10000 in 1..10 takes size, spacing and colour from that
  // text type), pw/ph/pd character width, height and spacing, pa the angle in
  // degrees, pf the font, ps the text. The point form places the text at
  // (px, py) by its reference position; fl bit 4 marks vertical text.
  bool AddEntMoji(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                  int32_t fl, int32_t ms, double px1, double py1, double px2, double py2, double pw,
                  double ph, double pd, double pa, const UString& pf, const UString& ps);
  bool AddEntMoji(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                  int32_t fl, int32_t ms, double px, double py, double pw, double ph, double pd,
                  double pa, const UString& pf, const UString& ps);
  bool AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                  int32_t wd, int32_t fl, int32_t ms, double px1, double py1, double px2,
                  double py2, double pw, double ph, double pd, double pa, const UString& pf,
                  const UString& ps);
  bool AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                  int32_t wd, int32_t fl, int32_t ms, double px, double py, double pw, double ph,
                  double pd, double pa, const UString& pf, const UString& ps);

  // Dimensions. The dimension line (co, tp, wd, fl, p1-p2) and its text (co2,
  // tp2, wd2, fl2, ms, then the text's end points or its reference point, sizes,
  // angle, font and text) in every form; the SXF forms add the two extension
  // lines (ex, co, tp, wd, fl, two end points each), the two end points (ex, co,
  // tp, wd, fl, scale) and the two reference points (ex, co, tp, wd, fl, point,
  // scale). An ex of 0 leaves that part empty; when all are 0 the dimension is
  // not an SXF one. The fifth form computes the extension lines from the
  // reference points: each starts d1 from its reference point and ends d2 past
  // its end of the dimension line.
  bool AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, double px1, double py1, double px2, double py2, int32_t co2,
                   int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3, double py3,
                   double px4, double py4, double pw, double ph, double pd, double pa,
                   const UString& pf, const UString& ps);
  bool AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, double px1, double py1, double px2, double py2, int32_t co2,
                   int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px, double py,
                   double pw, double ph, double pd, double pa, const UString& pf,
                   const UString& ps);
  bool AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, double px1, double py1, double px2, double py2, int32_t co2,
                   int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3, double py3,
                   double px4, double py4, double pw, double ph, double pd, double pa,
                   const UString& pf, const UString& ps, int32_t ex3, int32_t co3, int32_t tp3,
                   int32_t wd3, int32_t fl3, double px5, double py5, double px6, double py6,
                   int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7,
                   double py7, double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5,
                   int32_t wd5, int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6,
                   int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7,
                   int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8,
                   int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10,
                   double pb8);
  bool AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, double px1, double py1, double px2, double py2, int32_t co2,
                   int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px, double py,
                   double pw, double ph, double pd, double pa, const UString& pf, const UString& ps,
                   int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3, int32_t fl3, double px5,
                   double py5, double px6, double py6, int32_t ex4, int32_t co4, int32_t tp4,
                   int32_t wd4, int32_t fl4, double px7, double py7, double px8, double py8,
                   int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5, double pb5,
                   int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6, double pb6,
                   int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7, int32_t fl7, double px9,
                   double py9, double pb7, int32_t ex8, int32_t co8, int32_t tp8, int32_t wd8,
                   int32_t fl8, double px10, double py10, double pb8);
  bool AddEntSunpo(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, double px1, double py1, double px2, double py2, int32_t co2,
                   int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px, double py,
                   double pw, double ph, double pd, double pa, const UString& pf, const UString& ps,
                   int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3, int32_t fl3, double d1,
                   int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double d2,
                   int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5, double pb5,
                   int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6, double pb6,
                   int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7, int32_t fl7, double px9,
                   double py9, double pb7, int32_t ex8, int32_t co8, int32_t tp8, int32_t wd8,
                   int32_t fl8, double px10, double py10, double pb8);

  // The same five forms appending to definition bdn.
  bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                   int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3,
                   double py3, double px4, double py4, double pw, double ph, double pd, double pa,
                   const UString& pf, const UString& ps);
  bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                   int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                   double py, double pw, double ph, double pd, double pa, const UString& pf,
                   const UString& ps);
  bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                   int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3,
                   double py3, double px4, double py4, double pw, double ph, double pd, double pa,
                   const UString& pf, const UString& ps, int32_t ex3, int32_t co3, int32_t tp3,
                   int32_t wd3, int32_t fl3, double px5, double py5, double px6, double py6,
                   int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7,
                   double py7, double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5,
                   int32_t wd5, int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6,
                   int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7,
                   int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8,
                   int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10,
                   double pb8);
  bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                   int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                   double py, double pw, double ph, double pd, double pa, const UString& pf,
                   const UString& ps, int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3,
                   int32_t fl3, double px5, double py5, double px6, double py6, int32_t ex4,
                   int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7, double py7,
                   double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5,
                   int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6,
                   int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7,
                   int32_t fl7, double px9, double py9, double pb7, int32_t ex8, int32_t co8,
                   int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8);
  bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                   int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                   double py, double pw, double ph, double pd, double pa, const UString& pf,
                   const UString& ps, int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3,
                   int32_t fl3, double d1, int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4,
                   int32_t fl4, double d2, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5,
                   int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6,
                   int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7,
                   int32_t fl7, double px9, double py9, double pb7, int32_t ex8, int32_t co8,
                   int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8);

  // Solids of four, two (p1, p2, p2, p2) and three (p1, p2, p3, p1) corners.
  // fc is the solid's own colour (0xBBGGRR), used with colour number 10.
  bool AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, int32_t fc, double px1, double py1, double px2, double py2,
                   double px3, double py3, double px4, double py4);
  bool AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, int32_t fc, double px1, double py1, double px2, double py2);
  bool AddEntSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, int32_t fc, double px1, double py1, double px2, double py2,
                   double px3, double py3);
  bool AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                   double py2, double px3, double py3, double px4, double py4);
  bool AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                   double py2);
  bool AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                   double py2, double px3, double py3);

  // Curved solids: centre (px, py), radius pr, flattening ph, tilt pka, start
  // psa and sweep pda. SolidA fills an ellipse (whole, or the sector psa..pda),
  // SolidC an arc segment (tp 1), sector (tp 2), the area between the arc and
  // its end tangents (tp 3) or, for other tp, the whole ellipse; SolidD a ring
  // with inner radius pri (tp 2 selects the second ring style).
  bool AddEntSolidA(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                    int32_t fc, double px, double py, double pr, double ph, double pka);
  bool AddEntSolidA(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                    int32_t fc, double px, double py, double pr, double ph, double pka, double psa,
                    double pda);
  bool AddEntSolidC(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                    int32_t fc, double px, double py, double pr, double ph, double pka, double psa,
                    double pda, int32_t tp);
  bool AddEntSolidD(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                    int32_t fc, double px, double py, double pr, double pri, double ph, double pka,
                    double psa, double pda, int32_t tp);
  bool AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                    int32_t fl, int32_t fc, double px, double py, double pr, double ph, double pka);
  bool AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                    int32_t fl, int32_t fc, double px, double py, double pr, double ph, double pka,
                    double psa, double pda);
  bool AddBlkSolidC(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                    int32_t fl, int32_t fc, double px, double py, double pr, double ph, double pka,
                    double psa, double pda, int32_t tp);
  bool AddBlkSolidD(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                    int32_t fl, int32_t fc, double px, double py, double pr, double pri, double ph,
                    double pka, double psa, double pda, int32_t tp);

  // Block inserts of definition bn (an index) at (px, py), scaled by pbx/pby
  // and turned by pa degrees. fl bit 16 sets bit 0x40 of the pen style.
  bool AddEntBlock(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, int32_t bn, double px, double py, double pbx, double pby, double pa);
  // Also false when definition bdn would come to contain itself, directly or
  // through the definitions it inserts.
  bool AddBlkBlock(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, int32_t bn, double px, double py, double pbx, double pby,
                   double pa);

  // A new, empty block definition named ps (made unique; "@@SfigorgFlag@@" and
  // bf, 1..4 else 4, appended unless the name carries an "@@Sfig" part). Its
  // index is EntBlockDefN - 1 afterwards.
  bool AddBlkDef(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
                 int32_t bf, const UString& ps);

 protected:
  // The document's order count (n1 of its header) and definition count (n2).
  virtual int32_t& OrderCount() = 0;
  virtual int32_t& BlockDefCount() = 0;
  // The document's ten text types.
  virtual const std::vector<TEntJwwMojiType>& MojiTypes() const = 0;

  // Cuts the drawing's lists and every definition's to their counts.
  bool TrimLists();

 private:
  struct Target;
  Target DrawingTarget();
  bool DefTarget(int32_t bdn, Target& t);

  bool AppendLine(Target t, const TEntJwwLine& e);
  bool AppendEnko(Target t, const TEntJwwEnko& e);
  bool AppendTen(Target t, const TEntJwwTen& e);
  bool AppendMoji(Target t, const TEntJwwMoji& e);
  bool AppendSunpo(Target t, const TEntJwwSunpo& e);
  bool AppendSolid(Target t, const TEntJwwSolid& e);
  bool AppendBlock(Target t, const TEntJwwBlock& e);

  struct SunpoArgs;
  bool BuildSunpo(Target t, const SunpoArgs& a);
  bool BuildSunpoAt(Target t, SunpoArgs a, double px, double py);
  bool BuildSunpoD(Target t, SunpoArgs a, double px, double py, double d1, double d2);
  bool BuildMoji(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                 int32_t fl, int32_t ms, double px1, double py1, double px2, double py2, double pw,
                 double ph, double pd, double pa, const UString& pf, const UString& ps);
  bool BuildMojiAt(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, int32_t ms, double px, double py, double pw, double ph, double pd,
                   double pa, const UString& pf, const UString& ps);
  bool BuildSolid(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                  int32_t fl, int32_t fc, double px1, double py1, double px2, double py2,
                  double px3, double py3, double px4, double py4);
  bool BuildBlock(Target t, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                  int32_t fl, int32_t bn, double px, double py, double pbx, double pby, double pa);
  // Text type lookup: sizes and colour from type ms mod 10000, or ms rounded to
  // its 10000s.
  void ResolveMojiType(int32_t& ms, double& pw, double& ph, double& pd, int32_t& co,
                       bool clear_ms) const;
  // Whether an insert of definition number `number` reaches definition `to`,
  // directly or through the inserts of the definitions it reaches.
  bool DefReaches(uint32_t number, int32_t to) const;
};

// The text's start and end points for reference position code (1..9) at (px, py):
// length l along the writing direction, height h across, angle pa in degrees.
void MojiEndPoints(int32_t code, double px, double py, double l, double h, double pa, double& x1,
                   double& y1, double& x2, double& y2);

}  // namespace jwwkit
