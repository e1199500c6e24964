/*
 * Writes the BLOCKS and ENTITIES sections of a DXF file from a TDXFmodel, one record per stored
 * entity, in the AC1009 form or the R2000 form chosen by the writer's flags. WriteList walks a
 * list's order entries and hands each to a per-type writer. Every writer first asks Begin whether
 * the record belongs to the current pass and can be written; if not, Begin may only advance the
 * handle counter. Head writes the shared entity header, and LineType, Colour and Lineweight write
 * the optional property groups. Each record, block start and block end takes the next handle, so
 * the counter is state shared across all of them.
 */
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "common/strings.h"
#include "dxf/dxf_writer.h"

namespace jwwkit {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// A DXF reader cannot read "nan" or "inf": such records are left out.
bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Counts control characters, the ASCII space and the ideographic space U+3000 as blank. Text made
// only of these writes no TEXT record, and a style name made only of these writes no group 3.
bool Blank(UStringView s) {
  for (char16_t c : s)
    if (c > 0x20 && c != 0x3000) return false;
  return true;
}

// Scale factors within 1e-14 of 1 or 0 are left out, so the reader falls back to its default of 1.
// A zero scale therefore comes out as 1.
bool NearOneOrZero(double v) {
  return std::fabs(v - 1.0) <= 1.0E-14 || std::fabs(v) <= 1.0E-14;
}

}  // namespace

// ---------------------------------------------------------------- BLOCKS

void DxfWriter::BlockBegin(std::string_view name, int32_t owner, bool paper) {
  g_.Str(0, "BLOCK");
  // Block records take handles from the same counter as entities. In R2000 each one names its
  // owner through group 330.
  g_.Hex(5, static_cast<uint64_t>(Next()));
  if (r2000_) {
    g_.Hex(330, static_cast<uint64_t>(owner));
    g_.Str(100, "AcDbEntity");
  }
  if (paper) g_.Int(67, 1);
  g_.Str(8, "0");
  if (r2000_) g_.Str(100, "AcDbBlockBegin");
  // The name goes into both group 2 and group 3, with the base point at the origin and no flags.
  g_.Str(2, name);
  g_.Int(70, 0);
  g_.Point(10, 0, 0, 0);
  g_.Str(3, name);
  g_.Str(1, "");
}

void DxfWriter::BlockEnd(int32_t owner, bool paper) {
  g_.Str(0, "ENDBLK");
  g_.Hex(5, static_cast<uint64_t>(Next()));
  if (r2000_) {
    g_.Hex(330, static_cast<uint64_t>(owner));
    g_.Str(100, "AcDbEntity");
  }
  if (paper) g_.Int(67, 1);
  g_.Str(8, "0");
  if (r2000_) g_.Str(100, "AcDbBlockEnd");
}

void DxfWriter::Blocks() {
  g_.Str(0, "SECTION");
  g_.Str(2, "BLOCKS");
  // The model and paper space blocks stay empty, because their entities go to the ENTITIES section
  // in pass 0.
  BlockBegin("*Model_Space", m_.hn_blk + 1, false);
  BlockEnd(m_.hn_blk + 1, false);
  BlockBegin("*Paper_Space", m_.hn_blk + 2, true);
  BlockEnd(m_.hn_blk + 2, true);
  // Each further layout a gets block *Paper_Space{a-2} and only the entities whose space is a. For
  // example, a = 2 gives *Paper_Space0 with owner hn_blk + 3.
  for (int32_t a = 2; a <= ltn_; ++a) {
    const int32_t owner = m_.hn_blk + a + 1;
    BlockBegin("*Paper_Space" + std::to_string(a - 2), owner, false);
    WriteList(m_.de, a, owner);
    BlockEnd(owner, false);
  }
  for (size_t i = 0; i < m_.deBlockDef.size(); ++i) {
    // Owners carry on after the layouts. With ltn_ = 3, the last layout takes hn_blk + 4 and block
    // definition 0 takes hn_blk + 5.
    const int32_t owner = m_.hn_blk + ltn_ + 2 + static_cast<int32_t>(i);
    BlockBegin(block_[i], owner, false);
    // Block contents are written in pass 0, so only their entities in spaces 0 and 1 appear.
    WriteList(m_.deBlockDef[i].dm, 0, owner);
    BlockEnd(owner, false);
  }
  g_.Str(0, "ENDSEC");
}

