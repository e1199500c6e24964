/*
 * Reads, checks and writes a JWC drawing held in TJwcData, and moves or scales it as a whole. The
 * file holds an identifier block, then three comma-separated text blocks whose field order
 * Block2-Block4 define once for both BlockIn and BlockOut. Next come the fixed EntVten, EntMjtp,
 * EntLgrp and EntLay tables, then the line, arc and text records, the string area the texts point
 * into, the point records and the names. Emit relies on what PrepareOut checks and sets: table
 * sizes, cleaned texts, the string area's end address and the data unit. Building runs AddEntPre,
 * then the Add calls, then AddEntPost.
 */
#include "formats/jwc_data.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <new>

#include "attributes/gra_attribute.h"
#include "common/byte_io.h"
#include "common/document_output.h"
#include "formats/jwc_codec.h"
#include "platform/file_system.h"

namespace jwwkit {

using namespace jwc_codec;

namespace {

constexpr std::string_view kJwcId = "jw_cad(c)data.......";

// The fields of the three text blocks in file order, for reading and writing
// alike. V has Int(int32_t&), Real(float&) and Address(int32_t&, int32_t seg).
template <typename V, typename H>
void Block2(V& v, H& h) {
  // On reading, these counts come from the file. BuildBlocks replaces them with the live counts
  // before any block is written.
  v.Int(h.lineCount);
  v.Int(h.arcCount);
  v.Int(h.mojiCount);
  v.Int(h.tenCount);
  v.Int(h.vtenCount);
  v.Int(h.curFno);
  v.Int(h.curMfno);
  v.Int(h.curMlcol);
  v.Int(h.curMpcol);
  v.Real(h.wLayScale);
  v.Int(h.wLayNo);
  v.Int(h.psize);
  v.Int(h.lcol);
  v.Int(h.ltyp);
  v.Real(h.plotOrgX);
  v.Real(h.plotOrgY);
  v.Real(h.lpitch1);
  v.Real(h.lpitch2);
  v.Int(h.drawtime);
  for (auto& w : h.penWidth)
    v.Int(w);
  v.Real(h.gridX);
  v.Real(h.gridY);
  v.Real(h.gridOrgX);
  v.Real(h.gridOrgY);
  v.Real(h.gridScale);
  v.Int(h.drawWidth);
  v.Int(h.flgPthin);
}

template <typename V, typename H>
void Block3(V& v, H& h) {
  v.Real(h.mvDist);
  v.Real(h.mtDist);
  v.Real(h.arLen);
  v.Real(h.arAng);
  v.Int(h.locMR);
  v.Int(h.flgMconma);
  v.Int(h.flgMzeros);
  v.Int(h.typLside);
  v.Int(h.mvUnit);
  v.Int(h.mvKeta);
  v.Real(h.sOfsetXL);
  v.Real(h.sOfsetXM);
  v.Real(h.sOfsetXR);
  v.Real(h.sOfsetYD);
  v.Real(h.sOfsetYM);
  v.Real(h.sOfsetYT);
  v.Int(h.s1len);
  v.Int(h.sOrgXm);
  v.Int(h.sOrgYm);
  v.Real(h.dlinDistB);
  for (auto& d : h.dlinDist)
    v.Real(d);
  v.Real(h.svScrnOX);
  v.Real(h.svScrnOY);
  v.Real(h.svScrnScl);
}

template <typename V, typename H>
void Block4(V& v, H& h) {
  // On writing, both addresses share the segment of sBufAdr1, and BlockIn ignores seg. For
  // example, sBufAdr1 0x40008 and sBufAdr2 0x40108 give "4000:0008" and "4000:0108". PrepareOut
  // keeps sBufAdr2 within 0xFFFF of that segment so the offset fits in four digits.
  const int32_t seg = h.sBufAdr1 / 16;
  v.Address(h.sBufAdr1, seg);
  v.Address(h.sBufAdr2, seg);
  for (float* f : {&h.subZm0X, &h.subZm0Y, &h.subZm0S, &h.subZm1X, &h.subZm1Y, &h.subZm1S,
                   &h.subZm2X, &h.subZm2Y, &h.subZm2S, &h.subZm3X, &h.subZm3Y, &h.subZm3S,
                   &h.subZm4X, &h.subZm4Y, &h.subZm4S})
    v.Real(*f);
  v.Real(h.hiIdo);
  v.Real(h.hiHi);
  v.Real(h.hiTaka);
  v.Int(h.flgHok);
  v.Int(h.flg25Dm);
}

struct BlockIn {
  FieldReader f;
  void Int(int32_t& x) { x = f.Int(); }
  void Real(float& x) { x = f.Real(); }
  void Address(int32_t& x, int32_t) { x = f.Address(); }
};

struct BlockOut {
  FieldWriter f;
  void Int(const int32_t& x) { f.Int(x); }
  void Real(const float& x) { f.Real(x); }
  void Address(const int32_t& x, int32_t seg) {
    char buf[40];
    // The offset is the address minus 16 × seg. For sBufAdr2 it can exceed 15 and is written as up
    // to four hexadecimal digits.
    std::snprintf(buf, sizeof buf, "%04X:%04X", static_cast<unsigned>(seg),
                  static_cast<unsigned>(x - 16 * seg));
    f.Add(AnsiBytesToStr(buf));
  }
};

void ReadJwcHeader(ByteReader& in, TEntJwcHeader& h) {
  IdBlock id = ReadIdBlock(in);
  h.jwID = id.jwID;
  h.comment1 = id.comment1;
  h.comment2 = id.comment2;
  // The character at index 22 of the identifier selects how layer-group scales are stored: 'f'
  // means 32-bit floats, anything else means 16-bit integers. ReadContent and Emit both follow
  // this flag.
  h.scaleF = h.jwID.size() > 22 && h.jwID[22] == u'f';
  BlockIn b2{FieldReader(in.Bytes(kBlockSize))};
  Block2(b2, h);
  BlockIn b3{FieldReader(in.Bytes(kBlockSize))};
  Block3(b3, h);
  BlockIn b4{FieldReader(in.Bytes(kBlockSize))};
  Block4(b4, h);
  // A zero width becomes 518 before the unit is derived, the same rule DataUnitOf applies.
  if (h.drawWidth == 0) h.drawWidth = 518;
  h.dataUnit = DataUnitOf(h.psize, h.drawWidth);
}

// The three text blocks as they are written: block 2 starts with the live counts.
std::array<BlockOut, 3> BuildBlocks(const TJwcData& d) {
  // The header is copied, so the document's own header keeps its counts while the written blocks
  // carry lineN, arcN, mojiN and tenN.
  TEntJwcHeader h = d.Enthd;
  h.lineCount = d.lineN;
  h.arcCount = d.arcN;
  h.mojiCount = d.mojiN;
  h.tenCount = d.tenN;
  std::array<BlockOut, 3> b;
  Block2(b[0], h);
  Block3(b[1], h);
  Block4(b[2], h);
  return b;
}

}  // namespace

// Resets to an empty document whose header defaults differ from DataDefaultSet's. The tables are
// left empty, so PrepareOut refuses the document until they are filled.
void TJwcData::DataInit() {
  drawing_info_.reset();
  lineN = arcN = mojiN = tenN = 0;
  EntVten.clear();
  EntMjtp.clear();
  EntLgrp.clear();
  EntLay.clear();
  EntLine.clear();
  EntArc.clear();
  EntMoji.clear();
  EntTen.clear();
  TEntJwcHeader& h = Enthd;
  h = TEntJwcHeader{};
  h.scaleF = true;
  h.curFno = h.curMfno = h.curMlcol = h.curMpcol = 1;
  h.wLayScale = 1.0f;
  h.psize = 3;
  h.lcol = 2;
  h.ltyp = 1;
  h.lpitch1 = 5.0f;
  h.lpitch2 = 10.0f;
  h.gridX = h.gridY = 5.0f;
  h.drawWidth = 518;
  h.arLen = 3.0f;
  h.arAng = 15.0f;
  h.mvKeta = 1;
  h.dlinDistB = 100.0f;
  h.dlinDist = {100, 100, 100, 100, 100};
  h.svScrnScl = 1.0f;
  h.sBufAdr1 = h.sBufAdr2 = 0x60000;
  h.dataUnit = 1.0f;
}

void TJwcData::DataDefaultSet() {
  TEntJwcHeader& h = Enthd;
  h.jwID = u"jw_cad(c)data.......a.f.m...............";
  h.comment1.clear();
  h.comment2.clear();
  h.scaleF = true;
  h.curFno = 3;
  h.curMfno = h.curMlcol = 2;
  h.curMpcol = 1;
  h.wLayScale = 1.0f;
  h.wLayNo = h.psize = 0;
  h.lcol = 2;
  h.ltyp = 1;
  h.plotOrgX = h.plotOrgY = 0;
  h.lpitch1 = 5.0f;
  h.lpitch2 = 10.0f;
  h.drawtime = 0;
  h.penWidth = {1, 2, 3, 4, 5, 6};
  h.gridX = h.gridY = 5.0f;
  h.gridOrgX = h.gridOrgY = h.gridScale = 0;
  h.drawWidth = 518;
  h.flgPthin = 0;
  h.mvDist = 0.5f;
  h.mtDist = 0;
  h.arLen = 3.0f;
  h.arAng = 15.0f;
  h.flgMconma = 1;
  h.locMR = h.flgMzeros = h.typLside = h.mvUnit = 0;
  h.mvKeta = 1;
  h.sOfsetXL = h.sOfsetXM = h.sOfsetXR = h.sOfsetYD = h.sOfsetYM = h.sOfsetYT = 0;
  h.s1len = h.sOrgXm = h.sOrgYm = 0;
  h.dlinDistB = 1000.0f;
  h.dlinDist = {100, 200, 300, 400, 500};
  h.svScrnOX = h.svScrnOY = 0;
  h.svScrnScl = 1.0f;
  h.sBufAdr1 = h.sBufAdr2 = 0x40000;
  h.subZm0X = h.subZm0Y = h.subZm1X = h.subZm1Y = h.subZm2X = h.subZm2Y = 0;
  h.subZm3X = h.subZm3Y = h.subZm4X = h.subZm4Y = 0;
  h.subZm0S = h.subZm1S = h.subZm2S = h.subZm3S = h.subZm4S = 1.0f;
  h.hiIdo = 36.0f;
  h.hiHi = -23.45f;
  h.hiTaka = 1.5f;
  h.flgHok = 0;
  h.flg25Dm = -1;
  h.para.clear();
  h.dataUnit = DataUnitOf(h.psize, h.drawWidth);

  // Unlike DataInit, this fills every table to full size. EntMjtp gets 12 entries, of which Emit
  // writes the first 11.
  EntVten.assign(kVtenN, TEntJwcVten{});
  EntMjtp = {{0, 0, 0, 0},    {1, 20, 20, 0},  {1, 25, 25, 0},    {2, 30, 30, 5},
             {2, 40, 40, 5},  {3, 50, 50, 5},  {3, 60, 60, 10},   {4, 70, 70, 10},
             {4, 80, 80, 10}, {5, 90, 90, 10}, {5, 100, 100, 10}, {0, 0, 0, 0}};
  EntLgrp.assign(kLgrpN, TEntJwcLayerGroup{});
  for (size_t g = 0; g < kLgrpN; ++g)
    EntLgrp[g] = {1.0f, 1, 1, static_cast<uint8_t>(16 * g), {}};
  EntLay.assign(kLayN, TEntJwcLayer{1, 1, {}});
}

bool TJwcData::FileCheck(const UString& fname) {
  return FileStartsWithId(fname, kJwcId);
}

void TJwcData::ReadHeader(ByteReader& in) {
  ReadJwcHeader(in, Enthd);
}

// The header is read again here, so the reader must stand at the start of the file. When
// publish_name is null, drawing_info_ is left unchanged.
void TJwcData::ReadContent(ByteReader& in, const UString* publish_name, PreviewCounter& counter) {
  TEntJwcHeader& h = Enthd;
  ReadJwcHeader(in, h);
  if (publish_name) drawing_info_ = CommentDrawingInfo(*publish_name, h.comment1, h.comment2);
  const double unit = h.dataUnit;

  EntVten.assign(kVtenN, TEntJwcVten{});
  EntMjtp.assign(kMjtpN, TEntJwcMojiType{});
  EntLgrp.assign(kLgrpN, TEntJwcLayerGroup{});
  EntLay.assign(kLayN, TEntJwcLayer{});
  // Each table is stored column by column in the file: every x, then every y, then every layer
  // byte.
  for (auto& v : EntVten)
    v.x = in.F32() * unit;
  for (auto& v : EntVten)
    v.y = in.F32() * unit;
  for (auto& v : EntVten)
    v.lay = in.U8();
  for (size_t i = 0; i < 11; ++i)
    EntMjtp[i].penNo = in.U16();
  for (size_t i = 0; i < 11; ++i)
    EntMjtp[i].width = in.U16();
  for (size_t i = 0; i < 11; ++i)
    EntMjtp[i].height = in.U16();
  for (size_t i = 0; i < 11; ++i)
    EntMjtp[i].dist = in.U16();
  for (auto& g : EntLgrp)
    g.scale = h.scaleF ? in.F32() : static_cast<float>(in.U16());
  for (auto& g : EntLgrp)
    g.srchF = in.U8();
  for (auto& l : EntLay)
    l.srchF = in.U8();
  for (auto& g : EntLgrp)
    g.dispF = in.U8();
  for (auto& l : EntLay)
    l.dispF = in.U8();
  for (auto& g : EntLgrp)
    g.w_lay = in.U8();

  // The order of the kinds is fixed by the file. Once counter stops a preview, each later
  // ReadRecords still sizes its list but reads nothing, and the string area and names are skipped.
  ReadRecords(in, EntLine, lineN, h.lineCount, kLineSize, counter,
              [&](TEntJwcLine& e) { ReadLine(in, e, unit); });
  ReadRecords(in, EntArc, arcN, h.arcCount, kArcSize, counter,
              [&](TEntJwcArc2& e) { ReadArc(in, e, unit); });
  ReadRecords(in, EntMoji, mojiN, h.mojiCount, kMojiSize, counter, [&](TEntJwcMoji2& e) {
    uint16_t offset, segment;
    ReadMoji(in, e, unit, offset, segment);
    // The text position is the absolute address segment × 16 + offset. For example, segment 0x4000
    // with offset 0x10 gives 0x40010, and TextAt then receives 0x40010 - sBufAdr1.
    e.p = segment * 16 + offset;
  });
  if (!counter.Stop()) {
    // The area size is the difference between the header's two addresses, computed in 64 bits so
    // that extreme 32-bit values cannot overflow. A size of 0 or less reads no area, and every
    // text stays empty.
    const int64_t area_size = int64_t{h.sBufAdr2} - h.sBufAdr1;
    if (area_size > 0) {
      // The check fails before any byte is taken when the input is shorter than the area.
      in.Need(static_cast<size_t>(area_size), "string area past the end");
      const size_t at = in.Position();
      StringArea area(in.Bytes(static_cast<size_t>(area_size)), at);
      for (int32_t i = 0; i < mojiN; ++i)
        EntMoji[static_cast<size_t>(i)].s = area.TextAt(int64_t{EntMoji[i].p} - h.sBufAdr1);
    }
  }
  ReadRecords(in, EntTen, tenN, h.tenCount, kTenSize, counter,
              [&](TEntJwcTen& e) { ReadTen(in, e, unit); });
  if (!counter.Stop()) {
    for (auto& l : EntLay)
      l.name = StripControl(AnsiBytesToStr(in.Bytes(8)));
    for (auto& g : EntLgrp)
      g.name = StripControl(AnsiBytesToStr(in.Bytes(16)));
  }
}

bool TJwcData::PrepareOut() {
  // Emit writes these tables without checking their sizes, so they are checked here.
  if (EntVten.size() < kVtenN || EntMjtp.size() < 11 || EntLgrp.size() < kLgrpN ||
      EntLay.size() < kLayN)
    return false;
  if (!ListsHoldLive()) return false;
  // The cleaned texts are kept aside and moved in only after every check has passed. A false
  // return therefore leaves the texts and sBufAdr2 as they were.
  std::vector<UString> texts(static_cast<size_t>(mojiN));
  int64_t area = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i] = CleanTextForWrite(EntMoji[i].s);
    // Each text takes its ANSI bytes plus one zero byte, the same amount Emit writes.
    area += static_cast<int64_t>(AnsiByteLen(texts[i])) + 1;
  }
  // Text addresses are a segment and a 16-bit offset: the whole area must lie
  // within 64 KiB of the segment, or the offsets would wrap to wrong texts.
  const int64_t adr1 = Enthd.sBufAdr1;
  // The start address must have a segment that fits in 16 bits. The end check then refuses, for
  // example, sBufAdr1 0x40000 with 70000 text bytes, because the end would lie 70000 bytes past
  // segment 0x4000.
  if (adr1 < 0 || adr1 / 16 > 0xFFFF) return false;
  const int64_t adr2 = adr1 + area;
  if (adr2 - 16 * (adr1 / 16) > 0xFFFF) return false;

  const int32_t old_adr2 = Enthd.sBufAdr2;
  // sBufAdr2 is set before BuildBlocks so that the block fit test sees the new end address; the
  // old value comes back when a block does not fit.
  Enthd.sBufAdr2 = static_cast<int32_t>(adr2);
  for (const BlockOut& b : BuildBlocks(*this)) {
    if (!b.f.Fits()) {
      Enthd.sBufAdr2 = old_adr2;
      return false;
    }
  }
  for (size_t i = 0; i < texts.size(); ++i)
    EntMoji[i].s = std::move(texts[i]);
  // Coordinates go out in the unit a reader will take from the paper code and
  // width written, even when either changed after the unit was last set.
  Enthd.dataUnit = DataUnitOf(Enthd.psize, Enthd.drawWidth);
  for (auto& l : EntLay)
    l.name = StripControl(l.name);
  for (auto& g : EntLgrp)
    g.name = StripControl(g.name);
  return true;
}

