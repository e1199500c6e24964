// The parts of the JWC and JWK formats that both documents share: the text
// header blocks, the entity records, the string area, the checks and flag
// mapping of the building methods, list growth and the extents walk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_io.h"
#include "common/drawing_info.h"
#include "common/func.h"
#include "common/live_count.h"
#include "common/types.h"
#include "formats/jwc_types.h"
#include "jww/extents.h"

namespace jwwkit::jwc_codec {

inline constexpr size_t kBlockSize = 200;  // every text header block
inline constexpr size_t kLineSize = 22;
inline constexpr size_t kArcSize = 32;
inline constexpr size_t kMojiSize = 24;
inline constexpr size_t kTenSize = 12;
inline constexpr int32_t kGrowStep = 200;  // list growth of the building methods

// --- Texts and numbers as the files hold them ---------------------------

// A text as it is written: control characters removed, and the mark of the
// image folder "%temp%" dropped from an image reference.
UString CleanTextForWrite(UStringView s);
// s in an n-byte zero-filled field; a double-byte character is never split.
std::string AnsiField(UStringView s, int32_t n);
// Rounds half to even; 0 for values beyond the 64-bit range. The files keep
// the low bits of the result.
int64_t RoundEven(double x);

// --- Header blocks -----------------------------------------------------

// Block 1: the identifier and two comments (bytes 0-39, 40-71, 72-103).
struct IdBlock {
  UString jwID, comment1, comment2;
};
IdBlock ReadIdBlock(ByteReader& in);
void WriteIdBlock(ByteWriter& out, UStringView id, UStringView c1, UStringView c2);

// Reads the comma-separated fields of one text block in order; a field past
// the last counts as "0".
class FieldReader {
 public:
  explicit FieldReader(std::string_view block);
  UStringView Next();
  int32_t Int() { return StrToIntZ(Next()); }
  float Real() { return static_cast<float>(StrToFloatZ(Next())); }
  // A segment:offset address written as four hexadecimal digits each.
  int32_t Address();

 private:
  std::vector<UString> fields_;
  size_t next_ = 0;
};

// Collects the fields of one text block and writes it blank-filled with the
// line feed in its last byte.
class FieldWriter {
 public:
  void Int(int64_t v) { Add(IntToStr(v)); }
  // The shortest form that reads back as the same value: it keeps the value
  // and leaves room in the block.
  void Real(float v) { Add(SingleToStrG(v)); }
  void Add(UStringView field);
  // False when the fields do not fit: a cut block would read back differently.
  bool Fits() const;
  void Write(ByteWriter& out) const;

 private:
  UString text_;
  bool first_ = true;
};

// --- Entity records (coordinates divided by `unit` in the file) ---------

// Colours and line types the format cannot hold are written as d's.
void ReadLine(ByteReader& in, TEntJwcLine& e, double unit);
void WriteLine(ByteWriter& out, const TEntJwcLine& e, double unit, const TJwcDefaults& d);
void ReadArc(ByteReader& in, TEntJwcArc2& e, double unit);
void WriteArc(ByteWriter& out, const TEntJwcArc2& e, double unit, const TJwcDefaults& d);
void ReadTen(ByteReader& in, TEntJwcTen& e, double unit);
void WriteTen(ByteWriter& out, const TEntJwcTen& e, double unit, const TJwcDefaults& d);
// Texts: bytes 16-19 differ between JWC (offset, segment) and JWK (position
// low and high word); they are handed over as two words.
void ReadMoji(ByteReader& in, TEntJwcMoji2& e, double unit, uint16_t& w16, uint16_t& w18);
void WriteMoji(ByteWriter& out, const TEntJwcMoji2& e, double unit, uint16_t w16, uint16_t w18);

// The string area of a JWC or JWK file, read text by text. A text runs from
// its position to the next zero byte; a position outside the area gives an
// empty text. Texts written by a program never share bytes, so their decoded
// sizes add up to about the area; a file whose texts point into each other
// would cost texts x area in time and memory, and is refused instead.
class StringArea {
 public:
  // `offset` is the area's position in the file, for the error message.
  StringArea(std::string_view bytes, size_t offset)
      : bytes_(bytes), offset_(offset), budget_(2 * bytes.size() + 65536) {}
  UString TextAt(int64_t pos);  // throws IoError once the budget is spent

