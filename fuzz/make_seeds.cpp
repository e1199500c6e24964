// Writes small seed drawings for the fuzzers: one JWW file per version gate,
// each with an entity of every kind and a block definition.
#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"

namespace {

using namespace jwwkit;

// Adds one of each entity kind: a line, a full circle, a temporary point, a styled point, two
// texts, an SXF dimension, a solid and an insert. It also adds one definition holding a line and
// the styled point.
void AddEntities(TJwwData& d) {
  TEntJwwAttr a;
  a.nPenStyle = 1;
  a.nPenColor = 1;
  TEntJwwLine l;
  l.att = a;
  l.end_x = 10;
  d.EntLine.push_back(l);
  d.EntNo.push_back({kEntLine, d.EntLineN++});
  TEntJwwEnko e;
  e.att = a;
  e.dHankei = 5;
  // An arc angle of 2π with bZenEnFlg 1 makes the full circle.
  e.radEnkoKaku = 6.283185307179586;
  e.dHenpeiRitsu = 1;
  e.bZenEnFlg = 1;
  d.EntEnko.push_back(e);
  d.EntNo.push_back({kEntEnko, d.EntEnkoN++});
  TEntJwwTen t;
  t.att = a;
  t.bKariten = 1;
  d.EntTen.push_back(t);
  d.EntNo.push_back({kEntTen, d.EntTenN++});
  // t is reused, so the second point keeps bKariten 1 from the first and changes only style, code
  // and scale. The definition below stores this changed copy.
  t.att.nPenStyle = 100;
  t.nCode = 3;
  t.dBairitsu = 1;
  d.EntTen.push_back(t);
  d.EntNo.push_back({kEntTen, d.EntTenN++});
  TEntJwwMoji m;
  m.att = a;
  m.dSizeX = m.dSizeY = 3;
  m.strFontName = u"ＭＳ ゴシック";
  m.str = u"文字 text";
  d.EntMoji.push_back(m);
  d.EntNo.push_back({kEntMoji, d.EntMojiN++});
  // A text starting with ^@BM, the form cmd_to_dxf treats as a picture reference.
  m.str = u"^@BM%temp%a.png,10,10";
  d.EntMoji.push_back(m);
  d.EntNo.push_back({kEntMoji, d.EntMojiN++});
  TEntJwwSunpo s;
  s.att = a;
  s.Sen.att = s.Moji.att = a;
  s.Moji.dSizeX = s.Moji.dSizeY = 2.5;
  s.Moji.str = u"10";
  s.bSxfMode = 1;
  d.EntSunpo.push_back(s);
  d.EntNo.push_back({kEntSunpo, d.EntSunpoN++});
  TEntJwwSolid so;
  so.att = a;
  so.att.nPenColor = 10;
  so.Color = 0xFF;
  d.EntSolid.push_back(so);
  d.EntNo.push_back({kEntSolid, d.EntSolidN++});
  TEntJwwBlock b;
  b.att = a;
  b.dBairitsuX = b.dBairitsuY = 1;
  b.nNumber = 0;
  d.EntBlock.push_back(b);
  d.EntNo.push_back({kEntBlock, d.EntBlockN++});
  TEntJwwBlockDef def;
  def.strName = u"blk";
  def.mLine.push_back(l);
  def.mNo.push_back({kEntLine, def.mLineN++});
  def.mTen.push_back(t);
  def.mNo.push_back({kEntTen, def.mTenN++});
  def.N = 2;
  d.EntBlockDef.push_back(def);
  d.EntBlockDefN = 1;
  // n1 is 9, the top-level entities pushed above, and n2 is the single definition.
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
  d.Enthd.n2 = 1;
  d.MakeBlockTree();
}

// If the file cannot be opened, nothing is written and no error is reported.
void WriteSeed(const UString& path, const std::string& bytes) {
  std::FILE* f = std::fopen(platform::PathFromU16(path).c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  const UString folder = platform::PathToU16(argv[1]) + u"/";
  // Each version is written with options 0 and 32, giving names such as seed700.jww and
  // seed700u.jww. That makes 20 JWW seeds in all.
  for (int32_t ver : {220, 223, 225, 230, 231, 300, 351, 420, 600, 700}) {
    for (int32_t opt : {0, 32}) {
      TJwwData d;
      d.DataDefaultSet();
      AddEntities(d);
      d.SetFileOutOption(opt);
      const UString name = folder + u"seed" + platform::PathToU16(std::to_string(ver)) +
                           (opt ? u"u" : u"") + u".jww";
      // A failed write is reported and the loop goes on to the next seed.
      if (!d.FileOut(name, ver)) std::fprintf(stderr, "cannot write seed %d\n", ver);
    }
  }
  // A JWC drawing and a JWK symbol with one record of each kind.
  TJwcData jwc;
  jwc.DataDefaultSet();
  jwc.AddEntPre();
  jwc.AddEntLine({.co = 1, .tp = 1, .px2 = 10, .py2 = 10});
  jwc.AddEntArc({.co = 1, .tp = 1, .px = 5, .py = 5, .pr = 3, .ph = 1, .pea = 90});
  jwc.AddEntMoji({.mn = 1, .px2 = 10, .ps = u"文字"});
  jwc.AddEntTen({.co = 1, .px = 1, .py = 1});
  jwc.AddEntVten(0, 0, 2, 2);
  jwc.AddEntPost();
  TJwkData jwk;
  jwk.DataDefaultSet();
  jwk.AddEntPre();
  jwk.AddEntLine({.co = 1, .tp = 1, .px2 = 10, .py2 = 10});
  jwk.AddEntArc({.co = 1, .tp = 1, .px = 5, .py = 5, .pr = 3, .ph = 1, .pea = 90});
  jwk.AddEntMoji({.mn = 1, .px2 = 10, .ps = u"sym"});
  jwk.AddEntTen({.co = 1, .px = 1, .py = 1});
  jwk.AddEntPost();
  std::string bytes;
  // A seed file is written only when WriteBytes succeeds.
  if (jwc.WriteBytes(bytes)) WriteSeed(folder + u"seed.jwc", bytes);
  if (jwk.WriteBytes(bytes)) WriteSeed(folder + u"seed.jwk", bytes);
  return 0;
}
