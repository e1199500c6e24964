#include "jww/entity_codec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace jwwkit {
namespace {

// Smallest bytes an entity object can take (tag + the shortest body, a point
// with a 13-byte attribute block): a count larger than the rest of the data
// divided by this cannot be real.
constexpr size_t kMinEntityBytes = 2 + 13 + 16 + 4;
constexpr size_t kMinBlockDefBytes = 2 + 13 + 12 + 1 + 2;

// ---- reading ----

// Fixed-size fields decoded from bytes that were checked to be there as a
// whole: a body costs one bounds check instead of one per field. It reads like
// ByteReader, so the same field code serves both.
class FixedIn {
 public:
  explicit FixedIn(std::string_view bytes) : p_(bytes.data()) {}
  uint8_t U8() { return static_cast<uint8_t>(*p_++); }
  uint16_t U16() { return Load<uint16_t>(); }
  uint32_t U32() { return Load<uint32_t>(); }
  double F64() { return std::bit_cast<double>(Load<uint64_t>()); }

 private:
  template <typename T>
  T Load() {
    const T v = LoadLittleEndian<T>(p_);
    p_ += sizeof(T);
    return v;
  }
  const char* p_;
};

// Calls read(fields) over the next n bytes, checked once. Where fewer remain it
// reads from the cursor itself, so a short body fails at the same field and
// position as it always did.
template <typename F>
void ReadFixed(ByteReader& in, size_t n, F&& read) {
  if (in.Remaining() >= n) {
    FixedIn f(in.Bytes(n));
    read(f);
  } else {
    read(in);
  }
}

constexpr size_t AttrBytes(int32_t version) {
  return version >= 351 ? 15 : 13;
}

template <typename In>
void ReadAttrFields(In& in, int32_t version, TEntJwwAttr& a) {
  a.lGroup = in.U32();
  a.nPenStyle = in.U8();
  a.nPenColor = in.U16();
  a.nPenWidth = version >= 351 ? in.U16() : 0;
  a.nLayer = in.U16();
  a.nGLayer = in.U16();
  a.sFlg = in.U16();
}

void ReadLineBody(ArchiveReader& ar, TEntJwwLine& e) {
  const int32_t v = ar.Version();
  ReadFixed(ar.In(), AttrBytes(v) + 32, [&](auto& in) {
    ReadAttrFields(in, v, e.att);
    e.start_x = in.F64();
    e.start_y = in.F64();
    e.end_x = in.F64();
    e.end_y = in.F64();
  });
}

void ReadEnkoBody(ArchiveReader& ar, TEntJwwEnko& e) {
  const int32_t v = ar.Version();
  ReadFixed(ar.In(), AttrBytes(v) + 60, [&](auto& in) {
    ReadAttrFields(in, v, e.att);
    e.start_x = in.F64();
    e.start_y = in.F64();
    e.dHankei = in.F64();
    e.radKaishiKaku = in.F64();
    e.radEnkoKaku = in.F64();
    e.radKatamukiKaku = in.F64();
    e.dHenpeiRitsu = in.F64();
    e.bZenEnFlg = in.U32();
  });
}

// default_scale: the dBairitsu of a point without the style-100 extension.
void ReadTenBody(ArchiveReader& ar, TEntJwwTen& e, double default_scale) {
  const int32_t v = ar.Version();
  ReadFixed(ar.In(), AttrBytes(v) + 20, [&](auto& in) {
    ReadAttrFields(in, v, e.att);
    e.start_x = in.F64();
    e.start_y = in.F64();
    e.bKariten = in.U32();
  });
  if (e.att.nPenStyle == 100) {
    ReadFixed(ar.In(), 20, [&](auto& in) {
      e.nCode = in.U32();
      e.radKaitenKaku = in.F64();
      e.dBairitsu = in.F64();
    });
  } else {
    e.nCode = 0;
    e.radKaitenKaku = 0;
    e.dBairitsu = default_scale;
  }
}

void ReadMojiBody(ArchiveReader& ar, TEntJwwMoji& e) {
  const int32_t v = ar.Version();
  ReadFixed(ar.In(), AttrBytes(v) + 68, [&](auto& in) {
    ReadAttrFields(in, v, e.att);
    e.start_x = in.F64();
    e.start_y = in.F64();
    e.end_x = in.F64();
    e.end_y = in.F64();
    e.nMojiShu = in.U32();
    e.dSizeX = in.F64();
    e.dSizeY = in.F64();
    e.dKankaku = in.F64();
    e.degKakudo = in.F64();
  });
  e.strFontName = ar.ReadArchiveText();
  e.str = ar.ReadArchiveText();
  if (!std::isfinite(e.dSizeX)) e.dSizeX = 3.0;
  if (!std::isfinite(e.dSizeY)) e.dSizeY = 3.0;
  if (!std::isfinite(e.dKankaku)) e.dKankaku = 0.0;
}

void ReadSunpoBody(ArchiveReader& ar, TEntJwwSunpo& e) {
  ReadEntityAttr(ar, e.att);
  ReadLineBody(ar, e.Sen);
  ReadMojiBody(ar, e.Moji);
  if (ar.Version() >= 420) {
    e.bSxfMode = ar.In().U16();
    ReadLineBody(ar, e.Ho1);
    ReadLineBody(ar, e.Ho2);
    for (TEntJwwTen* t : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2})
      ReadTenBody(ar, *t, 0.0);
  } else {
    e.bSxfMode = 0;
    e.Ho1 = TEntJwwLine{};
    e.Ho2 = TEntJwwLine{};
    CopyEntityAttr(e.att, e.Ho1.att);
    CopyEntityAttr(e.att, e.Ho2.att);
    for (TEntJwwTen* t : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2}) {
      *t = TEntJwwTen{};
      CopyEntityAttr(e.att, t->att);
      t->att.nPenStyle = 0;
    }
  }
}