 private:
  std::string_view bytes_;
  size_t offset_;
  size_t budget_;  // bytes that texts may still decode
};

// Number of records of `size` bytes to size a list for: the header count,
// but never more than the input still holds (a forged count costs nothing).
size_t FittingCount(int32_t count, const ByteReader& in, size_t size);

// Counts the records of a preview read; a kind stops once the count exceeds the limit.
struct PreviewCounter {
  bool on = false;
  int64_t limit = 0;
  int64_t n = 0;
  bool Stop() const { return on && n > limit; }
};

// Reads up to `count` records into a list sized to what the input can hold;
// each record read adds one to `live`. A preview stops early.
template <typename T, typename F>
void ReadRecords(ByteReader& in, std::vector<T>& list, int32_t& live, int32_t count, size_t size,
                 PreviewCounter& counter, F read) {
  list.assign(FittingCount(count, in, size), T{});
  for (int32_t i = 0; i < count; ++i) {
    if (counter.Stop()) break;
    if (static_cast<size_t>(i) >= list.size()) in.Fail("record past the end");
    read(list[static_cast<size_t>(i)]);
    ++live;
    ++counter.n;
  }
}

// True when the file named fname begins with the identifier id (as code page
// 932 text).
bool FileStartsWithId(const UString& fname, std::string_view id);

// The drawing values of a file read: its name and the two comments as memo.
TCurrentDrawingInfo CommentDrawingInfo(const UString& fname, const UString& comment1,
                                       const UString& comment2);

// --- Building ----------------------------------------------------------

uint8_t CheckColor(int32_t co, const TJwcDefaults& d);  // low byte; 0 or above 6 -> d.DefColor
uint8_t CheckLtype(int32_t tp,
                   const TJwcDefaults& d);  // low byte; outside 1-9, 11-18 -> d.DefLtype
uint8_t LayByte(int32_t lg, int32_t ly);
void SetLineFlags(TEntJwcLine& e, int32_t fl);
void SetArcFlags(TEntJwcArc2& e, int32_t fl);
void SetTenFlags(TEntJwcTen& e, int32_t fl);
void SetMojiFlags(TEntJwcMoji2& e, int32_t fl);

// Adds one record slot: the count grows by one and, when it is one more than a
// multiple of 200 (or the list is too short), the list by 199 beyond it. The
// new record is reset. False, with the count unchanged, when growing fails.
template <typename T>
bool AddSlot(std::vector<T>& list, int32_t& count) {
  const int32_t n = count + 1;
  if (n <= 0) return false;
  try {
    if (n % kGrowStep == 1 || static_cast<size_t>(n) > list.size())
      list.resize(static_cast<size_t>(n) + kGrowStep - 1);
  } catch (...) {
    return false;
  }
  count = n;
  list[static_cast<size_t>(n - 1)] = T{};
  return true;
}

// Cuts a list to its live count; false when that fails.
template <typename T>
bool CutList(std::vector<T>& list, int32_t count) {
  try {
    list.resize(count > 0 ? static_cast<size_t>(count) : 0);
  } catch (...) {
    return false;
  }
  return true;
}

// Sets a list's length to its live count + 200.
template <typename T>
bool PreList(std::vector<T>& list, int32_t count) {
  try {
    list.resize(static_cast<size_t>(count > 0 ? count : 0) + kGrowStep);
  } catch (...) {
    return false;
  }
  return true;
}

// --- Extents -----------------------------------------------------------

// Seeds and extends a box of drawing extents. Points outside
// +-500000000000 or not finite are ignored; the extents stay within
// +-100000000. A point (x, y) counts as (x / div, y / div): the range test
// looks at the undivided values, the clamp at the divided ones.
class ExtentsWalk {
 public:
  explicit ExtentsWalk(ZahyoBox& box, double div = 1.0) : box_(box), div_(div) {}
  void Seed(double x, double y);
  void Extend(double x, double y);
  void ExtendArc(const TEntJwcArc2& a);
  // Widens by 10 on every side when the box has no size.
  void Finish();

 private:
  ZahyoBox& box_;
  double div_;
};

// A scale used as a divisor: 0 counts as 1.
inline double Divisor(double scale) {
  return scale == 0.0 ? 1.0 : scale;
}

// Paper width in millimetres of a paper code; `other` for unknown codes.
double PaperWidth(int32_t psize, double other);

// Millimetres per file unit, as a reader of the header's paper code and
// drawing width works it out (a width of 0 reads as 518).
float DataUnitOf(int32_t psize, int32_t draw_width);

}  // namespace jwwkit::jwc_codec