void TJwcData::Emit(ByteWriter& out) const {
  const TEntJwcHeader& h = Enthd;
  // A unit of 0 counts as 1, matching the Divisor used in the record writers.
  const double unit = Divisor(h.dataUnit);
  WriteIdBlock(out, h.jwID, h.comment1, h.comment2);
  for (const BlockOut& b : BuildBlocks(*this))
    b.f.Write(out);

  for (size_t i = 0; i < kVtenN; ++i)
    out.F32(static_cast<float>(EntVten[i].x / unit));
  for (size_t i = 0; i < kVtenN; ++i)
    out.F32(static_cast<float>(EntVten[i].y / unit));
  for (size_t i = 0; i < kVtenN; ++i)
    out.U8(EntVten[i].lay);
  for (size_t i = 0; i < 11; ++i) {
    uint16_t pen = EntMjtp[i].penNo;
    // Pen numbers of 0 or above 6 become Defaults.DefColor, the same rule as CheckColor.
    out.U16(pen == 0 || pen > 6 ? static_cast<uint16_t>(Defaults.DefColor) : pen);
  }
  for (size_t i = 0; i < 11; ++i)
    out.U16(EntMjtp[i].width);
  for (size_t i = 0; i < 11; ++i)
    out.U16(EntMjtp[i].height);
  for (size_t i = 0; i < 11; ++i)
    out.U16(EntMjtp[i].dist);
  for (size_t g = 0; g < kLgrpN; ++g) {
    if (h.scaleF) {
      out.F32(EntLgrp[g].scale);
    } else {
      // The integer form rounds half to even and keeps the low 16 bits.
      out.U16(static_cast<uint16_t>(static_cast<uint64_t>(RoundEven(EntLgrp[g].scale))));
    }
  }
  for (size_t g = 0; g < kLgrpN; ++g)
    out.U8(EntLgrp[g].srchF);
  for (size_t l = 0; l < kLayN; ++l)
    out.U8(EntLay[l].srchF);
  for (size_t g = 0; g < kLgrpN; ++g)
    out.U8(EntLgrp[g].dispF);
  for (size_t l = 0; l < kLayN; ++l)
    out.U8(EntLay[l].dispF);
  for (size_t g = 0; g < kLgrpN; ++g)
    out.U8(EntLgrp[g].w_lay);

  for (int32_t i = 0; i < lineN; ++i)
    WriteLine(out, EntLine[static_cast<size_t>(i)], unit, Defaults);
  for (int32_t i = 0; i < arcN; ++i)
    WriteArc(out, EntArc[static_cast<size_t>(i)], unit, Defaults);
  // The segment comes from sBufAdr1 taken modulo 0x100000 and divided by 16. The offset starts at
  // the remainder and grows by each text's bytes plus its zero byte, matching the area written
  // below. For example, sBufAdr1 0x40008 gives segment 0x4000 and a first offset of 8, and a
  // 5-byte text moves the next offset to 14.
  const auto segment = static_cast<uint16_t>((h.sBufAdr1 % 0x100000) / 16);
  int64_t offset = h.sBufAdr1 % 16;
  for (int32_t i = 0; i < mojiN; ++i) {
    const TEntJwcMoji2& e = EntMoji[static_cast<size_t>(i)];
    WriteMoji(out, e, unit, static_cast<uint16_t>(offset), segment);
    offset += static_cast<int64_t>(AnsiByteLen(e.s)) + 1;
  }
  // After PrepareOut the difference equals the total text bytes, so the area is skipped only when
  // there are no texts.
  if (int64_t{h.sBufAdr2} - h.sBufAdr1 >= 1) {
    for (int32_t i = 0; i < mojiN; ++i) {
      out.Bytes(StrToAnsiBytes(EntMoji[static_cast<size_t>(i)].s));
      out.U8(0);
    }
  }
  for (int32_t i = 0; i < tenN; ++i)
    WriteTen(out, EntTen[static_cast<size_t>(i)], unit, Defaults);
  // Names go out in fixed fields, 8 bytes per layer and 16 bytes per group, and a double-byte
  // character is never split.
  for (size_t l = 0; l < kLayN; ++l)
    out.Bytes(AnsiField(EntLay[l].name, 8));
  for (size_t g = 0; g < kLgrpN; ++g)
    out.Bytes(AnsiField(EntLgrp[g].name, 16));
}