void ReadSolidBody(ArchiveReader& ar, TEntJwwSolid& e) {
  const int32_t v = ar.Version();
  ReadFixed(ar.In(), AttrBytes(v) + 64, [&](auto& in) {
    ReadAttrFields(in, v, e.att);
    e.start_x = in.F64();
    e.start_y = in.F64();
    e.end_x = in.F64();
    e.end_y = in.F64();
    e.DPoint2_x = in.F64();
    e.DPoint2_y = in.F64();
    e.DPoint3_x = in.F64();
    e.DPoint3_y = in.F64();
  });
  e.Color = e.att.nPenColor == 10 ? ar.In().U32() : 0;
}

void ReadBlockBody(ArchiveReader& ar, TEntJwwBlock& e) {
  const int32_t v = ar.Version();
  ReadFixed(ar.In(), AttrBytes(v) + 44, [&](auto& in) {
    ReadAttrFields(in, v, e.att);
    e.DPKijunTen_x = in.F64();
    e.DPKijunTen_y = in.F64();
    e.dBairitsuX = in.F64();
    e.dBairitsuY = in.F64();
    e.radKaitenKaku = in.F64();
    e.nNumber = in.U32();
  });
}

// Smallest bytes an object of each kind takes (tag, 13-byte attribute block,
// fixed fields, empty strings).
constexpr size_t kMinBytesOfKind[] = {1, 47, 75, 35, 85, 143, 79, 59};

// Appends one element, reads its body into it, and takes it back if the body
// is cut short. Returns the new index, or -1 when the entity was dropped. A
// body is cut short only where the data ends: what is left of it is consumed,
// so it can never be taken for the next object.
//
// The first element of a kind reserves room for as many as the rest of the
// list and the rest of the data can hold, so the list never moves while it
// grows; room that is never used is never touched.
template <typename T, typename ReadFn>
int32_t ReadOne(ByteReader& in, std::vector<T>& arr, int32_t& count, uint32_t objects_left,
                int32_t kind, ReadFn read) {
  if (arr.size() == arr.capacity()) {
    const size_t bound = in.Remaining() / kMinBytesOfKind[kind] + 1;
    arr.reserve(arr.size() + std::max<size_t>(std::min<size_t>(objects_left, bound), 16));
  }
  // The element is built in place at the end; resize() would go through an
  // out-of-line zero-filling append for every entity.
  if (arr.size() != static_cast<size_t>(count)) arr.resize(static_cast<size_t>(count));
  arr.emplace_back();
  ++count;
  try {
    read(arr.back());
  } catch (const IoError&) {
    --count;
    arr.pop_back();
    in.Seek(in.Size());
    return -1;
  }
  return count - 1;
}

