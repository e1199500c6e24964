// The writer behind TDXFmodel::SaveDXF: one pass over the model that writes the
// sections in order, with the version checks in one place. Internal to src/dxf.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf/dxf_format.h"
#include "dxf/dxf_model.h"

namespace jwwkit {

class DxfWriter {
 public:
  DxfWriter(TDXFmodel& m, ByteWriter& out);
  // The whole file; raises IoError when the output refuses it.
  void Write();

 private:
  // dxf_writer.cpp: header, classes, tables.
  void Header();
  void Classes();
  void Tables();
  int64_t ComputeHandleSeed();
  void TableHead(const char* name, int32_t count, int32_t* handle = nullptr);
  void RecordHead(const char* type, int32_t table, const char* record_class, int handle_code = 5);
  void DimStyle(int32_t table, bool annotative, int32_t style_table);
  void UcsGroups();

  // dxf_entities.cpp: blocks and entities.
  void Blocks();
  void Entities();
  void BlockBegin(std::string_view name, int32_t owner, bool paper);
  void BlockEnd(int32_t owner, bool paper);
  void WriteList(TDXF_EntityLists& lists, int32_t filter, int32_t owner);
  // The filter and skip rules: true when the record is written; otherwise the
  // handles it would take are used up when it was considered.
  bool Begin(int32_t filter, int32_t spc, int32_t handles, bool writable);
  void Head(const char* type, int32_t spc, std::string_view layer, int32_t owner,
            const char* subclass);
  void LineType(int32_t typ);
  void Colour(int32_t col);
  void Lineweight(int32_t wid);
  void Line(const TDXF_Line& r, int32_t f, int32_t o);
  void Circle(const TDXF_Circle& r, int32_t f, int32_t o);
  void Arc(const TDXF_Arc& r, int32_t f, int32_t o);
  void Ellipse(const TDXF_Ellipse& r, int32_t f, int32_t o);
  void Point(const TDXF_Ten& r, int32_t f, int32_t o);
  void Solid(int32_t spc, int32_t lay, int32_t col, const double* c, int32_t f, int32_t o);
  void Text(const TDXF_EntityLists& l, const TDXF_Moji& r, int32_t f, int32_t o);
  void Image(TDXF_Image& r, int32_t f, int32_t o);
  void Polyline(const TDXF_EntityLists& lists, const TDXF_PLine& r, int32_t f, int32_t o);
  void Viewport(const TDXF_ViewPort& r, int32_t f, int32_t o);
  void Dimension(const TDXF_Dimension& r, int32_t f, int32_t o);
  void Insert(const TDXF_Block& r, int32_t f, int32_t o);
  void BlockInsert(int32_t spc, int32_t lay, int32_t col, int32_t wid, std::string_view name,
                   double x, double y, double a, double ba, int32_t o);

  // dxf_objects.cpp.
  void Objects();
  void ReactorGroup(int32_t owner);
  void Layout(std::string_view name, int32_t flags, int32_t plot_type, int32_t tab, double pw,
              double ph, int32_t block_record);
  template <typename Fn>
  void ForEachWrittenImage(Fn fn);

  // Names and texts.
  const std::string& Text(UStringView s);               // in the version's encoding
  const std::string& Name(UStringView s);               // the same, upper-cased for AC1009
  const std::string& Lit(std::string_view ascii_name);  // a fixed name, upper-cased for AC1009
  const std::string& LayerName(int32_t lay) const;
  const std::string& LtypeName(int32_t row);  // row counted from 1

  int32_t Next() { return m_.DXFHnd++; }
  int32_t Owner(int32_t o, int32_t spc) const { return o != 0 ? o : m_.hn_blk + spc + 1; }

  TDXFmodel& m_;
  DxfGroupWriter g_;
  const bool r12_, r2000_, r2007_;
  const DxfTextForm form_;
  const int32_t ltn_;  // layouts, at least 2
  std::string text_;   // the last text encoded
  std::vector<std::string> layer_, ltype_, style_, block_;
  std::string layer_zero_, continuous_;
  std::vector<int32_t> font_style_;  // style row of each font of the model (per-font styles)
  int32_t marker_[12];               // block of "_TRANS_TMARKER" + code, 1..11
  int32_t marker_neg_[8];            // block of "_TRANS_TMARKER_" + |code|, 1..7
};

}  // namespace jwwkit
