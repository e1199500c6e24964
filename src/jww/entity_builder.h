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

// The arguments of the adding methods, one struct per form, so that a call
// names every value: doc.AddEntLine({.co = 2, .tp = 1, .px2 = 100}). What a call
// leaves out is 0 or empty. Where a method has several forms, the call names
// the struct: doc.AddEntSolid(Solid3Args{...}). Every struct begins with the
// attributes:
//   cn group, lg/ly layer group and layer, co colour, tp line type (or the
//   kind's own code), wd width, fl flags.

struct LineArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
};

// Centre, radius pr, flattening ph, start psa, sweep pda, tilt pka.
struct ArcArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px = 0, py = 0, pr = 0, ph = 0, psa = 0, pda = 0, pka = 0;
};

// tp is the marker code, pa its angle, pb its scale.
struct TenArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px = 0, py = 0, pa = 0, pb = 0;
};

// A text by its two end points.
struct MojiArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0, ms = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0, pw = 0, ph = 0, pd = 0, pa = 0;
  UString pf{}, ps{};
};

// A text placed at (px, py) by its reference position tp.
struct MojiAtArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0, ms = 0;
  double px = 0, py = 0, pw = 0, ph = 0, pd = 0, pa = 0;
  UString pf{}, ps{};
};

// A dimension is a dimension line (co, tp, wd, fl, p1-p2) and its text (co2,
// tp2, wd2, fl2, ms, the text's place, sizes pw/ph/pd, angle pa, font pf, text
// ps). An SXF dimension adds extension lines (Ho1, Ho2), end points at p1 and
// p2 (Te1, Te2) and reference points (Kt1, Kt2). A part whose ex is 0 stays
// empty; when every ex is 0 the dimension is not an SXF one.
struct SunpoExtLine {
  int32_t ex = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
};
// An extension line whose ends the builder computes.
struct SunpoExtPen {
  int32_t ex = 0, co = 0, tp = 0, wd = 0, fl = 0;
};
// tp is the marker code, pb its scale; ex 1 and 2 point the marker opposite ways.
struct SunpoEndPoint {
  int32_t ex = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double pb = 0;
};
struct SunpoRefPoint {
  int32_t ex = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px = 0, py = 0, pb = 0;
};

// The text by its two end points.
struct SunpoArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  int32_t co2 = 0, tp2 = 0, wd2 = 0, fl2 = 0, ms = 0;
  double px3 = 0, py3 = 0, px4 = 0, py4 = 0, pw = 0, ph = 0, pd = 0, pa = 0;
  UString pf{}, ps{};
  SunpoExtLine Ho1{}, Ho2{};
  SunpoEndPoint Te1{}, Te2{};
  SunpoRefPoint Kt1{}, Kt2{};
};

// The text placed at (px, py) by its reference position tp2.
struct SunpoAtArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  int32_t co2 = 0, tp2 = 0, wd2 = 0, fl2 = 0, ms = 0;
  double px = 0, py = 0, pw = 0, ph = 0, pd = 0, pa = 0;
  UString pf{}, ps{};
  SunpoExtLine Ho1{}, Ho2{};
  SunpoEndPoint Te1{}, Te2{};
  SunpoRefPoint Kt1{}, Kt2{};
};

// The text at (px, py) as in SunpoAtArgs; the extension lines run from the
// reference points toward the dimension line's ends, each starting d1 from its
// reference point and ending d2 past its end.
struct SunpoFromRefArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  int32_t co2 = 0, tp2 = 0, wd2 = 0, fl2 = 0, ms = 0;
  double px = 0, py = 0, pw = 0, ph = 0, pd = 0, pa = 0;
  UString pf{}, ps{};
  SunpoExtPen Ho1{};
  double d1 = 0;
  SunpoExtPen Ho2{};
  double d2 = 0;
  SunpoEndPoint Te1{}, Te2{};
  SunpoRefPoint Kt1{}, Kt2{};
};

// Solids of four, two (p1, p2, p2, p2) and three (p1, p2, p3, p1) corners. fc
// is the solid's own colour (0xBBGGRR), used with colour number 10.
struct SolidArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0, fc = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0, px3 = 0, py3 = 0, px4 = 0, py4 = 0;
};
struct Solid2Args {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0, fc = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
};
struct Solid3Args {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0, fc = 0;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0, px3 = 0, py3 = 0;
};

// Curved solids: centre (px, py), radius pr, flattening ph, tilt pka, start
// psa and sweep pda, in degrees; fc as for solids.
// A whole filled ellipse.
struct SolidAArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, wd = 0, fl = 0, fc = 0;
  double px = 0, py = 0, pr = 0, ph = 0, pka = 0;
};
// A filled sector psa..pda of an ellipse.
struct SolidASectorArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, wd = 0, fl = 0, fc = 0;
  double px = 0, py = 0, pr = 0, ph = 0, pka = 0, psa = 0, pda = 0;
};
// An arc segment (tp 1), sector (tp 2), the area between the arc and its end
// tangents (tp 3) or, for other tp, the whole ellipse.
struct SolidCArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, wd = 0, fl = 0, fc = 0;
  double px = 0, py = 0, pr = 0, ph = 0, pka = 0, psa = 0, pda = 0;
  int32_t tp = 0;
};
// A ring with inner radius pri (tp 2 selects the second ring style).
struct SolidDArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, wd = 0, fl = 0, fc = 0;
  double px = 0, py = 0, pr = 0, pri = 0, ph = 0, pka = 0, psa = 0, pda = 0;
  int32_t tp = 0;
};

