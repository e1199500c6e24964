// Small drawings built in memory for tests of the programs and the driver.
// Entities are tagged by their first x coordinate, so a test can name them.
// Header-only, so any test program can use it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "jww/jww_data.h"

namespace jwwkit::test {
namespace {

inline TEntJwwAttr Attr() {
  TEntJwwAttr a;
  a.nPenStyle = 1;
  a.nPenColor = 1;
  a.nPenWidth = 1;
  return a;
}

inline TEntJwwTen Point(double tag, bool temporary) {
  TEntJwwTen p;
  p.att = Attr();
  p.start_x = tag;
  p.start_y = -tag;
  p.bKariten = temporary ? 1 : 0;
  p.dBairitsu = 1;
  return p;
}

inline TEntJwwLine Line(double tag) {
  TEntJwwLine l;
  l.att = Attr();
  l.start_x = tag;
  l.end_x = tag + 10;
  l.end_y = 5;
  return l;
}

inline std::string Word(char kind, double tag, bool temporary = false) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%c%g%s", kind, tag, temporary ? "t" : "");
  return buf;
}

inline void Sync(TJwwData& d) {
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
  d.Enthd.n2 = d.EntBlockDefN;
}

}  // namespace

// A new drawing (default header and tables) of the given version.
inline void NewDrawing(TJwwData& d, int32_t version = 700) {
  d.DataFree();
  d.DataDefaultSet();
  d.Enthd.jwVer = version;
  Sync(d);
}

inline void AddLine(TJwwData& d, double tag) {
  d.EntLine.push_back(Line(tag));
  d.EntNo.push_back({kEntLine, d.EntLineN++});
  Sync(d);
}

inline void AddPoint(TJwwData& d, double tag, bool temporary) {
  d.EntTen.push_back(Point(tag, temporary));
  d.EntNo.push_back({kEntTen, d.EntTenN++});
  Sync(d);
}

inline void AddText(TJwwData& d, double tag, const UString& text) {
  TEntJwwMoji m;
  m.att = Attr();
  m.start_x = tag;
  m.end_x = tag + 10;
  m.nMojiShu = 1;
  m.dSizeX = m.dSizeY = 3;
  m.strFontName = u"MS Gothic";
  m.str = text;
  d.EntMoji.push_back(m);
  d.EntNo.push_back({kEntMoji, d.EntMojiN++});
  Sync(d);
}

// A dimension whose four point records are temporary points.
inline void AddDimension(TJwwData& d, double tag) {
  TEntJwwSunpo s;
  s.att = Attr();
  s.Sen = Line(tag);
  s.Moji.att = Attr();
  s.Moji.start_x = tag;
  s.Moji.str = u"10";
  s.Moji.strFontName = u"MS Gothic";
  s.Moji.dSizeX = s.Moji.dSizeY = 2;
  s.Ho1 = Line(tag);
  s.Ho2 = Line(tag);
  s.Te1 = s.Te2 = s.Kt1 = s.Kt2 = Point(tag, true);
  d.EntSunpo.push_back(s);
  d.EntNo.push_back({kEntSunpo, d.EntSunpoN++});
  Sync(d);
}

inline void AddInsert(TJwwData& d, double tag, uint32_t number) {
  TEntJwwBlock b;
  b.att = Attr();
  b.DPKijunTen_x = tag;
  b.dBairitsuX = b.dBairitsuY = 1;
  b.nNumber = number;
  d.EntBlock.push_back(b);
  d.EntNo.push_back({kEntBlock, d.EntBlockN++});
  Sync(d);
}

// A block definition; entities go into it through the Def* functions.
inline TEntJwwBlockDef& AddDefinition(TJwwData& d, uint32_t number, const UString& name) {
  TEntJwwBlockDef b;
  b.att = Attr();
  b.nNumber = number;
  b.strName = name;
  d.EntBlockDef.push_back(std::move(b));
  d.EntBlockDefN = static_cast<int32_t>(d.EntBlockDef.size());
  Sync(d);
  return d.EntBlockDef.back();
}

