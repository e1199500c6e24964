// Writes a large drawing through the library, for timing the programs:
//   make_large_drawing OUT.jww|OUT.jws|OUT.jwk [ENTITIES] [DEFINITIONS]
// A drawing (.jww) or figure (.jws) holds ENTITIES entities (default
// 1,000,000): lines, arcs, texts and 10 % points, half of them temporary, plus
// one insert per block definition; DEFINITIONS definitions (default 1,000) of
// twelve entities each, points among them. A symbol (.jwk) holds ENTITIES
// texts, the part of that format whose cost grows with its content.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/jwk_data.h"
#include "formats/jws_data.h"

#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace {

using namespace jwwkit;

// Spreads entities over pen colours 1-9, layers 0-15 and layer groups 0-15. For example, i = 17
// gives colour 9, layer 1 and group 1.
TEntJwwAttr Attr(uint32_t i) {
  TEntJwwAttr a;
  a.nPenStyle = 1;
  a.nPenColor = static_cast<uint16_t>(1 + i % 9);
  a.nPenWidth = 1;
  a.nLayer = static_cast<uint16_t>(i % 16);
  a.nGLayer = static_cast<uint16_t>((i / 16) % 16);
  return a;
}

// x advances by 0.5 per entity and y repeats every 1000. Each line runs 100 across and 50 up.
TEntJwwLine Line(uint32_t i) {
  TEntJwwLine l;
  l.att = Attr(i);
  l.start_x = i * 0.5;
  l.start_y = (i % 1000) * 1.25;
  l.end_x = l.start_x + 100;
  l.end_y = l.start_y + 50;
  return l;
}

// The radius is 5 + i % 40, so from 5 to 44.
TEntJwwEnko Arc(uint32_t i) {
  TEntJwwEnko e;
  e.att = Attr(i);
  e.start_x = i * 0.25;
  e.start_y = (i % 777) * 2.0;
  e.dHankei = 5 + i % 40;
  e.radEnkoKaku = 1.5;
  e.dHenpeiRitsu = 1;
  return e;
}

// bKariten 1 marks the point temporary.
TEntJwwTen Point(uint32_t i, bool temporary) {
  TEntJwwTen p;
  p.att = Attr(i);
  p.start_x = i * 0.75;
  p.start_y = (i % 333) * 3.0;
  p.bKariten = temporary ? 1 : 0;
  p.dBairitsu = 1;
  return p;
}

// The string cycles letters and digits: i = 27 gives "Room B-7".
TEntJwwMoji Text(uint32_t i) {
  TEntJwwMoji m;
  m.att = Attr(i);
  m.start_x = i * 0.1;
  m.start_y = (i % 555) * 4.0;
  m.end_x = m.start_x + 20;
  m.end_y = m.start_y;
  m.nMojiShu = 1 + i % 10;
  m.dSizeX = m.dSizeY = 3.5;
  m.dKankaku = 0.5;
  m.strFontName = u"MS Gothic";
  m.str = u"Room " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"-" +
          std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
  return m;
}

}  // namespace

