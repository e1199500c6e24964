// What the export routine sees of a document: its entities in the JWW shape
// and the few tables that differ per kind. Internal to src/dxf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dxf/dxf_export.h"
#include "jww/entity_store.h"
#include "jww/jww_types.h"

namespace jwwkit {

struct DxfSource {
  const TJwwEntities* d = nullptr;
  std::vector<TEntJwwLayerGroup> groups;        // 16: state, scale, name
  std::vector<TEntJwwLayer> layers;             // 256: state, name
  std::vector<TEntJwwMojiType> text_types;      // text types 1..10
  std::vector<TEntJwwLineTypeExNo> sxf_ltypes;  // the SXF line-type table, or empty
  std::vector<UString> fonts;                   // font names of the texts
  // Colours and line types are JWC numbers (JWC drawings, JWK symbols).
  bool jwc = false;
  // Where a print-origin text sits on its frame: 0 lower left ... 8 upper right.
  int32_t print_origin = 4;
};

// The export of a source: into *buffer when given, else into the file FName.
bool ExportDxf(const DxfSource& src, const UString& FName, int32_t Ver, DxfExportSettings& s,
               const DxfExportInput& in, std::string* buffer, DxfExportStats* stats);

}  // namespace jwwkit
