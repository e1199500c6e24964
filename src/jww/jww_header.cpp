/*
 * Reads and writes the header section of a JWW drawing, one field after another in a single fixed
 * order, with version gates that add or drop whole blocks. ReadJwwHeader first sizes the tables
 * and checks the signature. It then takes numbers straight from the ByteReader and strings through
 * an ArchiveReader on the same stream. WriteJwwHeader emits the same sequence through the
 * ArchiveWriter's ByteWriter, at the writer's version, clamping colours, widths and text sizes and
 * replacing blank names. The two functions must change together: a field added, moved or gated in
 * one only shifts every later field unless the other matches.
 */
#include "jww/jww_header.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/text_codec.h"

namespace jwwkit {
namespace {

// Exactly these eight bytes open the file; the reader compares them byte for byte.
constexpr std::string_view kJwwId = "JwwData.";
// Skipped on read; written as spaces.
constexpr size_t kReservedBlock = 56;

// Version gates of the header.
constexpr int32_t kVerEye = 223;        // drawing time and eye point
constexpr int32_t kVerBoxSunpou = 225;  // dimension box values
constexpr int32_t kVerSolid = 230;      // solid colour
constexpr int32_t kVerZoom8 = 231;      // eight zoom memories and the dDm values
constexpr int32_t kVerTenkuu = 300;     // sky-view levels
constexpr int32_t kVerSxf = 420;        // SXF colour and line-type tables
constexpr int32_t kVerPrtDpi = 600;     // printer resolution in the combined print value

// An element of a table, or a zero one past its end.
template <typename T>
const T& At(const std::vector<T>& v, size_t i) {
  // One default-constructed T per element type answers every index past the end, so a short table
  // is written as zero entries instead of being read out of range.
  static const T kZero{};
  return i < v.size() ? v[i] : kZero;
}

// Only non-finite values (NaN, infinities) become 3.0; zero and negative sizes pass through
// unchanged.
double RepairSize(double v) {
  return std::isfinite(v) ? v : 3.0;
}
double RepairSpacing(double v) {
  return std::isfinite(v) ? v : 0.0;
}

// Takes the magnitude, then bounds it: -2.5 gives 2.5 and 0 gives 1e-10.
double ClampSize(double v) {
  double a = std::fabs(v);
  if (a < 1e-10) return 1e-10;
  if (a > 1e10) return 1e10;
  return a;
}

// Assumes lo <= hi; for example ClampInt(0, 1, 16) is 1 and ClampInt(20, 1, 16) is 16.
int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Negative values and values above 24 bits are written as 0.
int32_t ColorOrZero(int32_t c) {
  return c >= 0 && c <= 0xFFFFFF ? c : 0;
}

// Blank: nothing left once spaces (ASCII and ideographic) and control
// characters are taken out.
bool IsBlankName(UStringView s) {
  // An empty name also counts as blank, so it too gets a numbered replacement.
  for (char16_t c : s)
    if (c > 0x20 && c != 0x3000) return false;
  return true;
}

// Widens the decimal digits of i one by one, so (u"Color_", 17) gives "Color_17".
UString NumberedName(const char16_t* prefix, size_t i) {
  UString s = prefix;
  for (char c : std::to_string(i))
    s.push_back(static_cast<char16_t>(c));
  return s;
}

// Only these segment counts keep an extended line type from entry 17 on; any other count makes the
// writer emit a substitute record.
bool IsDefinedSegmentCount(int32_t s) {
  return s == 2 || s == 4 || s == 6 || s == 8;
}

}  // namespace

// resize keeps existing elements, appends value-initialised ones and cuts longer tables to length.
void SizeJwwTables(TJwwSettings& s) {
  s.EntLgrp.resize(kLayerGroupCount);
  s.EntLay.resize(kLayerCount);
  s.EntCol.resize(kColorCount);
  s.EntLtp1.resize(kLineTypeCount);
  s.EntLtp2.resize(kRandomLineCount);
  s.EntLtp3.resize(kDoubleLineTypeCount);
  s.EntMoj.resize(kMojiTypeCount);
  s.EntColS.resize(kColorExCount);
  s.EntLtpS.resize(kLineTypeExCount);
}

bool SenHaba100(int32_t v) {
  return v <= -101;
}

// Values of -100 and up are kept; -500..-401 map to -100..-1 (for example -450 gives -50);
// -300..-201 map to 100..1 (-250 gives 50); any other value gives -100.
int32_t MaxDrawWidBak(int32_t v) {
  if (v >= -100) return v;
  if (v >= -500 && v <= -401) return v + 400;
  if (v >= -300 && v <= -201) return -v - 200;
  return -100;
}

// Hours do not wrap and minutes are padded to two digits: 3725 gives "1 : 02".
UString DrawTimeText(int32_t seconds) {
  std::string h = std::to_string(seconds / 3600);
  std::string mm = std::to_string((seconds / 60) % 60);
  if (mm.size() == 1) mm.insert(mm.begin(), '0');
  std::string all = h + " : " + mm;
  return UString(all.begin(), all.end());
}

void ReadJwwSignature(ByteReader& in, TEntJwwHeader& hd) {
  size_t start = in.Position();
  // Reads at most eight bytes, so a short input yields a short id that fails the comparison. jwID
  // is stored before the check, so it holds what was found even when the call throws.
  std::string_view id = in.Bytes(std::min(in.Remaining(), kJwwId.size()));
  hd.jwID = platform::Cp932ToUtf16(id);
  if (id != kJwwId) throw IoError(kJwwHeaderError, start, "not a JWW drawing");
  size_t at = in.Position();
  hd.jwVer = in.I32();
  if (hd.jwVer < kJwwMinVersion || hd.jwVer > kJwwMaxVersion)
    throw IoError(kJwwVersionError, at, "unsupported version " + std::to_string(hd.jwVer));
}

void ReadJwwHeader(ByteReader& in, TJwwSettings& s, bool* moji_encode) {
  // Sizing first keeps the indexed writes below, such as EntLay[g * 16 + l], in range.
  SizeJwwTables(s);
  TEntJwwHeader& h = s.Enthd;
  ReadJwwSignature(in, h);
  const int32_t ver = h.jwVer;
  // Strings go through ar and numbers straight through in; both advance the same stream, so the
  // interleaving below must match the file exactly.
  ArchiveReader ar(in, ver, moji_encode);

  h.strMemo = ar.ReadArchiveString();
  h.nZumen = in.I32();
  h.nWriteGLay = in.I32();
  // Each group record is followed at once by its 16 layers, which fill EntLay from g * 16.
  for (size_t g = 0; g < kLayerGroupCount; ++g) {
    TEntJwwLayerGroup& lg = s.EntLgrp[g];
    lg.anGLay = in.I32();
    lg.anWriteLay = in.I32();
    lg.adScale = in.F64();
    lg.anGLayProtect = in.I32();
    for (size_t l = 0; l < 16; ++l) {
      TEntJwwLayer& lay = s.EntLay[g * 16 + l];
      lay.aanLay = in.I32();
      lay.aanLayProtect = in.I32();
    }
  }
  in.Skip(kReservedBlock);
  h.lnSunpou1 = in.I32();
  h.lnSunpou2 = in.I32();
  h.lnSunpou3 = in.I32();
  h.lnSunpou4 = in.I32();
  h.lnSunpou5 = in.I32();
  // Four bytes with no field; the writer fills them with zeros.
  in.Skip(4);
  h.nMaxDrawWid = in.I32();
  // Both modes are derived from the value as stored.
  h.bSenHaba100 = SenHaba100(h.nMaxDrawWid);
  h.nMaxDrawWidBak = MaxDrawWidBak(h.nMaxDrawWid);
  h.DPPrtGenten_x = in.F64();
  h.DPPrtGenten_y = in.F64();
  h.dPrtBairitsu = in.F64();
  h.nPrtSet = in.I32();
  h.nMemoriMode = in.I32();
  h.dMemoriHyoujiMin = in.F64();
  h.dMemoriX = in.F64();
  h.dMemoriY = in.F64();
  h.DpMemoriKjTen_x = in.F64();
  h.DpMemoriKjTen_y = in.F64();
  // All 256 layer names come before the 16 group names.
  for (auto& lay : s.EntLay)
    lay.aStrLayName = ar.ReadArchiveText();
  for (auto& lg : s.EntLgrp)
    lg.aStrGLayName = ar.ReadArchiveText();
  h.dKageLevel = in.F64();
  h.dKageIdo = in.F64();
  h.nKage9_15JiFlg = in.I32();
  h.dKabeKageLevel = in.F64();
  // Fields behind a gate that the file's version does not reach are not touched and keep their
  // earlier values.
  if (ver >= kVerTenkuu) {
    h.dTenkuuZuLevel = in.F64();
    h.dTenkuuZuEnkoR = in.F64();
  }
  h.nMMTani3D = in.I32();
  h.dBairitsu = in.F64();
  h.DPGenten_x = in.F64();
  h.DPGenten_y = in.F64();
  h.dHanniBairitsu = in.F64();
  h.DPHanniGenten_x = in.F64();
  h.DPHanniGenten_y = in.F64();
  // From version 231 there are eight zoom memories, each with a group, plus the extra values;
  // older files hold four memories without groups.
  if (ver >= kVerZoom8) {
    for (size_t i = 0; i < 8; ++i) {
      h.dZoomJumpBairitsu[i] = in.F64();
      h.DPZoomJumpGenten_x[i] = in.F64();
      h.DPZoomJumpGenten_y[i] = in.F64();
      h.nZoomJumpGLay[i] = in.I32();
    }
    h.dDm11 = in.F64();
    h.dDm12 = in.F64();
    h.dDm13 = in.F64();
    h.lnDm1 = in.I32();
    h.dDm21 = in.F64();
    h.dDm22 = in.F64();
    h.dMojiBG = in.F64();
    h.nMojiBG = in.I32();
  } else {
    for (size_t i = 0; i < 4; ++i) {
      h.dZoomJumpBairitsu[i] = in.F64();
      h.DPZoomJumpGenten_x[i] = in.F64();
      h.DPZoomJumpGenten_y[i] = in.F64();
    }
  }
  for (double& d : h.adFukusenSuuchi)
    d = in.F64();
  h.dRyougawaFukusenTomeDe = in.F64();
  // Colours are read in two passes: screen colour and width for all ten entries, then the printer
  // triple for all ten.
  for (auto& c : s.EntCol) {
    c.aPenColor = in.I32();
    c.anPenWidth = in.I32();
  }
  for (auto& c : s.EntCol) {
    c.aPrtPenColor = in.I32();
    c.anPrtPenWidth = in.I32();
    c.adPrtTenHankei = in.F64();
  }
  for (auto& t : s.EntLtp1) {
    t.alLType = in.I32();
    t.anTokushuSenUintDot = in.I32();
    t.anTokushuSenPich = in.I32();
    t.anPrtTokushuSenPich = in.I32();
  }
  for (auto& t : s.EntLtp2) {
    t.alLType = in.I32();
    t.anRandSenWide = in.I32();
    t.anTokushuSenPich = in.I32();
    t.anPrtRandSenWide = in.I32();
    t.anPrtTokushuSenPich = in.I32();
  }
  for (auto& t : s.EntLtp3) {
    t.alLType = in.I32();
    t.anTokushuSenUintDot = in.I32();
    t.anTokushuSenPich = in.I32();
    t.anPrtTokushuSenPich = in.I32();
  }
  h.nDrawGamenTen = in.I32();
  h.nDrawPrtTen = in.I32();
  h.nBitMapFirstDraw = in.I32();
  h.nGyakuDraw = in.I32();
  h.nGyakuSearch = in.I32();
  h.nColorPrint = in.I32();
  h.nLayJunPrint = in.I32();
  h.nColJunPrint = in.I32();
  h.nPrtRenzoku = in.I32();
  h.nPrtKyoutsuuGray = in.I32();
  // One stored value carries two fields: 6001 gives nPrtDpi 600 and nPrtDispOnlyNonDraw 1.
  int32_t print = in.I32();
  h.nPrtDpi = print / 10;
  h.nPrtDispOnlyNonDraw = print % 10;
  if (ver >= kVerEye) {
    h.lnDrawTime = in.I32();
    h.nEyeInit = in.I32();
    h.dEye_H_Ichi_1 = in.I32();
    h.dEye_H_Ichi_2 = in.I32();
    h.dEye_H_Ichi_3 = in.I32();
    h.dEye_Z_Ichi_1 = in.F64();
    h.dEye_Y_Ichi_1 = in.F64();
    h.dEye_Z_Ichi_2 = in.F64();
    h.dEye_Y_Ichi_2 = in.F64();
    h.dEye_V_Ichi_3 = in.F64();
  }
  if (ver >= kVerBoxSunpou) {
    h.dSenNagasaSnpou = in.F64();
    h.dBoxSunpouX = in.F64();
    h.dBoxSunpouY = in.F64();
    h.dEnHankeiSnpou = in.F64();
  }
  if (ver >= kVerSolid) {
    h.nSolidNinniColor = in.I32();
    h.SolidColor = in.I32();
  }
  if (ver >= kVerSxf) {
    for (auto& c : s.EntColS) {
      c.aPenColor = in.I32();
      c.anPenWidth = in.I32();
    }
    for (auto& c : s.EntColS) {
      c.astrUDColorName = ar.ReadArchiveText();
      c.aPrtPenColor = in.I32();
      c.anPrtPenWidth = in.I32();
      c.adPrtTenHankei = in.F64();
    }
    for (auto& t : s.EntLtpS) {
      t.alLType = in.I32();
      t.anTokushuSenUintDot = in.I32();
      t.anTokushuSenPich = in.I32();
      t.anPrtTokushuSenPich = in.I32();
    }
    for (auto& t : s.EntLtpS) {
      t.astrUDLTypeName = ar.ReadArchiveText();
      t.anUDLTypeSegment = in.I32();
      for (double& p : t.aadUDLTypePitch)
        p = in.F64();
    }
  }
  // Non-finite text sizes and spacings are repaired as they are read.
  for (auto& m : s.EntMoj) {
    m.adMojiX = RepairSize(in.F64());
    m.adMojiY = RepairSize(in.F64());
    m.adMojiD = RepairSpacing(in.F64());
    m.anMojiCol = in.I32();
  }
  h.dMojiSizeX = RepairSize(in.F64());
  h.dMojiSizeY = RepairSize(in.F64());
  h.dMojiKankaku = RepairSpacing(in.F64());
  h.nMojiColor = in.I32();
  h.nMojiShu = in.I32();
  h.dMojiSeiriGyouKan = in.F64();
  h.dMojiSeiriSuu = in.F64();
  h.nMojiKijunZureOn = in.I32();
  h.adMojiKijunZureX0 = in.F64();
  h.adMojiKijunZureX1 = in.F64();
  h.adMojiKijunZureX2 = in.F64();
  h.adMojiKijunZureY0 = in.F64();
  h.adMojiKijunZureY1 = in.F64();
  h.adMojiKijunZureY2 = in.F64();
}

void WriteJwwHeader(ArchiveWriter& aw, const TJwwSettings& s) {
  ByteWriter& out = aw.Out();
  const TEntJwwHeader& h = s.Enthd;
  // The version comes from the writer, not from h.jwVer, so a drawing can be saved as another
  // version; every gate below uses it.
  const int32_t ver = aw.Version();

  out.Bytes(kJwwId);
  out.I32(ver);
  aw.WriteArchiveString(h.strMemo);
  out.I32(h.nZumen);
  out.I32(h.nWriteGLay);
  for (size_t g = 0; g < kLayerGroupCount; ++g) {
    // At lets a short table be written as if padded with zero entries.
    const TEntJwwLayerGroup& lg = At(s.EntLgrp, g);
    out.I32(lg.anGLay);
    out.I32(lg.anWriteLay);
    out.F64(lg.adScale);
    out.I32(lg.anGLayProtect);
    for (size_t l = 0; l < 16; ++l) {
      const TEntJwwLayer& lay = At(s.EntLay, g * 16 + l);
      out.I32(lay.aanLay);
      out.I32(lay.aanLayProtect);
    }
  }
  out.Fill(kReservedBlock, 0x20);
  out.I32(h.lnSunpou1);
  out.I32(h.lnSunpou2);
  out.I32(h.lnSunpou3);
  out.I32(h.lnSunpou4);
  out.I32(h.lnSunpou5);
  out.Fill(4, 0);
  // Versions up to 420 know no line-width modes beyond -101.
  out.I32(ver <= kVerSxf && h.nMaxDrawWid < -101 ? -101 : h.nMaxDrawWid);
  out.F64(h.DPPrtGenten_x);
  out.F64(h.DPPrtGenten_y);
  out.F64(h.dPrtBairitsu);
  out.I32(h.nPrtSet);
  out.I32(h.nMemoriMode);
  out.F64(h.dMemoriHyoujiMin);
  out.F64(h.dMemoriX);
  out.F64(h.dMemoriY);
  out.F64(h.DpMemoriKjTen_x);
  out.F64(h.DpMemoriKjTen_y);
  for (size_t i = 0; i < kLayerCount; ++i)
    aw.WriteArchiveString(SanitizeForWrite(At(s.EntLay, i).aStrLayName));
  for (size_t i = 0; i < kLayerGroupCount; ++i)
    aw.WriteArchiveString(SanitizeForWrite(At(s.EntLgrp, i).aStrGLayName));
  out.F64(h.dKageLevel);
  out.F64(h.dKageIdo);
  out.I32(h.nKage9_15JiFlg);
  out.F64(h.dKabeKageLevel);
  if (ver >= kVerTenkuu) {
    out.F64(h.dTenkuuZuLevel);
    out.F64(h.dTenkuuZuEnkoR);
  }
  out.I32(h.nMMTani3D);
  out.F64(h.dBairitsu);
  out.F64(h.DPGenten_x);
  out.F64(h.DPGenten_y);
  out.F64(h.dHanniBairitsu);
  out.F64(h.DPHanniGenten_x);
  out.F64(h.DPHanniGenten_y);
  if (ver >= kVerZoom8) {
    for (size_t i = 0; i < 8; ++i) {
      out.F64(h.dZoomJumpBairitsu[i]);
      out.F64(h.DPZoomJumpGenten_x[i]);
      out.F64(h.DPZoomJumpGenten_y[i]);
      out.I32(h.nZoomJumpGLay[i]);
    }
    out.F64(h.dDm11);
    out.F64(h.dDm12);
    out.F64(h.dDm13);
    out.I32(h.lnDm1);
    out.F64(h.dDm21);
    out.F64(h.dDm22);
    out.F64(h.dMojiBG);
    out.I32(h.nMojiBG);
  } else {
    for (size_t i = 0; i < 4; ++i) {
      out.F64(h.dZoomJumpBairitsu[i]);
      out.F64(h.DPZoomJumpGenten_x[i]);
      out.F64(h.DPZoomJumpGenten_y[i]);
    }
  }
  for (double d : h.adFukusenSuuchi)
    out.F64(d);
  out.F64(h.dRyougawaFukusenTomeDe);
  for (size_t i = 0; i < kColorCount; ++i) {
    const TEntJwwColorNo& c = At(s.EntCol, i);
    // Invalid screen colours become 0, and pen widths are held to 1..16.
    out.I32(ColorOrZero(c.aPenColor));
    out.I32(ClampInt(c.anPenWidth, 1, 16));
  }
  for (size_t i = 0; i < kColorCount; ++i) {
    const TEntJwwColorNo& c = At(s.EntCol, i);
    // Entry 0 is the paper, always printed white.
    out.I32(i == 0 ? 0xFFFFFF : ColorOrZero(c.aPrtPenColor));
    // Printer widths are held to 1..500 and the point radius to 0.1..10.
    out.I32(ClampInt(c.anPrtPenWidth, 1, 500));
    double r = c.adPrtTenHankei;
    if (r < 0.1) r = 0.1;
    if (r > 10) r = 10;
    out.F64(r);
  }
  for (size_t i = 0; i < kLineTypeCount; ++i) {
    const TEntJwwLineTypeNo& t = At(s.EntLtp1, i);
    out.I32(t.alLType);
    out.I32(t.anTokushuSenUintDot);
    out.I32(t.anTokushuSenPich);
    out.I32(t.anPrtTokushuSenPich);
  }
  for (size_t i = 0; i < kRandomLineCount; ++i) {
    const TEntJwwRandomLineNo& t = At(s.EntLtp2, i);
    out.I32(t.alLType);
    out.I32(t.anRandSenWide);
    out.I32(t.anTokushuSenPich);
    out.I32(t.anPrtRandSenWide);
    out.I32(t.anPrtTokushuSenPich);
  }
  for (size_t i = 0; i < kDoubleLineTypeCount; ++i) {
    const TEntJwwLineTypeNo& t = At(s.EntLtp3, i);
    out.I32(t.alLType);
    out.I32(t.anTokushuSenUintDot);
    out.I32(t.anTokushuSenPich);
    out.I32(t.anPrtTokushuSenPich);
  }
  out.I32(h.nDrawGamenTen);
  out.I32(h.nDrawPrtTen);
  out.I32(h.nBitMapFirstDraw);
  out.I32(h.nGyakuDraw);
  out.I32(h.nGyakuSearch);
  out.I32(h.nColorPrint);
  out.I32(h.nLayJunPrint);
  out.I32(h.nColJunPrint);
  out.I32(h.nPrtRenzoku);
  out.I32(h.nPrtKyoutsuuGray);
  {
    // Wraps like the 32-bit field instead of overflowing.
    int64_t print = h.nPrtDispOnlyNonDraw;
    // From version 600 the dpi is folded in as tens, or 10 when it is not positive. A dpi of 600
    // with flag 1 writes 6001; a dpi of 0 with flag 1 writes 11, which reads back as dpi 1. Older
    // versions store only the flag.
    if (ver >= kVerPrtDpi) print += h.nPrtDpi > 0 ? int64_t{h.nPrtDpi} * 10 : 10;
    // The cast keeps the low 32 bits of the 64-bit sum.
    out.U32(static_cast<uint32_t>(print));
  }
  if (ver >= kVerEye) {
    out.I32(h.lnDrawTime);
    out.I32(h.nEyeInit);
    out.I32(h.dEye_H_Ichi_1);
    out.I32(h.dEye_H_Ichi_2);
    out.I32(h.dEye_H_Ichi_3);
    out.F64(h.dEye_Z_Ichi_1);
    out.F64(h.dEye_Y_Ichi_1);
    out.F64(h.dEye_Z_Ichi_2);
    out.F64(h.dEye_Y_Ichi_2);
    out.F64(h.dEye_V_Ichi_3);
  }
  if (ver >= kVerBoxSunpou) {
    out.F64(h.dSenNagasaSnpou);
    out.F64(h.dBoxSunpouX);
    out.F64(h.dBoxSunpouY);
    out.F64(h.dEnHankeiSnpou);
  }
  if (ver >= kVerSolid) {
    out.I32(h.nSolidNinniColor);
    out.I32(h.SolidColor);
  }
  if (ver >= kVerSxf) {
    for (size_t i = 0; i < kColorExCount; ++i) {
      const TEntJwwColorExNo& c = At(s.EntColS, i);
      out.I32(c.aPenColor);
      out.I32(c.anPenWidth);
    }
    for (size_t i = 0; i < kColorExCount; ++i) {
      const TEntJwwColorExNo& c = At(s.EntColS, i);
      UString name = SanitizeForWrite(c.astrUDColorName);
      // A name that is blank after sanitising becomes, for example, "Color_5".
      if (IsBlankName(name)) name = NumberedName(u"Color_", i);
      aw.WriteArchiveString(name);
      // Only the first 17 (named) colours carry their own printer colour.
      out.I32(i <= 16 ? c.aPrtPenColor : c.aPenColor);
      out.I32(c.anPrtPenWidth);
      out.F64(c.adPrtTenHankei);
    }
    for (size_t i = 0; i < kLineTypeExCount; ++i) {
      const TEntJwwLineTypeExNo& t = At(s.EntLtpS, i);
      // The same test in both extended line-type loops keeps the numeric pass and the named pass
      // matched entry for entry.
      if (i >= 17 && !IsDefinedSegmentCount(t.anUDLTypeSegment)) {
        out.U32(0xC3C3C3C3u);
        out.I32(8);
        out.I32(1);
        out.I32(8);
      } else {
        // A line type of 0 is written as -1.
        out.I32(t.alLType == 0 ? -1 : t.alLType);
        out.I32(t.anTokushuSenUintDot);
        out.I32(t.anTokushuSenPich);
        out.I32(t.anPrtTokushuSenPich);
      }
    }
    for (size_t i = 0; i < kLineTypeExCount; ++i) {
      const TEntJwwLineTypeExNo& t = At(s.EntLtpS, i);
      if (i >= 17 && !IsDefinedSegmentCount(t.anUDLTypeSegment)) {
        // The substitute record has a numbered name, segment count 2, two pitches of 1.0 and eight
        // zeros.
        aw.WriteArchiveString(NumberedName(u"LType_", i));
        out.I32(2);
        out.F64(1.0);
        out.F64(1.0);
        for (int k = 0; k < 8; ++k)
          out.F64(0.0);
      } else {
        UString name = SanitizeForWrite(t.astrUDLTypeName);
        if (IsBlankName(name)) name = NumberedName(u"LType_", i);
        aw.WriteArchiveString(name);
        out.I32(t.anUDLTypeSegment);
        for (double p : t.aadUDLTypePitch)
          out.F64(p);
      }
    }
  }
  for (size_t i = 0; i < kMojiTypeCount; ++i) {
    const TEntJwwMojiType& m = At(s.EntMoj, i);
    // Text sizes are written as clamped magnitudes; the spacing goes out as stored.
    out.F64(ClampSize(m.adMojiX));
    out.F64(ClampSize(m.adMojiY));
    out.F64(m.adMojiD);
    out.I32(m.anMojiCol);
  }
  out.F64(ClampSize(h.dMojiSizeX));
  out.F64(ClampSize(h.dMojiSizeY));
  out.F64(h.dMojiKankaku);
  out.I32(h.nMojiColor);
  out.I32(h.nMojiShu);
  out.F64(h.dMojiSeiriGyouKan);
  out.F64(h.dMojiSeiriSuu);
  out.I32(h.nMojiKijunZureOn);
  out.F64(h.adMojiKijunZureX0);
  out.F64(h.adMojiKijunZureX1);
  out.F64(h.adMojiKijunZureX2);
  out.F64(h.adMojiKijunZureY0);
  out.F64(h.adMojiKijunZureY1);
  out.F64(h.adMojiKijunZureY2);
}

}  // namespace jwwkit