// --- Building ----------------------------------------------------------------

bool TJwcData::AddEntPre() {
  // Each list is resized to its live count plus 200 before records are added. The first list that
  // fails to resize stops the chain.
  return PreList(EntLine, lineN) && PreList(EntArc, arcN) && PreList(EntMoji, mojiN) &&
         PreList(EntTen, tenN);
}

bool TJwcData::AddEntPost() {
  // The header counts take the live counts even when cutting fails; only the return value reports
  // that failure.
  bool ok = CutListsToLive();
  Enthd.lineCount = lineN;
  Enthd.arcCount = arcN;
  Enthd.tenCount = tenN;
  Enthd.mojiCount = mojiN;
  return ok;
}

bool TJwcData::AddEntVten(int32_t lg, int32_t ly, double px, double py) {
  int32_t& n = Enthd.vtenCount;
  // The count is raised before it is used as the index, so entries 1 onward are filled and entry 0
  // is never written here. The count must stay below kVtenMax.
  if (n < 0 || n >= kVtenMax || EntVten.size() < kVtenN) return false;
  ++n;
  EntVten[static_cast<size_t>(n)] = {static_cast<float>(px), static_cast<float>(py),
                                     LayByte(lg, ly)};
  return true;
}

void TJwcData::RemoveAllPoints() {
  // Only the point records are dropped; EntVten is left as it is.
  tenN = 0;
  EntTen.clear();
  Enthd.tenCount = 0;
}