void DxfWriter::Entities() {
  g_.Str(0, "SECTION");
  g_.Str(2, "ENTITIES");
  WriteList(m_.de, 0, 0);
  g_.Str(0, "ENDSEC");
}

void DxfWriter::WriteList(TDXF_EntityLists& l, int32_t f, int32_t o) {
  // Records come out in the order list, not store by store. A negative number marks an entry with
  // no record.
  for (const TDXF_EntNo& e : l.No) {
    if (e.no < 0) continue;
    const size_t i = static_cast<size_t>(e.no);
    // An order entry that points past its store is passed over.
    auto write = [&](auto& store, auto writer) {
      if (i < store.size()) (this->*writer)(store[i], f, o);
    };
    switch (e.tp) {
      case kDxfLine:
        write(l.Line, &DxfWriter::Line);
        break;
      case kDxfCircle:
        write(l.Circ, &DxfWriter::Circle);
        break;
      case kDxfArc:
        write(l.Arc, &DxfWriter::Arc);
        break;
      case kDxfEllipse:
        write(l.Elli, &DxfWriter::Ellipse);
        break;
      case kDxfPoint:
        write(l.Ten, &DxfWriter::Point);
        break;
      case kDxfSolid3:
        if (i < l.Sld3.size()) {
          const TDXF_Solid3& s = l.Sld3[i];
          // Corner 3 twice: a DXF solid always has four.
          const double c[8] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x3, s.y3};
          Solid(s.spc, s.lay, s.col, c, f, o);
        }
        break;
      case kDxfSolid4:
        if (i < l.Sld4.size()) {
          const TDXF_Solid4& s = l.Sld4[i];
          // The file's corner order is 1, 2, 4, 3.
          const double c[8] = {s.x1, s.y1, s.x2, s.y2, s.x4, s.y4, s.x3, s.y3};
          Solid(s.spc, s.lay, s.col, c, f, o);
        }
        break;
      case kDxfText:
        if (i < l.Moji.size()) Text(l, l.Moji[i], f, o);
        break;
      case kDxfImage:
        write(l.Imag, &DxfWriter::Image);
        break;
      case kDxfPolyline:
        if (i < l.PLin.size()) Polyline(l, l.PLin[i], f, o);
        break;
      case kDxfViewport:
        write(l.Vport, &DxfWriter::Viewport);
        break;
      case kDxfDimension:
        write(l.Dim, &DxfWriter::Dimension);
        break;
      case kDxfInsert:
        write(l.Block, &DxfWriter::Insert);
        break;
      default:
        break;
    }
  }
}

// Returns true when the record is to be written. Pass 0 takes spaces 0 and 1, pass 1 takes every
// space, and a pass of 2 or more takes only its own space. A record outside the pass returns false
// and leaves the counter alone. A record in the pass that is not writable, or any space above 1
// when r12_ is set, is skipped but still adds its handle count to DXFHnd, so later records keep
// the handles they would have had. Example: f = 2, spc = 3 returns false at once.
bool DxfWriter::Begin(int32_t f, int32_t spc, int32_t handles, bool writable) {
  if (!((f != 0 || spc <= 1) && (f < 2 || f == spc))) return false;
  if (writable && !(r12_ && spc > 1)) return true;
  m_.DXFHnd += handles;
  return false;
}

void DxfWriter::Head(const char* type, int32_t spc, std::string_view layer, int32_t o,
                     const char* subclass) {
  g_.Str(0, type);
  g_.Hex(5, static_cast<uint64_t>(Next()));
  if (r2000_) {
    g_.Hex(330, static_cast<uint64_t>(Owner(o, spc)));
    g_.Str(100, "AcDbEntity");
  }
  if (spc == 1) g_.Int(67, 1);
  g_.Str(8, layer);
  // A null subclass writes nothing, as in the AC1009 polyline that stands in for an ellipse.
  if (r2000_ && subclass) g_.Str(100, subclass);
}

void DxfWriter::LineType(int32_t typ) {
  // Type 0 writes no group 6, so the entity follows its layer. A value of -1 names ByBlock, and
  // any other value is a table row named by LtypeName.
  if (typ == 0) return;
  g_.Str(6, typ == -1 ? Lit("ByBlock") : LtypeName(typ));
}

