// Drawings to DXF: a JWW drawing, JWS figure, JWC drawing or JWK symbol turned
// into a TDXFmodel and written as AC1009, AC1015 or AC1021. One routine does
// every kind; each kind only says how its records read.
//
//   TgraAttribute ga;
//   DxfExportInput in;
//   PrepareDxfExport(drawing, ga, in);   // colours, layers, paper, extents
//   in.file_date = ...; in.now = ...;    // for text codes, from the caller's clock
//   DxfExportSettings s;                 // the user's choices
//   DxfExportStats st;
//   bool ok = FileOutDXF(drawing, u"out.dxf", kDxfAC1021, s, in, &st);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/document_error.h"
#include "common/str2_list.h"
#include "common/types.h"
#include "jww/extents.h"

namespace jwwkit {

class TgraAttribute;
class TJwwData;
class TJwsData;
class TJwcData;
class TJwkData;

struct DxfExportSettings {
  UString ExportAppName = u"jwwkit";  // the leading comment of the file
  // 0 everything in model space; 1 the base group on the first paper space and
  // the other groups in model space behind one viewport per scale; 2 one
  // layout per drawing frame.
  int32_t SpaceMode = 0;
  int32_t BaseLayerGroup = 0;        // 0..15, the group that is the paper
  int32_t MostUsedLayerGroup = -1;   // computed by the export
  int32_t LayerNameType = 2;         // 0 number, 1 layer name, 2 group and layer name
  int32_t PointConversion = 0;       // 0..6, how points are drawn
  double PointSize = 0.5;            // marker size, and radius of temporary points
  bool ExpandTextCodes = true;       // "%f", "=d", ... become their values
  bool ExpandTextFormatting = true;  // caret codes become formatted pieces
  bool JoinPolylines = false;        // grouped lines and arcs become polylines
  int32_t TextStyleMode = 0;         // 0 per text type, 1 one fixed pair, 2 per font
  bool ConvertDimensionGroups = false;
  // Paper of the print-origin frames (space mode 2); 0 or less: the drawing's paper.
  double FramePaperWidth = 0, FramePaperHeight = 0;
};

// What the export reads besides the document itself.
struct DxfExportInput {
  const TgraAttribute* ga = nullptr;    // colours, pen widths and point radii
  double paper_w = 420, paper_h = 297;  // mm; coordinates have their origin at its centre
  ZahyoBox extents;                     // of the document, in its own coordinates
  UString file_name;                    // the drawing read, for text codes and the header
  UString memo;
  double print_scale = 1.0;
  int32_t draw_time = 0;  // seconds
  TDateTime file_date = 0, now = 0;
  UString image_folder;  // where the drawing's embedded images were unpacked
  std::vector<TStr2List> refs;
};

struct DxfExportStats {
  int64_t entities = 0;  // entities written into the model and its blocks
  int64_t blocks = 0;    // block definitions of the drawing
  int64_t images = 0;    // image files beside the DXF file
  DocumentError error;   // why writing failed
};

// Fills ga (colours, line types, layers of the document) and everything of in
// but the dates and the reference list.
void PrepareDxfExport(const TJwwData& d, TgraAttribute& ga, DxfExportInput& in);
void PrepareDxfExport(const TJwsData& d, TgraAttribute& ga, DxfExportInput& in);
void PrepareDxfExport(const TJwcData& d, TgraAttribute& ga, DxfExportInput& in);
void PrepareDxfExport(const TJwkData& d, TgraAttribute& ga, DxfExportInput& in);

// Writes the document as a DXF file of version Ver (kDxfAC1009, kDxfAC1015,
// kDxfAC1021), whole or not at all, with the images it references copied
// beside it. s.MostUsedLayerGroup is set. False when the file could not be
// written (stats->error says why).
bool FileOutDXF(const TJwwData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats = nullptr);
bool FileOutDXF(const TJwsData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats = nullptr);
bool FileOutDXF(const TJwcData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats = nullptr);
bool FileOutDXF(const TJwkData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                const DxfExportInput& in, DxfExportStats* stats = nullptr);

// The same file into memory; no image is copied (image destinations are taken
// relative to FName's folder as for a file).
bool DxfOfDocument(const TJwwData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats = nullptr);
bool DxfOfDocument(const TJwsData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats = nullptr);
bool DxfOfDocument(const TJwcData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats = nullptr);
bool DxfOfDocument(const TJwkData& d, const UString& FName, int32_t Ver, DxfExportSettings& s,
                   const DxfExportInput& in, std::string& out, DxfExportStats* stats = nullptr);

}  // namespace jwwkit