// --- Whole-drawing queries and edits -----------------------------------------

namespace {
// Number of vten entries in use that a walk may visit (entries 1 to n).
size_t VtenWalk(int32_t count, size_t size) {
  // Entry 0 is skipped, so at most size - 1 entries are walked. For example, count 5 with size 3
  // gives 2, which means entries 1 and 2.
  if (count <= 0 || size < 2) return 0;
  return std::min(static_cast<size_t>(count), size - 1);
}
}  // namespace

ZahyoBox TJwcData::GetMinMaxZahyo(ZahyoBox start) const {
  const TEntJwcHeader& h = Enthd;
  const size_t nline = LiveCount(h.lineCount, EntLine.size()),
               narc = LiveCount(h.arcCount, EntArc.size()),
               nmoji = LiveCount(h.mojiCount, EntMoji.size()),
               nten = LiveCount(h.tenCount, EntTen.size()),
               nvten = VtenWalk(h.vtenCount, EntVten.size());
  // The walk writes straight into start with a divisor of 1, and start is returned afterwards.
  ExtentsWalk w(start);
  // The box is seeded from the first kind that has records, in this order. A first text whose two
  // corners coincide seeds nothing, which leaves the start box in place.
  if (nline >= 1) {
    w.Seed(EntLine[0].x1, EntLine[0].y1);
  } else if (narc >= 1) {
    w.Seed(EntArc[0].x, EntArc[0].y);
  } else if (nmoji >= 1) {
    const TEntJwcMoji2& m = EntMoji[0];
    if (!SamePoint12(m.x1, m.y1, m.x2, m.y2)) w.Seed(m.x1, m.y1);
  } else if (nten >= 1) {
    w.Seed(EntTen[0].x, EntTen[0].y);
  } else if (h.vtenCount >= 1 && !EntVten.empty()) {
    w.Seed(EntVten[0].x, EntVten[0].y);
  }
  for (size_t i = 0; i < nline; ++i) {
    w.Extend(EntLine[i].x1, EntLine[i].y1);
    w.Extend(EntLine[i].x2, EntLine[i].y2);
  }
  for (size_t i = 0; i < narc; ++i)
    w.ExtendArc(EntArc[i]);
  for (size_t i = 0; i < nmoji; ++i) {
    const TEntJwcMoji2& m = EntMoji[i];
    if (SamePoint12(m.x1, m.y1, m.x2, m.y2)) continue;
    w.Extend(m.x1, m.y1);
    w.Extend(m.x2, m.y2);
  }
  for (size_t i = 0; i < nten; ++i)
    w.Extend(EntTen[i].x, EntTen[i].y);
  for (size_t i = 1; i <= nvten; ++i)
    w.Extend(EntVten[i].x, EntVten[i].y);
  w.Finish();
  return start;
}