void DxfWriter::Colour(int32_t col) {
  // Colour 0 is left out. A value of -1 becomes DXF colour 0, which means by block.
  if (col != 0) g_.Int(62, col == -1 ? 0 : col);
}

void DxfWriter::Lineweight(int32_t wid) {
  // A value of -1 becomes -2, the DXF by-block lineweight. AC1009 has no group 370.
  if (r2000_ && wid != 0) g_.Plain(370, wid == -1 ? -2 : wid);
}

void DxfWriter::Line(const TDXF_Line& r, int32_t f, int32_t o) {
  if (!Begin(f, r.spc, 1, Finite({r.x1, r.y1, r.x2, r.y2}))) return;
  Head("LINE", r.spc, LayerName(r.lay), o, "AcDbLine");
  LineType(r.typ);
  Colour(r.col);
  Lineweight(r.wid);
  g_.Point(10, r.x1, r.y1, 0);
  g_.Point(11, r.x2, r.y2, 0);
}

void DxfWriter::Circle(const TDXF_Circle& r, int32_t f, int32_t o) {
  if (!Begin(f, r.spc, 1, Finite({r.x, r.y, r.r}))) return;
  Head("CIRCLE", r.spc, LayerName(r.lay), o, "AcDbCircle");
  LineType(r.typ);
  Colour(r.col);
  Lineweight(r.wid);
  g_.Point(10, r.x, r.y, 0);
  g_.Real(40, r.r);
}

void DxfWriter::Arc(const TDXF_Arc& r, int32_t f, int32_t o) {
  if (!Begin(f, r.spc, 1, Finite({r.x, r.y, r.r, r.sa, r.da}))) return;
  double start = r.sa;
  // DXF arcs run counter-clockwise, so a negative sweep is written from its end back to its start.
  // Example: sa = 90, da = -45 gives end 45, then after the swap start 45 and end 90.
  double end = DxfNormalizeAngle(r.sa + r.da);
  if (r.da < 0) std::swap(start, end);
  Head("ARC", r.spc, LayerName(r.lay), o, "AcDbCircle");
  LineType(r.typ);
  Colour(r.col);
  Lineweight(r.wid);
  g_.Point(10, r.x, r.y, 0);
  g_.Real(40, r.r);
  if (r2000_) g_.Str(100, "AcDbArc");
  g_.Real(50, start);
  g_.Real(51, end);
}

void DxfWriter::Ellipse(const TDXF_Ellipse& r, int32_t f, int32_t o) {
  if (!Begin(f, r.spc, 1, Finite({r.x, r.y, r.r, r.he, r.sa, r.da, r.ka}))) return;
  // A sweep of about zero is taken to mean the whole ellipse.
  const bool whole = std::fabs(r.da) <= 1.0E-14;
  const double ck = std::cos(r.ka * kDegToRad), sk = std::sin(r.ka * kDegToRad);
  if (r2000_) {
    const double sa = whole ? 0.0 : r.sa;
    const double da = whole ? 360.0 : r.da;
    Head("ELLIPSE", r.spc, LayerName(r.lay), o, "AcDbEllipse");
    LineType(r.typ);
    Colour(r.col);
    Lineweight(r.wid);
    g_.Point(10, r.x, r.y, 0);
    // Group 11 is the major axis as a vector from the centre: length r, turned by ka. Group 40 is
    // he, the ratio of minor to major axis, the same factor the polyline form applies to the sine
    // term.
    g_.Point(11, r.r * ck, r.r * sk, 0);
    g_.Str(210, "0.0");
    g_.Str(220, "0.0");
    g_.Str(230, "1.0");
    g_.Real(40, r.he);
    // Parameters go out in radians, so a whole ellipse runs from 0 to 2 pi.
    g_.Real(41, sa * kDegToRad);
    g_.Real(42, (sa + da) * kDegToRad);
    return;
  }
  // AC1009 has no ellipse: a polyline through points of it, vertices without handles.
  Head("POLYLINE", r.spc, LayerName(r.lay), o, nullptr);
  LineType(r.typ);
  Colour(r.col);
  g_.Int(66, 1);
  g_.Point(10, 0, 0, 0);
  if (whole) g_.Int(70, 1);
  // A whole ellipse takes 72 vertices 5 degrees apart and is closed by flag 70. A part takes 73
  // vertices so that both ends are included; for example, da = 90 gives steps of 1.25 degrees
  // ending at sa + 90.
  const int n = whole ? 72 : 73;
  const double step = whole ? 5.0 : r.da / 72;
  const double from = whole ? 0.0 : r.sa;
  const std::string& layer = LayerName(r.lay);
  for (int k = 0; k < n; ++k) {
    const double t = (from + step * k) * kDegToRad;
    // The point on the unrotated ellipse is turned by ka, then moved to the centre.
    const double px = r.r * std::cos(t), py = r.r * r.he * std::sin(t);
    g_.Str(0, "VERTEX");
    g_.Str(8, layer);
    g_.Point(10, r.x + px * ck - py * sk, r.y + px * sk + py * ck, 0);
  }
  g_.Str(0, "SEQEND");
  g_.Str(8, layer);
}

