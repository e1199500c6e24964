/*
 * Holds a JWK symbol: a header block, four JWC entity lists and a string area of NUL-terminated
 * texts. Reading parses the identifier block, the header fields, then the line, arc, point and
 * text records in that order, and finally resolves each text's position into the string area. Emit
 * writes the same sequence back. PrepareOut must run before Emit, because it cleans the texts and
 * sets strSpace to the area size that Emit lays out. AddEntPre and AddEntPost bracket entity
 * additions and bring the header counts and the display scale in line with the lists.
 */
#include "formats/jwk_data.h"

#include <cmath>
#include <limits>
#include <new>

#include "attributes/gra_attribute.h"
#include "common/byte_io.h"
#include "common/document_output.h"
#include "formats/jwc_codec.h"
#include "platform/file_system.h"

namespace jwwkit {

using namespace jwc_codec;

namespace {

constexpr std::string_view kJwkId = "jw_cad(c)sym........";

// One field list serves both reading (BlockIn) and writing (BlockOut), so the two directions
// always use the same field order.
template <typename V, typename H>
void HeaderFields(V& v, H& h) {
  v.Int(h.lineCount);
  v.Int(h.arcCount);
  v.Int(h.tenCount);
  v.Int(h.mojiCount);
  v.Real(h.org_x);
  v.Real(h.org_y);
  v.Real(h.dispScale);
  v.Int(h.strSpace);
  v.Real(h.scale);
}

struct BlockIn {
  FieldReader f;
  void Int(int32_t& x) { x = f.Int(); }
  void Real(float& x) { x = f.Real(); }
};

struct BlockOut {
  FieldWriter f;
  void Int(const int32_t& x) { f.Int(x); }
  void Real(const float& x) { f.Real(x); }
};

void ReadJwkHeader(ByteReader& in, TEntJwkHeader& h) {
  IdBlock id = ReadIdBlock(in);
  h.jwID = id.jwID;
  h.comment1 = id.comment1;
  h.comment2 = id.comment2;
  BlockIn b{FieldReader(in.Bytes(kBlockSize))};
  HeaderFields(b, h);
  // The negated test also catches NaN, so a zero, negative or NaN scale becomes 1.
  if (!(h.scale > 1e-14)) h.scale = 1.0f;
}

// Works on a copy whose counts are the list counts, so the written header matches the records Emit
// writes, whatever counts Enthd holds.
BlockOut BuildBlock(const TJwkData& d) {
  TEntJwkHeader h = d.Enthd;
  h.lineCount = d.lineN;
  h.arcCount = d.arcN;
  h.tenCount = d.tenN;
  h.mojiCount = d.mojiN;
  BlockOut b;
  HeaderFields(b, h);
  return b;
}

// Twelve text types, with slots 0 and 11 empty.
std::vector<TEntJwcMojiType> DefaultMojiTypes() {
  return {{0, 0, 0, 0},    {1, 20, 20, 0},  {1, 25, 25, 5},    {2, 30, 30, 5},
          {2, 40, 40, 5},  {3, 50, 50, 10}, {3, 60, 60, 10},   {4, 70, 70, 10},
          {4, 80, 80, 10}, {5, 90, 90, 10}, {5, 100, 100, 10}, {0, 0, 0, 0}};
}

}  // namespace

void TJwkData::DataInit() {
  drawing_info_.reset();
  lineN = arcN = tenN = mojiN = 0;
  EntLine.clear();
  EntArc.clear();
  EntTen.clear();
  EntMoji.clear();
  Enthd = TEntJwkHeader{};
  // Slots 0 and 11 stay zero. Slots 1 to 10 take the default pen, width, height and spacing, the
  // last three held in tenths as rounded integers.
  EntMjtp.assign(12, TEntJwcMojiType{});
  for (size_t i = 1; i <= 10; ++i) {
    const TJwcDefaultMojiType& d = Defaults.DefMojiType[i];
    EntMjtp[i] = {static_cast<uint16_t>(d.penNo), static_cast<uint16_t>(RoundEven(d.width * 10)),
                  static_cast<uint16_t>(RoundEven(d.height * 10)),
                  static_cast<uint16_t>(RoundEven(d.dist * 10))};
  }
}

void TJwkData::DataFree() {
  // Unlike DataInit, this leaves EntMjtp empty instead of holding twelve entries.
  DataInit();
  EntMjtp.clear();
}

void TJwkData::DataDefaultSet() {
  TEntJwkHeader& h = Enthd;
  h.jwID = u"jw_cad(c)sym...........................";
  h.comment1.clear();
  h.comment2.clear();
  h.org_x = h.org_y = 0;
  h.dispScale = 1.0f;
  h.strSpace = 0;
  h.scale = 1.0f;
  h.para.clear();
  EntMjtp = DefaultMojiTypes();
}

bool TJwkData::FileCheck(const UString& fname) {
  return FileStartsWithId(fname, kJwkId);
}

void TJwkData::ReadHeader(ByteReader& in) {
  ReadJwkHeader(in, Enthd);
}

void TJwkData::ReadContent(ByteReader& in, const UString* publish_name, PreviewCounter& counter) {
  TEntJwkHeader& h = Enthd;
  // The header is parsed again here, from the reader as it is passed in.
  ReadJwkHeader(in, h);
  if (publish_name) drawing_info_ = CommentDrawingInfo(*publish_name, h.comment1, h.comment2);
  ReadRecords(in, EntLine, lineN, h.lineCount, kLineSize, counter,
              [&](TEntJwcLine& e) { ReadLine(in, e, 1.0); });
  ReadRecords(in, EntArc, arcN, h.arcCount, kArcSize, counter,
              [&](TEntJwcArc2& e) { ReadArc(in, e, 1.0); });
  ReadRecords(in, EntTen, tenN, h.tenCount, kTenSize, counter,
              [&](TEntJwcTen& e) { ReadTen(in, e, 1.0); });
  ReadRecords(in, EntMoji, mojiN, h.mojiCount, kMojiSize, counter, [&](TEntJwcMoji2& e) {
    uint16_t low, high;
    ReadMoji(in, e, 1.0, low, high);
    // Bit 15 of the high word is not part of the position. For example, low 100 and high 1 give
    // 65636.
    e.p = static_cast<int32_t>(low + 65536 * static_cast<uint32_t>(high & 0x7FFF));
  });
  // The string area is skipped when the counter has stopped or the header declares no area; the
  // texts are then not filled in.
  if (!counter.Stop() && h.strSpace > 0) {
    const size_t at = in.Position();
    const size_t size = static_cast<size_t>(h.strSpace);
    StringArea area(in.Bytes(size), at);
    for (size_t i = 0; i < static_cast<size_t>(mojiN); ++i) {
      TEntJwcMoji2& e = EntMoji[i];
      // Positions of 64 KiB and beyond keep their high word in bytes 18-19;
      // a high word that points outside the area is not part of the position.
      int64_t pos = e.p;
      // For example, position 65636 in a 5000-byte area is cut to 100.
      if (pos >= static_cast<int64_t>(size)) pos &= 0xFFFF;
      e.s = area.TextAt(pos);
    }
  }
}

bool TJwkData::PrepareOut() {
  if (!ListsHoldLive()) return false;
  std::vector<UString> texts(static_cast<size_t>(mojiN));
  int64_t area = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i] = CleanTextForWrite(EntMoji[i].s);
    // Each text takes its ANSI byte length plus one NUL, which matches what Emit writes.
    area += static_cast<int64_t>(AnsiByteLen(texts[i])) + 1;
  }
  // The total must fit the int32 strSpace field.
  if (area > std::numeric_limits<int32_t>::max()) return false;
  const int32_t old_space = Enthd.strSpace;
  // strSpace is set first because BuildBlock reads it. On failure the old value is restored and
  // the texts stay uncleaned, so a refused write changes nothing.
  Enthd.strSpace = static_cast<int32_t>(area);
  if (!BuildBlock(*this).f.Fits()) {
    Enthd.strSpace = old_space;
    return false;
  }
  // The cleaned texts are committed only after both checks have passed.
  for (size_t i = 0; i < texts.size(); ++i)
    EntMoji[i].s = std::move(texts[i]);
  return true;
}