int32_t ReadBody(ArchiveReader& ar, const EntityList& l, int32_t kind, uint32_t left) {
  ByteReader& in = ar.In();
  switch (kind) {
    case kEntLine:
      return ReadOne(in, l.line, l.lineN, left, kind, [&](TEntJwwLine& e) { ReadLineBody(ar, e); });
    case kEntEnko:
      return ReadOne(in, l.enko, l.enkoN, left, kind, [&](TEntJwwEnko& e) { ReadEnkoBody(ar, e); });
    case kEntTen: {
      const double scale = l.in_block_def ? 0.0 : 1.0;
      return ReadOne(in, l.ten, l.tenN, left, kind,
                     [&](TEntJwwTen& e) { ReadTenBody(ar, e, scale); });
    }
    case kEntMoji:
      return ReadOne(in, l.moji, l.mojiN, left, kind, [&](TEntJwwMoji& e) { ReadMojiBody(ar, e); });
    case kEntSunpo:
      return ReadOne(in, l.sunpo, l.sunpoN, left, kind,
                     [&](TEntJwwSunpo& e) { ReadSunpoBody(ar, e); });
    case kEntSolid:
      return ReadOne(in, l.solid, l.solidN, left, kind,
                     [&](TEntJwwSolid& e) { ReadSolidBody(ar, e); });
    case kEntBlock:
      return ReadOne(in, l.block, l.blockN, left, kind,
                     [&](TEntJwwBlock& e) { ReadBlockBody(ar, e); });
    default:
      return -1;
  }
}

// Order lists grow as objects are read; a count from the file only reserves
// what the remaining data could hold.
size_t Plausible(const ByteReader& in, uint32_t n, size_t min_bytes) {
  return std::min<size_t>(n, in.Remaining() / min_bytes + 1);
}

// Entries of objects that were counted but not read stay (0, 0) at the end of
// the list; the padding is bounded by the data that was there.
void PadOrderList(std::vector<TEntJwwNo>& no, uint32_t n, size_t bound) {
  if (no.size() < n && n <= bound) no.resize(n);
}