void DxfWriter::BlockInsert(int32_t spc, int32_t lay, int32_t col, int32_t wid,
                            std::string_view name, double x, double y, double a, double ba,
                            int32_t o) {
  Head("INSERT", spc, LayerName(lay), o, "AcDbBlockReference");
  g_.Str(2, name);
  // The line type is always row 1, whatever the point carries.
  g_.Str(6, LtypeName(1));
  Colour(col);
  Lineweight(wid);
  g_.Point(10, x, y, 0);
  if (!NearOneOrZero(ba)) {
    g_.Real(41, ba);
    g_.Real(42, ba);
  }
  if (std::fabs(a) > 1.0E-10) g_.Real(50, a);
}

void DxfWriter::Point(const TDXF_Ten& r, int32_t f, int32_t o) {
  // Marker codes stand for blocks; other points follow the model's point conversion.
  int32_t block = -1;
  bool insert = false;
  // Codes 1 to 11 and the negative codes -1, -2 and -4 to -7 pick marker blocks. Codes 0, -3 and
  // any others fall through to the model's point conversion: a block for 2 to 6, a circle for 1,
  // and otherwise a plain POINT.
  if (r.cod >= 1 && r.cod <= 11) {
    block = marker_[r.cod];
    insert = true;
  } else if (r.cod == -1 || r.cod == -2 || (r.cod <= -4 && r.cod >= -7)) {
    block = marker_neg_[-r.cod];
    insert = true;
  } else if (m_.tentyp >= 2 && m_.tentyp <= 6) {
    // A point-block index outside the block names gives -1, and the point is then skipped.
    block = m_.tenidx < static_cast<int32_t>(block_.size()) ? m_.tenidx : -1;
    insert = true;
  }
  const bool circle = !insert && m_.tentyp == 1;
  const bool finite = Finite({r.x, r.y, r.a, r.ba}) && (!circle || std::isfinite(m_.tenrad * r.ba));
  // An insert without a block is skipped but keeps its handle.
  if (!Begin(f, r.spc, 1, finite && (!insert || block >= 0))) return;
  if (insert) {
    BlockInsert(r.spc, r.lay, r.col, r.wid, block_[static_cast<size_t>(block)], r.x, r.y, r.a, r.ba,
                o);
  } else if (circle) {
    Head("CIRCLE", r.spc, LayerName(r.lay), o, "AcDbCircle");
    g_.Str(6, LtypeName(1));
    Colour(r.col);
    Lineweight(r.wid);
    g_.Point(10, r.x, r.y, 0);
    g_.Real(40, m_.tenrad * r.ba);
  } else {
    Head("POINT", r.spc, LayerName(r.lay), o, "AcDbPoint");
    Colour(r.col);
    g_.Point(10, r.x, r.y, 0);
  }
}

void DxfWriter::Solid(int32_t spc, int32_t lay, int32_t col, const double* c, int32_t f,
                      int32_t o) {
  if (!Begin(f, spc, 1, Finite({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}))) return;
  Head("SOLID", spc, LayerName(lay), o, "AcDbTrace");
  Colour(col);
  for (int k = 0; k < 4; ++k)
    g_.Point(10 + k, c[2 * k], c[2 * k + 1], 0);
}