void TJwkData::Emit(ByteWriter& out) const {
  const TEntJwkHeader& h = Enthd;
  WriteIdBlock(out, h.jwID, h.comment1, h.comment2);
  BuildBlock(*this).f.Write(out);
  for (int32_t i = 0; i < lineN; ++i)
    WriteLine(out, EntLine[static_cast<size_t>(i)], 1.0, Defaults);
  for (int32_t i = 0; i < arcN; ++i)
    WriteArc(out, EntArc[static_cast<size_t>(i)], 1.0, Defaults);
  for (int32_t i = 0; i < tenN; ++i)
    WriteTen(out, EntTen[static_cast<size_t>(i)], 1.0, Defaults);
  // Positions run through the area in list order, and each is split into a low and a high 16-bit
  // word. For the texts "AB" and "C" the positions are 0 and 3.
  int64_t pos = 0;
  for (int32_t i = 0; i < mojiN; ++i) {
    const TEntJwcMoji2& e = EntMoji[static_cast<size_t>(i)];
    WriteMoji(out, e, 1.0, static_cast<uint16_t>(pos % 65536), static_cast<uint16_t>(pos / 65536));
    pos += static_cast<int64_t>(AnsiByteLen(e.s)) + 1;
  }
  // After PrepareOut, strSpace equals the byte sum walked above, so the bytes written here fill
  // the declared area exactly.
  if (h.strSpace > 0) {
    for (int32_t i = 0; i < mojiN; ++i) {
      out.Bytes(StrToAnsiBytes(EntMoji[static_cast<size_t>(i)].s));
      out.U8(0);
    }
  }
}