// Reads n objects; each one read whole is handed to took(kind, index).
template <typename Took>
void ReadObjects(ArchiveReader& ar, const EntityList& l, uint32_t n, EntityReadLimit* limit,
                 Took took) {
  ByteReader& in = ar.In();
  auto finish = [&] {
    l.ForEachArray([](auto& v, int32_t count) { v.resize(static_cast<size_t>(count)); });
  };
  uint32_t k = 0;
  try {
    while (k < n) {
      if (limit) {
        if (limit->Reached()) break;
        ++limit->tags_read;
      }
      in.Checkpoint();
      const int32_t kind = ar.ReadClassTag(false);
      if (kind == 0) continue;  // names no registered class: nothing more is read
      if (kind == kClassList) in.Fail("block definition class in an entity list");
      const int32_t idx = ReadBody(ar, l, kind, n - k);
      if (idx >= 0) took(kind, idx);
      ++k;
      ar.TakeMapIndex();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Reads n objects into a list (cleared first), entered in its order list.
void ReadObjects(ArchiveReader& ar, const EntityList& l, uint32_t n, EntityReadLimit* limit) {
  ByteReader& in = ar.In();
  const size_t pad_bound = in.Remaining() / 2 + 1;
  l.no.clear();
  l.no.reserve(Plausible(in, n, kMinEntityBytes));
  try {
    ReadObjects(ar, l, n, limit, [&](int32_t kind, int32_t idx) { l.no.push_back({kind, idx}); });
  } catch (...) {
    PadOrderList(l.no, n, pad_bound);
    throw;
  }
  PadOrderList(l.no, n, pad_bound);
}

// ---- writing ----

// Basic line type for an SXF line type below version 420 (styles 31..45).
constexpr uint8_t kStyleBelow420[] = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17};
// Basic colour for an SXF colour below version 420 (colours 101..116).
constexpr uint16_t kColorBelow420[] = {2, 8, 3, 6, 4, 5, 1, 2, 5, 8, 4, 3, 6, 5, 2, 2};

bool StyleValid(int32_t type, int32_t s) {
  switch (type) {
    case kEntLine:
    case kEntEnko:
      return (s >= 1 && s <= 9) || (s >= 11 && s <= 19) || (s >= 31 && s <= 62);
    case kEntTen:
      return s == 1 || s == 100;
    case kEntMoji:
      return s >= 1 && s <= 9;
    default:
      return true;
  }
}

bool ColorValid(int32_t type, int32_t c) {
  if (type >= 1 && type <= 5) return (c >= 1 && c <= 9) || (c >= 101 && c <= 356);
  if (type == kEntSolid) return (c >= 1 && c <= 10) || (c >= 101 && c <= 356);
  return true;
}

// The attribute block as written: numbers the version or the kind cannot
// hold become the pens'.
template <typename Out>
[[gnu::always_inline]] inline void WriteAttrFields(Out& out, int32_t v, const TEntJwwAttr& a,
                                                   int32_t type, const DefaultPens& pens) {
  int32_t style = a.nPenStyle;
  int32_t color = a.nPenColor;
  bool style_fallback = false, color_fallback = false;
  if (v < 420 && (type == kEntLine || type == kEntEnko) && style >= 31 && style <= 62) {
    style = style <= 45 ? kStyleBelow420[style - 31] : 1;
    style_fallback = style == 1;
  }
  if (v < 420 && type >= 1 && type <= 6 && color >= 101 && color <= 356) {
    color = color <= 116 ? kColorBelow420[color - 101] : 1;
    color_fallback = color == 1;
  }
  if (!StyleValid(type, style)) {
    style = 1;
    style_fallback = true;
  }
  if (!ColorValid(type, color)) {
    color = 1;
    color_fallback = true;
  }
  // Lines and arcs fall back to the default line type; points and texts to 1
  // itself.
  if (style_fallback && (type == kEntLine || type == kEntEnko)) style = pens.style;
  if (color_fallback) color = pens.color;

  out.U32(a.lGroup);
  out.U8(static_cast<uint8_t>(style));
  out.U16(static_cast<uint16_t>(color));
  if (v >= 351) out.U16(a.nPenWidth > 30000 ? 0 : a.nPenWidth);
  out.U16(a.nLayer > 15 ? 0 : a.nLayer);
  out.U16(a.nGLayer > 15 ? 0 : a.nGLayer);
  out.U16(a.sFlg);
}

struct WriteContext {
  ArchiveWriter& aw;
  const TJwwEntities& doc;
  const EntityWriteOptions& opt;
  DefinitionsByNumber defs{doc};

  // ChangeBlockNo, with the lookup made once for the whole write.
  uint32_t BlockNo(uint32_t n) const {
    if (opt.keep_unreferenced_blocks) return n;
    const int32_t i = defs.Find(n);
    if (i < 0) return 0;
    const TEntJwwBlockDef& b = doc.EntBlockDef[static_cast<size_t>(i)];
    return b.ref_flag ? static_cast<uint32_t>(b.ref_no) : n;
  }
  bool ExpandsSxf(const TEntJwwSunpo& s) const {
    return aw.Version() < 420 && opt.source_version >= 420 && s.bSxfMode != 0;
  }
};

// Fixed-size fields written straight into room the writer reserved once for
// the whole body. It writes like ByteWriter, so the same field code serves both.
class FixedOut {
 public:
  explicit FixedOut(char* p) : p_(p) {}
  void U8(uint8_t v) { *p_++ = static_cast<char>(v); }
  void U16(uint16_t v) { Store(v); }
  void U32(uint32_t v) { Store(v); }
  void F64(double d) { Store(std::bit_cast<uint64_t>(d)); }
  char* End() const { return p_; }

 private:
  template <typename T>
  void Store(T v) {
    StoreLittleEndian(p_, v);
    p_ += sizeof(T);
  }
  char* p_;
};

// Room enough for the fixed part of any body: the largest, a solid with its
// colour, takes 15 + 64 + 4 bytes.
constexpr size_t kFixedRoom = 128;

template <typename F>
void WriteFixed(ByteWriter& out, F&& write) {
  char* const start = out.Room(kFixedRoom);
  FixedOut o(start);
  write(o);
  out.Advance(static_cast<size_t>(o.End() - start));
}

void WriteLineBody(const WriteContext& c, const TEntJwwLine& e) {
  WriteFixed(c.aw.Out(), [&](FixedOut& o) {
    WriteAttrFields(o, c.aw.Version(), e.att, kEntLine, c.opt.pens);
    o.F64(e.start_x);
    o.F64(e.start_y);
    o.F64(e.end_x);
    o.F64(e.end_y);
  });
}

void WriteEnkoBody(const WriteContext& c, const TEntJwwEnko& e) {
  WriteFixed(c.aw.Out(), [&](FixedOut& o) {
    WriteAttrFields(o, c.aw.Version(), e.att, kEntEnko, c.opt.pens);
    o.F64(e.start_x);
    o.F64(e.start_y);
    o.F64(e.dHankei);
    o.F64(e.radKaishiKaku);
    o.F64(e.radEnkoKaku);
    o.F64(e.radKatamukiKaku);
    o.F64(e.dHenpeiRitsu);
    o.U32(e.bZenEnFlg);
  });
}

void WriteTenBody(const WriteContext& c, const TEntJwwTen& e, uint32_t kariten) {
  WriteFixed(c.aw.Out(), [&](FixedOut& o) {
    WriteAttrFields(o, c.aw.Version(), e.att, kEntTen, c.opt.pens);
    o.F64(e.start_x);
    o.F64(e.start_y);
    o.U32(kariten);
    if (e.att.nPenStyle == 100) {
      o.U32(e.nCode);
      o.F64(e.radKaitenKaku);
      o.F64(e.dBairitsu);
    }
  });
}

double ClampSize(double v) {
  return std::clamp(std::fabs(v), 1e-10, 1e10);
}

// file_out_opt: the image-path options that apply to the text.
void WriteMojiBody(const WriteContext& c, const TEntJwwMoji& e, int32_t file_out_opt) {
  ArchiveWriter& aw = c.aw;
  WriteFixed(aw.Out(), [&](FixedOut& o) {
    WriteAttrFields(o, aw.Version(), e.att, kEntMoji, c.opt.pens);
    o.F64(e.start_x);
    o.F64(e.start_y);
    o.F64(e.end_x);
    o.F64(e.end_y);
    o.U32(e.nMojiShu);
    o.F64(ClampSize(e.dSizeX));
    o.F64(ClampSize(e.dSizeY));
    o.F64(e.dKankaku);
    o.F64(e.degKakudo);
  });
  aw.WriteArchiveText(e.strFontName);
  // A plain text is its own written form unless it is an image reference.
  if (e.str.starts_with(u"^@BM") || !aw.WritePlainText(e.str)) {
    UString scratch;
    aw.WriteArchiveString(TextStrForWrite(e.str, file_out_opt, scratch));
  }
}

// Writes a dimension; below version 420 an SXF dimension of a newer drawing is
// followed by its extension lines and points as objects of their own.
void WriteSunpo(WriteContext& c, const TEntJwwSunpo& e) {
  ArchiveWriter& aw = c.aw;
  WriteEntityAttr(aw, e.att, kEntSunpo, c.opt.pens);
  WriteLineBody(c, e.Sen);
  WriteMojiBody(c, e.Moji, 0);  // a dimension's figure is never an image reference
  if (aw.Version() >= 420) {
    aw.Out().U16(e.bSxfMode);
    WriteLineBody(c, e.Ho1);
    WriteLineBody(c, e.Ho2);
    for (const TEntJwwTen* t : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2})
      WriteTenBody(c, *t, t->bKariten);
    aw.AdvanceMapIndex();
    return;
  }
  aw.AdvanceMapIndex();
  if (!c.ExpandsSxf(e)) return;
  for (const TEntJwwLine* l : {&e.Ho1, &e.Ho2}) {
    aw.WriteClassTag(kEntLine);
    WriteLineBody(c, *l);
    aw.AdvanceMapIndex();
  }
  const TEntJwwTen* pts[] = {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2};
  for (int i = 0; i < 4; ++i) {
    aw.WriteClassTag(kEntTen);
    WriteTenBody(c, *pts[i], i < 2 ? pts[i]->bKariten : 1u);
    aw.AdvanceMapIndex();
  }
}

void WriteSolidBody(const WriteContext& c, const TEntJwwSolid& e) {
  WriteFixed(c.aw.Out(), [&](FixedOut& o) {
    WriteAttrFields(o, c.aw.Version(), e.att, kEntSolid, c.opt.pens);
    o.F64(e.start_x);
    o.F64(e.start_y);
    o.F64(e.end_x);
    o.F64(e.end_y);
    o.F64(e.DPoint2_x);
    o.F64(e.DPoint2_y);
    o.F64(e.DPoint3_x);
    o.F64(e.DPoint3_y);
    if (e.att.nPenColor == 10) o.U32(e.Color);
  });
}

void WriteBlockBody(const WriteContext& c, const TEntJwwBlock& e) {
  WriteFixed(c.aw.Out(), [&](FixedOut& o) {
    WriteAttrFields(o, c.aw.Version(), e.att, kEntBlock, c.opt.pens);
    o.F64(e.DPKijunTen_x);
    o.F64(e.DPKijunTen_y);
    o.F64(e.dBairitsuX);
    o.F64(e.dBairitsuY);
    o.F64(e.radKaitenKaku);
    o.U32(c.BlockNo(e.nNumber));
  });
}

// Objects a live entry writes as: an SXF dimension expanded below 420 writes seven.
uint32_t ObjectsOf(const WriteContext& c, const ConstEntityList& l, const TEntJwwNo& e) {
  return e.EntType == kEntSunpo && c.ExpandsSxf(l.sunpo[static_cast<size_t>(e.EntNo)]) ? 7 : 1;
}

uint32_t CountWritten(const ConstEntityList& l, const WriteContext& c) {
  uint32_t n = 0;
  l.ForEachLive([&](const TEntJwwNo& e) { n += ObjectsOf(c, l, e); });
  return n;
}

// Writes the object of one live entry.
void WriteEntry(WriteContext& c, const ConstEntityList& l, const TEntJwwNo& e) {
  ArchiveWriter& aw = c.aw;
  const size_t i = static_cast<size_t>(e.EntNo);
  aw.WriteClassTag(e.EntType);
  switch (e.EntType) {
    case kEntLine:
      WriteLineBody(c, l.line[i]);
      break;
    case kEntEnko:
      WriteEnkoBody(c, l.enko[i]);
      break;
    case kEntTen:
      WriteTenBody(c, l.ten[i], l.ten[i].bKariten);
      break;
    case kEntMoji:
      WriteMojiBody(c, l.moji[i], c.opt.file_out_opt);
      break;
    case kEntSunpo:
      WriteSunpo(c, l.sunpo[i]);
      return;  // advances the index itself
    case kEntSolid:
      WriteSolidBody(c, l.solid[i]);
      break;
    case kEntBlock:
      WriteBlockBody(c, l.block[i]);
      break;
    default:
      break;
  }
  aw.AdvanceMapIndex();
}

void WriteObjects(WriteContext& c, const ConstEntityList& l) {
  l.ForEachLive([&](const TEntJwwNo& e) { WriteEntry(c, l, e); });
}

}  // namespace

