// The header section of a JWW file: identifier, version, header values and the
// nine settings tables, in both directions for every version of the format.
#pragma once

#include <cstdint>
#include <vector>

#include "common/byte_io.h"
#include "common/types.h"
#include "jww/archive.h"
#include "jww/jww_types.h"

namespace jwwkit {

inline constexpr const char* kJwwHeaderError = "JWW-Header Error";
inline constexpr const char* kJwwVersionError = "JWW-Version Error";

inline constexpr int32_t kJwwMinVersion = 220;
inline constexpr int32_t kJwwMaxVersion = 700;

// Fixed lengths of the settings tables.
inline constexpr size_t kLayerGroupCount = 16;
inline constexpr size_t kLayerCount = 256;  // layer l of group g is g * 16 + l
inline constexpr size_t kColorCount = 10;
inline constexpr size_t kLineTypeCount = 8;
inline constexpr size_t kRandomLineCount = 5;
inline constexpr size_t kDoubleLineTypeCount = 4;
inline constexpr size_t kColorExCount = 257;
inline constexpr size_t kLineTypeExCount = 33;
inline constexpr size_t kMojiTypeCount = 10;

// The header values and the settings tables of a drawing.
struct TJwwSettings {
  TEntJwwHeader Enthd;
  std::vector<TEntJwwLayerGroup> EntLgrp;
  std::vector<TEntJwwLayer> EntLay;
  std::vector<TEntJwwColorNo> EntCol;
  std::vector<TEntJwwLineTypeNo> EntLtp1;
  std::vector<TEntJwwRandomLineNo> EntLtp2;
  std::vector<TEntJwwLineTypeNo> EntLtp3;
  std::vector<TEntJwwColorExNo> EntColS;
  std::vector<TEntJwwLineTypeExNo> EntLtpS;
  std::vector<TEntJwwMojiType> EntMoj;
};

// Sizes every table to its fixed length; new elements are zero.
void SizeJwwTables(TJwwSettings& s);

// Reads the identifier and the version into jwID and jwVer. Raises IoError with
// kJwwHeaderError or kJwwVersionError (version outside 220..700).
void ReadJwwSignature(ByteReader& in, TEntJwwHeader& hd);

// Reads the whole header section (identifier to the last text-reference value)
// for the version stored in the file. Raises IoError; the values read before
// the failure stay. moji_encode (may be null) is set by strings in UTF-16 form.
void ReadJwwHeader(ByteReader& in, TJwwSettings& s, bool* moji_encode);

// Writes the header section as version aw.Version(), with the writer's
// clamps and name repairs. Tables shorter than their fixed length are written
// as if the missing entries were zero.
void WriteJwwHeader(ArchiveWriter& aw, const TJwwSettings& s);

// Line-width mode derived from a stored nMaxDrawWid.
bool SenHaba100(int32_t max_draw_wid);
int32_t MaxDrawWidBak(int32_t max_draw_wid);

// "h : mm" for a drawing time in seconds.
UString DrawTimeText(int32_t seconds);

// The default text types of a new drawing (also the figure files' defaults).
std::vector<TEntJwwMojiType> DefaultMojiTypes();

// The values of an empty document: zero, except the scales (1.0) and the zoom
// memories (scale 1.0, group -1).
void JwwHeaderInit(TEntJwwHeader& hd);
// The header and tables of a freshly created drawing.
void JwwSettingsDefault(TJwwSettings& s);

}  // namespace jwwkit