// An insert of definition bn (an index) at (px, py), scaled by pbx/pby and
// turned by pa degrees.
struct BlockArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0, bn = 0;
  double px = 0, py = 0, pbx = 0, pby = 0, pa = 0;
};

// A block definition named ps, of kind bf.
struct BlkDefArgs {
  int32_t cn = 0, lg = 0, ly = 0, co = 0, tp = 0, wd = 0, fl = 0, bf = 0;
  UString ps{};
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
  bool AddEntLine(const LineArgs& a);
  bool AddBlkLine(int32_t bdn, const LineArgs& a);

  // Arcs. fl bit 8 makes a full circle.
  bool AddEntArc(const ArcArgs& a);
  bool AddBlkArc(int32_t bdn, const ArcArgs& a);

  // Points: tp is the marker code (-7..11, else 0). fl bit 8 makes a temporary
  // point.
  bool AddEntTen(const TenArgs& a);
  bool AddBlkTen(int32_t bdn, const TenArgs& a);

  // Texts: tp is the reference position (1..9: bottom-left ... top-right), ms the
  // text kind (ms mod 10000 in 1..10 takes size, spacing and colour from that
  // text type), pw/ph/pd character width, height and spacing, pa the angle in
  // degrees, pf the font, ps the text. The point form places the text at
  // (px, py) by its reference position; fl bit 4 marks vertical text.
  bool AddEntMoji(const MojiArgs& a);
  bool AddEntMoji(const MojiAtArgs& a);
  bool AddBlkMoji(int32_t bdn, const MojiArgs& a);
  bool AddBlkMoji(int32_t bdn, const MojiAtArgs& a);

  // Dimensions, in the three forms of their arguments.
  bool AddEntSunpo(const SunpoArgs& a);
  bool AddEntSunpo(const SunpoAtArgs& a);
  bool AddEntSunpo(const SunpoFromRefArgs& a);
  bool AddBlkSunpo(int32_t bdn, const SunpoArgs& a);
  bool AddBlkSunpo(int32_t bdn, const SunpoAtArgs& a);
  bool AddBlkSunpo(int32_t bdn, const SunpoFromRefArgs& a);

  // Solids and curved solids.
  bool AddEntSolid(const SolidArgs& a);
  bool AddEntSolid(const Solid2Args& a);
  bool AddEntSolid(const Solid3Args& a);
  bool AddBlkSolid(int32_t bdn, const SolidArgs& a);
  bool AddBlkSolid(int32_t bdn, const Solid2Args& a);
  bool AddBlkSolid(int32_t bdn, const Solid3Args& a);
  bool AddEntSolidA(const SolidAArgs& a);
  bool AddEntSolidA(const SolidASectorArgs& a);
  bool AddEntSolidC(const SolidCArgs& a);
  bool AddEntSolidD(const SolidDArgs& a);
  bool AddBlkSolidA(int32_t bdn, const SolidAArgs& a);
  bool AddBlkSolidA(int32_t bdn, const SolidASectorArgs& a);
  bool AddBlkSolidC(int32_t bdn, const SolidCArgs& a);
  bool AddBlkSolidD(int32_t bdn, const SolidDArgs& a);

  // Block inserts. fl bit 16 sets bit 0x40 of the pen style.
  bool AddEntBlock(const BlockArgs& a);
  // Also false when definition bdn would come to contain itself, directly or
  // through the definitions it inserts.
  bool AddBlkBlock(int32_t bdn, const BlockArgs& a);

  // A new, empty block definition named ps (made unique; "@@SfigorgFlag@@" and
  // bf, 1..4 else 4, appended unless the name carries an "@@Sfig" part). Its
  // index is EntBlockDefN - 1 afterwards.
  bool AddBlkDef(const BlkDefArgs& a);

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

  // The record each form of arguments describes, appended to t.
  bool Build(Target t, const LineArgs& a);
  bool Build(Target t, const ArcArgs& a);
  bool Build(Target t, const TenArgs& a);
  bool Build(Target t, const MojiArgs& a);
  bool Build(Target t, const MojiAtArgs& a);
  bool Build(Target t, const SunpoArgs& a);
  bool Build(Target t, const SunpoAtArgs& a);
  bool Build(Target t, const SunpoFromRefArgs& a);
  bool Build(Target t, const SolidArgs& a);
  bool Build(Target t, const BlockArgs& a);
  // What every AddEnt... and AddBlk... method does: the record of a, appended
  // to t, to the drawing, or to definition bdn (false for a bad index).
  template <class Args>
  bool Add(Target t, const Args& a);
  template <class Args>
  bool Add(const Args& a);
  template <class Args>
  bool Add(int32_t bdn, const Args& a);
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