void ReadEntityAttr(ArchiveReader& ar, TEntJwwAttr& a) {
  const int32_t v = ar.Version();
  ReadFixed(ar.In(), AttrBytes(v), [&](auto& in) { ReadAttrFields(in, v, a); });
}

void CopyEntityAttr(const TEntJwwAttr& from, TEntJwwAttr& to) {
  to = from;
}

void WriteEntityAttr(ArchiveWriter& aw, const TEntJwwAttr& a, int32_t type,
                     const DefaultPens& pens) {
  WriteFixed(aw.Out(), [&](FixedOut& o) { WriteAttrFields(o, aw.Version(), a, type, pens); });
}

UString TextStrForWrite(UStringView str, int32_t file_out_opt) {
  UString t = SanitizeForWrite(str);
  static constexpr UStringView kBm = u"^@BM";
  static constexpr UStringView kBmTemp = u"^@BM%temp%";
  if ((file_out_opt & 8) && t.size() >= kBmTemp.size() && UStringView(t).substr(0, 10) == kBmTemp)
    t = UString(kBm) + t.substr(10);
  if ((file_out_opt & 1) && UStringView(t).substr(0, 4) == kBm) {
    const size_t p = t.find(u',');
    if (p != UString::npos) {
      UStringView path = UStringView(t).substr(4, p - 4);
      // The file name starts after the last separator or drive colon.
      const size_t sep = path.find_last_of(u"\\/:");
      UStringView name = sep == UStringView::npos ? path : path.substr(sep + 1);
      t = UString(kBm) + UString(name) + t.substr(p);
    }
  }
  return t;
}

