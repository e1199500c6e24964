/*
 * Turns a TDXFmodel into DXF text through a ByteWriter in one of three forms (AC1009, AC1015 or
 * AC1021), chosen from the model's Ver when the writer is built. SaveDXF and SaveDXFToBuffer reset
 * the model's state and run Write, which emits the header, classes, tables, blocks, entities and
 * objects in file order. Handles are numbered from the model's DXFHnd: Write reserves the low ones
 * for fixed objects, and ComputeHandleSeed predicts the final count for $HANDSEED and numbers the
 * image definitions. Later sections reuse handles stored by earlier ones, such as hn_blk. Names
 * are encoded once in the constructor, in CP932 or UTF-8, and uppercased for AC1009.
 */
#include "dxf/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "common/byte_io.h"
#include "common/document_output.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/strings.h"

namespace jwwkit {
namespace {

constexpr double kPi = std::numbers::pi;

// The forms a variable appears in: kAll is every form, k2000 is AC1015 and AC1021, k2007 is AC1021
// only, and kR12 is AC1009 only.
enum Tag : uint8_t { kAll, k2000, k2007, kR12 };
// kCalc variables store no value; Header computes each one by name.
enum Kind : uint8_t { kCalc, kInt, kReal, kLit, kName, kPt3, kPt2 };

// kind says how the variable is written. code is the group code for kInt, kReal, kLit and kName;
// a, b and c hold the number or point, and s holds the text. Both point kinds always write at
// group 10.
struct HeaderVar {
  const char* name;
  Tag tag;
  Kind kind;
  int16_t code = 0;
  double a = 0, b = 0, c = 0;
  const char* s = nullptr;
};

// Every header variable in file order; kCalc ones take their values from the model.
const HeaderVar kHeaderVars[] = {
    {"$ACADVER", kAll, kCalc},
    {"$ACADMAINTVER", k2000, kCalc},
    {"$DWGCODEPAGE", kAll, kLit, 3, 0, 0, 0, "ANSI_932"},
    {"$LASTSAVEDBY", k2007, kLit, 1, 0, 0, 0, "Tarvex"},
    {"$INSBASE", kAll, kPt3, 10, 0, 0, 0},
    {"$EXTMIN", kAll, kCalc},
    {"$EXTMAX", kAll, kCalc},
    {"$LIMMIN", kAll, kPt2, 10, 0, 0},
    {"$LIMMAX", kAll, kCalc},
    {"$ORTHOMODE", kAll, kInt, 70, 0},
    {"$REGENMODE", kAll, kInt, 70, 1},
    {"$FILLMODE", kAll, kInt, 70, 1},
    {"$QTEXTMODE", kAll, kInt, 70, 0},
    {"$MIRRTEXT", kAll, kInt, 70, 0},
    {"$DRAGMODE", kR12, kInt, 70, 2},
    {"$LTSCALE", kAll, kCalc},
    {"$OSMODE", kR12, kInt, 70, 37},
    {"$ATTMODE", kAll, kInt, 70, 1},
    {"$TEXTSIZE", kAll, kReal, 40, 2.5},
    {"$TRACEWID", kAll, kLit, 40, 0, 0, 0, "1.0"},
    {"$TEXTSTYLE", kAll, kName, 7, 0, 0, 0, "Standard"},
    {"$CLAYER", kAll, kLit, 8, 0, 0, 0, "0"},
    {"$CELTYPE", kAll, kName, 6, 0, 0, 0, "ByLayer"},
    {"$CECOLOR", kAll, kInt, 62, 256},
    {"$CELTSCALE", k2000, kReal, 40, 1},
    {"$DISPSILH", k2000, kInt, 70, 0},
    {"$DIMSCALE", kAll, kReal, 40, 1},
    {"$DIMASZ", kAll, kReal, 40, 2.5},
    {"$DIMEXO", kAll, kReal, 40, 0.625},
    {"$DIMDLI", kAll, kReal, 40, 3.75},
    {"$DIMRND", kAll, kReal, 40, 0},
    {"$DIMDLE", kAll, kReal, 40, 0},
    {"$DIMEXE", kAll, kReal, 40, 1.25},
    {"$DIMTP", kAll, kReal, 40, 0},
    {"$DIMTM", kAll, kReal, 40, 0},
    {"$DIMTXT", kAll, kReal, 40, 2.5},
    {"$DIMCEN", kAll, kReal, 40, 2.5},
    {"$DIMTSZ", kAll, kReal, 40, 0},
    {"$DIMTOL", kAll, kInt, 70, 0},
    {"$DIMLIM", kAll, kInt, 70, 0},
    {"$DIMTIH", kAll, kInt, 70, 0},
    {"$DIMTOH", kAll, kInt, 70, 0},
    {"$DIMSE1", kAll, kInt, 70, 0},
    {"$DIMSE2", kAll, kInt, 70, 0},
    {"$DIMTAD", kAll, kInt, 70, 1},
    {"$DIMZIN", kAll, kInt, 70, 8},
    {"$DIMBLK", kAll, kLit, 1, 0, 0, 0, ""},
    {"$DIMASO", kAll, kInt, 70, 1},
    {"$DIMSHO", kAll, kInt, 70, 1},
    {"$DIMPOST", kAll, kLit, 1, 0, 0, 0, ""},
    {"$DIMAPOST", kAll, kLit, 1, 0, 0, 0, ""},
    {"$DIMALT", kAll, kInt, 70, 0},
    {"$DIMALTD", kAll, kInt, 70, 3},
    {"$DIMALTF", kAll, kReal, 40, 0.03937007874016},
    {"$DIMLFAC", kAll, kReal, 40, 1},
    {"$DIMTOFL", kAll, kInt, 70, 1},
    {"$DIMTVP", kAll, kReal, 40, 0},
    {"$DIMTIX", kAll, kInt, 70, 0},
    {"$DIMSOXD", kAll, kInt, 70, 0},
    {"$DIMSAH", kAll, kInt, 70, 0},
    {"$DIMBLK1", kAll, kLit, 1, 0, 0, 0, ""},
    {"$DIMBLK2", kAll, kLit, 1, 0, 0, 0, ""},
    {"$DIMSTYLE", kAll, kName, 2, 0, 0, 0, "ISO-25"},
    {"$DIMCLRD", kAll, kInt, 70, 0},
    {"$DIMCLRE", kAll, kInt, 70, 0},
    {"$DIMCLRT", kAll, kInt, 70, 0},
    {"$DIMTFAC", kAll, kReal, 40, 1},
    {"$DIMGAP", kAll, kReal, 40, 0.625},
    {"$DIMJUST", k2000, kInt, 70, 0},
    {"$DIMSD1", k2000, kInt, 70, 0},
    {"$DIMSD2", k2000, kInt, 70, 0},
    {"$DIMTOLJ", k2000, kInt, 70, 0},
    {"$DIMTZIN", k2000, kInt, 70, 8},
    {"$DIMALTZ", k2000, kInt, 70, 0},
    {"$DIMALTTZ", k2000, kInt, 70, 0},
    {"$DIMUPT", k2000, kInt, 70, 0},
    {"$DIMDEC", k2000, kInt, 70, 2},
    {"$DIMTDEC", k2000, kInt, 70, 2},
    {"$DIMALTU", k2000, kInt, 70, 2},
    {"$DIMALTTD", k2000, kInt, 70, 3},
    {"$DIMTXSTY", k2000, kLit, 7, 0, 0, 0, "Standard"},
    {"$DIMAUNIT", k2000, kInt, 70, 0},
    {"$DIMADEC", k2000, kInt, 70, 0},
    {"$DIMALTRND", k2000, kReal, 40, 0},
    {"$DIMAZIN", k2000, kInt, 70, 0},
    {"$DIMDSEP", k2000, kInt, 70, 44},
    {"$DIMATFIT", k2000, kInt, 70, 3},
    {"$DIMFRAC", k2000, kInt, 70, 0},
    {"$DIMLDRBLK", k2000, kLit, 1, 0, 0, 0, ""},
    {"$DIMLUNIT", k2000, kInt, 70, 2},
    {"$DIMLWD", k2000, kInt, 70, -2},
    {"$DIMLWE", k2000, kInt, 70, -2},
    {"$DIMTMOVE", k2000, kInt, 70, 0},
    {"$DIMFXL", k2007, kReal, 40, 1},
    {"$DIMFXLON", k2007, kInt, 70, 0},
    {"$DIMJOGANG", k2007, kReal, 40, kPi / 4},
    {"$DIMTFILL", k2007, kInt, 70, 0},
    {"$DIMTFILLCLR", k2007, kInt, 70, 0},
    {"$DIMARCSYM", k2007, kInt, 70, 0},
    {"$DIMLTYPE", k2007, kLit, 6, 0, 0, 0, ""},
    {"$DIMLTEX1", k2007, kLit, 6, 0, 0, 0, ""},
    {"$DIMLTEX2", k2007, kLit, 6, 0, 0, 0, ""},
    {"$LUNITS", kAll, kInt, 70, 2},
    {"$LUPREC", kAll, kInt, 70, 4},
    {"$SKETCHINC", kAll, kReal, 40, 1},
    {"$FILLETRAD", kAll, kReal, 40, 0},
    {"$AUNITS", kAll, kInt, 70, 0},
    {"$AUPREC", kAll, kInt, 70, 0},
    {"$MENU", kAll, kLit, 1, 0, 0, 0, "."},
    {"$ELEVATION", kAll, kReal, 40, 0},
    {"$PELEVATION", kAll, kReal, 40, 0},
    {"$THICKNESS", kAll, kReal, 40, 0},
    {"$LIMCHECK", kAll, kInt, 70, 0},
    {"$BLIPMODE", kR12, kInt, 70, 0},
    {"$CHAMFERA", kAll, kReal, 40, 0},
    {"$CHAMFERB", kAll, kReal, 40, 0},
    {"$CHAMFERC", k2000, kReal, 40, 0},
    {"$CHAMFERD", k2000, kReal, 40, 0},
    {"$SKPOLY", kAll, kInt, 70, 0},
    {"$TDCREATE", kAll, kCalc},
    {"$TDUCREATE", k2000, kCalc},
    {"$TDUPDATE", kAll, kCalc},
    {"$TDUUPDATE", k2000, kCalc},
    {"$TDINDWG", kAll, kCalc},
    {"$TDUSRTIMER", kAll, kCalc},
    {"$USRTIMER", kAll, kInt, 70, 1},
    {"$ANGBASE", kAll, kReal, 50, 0},
    {"$ANGDIR", kAll, kInt, 70, 0},
    {"$PDMODE", kAll, kInt, 70, 0},
    {"$PDSIZE", kAll, kReal, 40, 0},
    {"$PLINEWID", kAll, kReal, 40, 0},
    {"$COORDS", kR12, kInt, 70, 1},
    {"$SPLFRAME", kAll, kInt, 70, 0},
    {"$SPLINETYPE", kAll, kInt, 70, 6},
    {"$SPLINESEGS", kAll, kInt, 70, 8},
    {"$ATTDIA", kR12, kInt, 70, 0},
    {"$ATTREQ", kR12, kInt, 70, 1},
    {"$HANDLING", kR12, kInt, 70, 1},
    {"$HANDSEED", kAll, kCalc},
    {"$SURFTAB1", kAll, kInt, 70, 6},
    {"$SURFTAB2", kAll, kInt, 70, 6},
    {"$SURFTYPE", kAll, kInt, 70, 6},
    {"$SURFU", kAll, kInt, 70, 6},
    {"$SURFV", kAll, kInt, 70, 6},
    {"$UCSBASE", k2000, kLit, 2, 0, 0, 0, ""},
    {"$UCSNAME", kAll, kLit, 2, 0, 0, 0, ""},
    {"$UCSORG", kAll, kPt3, 10, 0, 0, 0},
    {"$UCSXDIR", kAll, kPt3, 10, 1, 0, 0},
    {"$UCSYDIR", kAll, kPt3, 10, 0, 1, 0},
    {"$UCSORTHOREF", k2000, kLit, 2, 0, 0, 0, ""},
    {"$UCSORTHOVIEW", k2000, kInt, 70, 0},
    {"$UCSORGTOP", k2000, kPt3, 10, 0, 0, 0},
    {"$UCSORGBOTTOM", k2000, kPt3, 10, 0, 0, 0},
    {"$UCSORGLEFT", k2000, kPt3, 10, 0, 0, 0},
    {"$UCSORGRIGHT", k2000, kPt3, 10, 0, 0, 0},
    {"$UCSORGFRONT", k2000, kPt3, 10, 0, 0, 0},
    {"$UCSORGBACK", k2000, kPt3, 10, 0, 0, 0},
    {"$PUCSBASE", k2000, kLit, 2, 0, 0, 0, ""},
    {"$PUCSNAME", kAll, kLit, 2, 0, 0, 0, ""},
    {"$PUCSORG", kAll, kPt3, 10, 0, 0, 0},
    {"$PUCSXDIR", kAll, kPt3, 10, 1, 0, 0},
    {"$PUCSYDIR", kAll, kPt3, 10, 0, 1, 0},
    {"$PUCSORTHOREF", k2000, kLit, 2, 0, 0, 0, ""},
    {"$PUCSORTHOVIEW", k2000, kInt, 70, 0},
    {"$PUCSORGTOP", k2000, kPt3, 10, 0, 0, 0},
    {"$PUCSORGBOTTOM", k2000, kPt3, 10, 0, 0, 0},
    {"$PUCSORGLEFT", k2000, kPt3, 10, 0, 0, 0},
    {"$PUCSORGRIGHT", k2000, kPt3, 10, 0, 0, 0},
    {"$PUCSORGFRONT", k2000, kPt3, 10, 0, 0, 0},
    {"$PUCSORGBACK", k2000, kPt3, 10, 0, 0, 0},
    {"$USERI1", kAll, kInt, 70, 0},
    {"$USERI2", kAll, kInt, 70, 0},
    {"$USERI3", kAll, kInt, 70, 0},
    {"$USERI4", kAll, kInt, 70, 0},
    {"$USERI5", kAll, kInt, 70, 0},
    {"$USERR1", kAll, kReal, 40, 0},
    {"$USERR2", kAll, kReal, 40, 0},
    {"$USERR3", kAll, kReal, 40, 0},
    {"$USERR4", kAll, kReal, 40, 0},
    {"$USERR5", kAll, kReal, 40, 0},
    {"$WORLDVIEW", kAll, kInt, 70, 1},
    {"$SHADEDGE", kAll, kInt, 70, 3},
    {"$SHADEDIF", kAll, kInt, 70, 70},
    {"$TILEMODE", kAll, kInt, 70, 1},
    {"$MAXACTVP", kAll, kInt, 70, 64},
    {"$PINSBASE", k2000, kPt3, 10, 0, 0, 0},
    {"$PLIMCHECK", kAll, kInt, 70, 0},
    {"$PEXTMIN", kAll, kPt3, 10, 0, 0, 0},
    {"$PEXTMAX", kAll, kPt3, 10, 0, 0, 0},
    {"$PLIMMIN", kAll, kPt2, 10, 0, 0},
    {"$PLIMMAX", kAll, kPt2, 10, 12, 9},
    {"$UNITMODE", kAll, kInt, 70, 0},
    {"$VISRETAIN", kAll, kInt, 70, 1},
    {"$PLINEGEN", kAll, kInt, 70, 0},
    {"$PSLTSCALE", kAll, kInt, 70, 1},
    {"$TREEDEPTH", k2000, kInt, 70, 3020},
    {"$CMLSTYLE", k2000, kLit, 2, 0, 0, 0, "Standard"},
    {"$CMLJUST", k2000, kInt, 70, 0},
    {"$CMLSCALE", k2000, kReal, 40, 20},
    {"$PROXYGRAPHICS", k2000, kInt, 70, 1},
    {"$MEASUREMENT", k2000, kInt, 70, 1},
    {"$CELWEIGHT", k2000, kInt, 370, -1},
    {"$ENDCAPS", k2000, kInt, 280, 0},
    {"$JOINSTYLE", k2000, kInt, 280, 0},
    {"$LWDISPLAY", k2000, kInt, 290, 0},
    {"$INSUNITS", k2000, kInt, 70, 4},
    {"$HYPERLINKBASE", k2000, kLit, 1, 0, 0, 0, ""},
    {"$STYLESHEET", k2000, kLit, 1, 0, 0, 0, ""},
    {"$XEDIT", k2000, kInt, 290, 1},
    {"$CEPSNTYPE", k2000, kInt, 380, 0},
    {"$PSTYLEMODE", k2000, kInt, 290, 1},
    {"$FINGERPRINTGUID", k2000, kLit, 2, 0, 0, 0, "{6019E739-C788-4E54-93F8-ECD6D3CB3CA4}"},
    {"$VERSIONGUID", k2000, kLit, 2, 0, 0, 0, "{B40E65E2-8CF7-4087-AAED-9AA55CE0143C}"},
    {"$EXTNAMES", k2000, kInt, 290, 1},
    {"$PSVPSCALE", k2000, kReal, 40, 0},
    {"$OLESTARTUP", k2000, kInt, 290, 0},
    {"$SORTENTS", k2007, kInt, 280, 127},
    {"$INDEXCTL", k2007, kInt, 280, 0},
    {"$HIDETEXT", k2007, kInt, 280, 1},
    {"$XCLIPFRAME", k2007, kInt, 290, 0},
    {"$HALOGAP", k2007, kInt, 280, 0},
    {"$OBSCOLOR", k2007, kInt, 70, 257},
    {"$OBSLTYPE", k2007, kInt, 280, 0},
    {"$INTERSECTIONDISPLAY", k2007, kInt, 280, 0},
    {"$INTERSECTIONCOLOR", k2007, kInt, 70, 257},
    {"$DIMASSOC", k2007, kInt, 280, 2},
    {"$PROJECTNAME", k2007, kLit, 1, 0, 0, 0, ""},
    {"$CAMERADISPLAY", k2007, kInt, 290, 0},
    {"$LENSLENGTH", k2007, kReal, 40, 50},
    {"$CAMERAHEIGHT", k2007, kReal, 40, 0},
    {"$STEPSPERSEC", k2007, kReal, 40, 2},
    {"$STEPSIZE", k2007, kReal, 40, 6},
    {"$3DDWFPREC", k2007, kReal, 40, 2},
    {"$PSOLWIDTH", k2007, kReal, 40, 5},
    {"$PSOLHEIGHT", k2007, kReal, 40, 80},
    {"$LOFTANG1", k2007, kReal, 40, kPi / 2},
    {"$LOFTANG2", k2007, kReal, 40, kPi / 2},
    {"$LOFTMAG1", k2007, kReal, 40, 0},
    {"$LOFTMAG2", k2007, kReal, 40, 0},
    {"$LOFTPARAM", k2007, kInt, 70, 7},
    {"$LOFTNORMALS", k2007, kInt, 280, 1},
    {"$LATITUDE", k2007, kReal, 40, 37.795},
    {"$LONGITUDE", k2007, kReal, 40, -122.394},
    {"$NORTHDIRECTION", k2007, kReal, 40, 0},
    {"$TIMEZONE", k2007, kInt, 70, -8000},
    {"$LIGHTGLYPHDISPLAY", k2007, kInt, 280, 1},
    {"$TILEMODELIGHTSYNCH", k2007, kInt, 280, 1},
    {"$CMATERIAL", k2007, kLit, 347, 0, 0, 0, "EC"},
    {"$SOLIDHIST", k2007, kInt, 280, 1},
    {"$SHOWHIST", k2007, kInt, 280, 1},
    {"$DWFFRAME", k2007, kInt, 280, 2},
    {"$DGNFRAME", k2007, kInt, 280, 0},
    {"$REALWORLDSCALE", k2007, kInt, 290, 1},
    {"$INTERFERECOLOR", k2007, kInt, 62, 1},
    {"$INTERFEREOBJVS", k2007, kLit, 345, 0, 0, 0, "F9"},
    {"$INTERFEREVPVS", k2007, kLit, 346, 0, 0, 0, "F6"},
    {"$CSHADOW", k2007, kInt, 280, 0},
    {"$SHADOWPLANELOCATION", k2007, kReal, 40, 0},
};

}  // namespace

// ---------------------------------------------------------------- the model's entry points

bool TDXFmodel::SaveDXF(const UString& src, const UString& dst) {
  // Clears the error state and the handle counter before the writer runs.
  error_ = {};
  DXFHnd = 1;
  srcName = src;
  // The writer's result becomes the model's error state, and a failure returns before any image is
  // copied.
  error_ = WriteFileWhole(dst, [this](ByteWriter& out) { DxfWriter(*this, out).Write(); });
  if (error_.Failed()) return false;
  CopyImages(dst);
  return true;
}

// Works like SaveDXF but writes into a string, and copies no image files.
bool TDXFmodel::SaveDXFToBuffer(const UString& src, std::string& out) {
  error_ = {};
  DXFHnd = 1;
  srcName = src;
  error_ = WriteToBuffer(out, [this](ByteWriter& w) { DxfWriter(*this, w).Write(); });
  return !error_.Failed();
}

// ---------------------------------------------------------------- writer

DxfWriter::DxfWriter(TDXFmodel& m, ByteWriter& out)
    : m_(m),
      g_(out),
      r12_(m.Ver != kDxfAC1015 && m.Ver != kDxfAC1021),
      r2000_(!r12_),
      r2007_(m.Ver == kDxfAC1021),
      form_(m.Ver == kDxfAC1021 ? DxfTextForm::kUtf8 : DxfTextForm::kCp932),
      ltn_(std::max(m.Ltn, 2)) {
  // Names are encoded once; entities refer to them by row.
  layer_.reserve(m_.lays.size());
  for (const TDXF_Layer& l : m_.lays)
    layer_.push_back(Text(l.nam));
  ltype_.reserve(m_.ltps.size());
  for (const TDXF_Ltype& t : m_.ltps)
    ltype_.push_back(Name(t.nam));
  style_.reserve(m_.msts.size());
  std::unordered_map<UString, int32_t> style_by_font;
  for (size_t i = 0; i < m_.msts.size(); ++i) {
    style_.push_back(Name(m_.msts[i].nam));
    // emplace keeps the first style when several styles share a font.
    style_by_font.emplace(m_.msts[i].fo1, static_cast<int32_t>(i));
  }
  // A font without a style of its own takes the first.
  font_style_.reserve(m_.fonts.size());
  for (const UString& f : m_.fonts) {
    // Fonts are matched to styles by adding .ttf, so a font X matches a style whose fo1 is X.ttf.
    auto it = style_by_font.find(f + u".ttf");
    font_style_.push_back(it == style_by_font.end() ? 0 : it->second);
  }
  block_.reserve(m_.deBlockDef.size());
  for (const TDXF_BlockDef& b : m_.deBlockDef)
    block_.push_back(Name(b.nam));
  layer_zero_ = "0";
  continuous_ = Lit("Continuous");
  for (int32_t c = 1; c <= 11; ++c)
    marker_[c] = m_.GetBlockIdx(u"_TRANS_TMARKER" + IntToStr(c));
  for (int32_t c = 1; c <= 7; ++c)
    marker_neg_[c] = m_.GetBlockIdx(u"_TRANS_TMARKER_" + IntToStr(c));
  marker_[0] = marker_neg_[0] = -1;
}

// Encodes into the single member buffer and returns it. The result is valid only until the next
// Text, Name or Lit call, so callers that keep it must copy it.
const std::string& DxfWriter::Text(UStringView s) {
  text_.clear();
  AppendDxfText(text_, s, form_);
  return text_;
}

// Table names are uppercased before encoding only in the AC1009 form.
const std::string& DxfWriter::Name(UStringView s) {
  if (!r12_) return Text(s);
  return Text(StrUpper(s));
}

// Meant for ASCII names. Only a to z is uppercased, and only in AC1009, so Lit("Continuous") gives
// CONTINUOUS there.
const std::string& DxfWriter::Lit(std::string_view ascii_name) {
  text_.assign(ascii_name);
  if (r12_)
    for (char& c : text_)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text_;
}

const std::string& DxfWriter::LayerName(int32_t lay) const {
  // An out-of-range layer index falls back to layer 0.
  if (lay < 0 || static_cast<size_t>(lay) >= layer_.size()) return layer_zero_;
  return layer_[static_cast<size_t>(lay)];
}

// A row past the end of the table (or before its start) is written as Continuous.
const std::string& DxfWriter::LtypeName(int32_t row) {
  // Rows are 1-based: with three line types, row 3 gives ltype_[2], while rows 0 and 4 give
  // Continuous.
  if (row < 1 || static_cast<size_t>(row) > ltype_.size()) return continuous_;
  return ltype_[static_cast<size_t>(row) - 1];
}

void DxfWriter::Write() {
  // Handles 1 .. Ltn + 5 belong to the fixed objects.
  m_.DXFHnd = ltn_ + 6;
  m_.hn_blk = 0;
  // Image handles are cleared so that only images written in this pass hold a nonzero handle,
  // which ForEachWrittenImage uses to pick them.
  for (TDXF_Image& r : m_.de.Imag)
    r.hnd = 0;
  for (TDXF_BlockDef& b : m_.deBlockDef)
    for (TDXF_Image& r : b.dm.Imag)
      r.hnd = 0;
  g_.Str(999, Text(m_.AppNam));
  // Header runs first: ComputeHandleSeed needs the counter as Write left it, and it numbers the
  // image definitions that later sections write.
  Header();
  // Classes and Objects exist only in the AC1015 and AC1021 forms.
  if (r2000_) Classes();
  Tables();
  Blocks();
  Entities();
  if (r2000_) Objects();
  g_.Str(0, "EOF");
  g_.Sync();
}

// ---------------------------------------------------------------- handle seed

namespace {

// Counts handles an entity list uses: one per order entry, one more per image record for its
// reactor, and vn+1 more per polyline. For example, 10 entries, 2 images and one polyline with vn
// 4 give 10+2+5 = 17.
int64_t EntityHandles(const TDXF_EntityLists& l) {
  int64_t s = static_cast<int64_t>(l.No.size()) + static_cast<int64_t>(l.Imag.size());
  for (const TDXF_PLine& p : l.PLin)
    s += p.vn + 1;
  return s;
}

}  // namespace

// Returns the larger of two handle counts so the seed stays above every handle written. For AC1015
// with ltn_ 2, counter 8, 3 line types, 2 layers, 1 style, no blocks and one image (No 1, Imag 1):
// s = 45, then 51, then 53. used = 42, so last is 49. s = max(56, 49) = 56, the image definition
// gets 57, and the seed is 58.
int64_t DxfWriter::ComputeHandleSeed() {
  const int64_t nb = static_cast<int64_t>(m_.deBlockDef.size());
  int64_t s = r2000_ ? m_.DXFHnd +
                           static_cast<int64_t>(m_.ltps.size() + m_.lays.size() + m_.msts.size()) +
                           2 * ltn_ + nb + 27
                     : m_.DXFHnd + ltn_ + 5;
  s += 6;
  int64_t entities = 0;
  // Each block definition adds two handles beyond its entities.
  for (const TDXF_BlockDef& b : m_.deBlockDef)
    entities += EntityHandles(b.dm) + 2;
  entities += EntityHandles(m_.de);
  s += entities;
  // The count above allows for nine layouts; past them the tables and blocks of
  // the layouts take more handles than it counts, so the seed (and the image
  // definitions placed above it) would land on handles already in the file.
  const int64_t used =
      r2000_ ? 22 + static_cast<int64_t>(m_.ltps.size() + m_.lays.size() + m_.msts.size()) +
                   3 * ltn_ + 2 + nb + entities + 4
             : 2 + 2 * ltn_ + entities;
  const int64_t last = m_.DXFHnd + used - 1;
  if (r2000_) {
    // The image definitions take handles above the seed, one per listed file in deFList order, and
    // the seed moves past them.
    s = std::max(s + 3, last);
    for (TDXF_FileNameList& f : m_.deFList)
      f.hnd = static_cast<int32_t>(++s);
  } else {
    // AC1009 has no OBJECTS section, so no image definitions are numbered.
    s = std::max(s, last);
  }
  return s + 1;
}

// ---------------------------------------------------------------- HEADER

void DxfWriter::Header() {
  // g scales extents, limits and LTSCALE: it is pscale when Spa is 0, and otherwise the scale of
  // the first deLgp entry.
  const double g = m_.Spa == 0 ? m_.pscale : m_.deLgp[0].sc;
  const int64_t seed = ComputeHandleSeed();
  // The source file's creation and write times feed the date variables; TDINDWG and TDUSRTIMER get
  // their difference.
  const TDateTime c = FileCreateTime(m_.srcName);
  const TDateTime u = FileWriteTime(m_.srcName);
  constexpr double kDayBase = 2444240.0;
  constexpr double kUtcOffset = 0.375;

  g_.Str(0, "SECTION");
  g_.Str(2, "HEADER");
  for (const HeaderVar& v : kHeaderVars) {
    // Skips variables not meant for this form; kAll entries are always written.
    if ((v.tag == k2000 && !r2000_) || (v.tag == k2007 && !r2007_) || (v.tag == kR12 && !r12_))
      continue;
    g_.Str(9, v.name);
    switch (v.kind) {
      case kInt:
        g_.Int(v.code, static_cast<int32_t>(v.a));
        break;
      case kReal:
        g_.Real(v.code, v.a);
        break;
      case kLit:
        g_.Str(v.code, v.s);
        break;
      case kName:
        // kName values pass through Lit, so they are uppercased in AC1009, while kLit values are
        // written exactly.
        g_.Str(v.code, Lit(v.s));
        break;
      case kPt3:
        // Point kinds ignore code and write at group 10.
        g_.Point(10, v.a, v.b, v.c);
        break;
      case kPt2:
        g_.Point2(10, v.a, v.b);
        break;
      case kCalc: {
        // Every kCalc entry in kHeaderVars has a branch here; a kCalc name without a branch would
        // leave its 9 group with no value after it.
        const std::string_view n = v.name;
        if (n == "$ACADVER") {
          g_.Str(1, r12_ ? "AC1009" : r2007_ ? "AC1021" : "AC1015");
        } else if (n == "$ACADMAINTVER") {
          g_.Int(70, r2007_ ? 25 : 20);
        } else if (n == "$EXTMIN") {
          // Extents are the model's world bounds times g, so g 2 with MaxWx 210 writes 420 for
          // $EXTMAX.
          g_.Point(10, g * m_.MinWx, g * m_.MinWy, 0);
        } else if (n == "$EXTMAX") {
          g_.Point(10, g * m_.MaxWx, g * m_.MaxWy, 0);
        } else if (n == "$LIMMAX") {
          g_.Point2(10, g * m_.papx, g * m_.papy);
        } else if (n == "$LTSCALE") {
          g_.Real(40, g);
        } else if (n == "$TDCREATE") {
          g_.Real(40, c + kDayBase);
        } else if (n == "$TDUCREATE") {
          g_.Real(40, c + kDayBase - kUtcOffset);
        } else if (n == "$TDUPDATE") {
          g_.Real(40, u + kDayBase);
        } else if (n == "$TDUUPDATE") {
          g_.Real(40, u + kDayBase - kUtcOffset);
        } else if (n == "$TDINDWG" || n == "$TDUSRTIMER") {
          // Days elapsed between the source's creation and its last write.
          g_.Real(40, u - c);
        } else if (n == "$HANDSEED") {
          g_.Hex(5, static_cast<uint64_t>(seed));
        }
        break;
      }
    }
  }
  g_.Str(0, "ENDSEC");
}

// ---------------------------------------------------------------- CLASSES

void DxfWriter::Classes() {
  struct Class {
    const char* dxf_name;
    const char* class_name;
    int32_t flags, count, is_entity;
    int8_t when;  // 0 always, 1 AC1015 only, 2 when images are listed
  };
  static constexpr Class kClasses[] = {
      {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0, 1, 0, 0},
      {"ACDBPLACEHOLDER", "AcDbPlaceHolder", 0, 0, 0, 1},
      {"LAYOUT", "AcDbLayout", 0, 0, 0, 1},
      {"DICTIONARYVAR", "AcDbDictionaryVar", 0, 5, 0, 0},
      {"TABLESTYLE", "AcDbTableStyle", 4095, 1, 0, 0},
      {"MATERIAL", "AcDbMaterial", 1153, 3, 0, 0},
      {"VISUALSTYLE", "AcDbVisualStyle", 4095, 16, 0, 0},
      {"SCALE", "AcDbScale", 1153, 33, 0, 0},
      {"MLEADERSTYLE", "AcDbMLeaderStyle", 4095, 2, 0, 0},
      {"CELLSTYLEMAP", "AcDbCellStyleMap", 1152, 5, 0, 0},
      {"RASTERVARIABLES", "AcDbRasterVariables", 0, 4, 0, 2},
      {"IMAGEDEF", "AcDbRasterImageDef", 0, 4, 0, 2},
      {"IMAGE", "AcDbRasterImage", 127, 5, 1, 2},
      {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, 4, 0, 2},
  };
  // Uses the same test as Objects, so the raster classes are present exactly when their objects
  // are.
  const bool images = !m_.deFList.empty();
  g_.Str(0, "SECTION");
  g_.Str(2, "CLASSES");
  for (const Class& c : kClasses) {
    if ((c.when == 1 && r2007_) || (c.when == 2 && !images)) continue;
    g_.Str(0, "CLASS");
    g_.Str(1, c.dxf_name);
    g_.Str(2, c.class_name);
    // Image classes carry the ISM application name, and the per-class count in group 91 is written
    // only in AC1021.
    g_.Str(3, c.when == 2 ? "ISM" : "ObjectDBX Classes");
    g_.Int9(90, c.flags);
    if (r2007_) g_.Int9(91, c.count);
    g_.Int(280, 0);
    g_.Int(281, c.is_entity);
  }
  g_.Str(0, "ENDSEC");
}

// ---------------------------------------------------------------- TABLES

void DxfWriter::TableHead(const char* name, int32_t count, int32_t* handle) {
  // In AC1015 and AC1021 the table takes a handle, is owned by nothing (330 0), and reports the
  // handle through handle when one is given, so records can name their owner. AC1009 writes only
  // the name and the count.
  g_.Str(0, "TABLE");
  g_.Str(2, name);
  if (r2000_) {
    const int32_t h = Next();
    if (handle) *handle = h;
    g_.Hex(5, static_cast<uint64_t>(h));
    g_.Str(330, "0");
    g_.Str(100, "AcDbSymbolTable");
  }
  g_.Int(70, count);
}

// In AC1009 only the record type is written; later forms add a fresh handle under handle_code, the
// owning table and both subclass markers.
void DxfWriter::RecordHead(const char* type, int32_t table, const char* record_class,
                           int handle_code) {
  g_.Str(0, type);
  if (!r2000_) return;
  g_.Hex(handle_code, static_cast<uint64_t>(Next()));
  g_.Hex(330, static_cast<uint64_t>(table));
  g_.Str(100, "AcDbSymbolTableRecord");
  g_.Str(100, record_class);
}

// The view's coordinate system (world), as viewports and the active view write it.
void DxfWriter::UcsGroups() {
  g_.Point(110, 0, 0, 0);
  g_.Point(111, 1, 0, 0);
  g_.Point(112, 0, 1, 0);
  g_.Int(79, 0);
  g_.Real(146, 0);
}

void DxfWriter::Tables() {
  const double g = m_.Spa == 0 ? m_.pscale : m_.deLgp[0].sc;
  int32_t table = 0;
  g_.Str(0, "SECTION");
  g_.Str(2, "TABLES");

  TableHead("VPORT", 1, &table);
  RecordHead("VPORT", table, "AcDbViewportTableRecord");
  g_.Str(2, "*Active");
  g_.Int(70, 0);
  g_.Point2(10, 0, 0);
  g_.Point2(11, 1, 1);
  // The active view is centred on the scaled paper: the centre is papx/2, papy/2 times g and the
  // height is papy times g.
  g_.Point2(12, g * m_.papx / 2, g * m_.papy / 2);
  g_.Point2(13, 0, 0);
  g_.Point2(14, 10, 10);
  g_.Point2(15, 10, 10);
  g_.Point(16, 0, 0, 1);
  g_.Point(17, 0, 0, 0);
  g_.Real(40, g * m_.papy);
  // The paper's aspect ratio is written unscaled, because g would cancel.
  g_.Real(41, m_.papx / m_.papy);
  g_.Real(42, 50);
  g_.Real(43, 0);
  g_.Real(44, 0);
  g_.Real(50, 0);
  g_.Real(51, 0);
  g_.Int(71, 0);
  g_.Int(72, 1000);
  g_.Int(73, 1);
  g_.Int(74, 3);
  for (int code = 75; code <= 78; ++code)
    g_.Int(code, 0);
  if (r2000_) {
    g_.Int(281, 0);
    g_.Int(65, 1);
    UcsGroups();
  }
  if (r2007_) {
    g_.Str(348, "F5");
    g_.Int(60, 2);
    g_.Int(61, 5);
    g_.Int(292, 1);
    g_.Int(282, 1);
    g_.Real(141, 0);
    g_.Real(142, 0);
    g_.Int(63, 250);
    g_.Int9(421, 3355443);
  }
  g_.Str(0, "ENDTAB");

  TableHead("LTYPE", static_cast<int32_t>(m_.ltps.size()), &table);
  if (r2000_) {
    // ByBlock and ByLayer records come before the model's own line types, in later forms only.
    for (const char* name : {"ByBlock", "ByLayer"}) {
      RecordHead("LTYPE", table, "AcDbLinetypeTableRecord");
      g_.Str(2, name);
      g_.Int(70, 0);
      g_.Str(3, "");
      g_.Int(72, 65);
      g_.Int(73, 0);
      g_.Real(40, 0);
    }
  }
  for (size_t i = 0; i < m_.ltps.size(); ++i) {
    const TDXF_Ltype& t = m_.ltps[i];
    RecordHead("LTYPE", table, "AcDbLinetypeTableRecord");
    g_.Str(2, ltype_[i]);
    g_.Int(70, 0);
    g_.Str(3, Text(t.exp));
    g_.Int(72, 65);
    // Group 73 gives the number of dash elements; each is written as a 49 group, followed by a 74
    // flag in later forms.
    g_.Int(73, static_cast<int32_t>(t.pt.size()));
    g_.Real(40, t.pl);
    for (double e : t.pt) {
      g_.Real(49, e);
      if (r2000_) g_.Int(74, 0);
    }
  }
  g_.Str(0, "ENDTAB");

  TableHead("LAYER", static_cast<int32_t>(m_.lays.size()), &table);
  for (size_t i = 0; i < m_.lays.size(); ++i) {
    const TDXF_Layer& l = m_.lays[i];
    RecordHead("LAYER", table, "AcDbLayerTableRecord");
    g_.Str(2, layer_[i]);
    g_.Int(70, 0);
    // A hidden layer is written with its color negated, which marks the layer as off in DXF.
    g_.Int(62, l.dsp ? l.col : -l.col);
    g_.Str(6, LtypeName(l.ltp));
    if (!l.prn) g_.Int(290, 0);
    // A width of zero is written as -3.
    g_.Int(370, l.wid == 0 ? -3 : l.wid);
    // Every layer points at the plot-style placeholder, handle 1, which Objects writes.
    g_.Str(390, "1");
  }
  g_.Str(0, "ENDTAB");

  int32_t style_table = 0;
  TableHead("STYLE", static_cast<int32_t>(m_.msts.size()), &style_table);
  for (size_t i = 0; i < m_.msts.size(); ++i) {
    const TDXF_Style& s = m_.msts[i];
    RecordHead("STYLE", style_table, "AcDbTextStyleTableRecord");
    g_.Str(2, style_[i]);
    g_.Int(70, s.fla ? 4 : 0);
    g_.Real(40, s.mh);
    g_.Real(41, s.mw);
    g_.Real(50, s.ang);
    g_.Int(71, 0);
    g_.Real(42, s.mhl);
    g_.Str(3, Name(s.fo1));
    g_.Str(4, Name(s.fo2));
    // TrueType faces get ACAD extended data that names the face without its extension.
    if (LowerExtOf(s.fo1) == u".ttf") {
      g_.Str(1001, Lit("ACAD"));
      g_.Str(1000, Name(ChangeExtOf(s.fo1, u"")));
      g_.Int9(1071, 32817);
    }
    // Only the second style carries annotative data, and only in later forms.
    if (i == 1 && r2000_) {
      g_.Str(1001, "AcadAnnotative");
      g_.Str(1000, "AnnotativeData");
      g_.Str(1002, "{");
      g_.Int(1070, 1);
      g_.Int(1070, 1);
      g_.Str(1002, "}");
    }
  }
  g_.Str(0, "ENDTAB");

  TableHead("VIEW", 0);
  g_.Str(0, "ENDTAB");
  TableHead("UCS", 0);
  g_.Str(0, "ENDTAB");

  // Registers the application names used by the extended data in the STYLE and DIMSTYLE records.
  TableHead("APPID", 7, &table);
  for (const char* name : {"ACAD", "ACAD_PSEXT", "AcadAnnoPO", "AcadAnnotative",
                           "ACAD_DSTYLE_DIMJAG", "ACAD_DSTYLE_DIMTALN", "ACAD_MLEADERVER"}) {
    RecordHead("APPID", table, "AcDbRegAppTableRecord");
    g_.Str(2, Lit(name));
    g_.Int(70, 0);
  }
  g_.Str(0, "ENDTAB");

  TableHead("DIMSTYLE", 2, &table);
  if (r2000_) {
    g_.Str(100, "AcDbDimStyleTable");
    g_.Int(71, 2);
    // Written as the counter value and the one after, read before the two DIMSTYLE records below
    // take their handles through RecordHead.
    g_.Hex(340, static_cast<uint64_t>(m_.DXFHnd));
    g_.Hex(340, static_cast<uint64_t>(m_.DXFHnd + 1));
  }
  DimStyle(table, false, style_table);
  DimStyle(table, true, style_table);
  g_.Str(0, "ENDTAB");

  if (r2000_) {
    // The table's handle goes to hn_blk, and Layout derives block-record handles from it: hn_blk+1
    // for the model and hn_blk+i+1 for layout i.
    TableHead("BLOCK_RECORD", 2, &m_.hn_blk);
    auto record = [&](std::string_view name, int32_t layout) {
      RecordHead("BLOCK_RECORD", m_.hn_blk, "AcDbBlockTableRecord");
      g_.Str(2, name);
      g_.Hex(340, static_cast<uint64_t>(layout));
      if (r2007_) {
        g_.Int(70, 0);
        g_.Int(280, 1);
        g_.Int(281, 0);
      }
    };
    // Each record names its layout handle: 2 for the model, 3 for *Paper_Space and k+4 for
    // *Paper_Space{k}. With ltn_ 3 that puts *Paper_Space0 at 4 and *Paper_Space1 at 5.
    record("*Model_Space", 2);
    record("*Paper_Space", 3);
    for (int32_t k = 0; k <= ltn_ - 2; ++k)
      record("*Paper_Space" + std::to_string(k), k + 4);
    // Block definitions have no layout, so their records point at 0.
    for (const std::string& name : block_)
      record(name, 0);
    g_.Str(0, "ENDTAB");
  }
  g_.Str(0, "ENDSEC");
}

void DxfWriter::DimStyle(int32_t table, bool annotative, int32_t style_table) {
  // Writes the ISO-25 or Annotative style, with handle group 105. AC1009 writes most values as
  // text groups and later forms write them as integers; group 340 points at the STYLE table handle
  // kept by Tables.
  RecordHead("DIMSTYLE", table, "AcDbDimStyleTableRecord", 105);
  g_.Str(2, Lit(annotative ? "Annotative" : "ISO-25"));
  g_.Int(70, 0);
  if (r12_)
    for (int code = 3; code <= 7; ++code)
      g_.Str(code, "");
  // Group 40 is 0.0 for the annotative style, while ISO-25 writes 1.0 only in AC1009.
  if (annotative)
    g_.Str(40, "0.0");
  else if (r12_)
    g_.Str(40, "1.0");
  g_.Str(41, "2.5");
  g_.Str(42, "0.625");
  g_.Str(43, "3.75");
  g_.Str(44, "1.25");
  if (r2000_) {
    g_.Int(73, 0);
    g_.Int(74, 0);
    g_.Int(77, 1);
    g_.Int(78, 8);
  } else {
    for (int code = 45; code <= 48; ++code)
      g_.Str(code, "0.0");
  }
  g_.Str(140, "2.5");
  g_.Str(141, "2.5");
  if (r12_) g_.Str(142, annotative ? "2.5" : "0.03937007874016");
  g_.Str(143, annotative ? "0.03937007874016" : "2.5");
  if (r12_) {
    g_.Str(144, "1.0");
    g_.Str(145, "0.0");
    g_.Str(146, "1.0");
  }
  g_.Str(147, "0.625");
  if (r2000_) {
    g_.Int(171, 3);
    g_.Int(172, 1);
    g_.Int(271, 2);
    g_.Int(272, 2);
    g_.Int(274, 3);
    g_.Int(278, 44);
    g_.Int(283, 0);
    g_.Int(284, 8);
    g_.Hex(340, static_cast<uint64_t>(style_table));
    // The annotative style adds extended data under application names registered in the APPID
    // table.
    if (annotative) {
      g_.Str(1001, "AcadAnnotative");
      g_.Str(1000, "AnnotativeData");
      g_.Str(1002, "{");
      g_.Int(1070, 1);
      g_.Int(1070, 1);
      g_.Str(1002, "}");
      g_.Str(1001, "ACAD_DSTYLE_DIMJAG");
      g_.Int(1070, 388);
      g_.Str(1040, "1.5");
      g_.Str(1001, "ACAD_DSTYLE_DIMTALN");
      g_.Int(1070, 392);
      g_.Int(1070, 0);
    }
  } else {
    // AC1009 writes flag groups 71 to 76 and 173 to 178 as zeros.
    for (int code = 71; code <= 76; ++code)
      g_.Int(code, 0);
    g_.Int(77, 1);
    g_.Int(78, 8);
    g_.Int(170, 0);
    g_.Int(171, 3);
    g_.Int(172, 1);
    for (int code = 173; code <= 178; ++code)
      g_.Int(code, 0);
  }
}

}  // namespace jwwkit