void DxfWriter::Text(const TDXF_EntityLists& l, const TDXF_Moji& r, int32_t f, int32_t o) {
  // A height of 0 makes w / h infinite or NaN, so such text is dropped, keeping its handle.
  const bool finite = Finite({r.x1, r.y1, r.x2, r.y2, r.h, r.a, r.w / r.h});
  const UStringView text = l.Text(r);
  if (!Begin(f, r.spc, 1, finite && !Blank(text))) return;
  int32_t k = r.typ;
  // Style 1 chooses row 3 for odd typ and row 2 for even. Style 2 maps the font number through
  // font_style_, using row 0 when the number is out of range. Any other style uses typ directly.
  if (m_.mojistyle == 1) {
    k = (r.typ & 1) != 0 ? 3 : 2;
  } else if (m_.mojistyle == 2) {
    k = r.fo >= 0 && static_cast<size_t>(r.fo) < font_style_.size()
            ? font_style_[static_cast<size_t>(r.fo)]
            : 0;
  }
  Head("TEXT", r.spc, LayerName(r.lay), o, "AcDbText");
  Colour(r.col);
  g_.Point(10, r.x1, r.y1, 0);
  g_.Real(40, r.h);
  g_.Str(1, Text(text));
  g_.Real(50, r.a);
  g_.Real(41, r.w / r.h);
  if (r.syat) g_.Str(51, "28.0");
  // A row that does not exist falls back to the first style.
  if (k >= 0 && static_cast<size_t>(k) < style_.size())
    g_.Str(7, style_[static_cast<size_t>(k)]);
  else
    g_.Str(7, style_.empty() ? Lit("Standard") : style_[0]);
  // Horizontal justification 3 (aligned) is used for vertical text and 5 (fit) otherwise. Both
  // place the text between group 10 and group 11.
  g_.Int(72, r.tate ? 3 : 5);
  g_.Point(11, r.x2, r.y2, 0);
  if (r2000_) g_.Str(100, "AcDbText");
}

void DxfWriter::Image(TDXF_Image& r, int32_t f, int32_t o) {
  // AC1009 files and images without a file name get -1 and are skipped.
  const int32_t entry = r2000_ && !Blank(r.fna) ? m_.GetFList(r.fna) : -1;
  const double ca = std::cos(r.a * kDegToRad), sa = std::sin(r.a * kDegToRad);
  const double cb = std::cos((r.a + 90) * kDegToRad), sb = std::sin((r.a + 90) * kDegToRad);
  // The u and v vectors are the size of one pixel in drawing units along the angle and across it.
  // Example: sx = 100, ix = 200, a = 0 gives u = (0.5, 0). An ix of 0 makes them infinite, and the
  // image is dropped.
  const double ux = ca * r.sx / r.ix, uy = sa * r.sx / r.ix;
  const double vx = cb * r.sy / r.iy, vy = sb * r.sy / r.iy;
  const bool finite = Finite({r.x, r.y, r.ix, r.iy, ux, uy, vx, vy});
  // Two handles are used: one for the image and one for its reactor.
  if (!Begin(f, r.spc, 2, finite && entry >= 0)) return;
  r.hnd = Next();
  g_.Str(0, "IMAGE");
  g_.Hex(5, static_cast<uint64_t>(r.hnd));
  g_.Hex(330, static_cast<uint64_t>(Owner(o, r.spc)));
  g_.Str(100, "AcDbEntity");
  if (r.spc == 1) g_.Int(67, 1);
  g_.Str(8, LayerName(r.lay));
  g_.Int9(92, 0);
  g_.Str(100, "AcDbRasterImage");
  g_.Int9(90, 0);
  g_.Point(10, r.x, r.y, 0);
  g_.Point(11, ux, uy, 0);
  g_.Point(12, vx, vy, 0);
  g_.Point2(13, r.ix, r.iy);
  // Group 340 points at the image-definition handle of this image's file entry.
  g_.Hex(340, static_cast<uint64_t>(m_.deFList[static_cast<size_t>(entry)].hnd));
  g_.Int(70, 7);
  g_.Int(280, 0);
  g_.Int(281, 50);
  g_.Int(282, 50);
  g_.Int(283, 0);
  g_.Hex(360, static_cast<uint64_t>(Next()));  // its reactor, hnd + 1
  g_.Int(71, 1);
  g_.Int9(91, 2);
  // The rectangular clip boundary runs from corner to corner in pixel coordinates, half a pixel
  // outside the first and last pixel centres.
  g_.Point2(14, -0.5, -0.5);
  g_.Point2(14, r.ix - 0.5, r.iy - 0.5);
}