UStringView TextStrForWrite(UStringView str, int32_t file_out_opt, UString& scratch) {
  const UStringView t = SanitizedView(str, scratch);
  // Only an image reference can change further.
  if (!(file_out_opt & 9) || !t.starts_with(u"^@BM")) return t;
  scratch = TextStrForWrite(str, file_out_opt);  // the clean-up is not idempotent: start over
  return scratch;
}

void ReadEntityList(ArchiveReader& ar, TJwwEntities& doc, int32_t& n1, EntityReadLimit* limit) {
  const uint32_t n = ar.ReadCount();
  n1 = static_cast<int32_t>(n);
  ReadObjects(ar, ListOf(doc), n, limit);
}

void ReadBlockDefList(ArchiveReader& ar, TJwwEntities& doc, int32_t& n2, EntityReadLimit* limit) {
  if (limit && limit->Reached()) return;
  ByteReader& in = ar.In();
  const uint32_t m = ar.ReadCount();
  const size_t pad_bound = in.Remaining() / kMinBlockDefBytes + 1;
  n2 = static_cast<int32_t>(m);
  doc.EntBlockDef.clear();
  doc.EntBlockDef.reserve(Plausible(in, m, kMinBlockDefBytes));
  // The definitions present (whole or cut short in their entities) are kept
  // with a count that matches them.
  auto finish = [&](bool stopped_at_limit) {
    if (stopped_at_limit && m <= pad_bound) doc.EntBlockDef.resize(m);
    doc.EntBlockDefN = static_cast<int32_t>(doc.EntBlockDef.size());
  };
  try {
    for (uint32_t i = 0; i < m; ++i) {
      if (limit && limit->Reached()) {
        finish(true);
        return;
      }
      TEntJwwBlockDef b;
      ar.ReadClassTag(true);
      ReadEntityAttr(ar, b.att);
      b.nNumber = in.U32();
      b.bRefferd = in.U32();
      b.dtime = in.U32();
      if (static_cast<int32_t>(b.dtime) < 0) {
        in.Skip(8);  // the 64-bit time form; the position stands in for it
        b.dtime = i + 1;
      }
      b.strName = ar.ReadArchiveText();
      const uint32_t nb = ar.ReadCount();
      b.N = static_cast<int32_t>(nb);
      ar.TakeMapIndex();
      doc.EntBlockDef.push_back(std::move(b));
      TEntJwwBlockDef& def = doc.EntBlockDef.back();
      ReadObjects(ar, ListOf(def), nb, limit);
      def.N = static_cast<int32_t>(def.mNo.size());
    }
  } catch (...) {
    // A definition cut inside its entities keeps what was read, counted.
    if (!doc.EntBlockDef.empty())
      doc.EntBlockDef.back().N = static_cast<int32_t>(doc.EntBlockDef.back().mNo.size());
    finish(false);
    throw;
  }
  finish(false);
}