void TJwcData::SetGAttLayer(TgraAttribute& att) const {
  att.SetDefaultLayer();
  if (EntLgrp.size() < kLgrpN || EntLay.size() < kLayN) return;
  for (size_t n = 0; n < kLayN; ++n) {
    // Layers 0-15 belong to group 0, layers 16-31 to group 1, and so on.
    const TEntJwcLayerGroup& g = EntLgrp[n / 16];
    const TEntJwcLayer& l = EntLay[n];
    int32_t state;
    // A layer gets state 3 when its group or the layer itself is not shown. Otherwise it gets 1
    // when both are searchable and 2 when either is not.
    if (!(g.dispF & 1)) {
      state = 3;
    } else {
      state = (g.srchF & 1) && (l.srchF & 1) ? 1 : 2;
    }
    if (!(l.dispF & 1)) state = 3;
    // A group scale of 0 counts as 1, so the passed factor is never infinite.
    att.SetAttrLayer(static_cast<int32_t>(n), state, 1.0 / Divisor(g.scale), g.name, l.name);
  }
}

void TJwcData::GetPaperSize(double& px, double& py) const {
  // Code 0 and every unknown code fall to the default 1189 × 841.
  switch (Enthd.psize) {
    case 1:
      px = 841, py = 594;
      break;
    case 2:
      px = 594, py = 420;
      break;
    case 3:
      px = 420, py = 297;
      break;
    case 4:
      px = 297, py = 210;
      break;
    case 8:
      px = 1682, py = 1189;
      break;
    case 9:
      px = 2378, py = 1682;
      break;
    case 10:
      px = 3364, py = 2378;
      break;
    case 11:
      px = 4756, py = 3364;
      break;
    case 12:
      px = 10000, py = 7073;
      break;
    case 13:
      px = 50000, py = 35366;
      break;
    case 14:
      px = 100000, py = 70732;
      break;
    default:
      px = 1189, py = 841;
      break;
  }
}