void DxfWriter::Polyline(const TDXF_EntityLists& l, const TDXF_PLine& r, int32_t f, int32_t o) {
  const std::span<const TDXF_PLinePoint> v = l.Vertices(r);
  bool finite = Finite({r.wd1, r.wd2});
  for (const TDXF_PLinePoint& p : v)
    finite = finite && Finite({p.x, p.y, std::tan(p.a / 4)});
  // Handles used are the head, one for each of the vn vertices, and SEQEND.
  if (!Begin(f, r.spc, r.vn + 2, finite)) return;
  // This is read before Head takes a handle, and it is the handle the vertices and SEQEND name as
  // their owner.
  const int32_t poly = m_.DXFHnd;
  const std::string& layer = LayerName(r.lay);
  Head("POLYLINE", r.spc, layer, o, "AcDb2dPolyline");
  g_.Int(66, 1);
  LineType(r.typ);
  Colour(r.col);
  Lineweight(r.wid);
  g_.Point(10, 0, 0, 0);
  if (r.clf) g_.Int(70, 1);
  if (r.wd1 > 1.0E-12) g_.Real(40, r.wd1);
  if (r.wd2 > 1.0E-12) g_.Real(41, r.wd2);
  auto sub_head = [&](const char* type) {
    g_.Str(0, type);
    g_.Hex(5, static_cast<uint64_t>(Next()));
    if (r2000_) {
      g_.Hex(330, static_cast<uint64_t>(poly));
      g_.Str(100, "AcDbEntity");
    }
    if (r.spc == 1) g_.Int(67, 1);
    g_.Str(8, layer);
  };
  for (const TDXF_PLinePoint& p : v) {
    sub_head("VERTEX");
    if (r2000_) {
      g_.Str(100, "AcDbVertex");
      g_.Str(100, "AcDb2dVertex");
    }
    g_.Point(10, p.x, p.y, 0);
    // The bulge is tan of a quarter of the arc's included angle. An angle of pi gives 1, a half
    // circle; straight segments write no group 42.
    if (std::fabs(p.a) > 1.0E-12) g_.Real(42, std::tan(p.a / 4));
  }
  sub_head("SEQEND");
}

void DxfWriter::Viewport(const TDXF_ViewPort& r, int32_t f, int32_t o) {
  const bool finite = Finite({r.cx, r.cy, r.w, r.h, r.vx, r.vy, r.vh});
  // Only viewports in a paper space are written.
  if (!Begin(f, r.spc, 1, finite && r.spc != 0)) return;
  Head("VIEWPORT", r.spc, "VP", o, "AcDbViewport");
  g_.Point(10, r.cx, r.cy, 0);
  g_.Real(40, r.w);
  g_.Real(41, r.h);
  g_.Int(68, r.id);
  g_.Int(69, r.id);
  if (r2000_) {
    g_.Point2(12, r.vx, r.vy);
    g_.Point2(13, 0, 0);
    g_.Point2(14, 1, 1);
    g_.Point2(15, 0, 0);
    g_.Point(16, 0, 0, 1);
    g_.Point(17, 0, 0, 0);
    g_.Real(42, 50);
    g_.Real(43, 0);
    g_.Real(44, 0);
    g_.Real(45, r.vh);
    g_.Real(50, 0);
    g_.Real(51, 0);
    g_.Int(72, 100);
    g_.Int9(90, 33120);
    g_.Str(1, "");
    g_.Int(71, 1);
    g_.Int(74, 0);
    UcsGroups();
    return;
  }
  // The AC1009 form has no VIEWPORT groups for the view, so the view height and centre travel in
  // the ACAD MVIEW extended data.
  g_.Str(1001, "ACAD");
  g_.Str(1000, "MVIEW");
  g_.Str(1002, "{");
  g_.Int(1070, 16);
  g_.Point(1010, 0, 0, 0);
  g_.Point(1010, 0, 0, 1);
  for (double v : {0.0, r.vh, r.vx, r.vy, 50.0, 0.0, 0.0})
    g_.Real(1040, v);
  for (int32_t v : {16, 100, 0, 3, 0, 0, 0, 0})
    g_.Int(1070, v);
  for (double v : {0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0})
    g_.Real(1040, v);
  g_.Int(1070, 0);
  g_.Str(1002, "{");
  g_.Str(1002, "}");
  g_.Str(1002, "}");
}