uint32_t CountWrittenObjects(const TJwwEntities& doc, int32_t version,
                             const EntityWriteOptions& opt) {
  ByteWriter sink;
  ArchiveWriter aw(sink, version, 0);
  WriteContext c{aw, doc, opt};
  return CountWritten(ListOf(doc), c);
}

void WriteEntityList(ArchiveWriter& aw, const TJwwEntities& doc, const EntityWriteOptions& opt) {
  WriteContext c{aw, doc, opt};
  const ConstEntityList l = ListOf(doc);
  aw.WriteArchiveCount(CountWritten(l, c));
  WriteObjects(c, l);
}

namespace {

// Takes back the last element of a kind, read just before.
void DropLast(const EntityList& l, int32_t kind) {
  auto drop = [](auto& v, int32_t& count) {
    v.pop_back();
    --count;
  };
  switch (kind) {
    case kEntLine:
      return drop(l.line, l.lineN);
    case kEntEnko:
      return drop(l.enko, l.enkoN);
    case kEntTen:
      return drop(l.ten, l.tenN);
    case kEntMoji:
      return drop(l.moji, l.mojiN);
    case kEntSunpo:
      return drop(l.sunpo, l.sunpoN);
    case kEntSolid:
      return drop(l.solid, l.solidN);
    default:
      return drop(l.block, l.blockN);
  }
}

}  // namespace