inline void DefLine(TEntJwwBlockDef& b, double tag) {
  b.mLine.push_back(Line(tag));
  b.mNo.push_back({kEntLine, b.mLineN++});
  b.N = static_cast<int32_t>(b.mNo.size());
}

inline void DefPoint(TEntJwwBlockDef& b, double tag, bool temporary) {
  b.mTen.push_back(Point(tag, temporary));
  b.mNo.push_back({kEntTen, b.mTenN++});
  b.N = static_cast<int32_t>(b.mNo.size());
}

namespace {

template <typename List>
inline std::vector<std::string> DescribeList(const std::vector<TEntJwwNo>& order, const List& l) {
  std::vector<std::string> out;
  for (const TEntJwwNo& e : order) {
    if (e.EntType < 1 || e.EntType > 7 || e.EntNo < 0) continue;
    const size_t i = static_cast<size_t>(e.EntNo);
    switch (e.EntType) {
      case kEntLine:
        if (i < l.line.size()) out.push_back(Word('L', l.line[i].start_x));
        break;
      case kEntEnko:
        if (i < l.enko.size()) out.push_back(Word('A', l.enko[i].start_x));
        break;
      case kEntTen:
        if (i < l.ten.size()) out.push_back(Word('P', l.ten[i].start_x, l.ten[i].bKariten != 0));
        break;
      case kEntMoji:
        if (i < l.moji.size()) out.push_back(Word('T', l.moji[i].start_x));
        break;
      case kEntSunpo:
        if (i < l.sunpo.size()) out.push_back(Word('D', l.sunpo[i].Sen.start_x));
        break;
      case kEntSolid:
        if (i < l.solid.size()) out.push_back(Word('S', l.solid[i].start_x));
        break;
      case kEntBlock:
        if (i < l.block.size()) out.push_back(Word('B', l.block[i].DPKijunTen_x));
        break;
    }
  }
  return out;
}

struct Lists {
  const std::vector<TEntJwwLine>& line;
  const std::vector<TEntJwwEnko>& enko;
  const std::vector<TEntJwwTen>& ten;
  const std::vector<TEntJwwMoji>& moji;
  const std::vector<TEntJwwSunpo>& sunpo;
  const std::vector<TEntJwwSolid>& solid;
  const std::vector<TEntJwwBlock>& block;
};

}  // namespace

// The order of a list as short words, kind-0 entries left out: "L1" line tagged 1,
// "P2t" temporary point tagged 2, "P3" real point, "T4" text, "D5" dimension,
// "B6" insert.
inline std::vector<std::string> Describe(const TJwwData& d) {
  return DescribeList(d.EntNo, Lists{d.EntLine, d.EntEnko, d.EntTen, d.EntMoji, d.EntSunpo,
                                     d.EntSolid, d.EntBlock});
}

inline std::vector<std::string> Describe(const TEntJwwBlockDef& b) {
  return DescribeList(b.mNo,
                      Lists{b.mLine, b.mEnko, b.mTen, b.mMoji, b.mSunpo, b.mSolid, b.mBlock});
}

// Drawing L1 P2t P3 B6, definition "def" (P11t P12) inserted by B6, written
// as version 700; false when it cannot be written.
inline bool WriteSampleDrawing(const UString& path) {
  TJwwData d;
  NewDrawing(d);
  AddLine(d, 1);
  AddPoint(d, 2, true);
  AddPoint(d, 3, false);
  AddInsert(d, 6, 1);
  TEntJwwBlockDef& def = AddDefinition(d, 1, u"def");
  DefPoint(def, 11, true);
  DefPoint(def, 12, false);
  d.MakeBlockTree();
  return d.FileOut(path, 700);
}

}  // namespace jwwkit::test