// --- Building ----------------------------------------------------------------

bool TJwkData::AddEntPre() {
  // The && short-circuits, so a failing list leaves the later lists unprepared.
  return PreList(EntLine, lineN) && PreList(EntArc, arcN) && PreList(EntTen, tenN) &&
         PreList(EntMoji, mojiN);
}

bool TJwkData::AddEntPost() {
  const bool ok = CutListsToLive();
  // The header counts follow the trimmed lists, which keeps the LiveCount bounds used by the
  // queries consistent.
  Enthd.lineCount = lineN;
  Enthd.arcCount = arcN;
  Enthd.tenCount = tenN;
  Enthd.mojiCount = mojiN;
  // The sum is taken in 64 bits so it cannot overflow.
  if (int64_t{lineN} + arcN + tenN + mojiN > 0) {
    // The origin seeds the extents, so no start box shows through.
    const ZahyoBox v = GetMinMaxZahyo();
    const double m = std::max(std::fabs(v.MaxX - v.MinX), std::fabs(v.MaxY - v.MinY));
    // dispScale makes the larger side span 100. For example, extents of 50 by 20 millimetres give
    // 2. A box whose larger side is 1e-10 or less keeps the old scale.
    if (m > 1e-10) Enthd.dispScale = static_cast<float>(100.0 / m);
  }
  return ok;
}

void TJwkData::RemoveAllPoints() {
  // The header count is cleared as well, so the walks bounded by LiveCount see no points.
  tenN = 0;
  EntTen.clear();
  Enthd.tenCount = 0;
}

// --- Whole-symbol queries and edits ------------------------------------------

void TJwkData::SetGAttLayer(TgraAttribute& att) const {
  att.SetDefaultLayer();
  // Every layer gets state 1 and the same scale.
  const double sc = 1.0 / Divisor(Enthd.scale);
  for (int32_t n = 0; n < TgraAttribute::jwvLayN; ++n)
    att.SetAttrLayer(n, 1, sc);
}

ZahyoBox TJwkData::GetMinMaxZahyo(ZahyoBox start) const {
  const TEntJwkHeader& h = Enthd;
  ExtentsWalk w(start, Divisor(h.scale));
  w.Seed(0, 0);
  // Each loop is bounded by LiveCount of the header count and the list size.
  for (size_t i = 0, n = LiveCount(h.lineCount, EntLine.size()); i < n; ++i) {
    w.Extend(EntLine[i].x1, EntLine[i].y1);
    w.Extend(EntLine[i].x2, EntLine[i].y2);
  }
  for (size_t i = 0, n = LiveCount(h.arcCount, EntArc.size()); i < n; ++i)
    w.ExtendArc(EntArc[i]);
  for (size_t i = 0, n = LiveCount(h.mojiCount, EntMoji.size()); i < n; ++i) {
    const TEntJwcMoji2& m = EntMoji[i];
    // A text whose two points coincide adds nothing to the extents.
    if (SamePoint12(m.x1, m.y1, m.x2, m.y2)) continue;
    w.Extend(m.x1, m.y1);
    w.Extend(m.x2, m.y2);
  }
  for (size_t i = 0, n = LiveCount(h.tenCount, EntTen.size()); i < n; ++i)
    w.Extend(EntTen[i].x, EntTen[i].y);
  w.Finish();
  return start;
}

void TJwkData::MoveEntALL(double dx, double dy) {
  // Millimetres are multiplied by scale to give drawing units: with scale 50, a dx of 2 moves by
  // 100. Each result is rounded to float, the stored precision.
  const double mx = dx * Enthd.scale, my = dy * Enthd.scale;
  ForEachEntityPoint(Enthd, [&](double& x, double& y) {
    x = static_cast<float>(x + mx);
    y = static_cast<float>(y + my);
  });
}

void TJwkData::ScaleEntALL(double cx, double cy, double sc) {
  ForEachEntityPoint(Enthd, [&](double& x, double& y) {
    x = static_cast<float>(cx + sc * (x - cx));
    y = static_cast<float>(cy + sc * (y - cy));
  });
  // Radii scale along with the points, and only the live arcs are touched.
  for (size_t i = 0, n = LiveCount(Enthd.arcCount, EntArc.size()); i < n; ++i)
    EntArc[i].r = static_cast<float>(EntArc[i].r * sc);
}

}  // namespace jwwkit