void DxfWriter::Dimension(const TDXF_Dimension& r, int32_t f, int32_t o) {
  const bool known = r.bln >= 0 && static_cast<size_t>(r.bln) < block_.size();
  bool finite = Finite({r.x0, r.y0, r.x1, r.y1, r.hang, r.sang, r.hlen, r.ang});
  if (r.fl3) finite = finite && Finite({r.x3, r.y3});
  if (r.fl4) finite = finite && Finite({r.x4, r.y4});
  if (r.fl5) finite = finite && Finite({r.x5, r.y5});
  if (r.fl6) finite = finite && Finite({r.x6, r.y6});
  if (!Begin(f, r.spc, 1, finite && known)) return;
  // This keeps the type bits non-negative. For example, stp = 33 gives 1 (aligned), and stp = -3
  // gives 5.
  const int32_t kind = ((r.stp % 8) + 8) % 8;
  Head("DIMENSION", r.spc, LayerName(r.lay), o, "AcDbDimension");
  g_.Str(2, block_[static_cast<size_t>(r.bln)]);
  LineType(r.typ);
  Colour(r.col);
  Lineweight(r.wid);
  g_.Point(10, r.x0, r.y0, 0);
  g_.Point(11, r.x1, r.y1, 0);
  g_.Int(70, r.stp);
  g_.Int(71, r.bas);
  g_.Str(1, Text(r.str));
  if (r2000_) {
    // One subclass per dimension type, indexed by kind. Type 7 writes none.
    static constexpr const char* kSubclass[8] = {
        "AcDbAlignedDimension",      "AcDbAlignedDimension",
        "AcDb2LineAngularDimension", "AcDbDiametricDimension",
        "AcDbRadialDimension",       "AcDb3PointAngularDimension",
        "AcDbOrdinateDimension",     nullptr};
    if (kSubclass[kind]) g_.Str(100, kSubclass[kind]);
  }
  if (r12_ && r.hang > -1.0E-10) g_.Real(52, r.hang);
  g_.Real(53, r.sang);
  if (!Blank(r.sst)) g_.Str(3, Name(r.sst));
  if (r.fl3) g_.Point(13, r.x3, r.y3, 0);
  if (r.fl4) g_.Point(14, r.x4, r.y4, 0);
  if (r.fl5) g_.Point(15, r.x5, r.y5, 0);
  if (r.fl6) g_.Point(16, r.x6, r.y6, 0);
  if (r.hlen > -1.0E-10) g_.Real(40, r.hlen);
  // Kind 0 is a rotated linear dimension, which adds its angle and a second subclass after the
  // aligned one.
  if (kind == 0) {
    g_.Real(50, r.ang);
    if (r2000_) g_.Str(100, "AcDbRotatedDimension");
  }
}

void DxfWriter::Insert(const TDXF_Block& r, int32_t f, int32_t o) {
  const bool known = r.bln >= 0 && static_cast<size_t>(r.bln) < block_.size();
  if (!Begin(f, r.spc, 1, known && Finite({r.x, r.y, r.a, r.bx, r.by}))) return;
  Head("INSERT", r.spc, LayerName(r.lay), o, "AcDbBlockReference");
  g_.Str(2, block_[static_cast<size_t>(r.bln)]);
  LineType(r.typ);
  Colour(r.col);
  Lineweight(r.wid);
  g_.Point(10, r.x, r.y, 0);
  // Each scale is written only when it is not near 1 or 0, and the rotation only when it is above
  // 1e-14.
  if (!NearOneOrZero(r.bx)) g_.Real(41, r.bx);
  if (!NearOneOrZero(r.by)) g_.Real(42, r.by);
  if (std::fabs(r.a) > 1.0E-14) g_.Real(50, r.a);
}

}  // namespace jwwkit