// Fills the entity lists a drawing and a figure share.
template <typename Doc>
void Fill(Doc& d, uint32_t entities, uint32_t defs) {
  // One EntNo entry is reserved for every entity and for each definition's insert.
  d.EntNo.reserve(entities + defs);
  for (uint32_t i = 0; i < entities; ++i) {
    // Of every 20 entities: 8 lines, 5 arcs, 5 texts, 2 points (one temporary).
    switch (i % 20) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
        d.EntLine.push_back(Line(i));
        // Each list push is paired with an EntNo entry that holds the kind and the index just
        // taken. The counter ends equal to that list's size.
        d.EntNo.push_back({kEntLine, d.EntLineN++});
        break;
      case 8:
      case 9:
      case 10:
      case 11:
      case 12:
        d.EntEnko.push_back(Arc(i));
        d.EntNo.push_back({kEntEnko, d.EntEnkoN++});
        break;
      case 13:
      case 14:
      case 15:
      case 16:
      case 17:
        d.EntMoji.push_back(Text(i));
        d.EntNo.push_back({kEntMoji, d.EntMojiN++});
        break;
      default:
        // i % 20 is 18 or 19 here, and only 18 makes a temporary point.
        d.EntTen.push_back(Point(i, i % 20 == 18));
        d.EntNo.push_back({kEntTen, d.EntTenN++});
        break;
    }
  }
  for (uint32_t k = 0; k < defs; ++k) {
    TEntJwwBlockDef b;
    b.att = Attr(k);
    // Numbers start at 1, and the insert below uses the same k + 1 to refer to this definition.
    b.nNumber = k + 1;
    b.strName = u"Part" + platform::Utf8ToUtf16(std::to_string(k));
    for (uint32_t j = 0; j < 12; ++j) {
      const uint32_t i = k * 12 + j;
      // Points fall at j = 3, 7 and 11. Since 3 % 8 and 11 % 8 both equal 3, two of each
      // definition's three points are temporary.
      if (j % 4 == 3) {
        b.mTen.push_back(Point(i, j % 8 == 3));
        b.mNo.push_back({kEntTen, b.mTenN++});
      } else {
        b.mLine.push_back(Line(i));
        b.mNo.push_back({kEntLine, b.mLineN++});
      }
    }
    // N counts the definition's entities, here 12.
    b.N = static_cast<int32_t>(b.mNo.size());
    d.EntBlockDef.push_back(std::move(b));

    TEntJwwBlock ins;
    ins.att = Attr(k);
    // Inserts sit 10 apart along x, at scale 1.
    ins.DPKijunTen_x = k * 10.0;
    ins.dBairitsuX = ins.dBairitsuY = 1;
    ins.nNumber = k + 1;
    d.EntBlock.push_back(ins);
    d.EntNo.push_back({kEntBlock, d.EntBlockN++});
  }
  // After the loops, n1 is entities + defs top-level entries and n2 the number of definitions.
  // MakeBlockTree runs only once every definition and insert is in place.
  d.EntBlockDefN = static_cast<int32_t>(d.EntBlockDef.size());
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
  d.Enthd.n2 = d.EntBlockDefN;
  d.MakeBlockTree();
}

// A symbol of `count` texts.
bool WriteSymbol(const char* out, uint32_t count) {
  // Unlike Fill, the symbol is built through AddEntPre, AddEntMoji and AddEntPost in that order.
  // Only Text's position and string are kept, with layer i % 16 and type 1 + i % 10.
  TJwkData k;
  k.DataDefaultSet();
  k.AddEntPre();
  for (uint32_t i = 0; i < count; ++i) {
    const TEntJwwMoji m = Text(i);
    k.AddEntMoji({.ly = static_cast<int32_t>(i % 16),
                  .mn = static_cast<int32_t>(1 + i % 10),
                  .px1 = m.start_x,
                  .py1 = m.start_y,
                  .px2 = m.end_x,
                  .py2 = m.end_y,
                  .ps = m.str});
  }
  k.AddEntPost();
  if (!k.FileOut(platform::PathToU16(out))) {
    std::fprintf(stderr, "%s: %s\n", out, k.LastError().detail.c_str());
    return false;
  }
  return true;
}

// A new drawing or figure of the given size, written as version 700.
template <typename Doc>
int Generate(const char* out, uint32_t entities, uint32_t defs) {
  // jwVer is set to 700 before filling, the same version later passed to FileOut.
  Doc d;
  d.DataDefaultSet();
  d.Enthd.jwVer = 700;
  Fill(d, entities, defs);
  if (!d.FileOut(platform::PathToU16(out), 700)) {
    std::fprintf(stderr, "%s: %s\n", out, d.LastError().detail.c_str());
    return 1;
  }
  return 0;
}

// Case-sensitive, so "OUT.JWK" does not match and is written as a JWW drawing.
bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: make_large_drawing OUT.jww|OUT.jws|OUT.jwk [ENTITIES] [DEFINITIONS]\n",
               stderr);
    return 2;
  }
  // Read without checks: a non-number gives 0.
  const uint32_t entities =
      argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
  const uint32_t defs =
      argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1000u;
  const std::string out = argv[1];

  // The extension picks the format. Anything other than .jwk or .jws, such as OUT.dat, becomes a
  // JWW drawing.
  if (EndsWith(out, ".jwk")) return WriteSymbol(argv[1], entities) ? 0 : 1;
  if (EndsWith(out, ".jws")) return Generate<TJwsData>(argv[1], entities, defs);
  return Generate<TJwwData>(argv[1], entities, defs);
}