void StreamEntityList(ArchiveReader& ar, ArchiveWriter& aw, TJwwEntities& doc,
                      const EntityWriteOptions& opt, int32_t point_rule, StreamedEntityList& s) {
  s = {};
  ByteWriter& out = aw.Out();
  const uint32_t n = ar.ReadCount();
  s.count_read = n;
  s.count_at = out.Size();
  aw.WriteArchiveCount(n);
  WriteContext c{aw, doc, opt};
  const EntityList l = ListOf(doc);
  const ConstEntityList view = ListOf(std::as_const(doc));
  uint32_t taken = 0;
  ReadObjects(ar, l, n, nullptr, [&](int32_t kind, int32_t idx) {
    ++taken;
    const size_t i = static_cast<size_t>(idx);
    if (kind == kEntTen && point_rule >= 0 && (point_rule == 1 || l.ten[i].bKariten != 0)) {
      ++s.points_removed;
    } else {
      s.written += ObjectsOf(c, view, {kind, idx});
      WriteEntry(c, view, {kind, idx});
    }
    if (kind == kEntBlock) {
      s.insert_numbers_at.push_back(out.Size() - sizeof(uint32_t));  // the body's last field
      return;
    }
    DropLast(l, kind);
  });
  s.whole = taken == n;
}

bool FinishStreamedEntityList(ArchiveWriter& aw, const TJwwEntities& doc,
                              const EntityWriteOptions& opt, const StreamedEntityList& s) {
  if ((s.count_read < 0xFFFF) != (s.written < 0xFFFF)) return false;
  ByteWriter& out = aw.Out();
  char bytes[sizeof(uint32_t)];
  if (s.written < 0xFFFF) {
    StoreLittleEndian(bytes, static_cast<uint16_t>(s.written));
    out.Patch(s.count_at, std::string_view(bytes, sizeof(uint16_t)));
  } else {
    StoreLittleEndian(bytes, s.written);
    out.Patch(s.count_at + sizeof(uint16_t), std::string_view(bytes, sizeof(uint32_t)));
  }
  WriteContext c{aw, doc, opt};
  const std::span<const TEntJwwBlock> inserts = ListOf(doc).Inserts();
  if (inserts.size() != s.insert_numbers_at.size()) return false;
  for (size_t k = 0; k < inserts.size(); ++k) {
    StoreLittleEndian(bytes, c.BlockNo(inserts[k].nNumber));
    out.Patch(s.insert_numbers_at[k], std::string_view(bytes, sizeof(uint32_t)));
  }
  return true;
}

void WriteBlockDefList(ArchiveWriter& aw, const TJwwEntities& doc, const EntityWriteOptions& opt) {
  WriteContext c{aw, doc, opt};
  const bool keep = opt.keep_unreferenced_blocks;
  const auto defs = Definitions(doc);
  aw.WriteArchiveCount(static_cast<uint32_t>(
      keep ? defs.size() : static_cast<size_t>(std::max(doc.EntBlockNum, 0))));
  ByteWriter& out = aw.Out();
  for (const TEntJwwBlockDef& b : defs) {
    if (!b.ref_flag && !keep) continue;
    aw.WriteClassTag(kClassList);
    WriteEntityAttr(aw, b.att, kClassList, opt.pens);
    out.U32(c.BlockNo(b.nNumber));
    out.U32(b.bRefferd);
    out.U32(b.dtime);
    aw.WriteArchiveText(b.strName);
    const ConstEntityList l = ListOf(b);
    aw.WriteArchiveCount(CountWritten(l, c));
    aw.AdvanceMapIndex();
    WriteObjects(c, l);
  }
}

}  // namespace jwwkit
