/*
 * Implements the pieces that the JWC and JWK documents share. These are text cleaning and
 * fixed-width ANSI fields; the comma-separated header blocks, read through FieldReader and written
 * through FieldWriter; and the fixed-size entity records, whose coordinates are multiplied by a
 * unit on reading and divided by it on writing. It also holds the bounded string area, the colour,
 * line-type, layer and flag mappings used while entities are built, and the extents walk with its
 * table of paper widths.
 */
#include "formats/jwc_codec.h"

#include <cmath>

#include "platform/file_system.h"

namespace jwwkit {

namespace {

constexpr double kDegToRad = 0.017453292519943277778;

// A rounded value cut to the width of its field, as the stored type keeps it.
template <typename T>
T Wrap(double x) {
  // RoundEven gives an int64_t, and the cast through uint64_t to T keeps only its low bits. For
  // example, Wrap<uint16_t>(-1.0) stores 0xFFFF, and a negative angle times 65536 is stored in
  // two's complement.
  return static_cast<T>(static_cast<uint64_t>(jwc_codec::RoundEven(x)));
}

}  // namespace

namespace jwc_codec {

// --- Texts ---------------------------------------------------------------

UString CleanTextForWrite(UStringView s) {
  UString t = StripControl(s);
  static constexpr UStringView kTempMark = u"^@BM%temp%";
  // Only a text that starts with the mark is changed: everything after the mark's first four
  // characters is erased. For example, "^@BM%temp%x" becomes "^@BMx".
  if (UStringView(t).substr(0, kTempMark.size()) == kTempMark) t.erase(4, kTempMark.size() - 4);
  return t;
}

std::string AnsiField(UStringView s, int32_t n) {
  std::string buf;
  StrToAnsiField(s, n, buf);
  return buf;
}

int64_t RoundEven(double x) {
  // The negated test also catches NaN. Beyond about ±9e18 the cast to int64_t could overflow, so 0
  // is returned instead. nearbyint follows the current rounding mode, which by default rounds half
  // to even: 2.5 gives 2 and 3.5 gives 4.
  if (!(std::fabs(x) < 9.0e18)) return 0;
  return static_cast<int64_t>(std::nearbyint(x));
}

// --- Header blocks -------------------------------------------------------

IdBlock ReadIdBlock(ByteReader& in) {
  // The whole 200-byte block is consumed even though only its first 104 bytes hold text, so the
  // reader ends up at the next block.
  std::string_view b = in.Bytes(kBlockSize);
  return {AnsiBytesToStr(b.substr(0, 40)), AnsiBytesToStr(b.substr(40, 32)),
          AnsiBytesToStr(b.substr(72, 32))};
}

void WriteIdBlock(ByteWriter& out, UStringView id, UStringView c1, UStringView c2) {
  out.Bytes(AnsiField(id, 40));
  out.Bytes(AnsiField(c1, 32));
  out.Bytes(AnsiField(c2, 32));
  // The fields take 40 + 32 + 32 = 104 bytes; 95 blanks and a line feed fill out the 200 bytes
  // that ReadIdBlock consumes.
  out.Fill(95, ' ');
  out.U8('\n');
}

FieldReader::FieldReader(std::string_view block) {
  UString text = AnsiBytesToStr(block);
  size_t start = 0;
  while (true) {
    size_t comma = text.find(u',', start);
    // The text is split at every comma, and the last field takes the rest of the text. An empty
    // block therefore gives one empty field, and any trailing blank fill stays inside the last
    // field.
    if (comma == UString::npos) {
      fields_.emplace_back(text.substr(start));
      break;
    }
    fields_.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

UStringView FieldReader::Next() {
  if (next_ >= fields_.size()) {
    // next_ keeps advancing past the end, so every later call also returns "0". The header fields
    // that a short block lacks therefore read as zero.
    ++next_;
    return u"0";
  }
  return fields_[next_++];
}

int32_t FieldReader::Address() {
  UStringView f = Next();
  // Characters 0-3 are taken as the segment and characters 5-8 as the offset; a field of five
  // characters or fewer gives an empty offset. The result is segment × 16 + offset, so "0040:0008"
  // gives 0x40 × 16 + 8 = 1032.
  UString seg = u"$" + UString(f.substr(0, 4));
  UString ofs = u"$" + UString(f.size() > 5 ? f.substr(5, 4) : UStringView());
  return StrToIntZ(seg) * 16 + StrToIntZ(ofs);
}

void FieldWriter::Add(UStringView field) {
  if (!first_) text_.push_back(u',');
  text_.append(field);
  first_ = false;
}

// The fields and their zero byte must fit before the line feed.
bool FieldWriter::Fits() const {
  // The ANSI byte length of the fields plus their zero byte must fit in 199 bytes, because Write
  // puts the line feed in byte 200. A text of 198 bytes fits; one of 199 bytes does not.
  return static_cast<size_t>(AnsiByteLen(text_)) + 1 <= kBlockSize - 1;
}

void FieldWriter::Write(ByteWriter& out) const {
  std::string block;
  // The zero byte is appended to the text itself, and the field is then blank-filled to 199 bytes.
  StrToAnsiFieldSp(text_ + u'\0', static_cast<int32_t>(kBlockSize - 1), block);
  out.Bytes(block);
  out.U8('\n');
}

// --- Entity records ------------------------------------------------------

namespace {
// unit is a float widened to double, so the product is exact and the division
// gives the file's float back.
double In(ByteReader& in, double unit) {
  return in.F32() * unit;
}
void Out(ByteWriter& out, double v, double unit) {
  // Divisor turns a unit of 0 into 1, so a unit of zero still writes finite coordinates.
  out.F32(static_cast<float>(v / Divisor(unit)));
}
}  // namespace

void ReadLine(ByteReader& in, TEntJwcLine& e, double unit) {
  e.x1 = In(in, unit);
  e.y1 = In(in, unit);
  e.x2 = In(in, unit);
  e.y2 = In(in, unit);
  e.typ = in.U8();
  e.col = in.U8();
  e.lay = in.U8();
  e.flg1 = in.U8();
  e.flg2 = in.U8();
  e.flg3 = in.U8();
}

void WriteLine(ByteWriter& out, const TEntJwcLine& e, double unit, const TJwcDefaults& d) {
  Out(out, e.x1, unit);
  Out(out, e.y1, unit);
  Out(out, e.x2, unit);
  Out(out, e.y2, unit);
  out.U8(CheckLtype(e.typ, d));
  out.U8(CheckColor(e.col, d));
  out.U8(e.lay);
  out.U8(e.flg1);
  out.U8(e.flg2);
  out.U8(e.flg3);
}

void ReadArc(ByteReader& in, TEntJwcArc2& e, double unit) {
  e.x = In(in, unit);
  e.y = In(in, unit);
  e.r = In(in, unit);
  // The arc's h is stored in ten-thousandths in 16 bits, and its angles as 16.16 fixed point. For
  // example, 90° is stored as 5898240. WriteArc reverses each scaling through Wrap, which rounds
  // half to even and keeps the low bits.
  e.h = in.U16() / 10000.0;
  e.st = in.I32() / 65536.0;
  e.et = in.I32() / 65536.0;
  e.tt = in.I32() / 65536.0;
  e.typ = in.U8();
  e.col = in.U8();
  e.lay = in.U8();
  e.flg1 = in.U8();
  e.flg2 = in.U8();
  e.flg3 = in.U8();
}

void WriteArc(ByteWriter& out, const TEntJwcArc2& e, double unit, const TJwcDefaults& d) {
  Out(out, e.x, unit);
  Out(out, e.y, unit);
  Out(out, e.r, unit);
  out.U16(Wrap<uint16_t>(e.h * 10000.0));
  out.U32(Wrap<uint32_t>(e.st * 65536.0));
  out.U32(Wrap<uint32_t>(e.et * 65536.0));
  out.U32(Wrap<uint32_t>(e.tt * 65536.0));
  out.U8(CheckLtype(e.typ, d));
  out.U8(CheckColor(e.col, d));
  out.U8(e.lay);
  out.U8(e.flg1);
  out.U8(e.flg2);
  out.U8(e.flg3);
}

void ReadTen(ByteReader& in, TEntJwcTen& e, double unit) {
  e.x = In(in, unit);
  e.y = In(in, unit);
  e.lay = in.U8();
  e.col = in.U8();
  e.flg1 = in.U8();
  e.flg2 = in.U8();
}

void WriteTen(ByteWriter& out, const TEntJwcTen& e, double unit, const TJwcDefaults& d) {
  Out(out, e.x, unit);
  Out(out, e.y, unit);
  out.U8(e.lay);
  out.U8(CheckColor(e.col, d));
  out.U8(e.flg1);
  out.U8(e.flg2);
}

// The text itself is not part of the record. s is cleared here and filled later from the string
// area, at the position the two words give.
void ReadMoji(ByteReader& in, TEntJwcMoji2& e, double unit, uint16_t& w16, uint16_t& w18) {
  e.x1 = In(in, unit);
  e.y1 = In(in, unit);
  e.x2 = In(in, unit);
  e.y2 = In(in, unit);
  w16 = in.U16();
  w18 = in.U16();
  e.no = in.U8();
  e.lay = in.U8();
  e.flg1 = in.U8();
  e.flg2 = in.U8();
  e.s.clear();
}

void WriteMoji(ByteWriter& out, const TEntJwcMoji2& e, double unit, uint16_t w16, uint16_t w18) {
  Out(out, e.x1, unit);
  Out(out, e.y1, unit);
  Out(out, e.x2, unit);
  Out(out, e.y2, unit);
  out.U16(w16);
  out.U16(w18);
  out.U8(e.no);
  out.U8(e.lay);
  out.U8(e.flg1);
  out.U8(e.flg2);
}

UString StringArea::TextAt(int64_t pos) {
  // pos is counted from the start of the area. A negative position, or one at or past the end,
  // gives an empty text rather than an error.
  if (pos < 0 || static_cast<uint64_t>(pos) >= bytes_.size()) return {};
  std::string_view text = bytes_.substr(static_cast<size_t>(pos));
  // A text with no zero byte after it runs to the end of the area.
  text = text.substr(0, text.find('\0'));
  // Each decoded text takes its byte length from a budget of twice the area plus 65536; a
  // 1000-byte area, for example, allows 67536 bytes. Texts that point into each other drain the
  // budget, and the text that overdraws it raises IoError with its file offset.
  if (text.size() > budget_)
    throw IoError(kFileIoError, offset_ + static_cast<size_t>(pos),
                  "texts overlap in the string area");
  budget_ -= text.size();
  return StripControl(AnsiBytesToStr(text));
}

size_t FittingCount(int32_t count, const ByteReader& in, size_t size) {
  if (count <= 0) return 0;
  // The count is capped by what the input still holds. With 100 bytes left and 22-byte records, at
  // most 4 slots are made even when the header says a million, and ReadRecords then fails at the
  // fifth record.
  return std::min(static_cast<size_t>(count), in.Remaining() / size);
}

bool FileStartsWithId(const UString& fname, std::string_view id) {
  platform::MappedFile file;
  // A file that cannot be opened or mapped counts as not matching, and so does one shorter than
  // the identifier.
  if (!file.Open(platform::PathFromU16(fname))) return false;
  std::string_view b = file.Bytes();
  if (b.size() < id.size()) return false;
  return AnsiBytesToStr(b.substr(0, id.size())) == UString(id.begin(), id.end());
}

TCurrentDrawingInfo CommentDrawingInfo(const UString& fname, const UString& comment1,
                                       const UString& comment2) {
  TCurrentDrawingInfo info;
  info.DrawInfoFileName = fname;
  info.DrawInfoTime.clear();
  info.DrawInfoMemo1 = StripControl(comment1);
  info.DrawInfoMemo2 = StripControl(comment2);
  info.DrawInfoMemo = info.DrawInfoMemo1;
  // The two memos are joined with an ideographic space (U+3000), and only when the second memo is
  // not empty.
  if (!info.DrawInfoMemo2.empty()) info.DrawInfoMemo += u'\u3000' + info.DrawInfoMemo2;
  info.DrawInfoPrintScale = 1.0;
  return info;
}

// --- Building ------------------------------------------------------------

uint8_t CheckColor(int32_t co, const TJwcDefaults& d) {
  auto c = static_cast<uint8_t>(co & 0xFF);
  // Only the low byte counts. For example, 0x107 becomes 7, which lies outside 1-6 and so becomes
  // d.DefColor.
  return (c == 0 || c > 6) ? static_cast<uint8_t>(d.DefColor) : c;
}

uint8_t CheckLtype(int32_t tp, const TJwcDefaults& d) {
  auto t = static_cast<uint8_t>(tp & 0xFF);
  // Types 1-9 and 11-18 pass through unchanged. Any other low byte, such as 0, 10 or 19, becomes
  // d.DefLtype.
  bool ok = (t >= 1 && t <= 9) || (t >= 11 && t <= 18);
  return ok ? t : static_cast<uint8_t>(d.DefLtype);
}

uint8_t LayByte(int32_t lg, int32_t ly) {
  // The group goes in the high nibble and the layer in the low nibble, and an out-of-range value
  // becomes 0. For example, lg 2 and ly 5 give 0x25, while lg 16 and ly 5 give 0x05.
  if (lg < 0 || lg > 15) lg = 0;
  if (ly < 0 || ly > 15) ly = 0;
  return static_cast<uint8_t>(ly + 16 * lg);
}

void SetLineFlags(TEntJwcLine& e, int32_t fl) {
  // Each set bit of fl ORs fixed bits into the record's flag bytes. Bits that are already set are
  // never cleared.
  if (fl & 1) e.flg2 |= 0x20;
  if (fl & 2) e.flg3 |= 0x20;
  if (fl & 4) e.flg2 |= 0x40;
  if (fl & 8) e.flg2 |= 0x80;
  if (fl & 16) e.flg3 |= 0x90;
  if (fl & 32) e.flg3 |= 0x40;
}

void SetArcFlags(TEntJwcArc2& e, int32_t fl) {
  if (fl & 1) e.flg2 |= 0x20;
  if (fl & 2) e.flg2 |= 0x40;
  if (fl & 16) e.flg2 |= 0x80;
}

void SetTenFlags(TEntJwcTen& e, int32_t fl) {
  if (fl & 1) e.flg1 |= 0x20;
  if (fl & 2) e.flg1 |= 0x40;
  if (fl & 16) e.flg1 |= 0x80;
}

void SetMojiFlags(TEntJwcMoji2& e, int32_t fl) {
  if (fl & 2) {
    e.flg1 |= 0x10;
    e.flg2 |= 0x40;
  }
  if (fl & 4) e.flg1 |= 0x20;
  if (fl & 8) e.flg1 |= 0x40;
  if (fl & 16) e.flg1 |= 0x80;
  if (fl & 32) e.flg2 |= 0x01;
  if (fl & 64) e.flg2 |= 0x02;
  if (fl & 128) e.flg2 |= 0x04;
  if (fl & 256) e.flg2 |= 0x10;
  if (fl & 512) e.flg2 |= 0x80;
}

// --- Extents -------------------------------------------------------------

namespace {
// Two limits apply here. A point beyond ±500000000000 on either axis is skipped; box edges are
// held within ±100000000.
constexpr double kRangeLimit = 500000000000.0;
constexpr double kClamp = 100000000.0;

bool InRange(double x, double y) {
  return x >= -kRangeLimit && x <= kRangeLimit && y >= -kRangeLimit && y <= kRangeLimit;
}

void Clamp(ZahyoBox& v) {
  // The negated comparisons also replace a NaN minimum with -kClamp.
  if (!(v.MinX >= -kClamp)) v.MinX = -kClamp;
  if (!(v.MinY >= -kClamp)) v.MinY = -kClamp;
  if (v.MaxX > kClamp) v.MaxX = kClamp;
  if (v.MaxY > kClamp) v.MaxY = kClamp;
}

// An angle in degrees brought into [0, 360).
double Norm360(double a) {
  // fmod keeps the sign of a, so -30 gives -30 and then 330. The last check catches a tiny
  // negative r whose sum with 360 rounds up to exactly 360.
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;
  return r;
}
}  // namespace

void ExtentsWalk::Seed(double x, double y) {
  if (InRange(x, y)) {
    // Seed replaces the box with this one point. When the point is out of range, the caller's
    // start box is kept; either way the box is then clamped.
    box_.MinX = box_.MaxX = x / div_;
    box_.MinY = box_.MaxY = y / div_;
  }
  Clamp(box_);
}

void ExtentsWalk::Extend(double x, double y) {
  if (InRange(x, y)) {
    // The divided values are compared and stored, while the range test above looked at the
    // undivided ones.
    double dx = x / div_, dy = y / div_;
    if (dx < box_.MinX) box_.MinX = dx;
    if (dy < box_.MinY) box_.MinY = dy;
    if (dx > box_.MaxX) box_.MaxX = dx;
    if (dy > box_.MaxY) box_.MaxY = dy;
  }
  Clamp(box_);
}

void ExtentsWalk::ExtendArc(const TEntJwcArc2& a) {
  const double cx = a.x, cy = a.y, r = a.r, k = a.h;
  // tt tilts the ellipse about its centre, and h scales the radius along y before that tilt.
  const double tilt = a.tt * kDegToRad;
  auto point = [&](double deg) {
    double t = deg * kDegToRad;
    double px = cx + r * std::cos(t), py = cy + r * k * std::sin(t);
    Extend(RotX(px, py, cx, cy, tilt), RotY(px, py, cx, cy, tilt));
  };
  const double e = Norm360(a.st);
  // g is the counterclockwise sweep from the start angle to the end angle, in [0, 360).
  const double g = Norm360(a.et - e);
  // A sweep of 0, or one that rounds to 360, is taken as a whole ellipse, and its four axis points
  // bound it.
  if (std::fabs(g) < 1e-14 || std::fabs(g - 360.0) < 1e-14) {
    point(0);
    point(90);
    point(180);
    point(270);
    return;
  }
  // Otherwise the bound comes from the two end points plus each axis direction that the sweep
  // passes. For example, st 30 and et 100 give e 30 and g 70: axis 90 needs 60 and is added, while
  // axis 0 needs 330 and is not.
  point(a.st);
  point(a.et);
  for (double axis : {0.0, 90.0, 180.0, 270.0}) {
    // Axis 0 counts as 360, so an arc starting exactly at 0° adds it only with a full turn; its
    // start point already covers that direction.
    double need = (axis == 0.0 ? 360.0 : axis) - e;
    if (need < 0) need += 360.0;
    if (g >= need) point(axis);
  }
}

void ExtentsWalk::Finish() {
  ZahyoBox& v = box_;
  // Only a box with neither width nor height is widened, for example when a single point or
  // nothing was seen. A box with width but no height stays as it is.
  if (std::fabs(v.MinX - v.MaxX) <= 1e-12 && std::fabs(v.MinY - v.MaxY) <= 1e-12) {
    v.MinX -= 10;
    v.MinY -= 10;
    v.MaxX += 10;
    v.MaxY += 10;
  }
}

float DataUnitOf(int32_t psize, int32_t draw_width) {
  // A width of 0 is taken as 518, which avoids a division by zero. The unit is paper width divided
  // by drawing width; code 3 (420) with width 518 gives about 0.8108.
  const double w = draw_width == 0 ? 518 : draw_width;
  return static_cast<float>(PaperWidth(psize, w) / w);
}

// Unknown codes, 5-7 among them, return other. DataUnitOf passes the drawing width as other, so
// the unit for such a code is 1.
double PaperWidth(int32_t psize, double other) {
  switch (psize) {
    case 0:
      return 1189;
    case 1:
      return 841;
    case 2:
      return 594;
    case 3:
      return 420;
    case 4:
      return 297;
    case 8:
      return 1682;
    case 9:
      return 2378;
    case 10:
      return 3364;
    case 11:
      return 4756;
    case 12:
      return 10000;
    case 13:
      return 50000;
    case 14:
      return 100000;
    default:
      return other;
  }
}

}  // namespace jwc_codec
}  // namespace jwwkit