namespace {
// Applies f to every coordinate pair the whole-drawing edits move.
template <typename F>
void ForEachPoint(TJwcData& d, F f) {
  const TEntJwcHeader& h = d.Enthd;
  d.ForEachEntityPoint(h, f);
  // Besides the entity points, EntVten entries 1 to n are moved; entry 0 is not.
  for (size_t i = 1, n = VtenWalk(h.vtenCount, d.EntVten.size()); i <= n; ++i)
    f(d.EntVten[i].x, d.EntVten[i].y);
}
}  // namespace

void TJwcData::MoveEntALL(double dx, double dy) {
  ForEachPoint(*this, [&](double& x, double& y) {
    // Each result is rounded to float precision, the precision the file stores.
    x = static_cast<float>(x + dx);
    y = static_cast<float>(y + dy);
  });
}

void TJwcData::ScaleEntALL(double cx, double cy, double sc) {
  ForEachPoint(*this, [&](double& x, double& y) {
    x = static_cast<float>(cx + (x - cx) * sc);
    y = static_cast<float>(cy + (y - cy) * sc);
  });
  // The radius of each live arc is multiplied by sc too, and rounded to float like the points.
  for (size_t i = 0, n = LiveCount(Enthd.arcCount, EntArc.size()); i < n; ++i)
    EntArc[i].r = static_cast<float>(EntArc[i].r * sc);
}

}  // namespace jwwkit
