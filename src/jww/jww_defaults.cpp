// The empty state and the default settings of a new drawing.
#include <string>

#include "jww/jww_header.h"

namespace jwwkit {
namespace {

// Reinterprets a 32-bit pattern as the signed type the tables store, keeping every bit; for
// example, 0x99999999 becomes a negative int32_t with the same bits.
constexpr int32_t Bits(uint32_t v) {
  return static_cast<int32_t>(v);
}

// Widens each byte to one UTF-16 unit and stops at the first NUL, so it only gives the intended
// text for ASCII input.
UString Ascii(const char* s) {
  UString u;
  for (; *s; ++s)
    u.push_back(static_cast<char16_t>(*s));
  return u;
}

// Joins prefix and decimal index and widens the result; for example, ("Color_", 17) gives
// u"Color_17".
UString Numbered(const char* prefix, size_t i) {
  return Ascii((prefix + std::to_string(i)).c_str());
}

}  // namespace

// Value-initializes the whole header first, so every field not named below is zero or empty; then
// it sets the listed scale factors to 1.0.
void JwwHeaderInit(TEntJwwHeader& hd) {
  hd = TEntJwwHeader{};
  hd.dPrtBairitsu = 1.0;
  hd.dMemoriHyoujiMin = 1.0;
  hd.dMemoriX = 1.0;
  hd.dMemoriY = 1.0;
  hd.dBairitsu = 1.0;
  hd.dHanniBairitsu = 1.0;
  // Each of the eight zoom-jump slots gets scale 1.0, origin (0, 0) and layer entry -1.
  for (size_t i = 0; i < 8; ++i) {
    hd.dZoomJumpBairitsu[i] = 1.0;
    hd.DPZoomJumpGenten_x[i] = 0.0;
    hd.DPZoomJumpGenten_y[i] = 0.0;
    hd.nZoomJumpGLay[i] = -1;
  }
}

// Ten text types; the first two values of each rise from 2 to 10, and the last two step up every
// two entries.
std::vector<TEntJwwMojiType> DefaultMojiTypes() {
  return {{2, 2, 0, 1}, {2.5, 2.5, 0, 1}, {3, 3, 0.5, 2}, {4, 4, 0.5, 2}, {5, 5, 0.5, 3},
          {6, 6, 1, 3}, {7, 7, 1, 4},     {8, 8, 1, 4},   {9, 9, 1, 5},   {10, 10, 1, 5}};
}

// Overwrites only the settings part of s: the header fields named here and each table, which is
// replaced whole. Header fields not named keep what they held, so callers wanting the empty state
// run JwwHeaderInit first.
void JwwSettingsDefault(TJwwSettings& s) {
  TEntJwwHeader& h = s.Enthd;
  h.jwID = u"JwwData.";
  h.jwVer = 600;
  h.strMemo.clear();
  h.nZumen = 0;
  h.nWriteGLay = 0;
  h.lnSunpou1 = 2001112;
  h.lnSunpou2 = 5;
  h.lnSunpou3 = 50150030;
  h.lnSunpou4 = 10000000;
  h.lnSunpou5 = 4100;
  h.nMaxDrawWid = -300;
  h.bSenHaba100 = true;
  h.nMaxDrawWidBak = 100;
  h.DPPrtGenten_x = 0;
  h.DPPrtGenten_y = 0;
  h.dPrtBairitsu = 1.0;
  h.nPrtSet = 0;
  h.nMemoriMode = 0;
  h.dMemoriHyoujiMin = 15.0;
  h.dMemoriX = 5.0;
  h.dMemoriY = 5.0;
  h.DpMemoriKjTen_x = 0;
  h.DpMemoriKjTen_y = 0;
  h.dKageLevel = 1.5;
  h.dKageIdo = 36.0;
  h.nKage9_15JiFlg = 0;
  h.dKabeKageLevel = 0;
  h.dTenkuuZuLevel = 0;
  h.dTenkuuZuEnkoR = 100.0;
  h.nMMTani3D = 0;
  h.dBairitsu = 1.0;
  h.DPGenten_x = 0;
  h.DPGenten_y = 0;
  h.dHanniBairitsu = 1.0;
  h.DPHanniGenten_x = 0;
  h.DPHanniGenten_y = 0;
  for (size_t i = 0; i < 8; ++i) {
    h.dZoomJumpBairitsu[i] = 1.0;
    h.DPZoomJumpGenten_x[i] = 0;
    h.DPZoomJumpGenten_y[i] = 0;
    h.nZoomJumpGLay[i] = -1;
  }
  h.dDm11 = h.dDm12 = h.dDm13 = 0;
  h.lnDm1 = 0;
  h.dDm21 = h.dDm22 = h.dMojiBG = 0;
  h.nMojiBG = 1;
  // Gives the ten values 50, 100, and so on up to 500.
  for (size_t i = 0; i < 10; ++i)
    h.adFukusenSuuchi[i] = 50.0 * static_cast<double>(i + 1);
  h.dRyougawaFukusenTomeDe = 0;
  h.nDrawGamenTen = h.nDrawPrtTen = h.nBitMapFirstDraw = h.nGyakuDraw = h.nGyakuSearch = 0;
  h.nColorPrint = h.nLayJunPrint = h.nColJunPrint = 1;
  h.nPrtRenzoku = h.nPrtKyoutsuuGray = h.nPrtDispOnlyNonDraw = 0;
  h.nPrtDpi = 1;
  h.lnDrawTime = 0;
  h.nEyeInit = 0;
  h.dEye_H_Ichi_1 = h.dEye_H_Ichi_2 = h.dEye_H_Ichi_3 = -4500;
  h.dEye_Z_Ichi_1 = 2000.0;
  h.dEye_Y_Ichi_1 = 1000000.0;
  h.dEye_Z_Ichi_2 = 1000000.0;
  h.dEye_Y_Ichi_2 = 1000000.0;
  h.dEye_V_Ichi_3 = 35.2643896827547;
  h.dSenNagasaSnpou = h.dBoxSunpouX = h.dBoxSunpouY = h.dEnHankeiSnpou = 0;
  h.nSolidNinniColor = 10;
  h.SolidColor = 0xC0C0C0;
  h.dMojiSizeX = 3.0;
  h.dMojiSizeY = 3.0;
  h.dMojiKankaku = 0.5;
  h.nMojiColor = 2;
  h.nMojiShu = 3;
  h.dMojiSeiriGyouKan = h.dMojiSeiriSuu = 0;
  h.nMojiKijunZureOn = 0;
  h.adMojiKijunZureX0 = -1.0;
  h.adMojiKijunZureX1 = 0;
  h.adMojiKijunZureX2 = 0;
  h.adMojiKijunZureY0 = -1.0;
  h.adMojiKijunZureY1 = 0;
  h.adMojiKijunZureY2 = 1.0;

  // Every layer group gets scale 1.0; group 0 gets state 3 and every other group gets state 2.
  s.EntLgrp.assign(kLayerGroupCount, {});
  for (size_t g = 0; g < kLayerGroupCount; ++g) {
    s.EntLgrp[g].anGLay = g == 0 ? 3 : 2;
    s.EntLgrp[g].adScale = 1.0;
  }
  // Layers whose index is a multiple of 16 (0, 16, 32, …) get state 3, and all the others get
  // state 2.
  s.EntLay.assign(kLayerCount, {});
  for (size_t i = 0; i < kLayerCount; ++i)
    s.EntLay[i].aanLay = i % 16 == 0 ? 3 : 2;

  s.EntCol = {
      {0xFFFFFF, 1, 0xFFFFFF, 1, 0.1},  {0xC0C000, 1, 0xFFFF00, 8, 0.2},
      {0x000000, 1, 0x000000, 17, 0.3}, {0x00C000, 1, 0x00FF00, 25, 0.4},
      {0x00C0C0, 1, 0x00FFFF, 34, 0.5}, {0xC000C0, 1, 0xFF00FF, 42, 0.5},
      {0xFF0000, 2, 0xFF0000, 51, 0.5}, {0x808000, 3, 0x808000, 59, 0.5},
      {0x8000FF, 5, 0x0000FF, 68, 0.5}, {0xC0C0C0, 1, 0x808080, 1, 0.1},
  };
  s.EntLtp1 = {
      {Bits(0x99999999), 4, 1, 10},  {Bits(0xC3C3C3C3), 8, 1, 10},  {Bits(0xE7E7E7E7), 8, 1, 10},
      {Bits(0xF99FF99F), 16, 1, 10}, {Bits(0xFFF99FFF), 32, 1, 10}, {Bits(0xF24FF24F), 16, 1, 10},
      {Bits(0xFFF24FFF), 32, 1, 10}, {Bits(0x22222222), 4, 1, 10},
  };
  // This same bit pattern is shared by all five EntLtp2 entries, which differ only in their other
  // values.
  const int32_t rand = Bits(0xCCB2B32A);
  s.EntLtp2 = {
      {rand, 1, 3, 1, 5},  {rand, 1, 4, 1, 10}, {rand, 2, 5, 2, 15},
      {rand, 2, 6, 2, 20}, {rand, 2, 7, 2, 25},
  };
  s.EntLtp3 = {
      {Bits(0xFFF99FFF), 32, 2, 20},
      {Bits(0xFFF24FFF), 32, 2, 20},
      {Bits(0xFFFE7FFF), 32, 2, 20},
      {Bits(0xFFFE7FFF), 32, 4, 40},
  };
  s.EntMoj = DefaultMojiTypes();

  // Screen and print colour for each of the first 17 extended colours.
  struct NamedColor {
    const char* name;
    int32_t screen, print;
  };
  // Entry i of this table fills EntColS[i] for i below 17; higher indices use the generated name
  // and gray branch below.
  static const NamedColor kNamed[17] = {
      {"Color_0", 0x000000, 0x000190},    {"black", 0x000000, 0x000000},
      {"red", 0x0000FF, 0x0000FF},        {"green", 0x00FF00, 0x00FF00},
      {"blue", 0xFF0000, 0xFF0000},       {"yellow", 0x00FFFF, 0x00FFFF},
      {"magenta", 0xFF00FF, 0xFF00FF},    {"cyan", 0xFFFF00, 0xFFFF00},
      {"white", 0xFFFFFF, 0xFFFFFF},      {"deeppink", 0x8000C0, 0x8000C0},
      {"brown", 0x4080C0, 0x4080C0},      {"orange", 0x0080FF, 0x0080FF},
      {"lightgreen", 0x80C080, 0x80C080}, {"lightblue", 0xFF8000, 0xFF8000},
      {"lavender", 0xFF4080, 0xFF4080},   {"lightgray", 0xC0C0C0, 0xC0C0C0},
      {"darkgray", 0x808080, 0x808080},
  };
  // Every extended colour starts with screen and print pen width 18 and point radius 0.18,
  // whatever its name and colour.
  s.EntColS.assign(kColorExCount, {});
  for (size_t i = 0; i < kColorExCount; ++i) {
    TEntJwwColorExNo& c = s.EntColS[i];
    c.anPenWidth = 18;
    c.anPrtPenWidth = 18;
    c.adPrtTenHankei = 0.18;
    if (i < 17) {
      c.astrUDColorName = Ascii(kNamed[i].name);
      c.aPenColor = kNamed[i].screen;
      c.aPrtPenColor = kNamed[i].print;
    } else {
      // For example, index 17 is named Color_17 with screen and print colour 0xC0C0C0.
      c.astrUDColorName = Numbered("Color_", i);
      c.aPenColor = 0xC0C0C0;
      c.aPrtPenColor = 0xC0C0C0;
    }
  }

  struct NamedLineType {
    const char* name;
    uint32_t pattern;
    int32_t unit_dots, print_pitch, segments;
    std::array<double, 10> pitch;
  };
  // In each entry, segments equals the number of pitch values given. For example, "dashed" has 2
  // segments {6, 1.5}, and "double-dashed triplicate-dotted" has 10. The rest of the ten-element
  // pitch array is zero-filled.
  static const NamedLineType kLineTypes[17] = {
      {"Ltype_0", 0xFFFFFFFF, 32, 10, 0, {}},
      {"continuous", 0xFFFFFFFF, 32, 10, 0, {}},
      {"dashed", 0xFE3FFE3F, 16, 15, 2, {6, 1.5}},
      {"dashed spaced", 0xF00FF00F, 16, 24, 2, {6, 6}},
      {"long dashed dotted", 0xFFFBBFFF, 32, 15, 4, {12, 1.5, 0.25, 1.5}},
      {"long dashed double-dotted", 0xFFEEEFFF, 32, 17, 6, {12, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"long dashed triplicate-dotted",
       0xFFBBBBFF,
       32,
       19,
       8,
       {12, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"dotted", 0x10101010, 8, 7, 2, {0.25, 1.5}},
      {"chain", 0xFFFDBFFF, 32, 19, 4, {12, 1.5, 3.5, 1.5}},
      {"chain double dash", 0xFFF6DFFF, 32, 24, 6, {12, 1.5, 3.5, 1.5, 3.5, 1.5}},
      {"dashed dotted", 0xFFE083FF, 32, 9, 4, {6, 1.5, 0.25, 1.5}},
      {"double-dashed dotted", 0xFC7FF11F, 32, 17, 6, {6, 1.5, 6, 1.5, 0.25, 1.5}},
      {"dashed double-dotted", 0xFF8421FF, 32, 11, 6, {6, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"double-dashed double-dotted",
       0xF8FF888F,
       32,
       19,
       8,
       {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"dashed triplicate-dotted",
       0xFE10843F,
       32,
       13,
       8,
       {6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"double-dashed triplicate-dotted",
       0xF9FF249F,
       32,
       20,
       10,
       {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"undefined", 0xFFFFFFFF, 32, 10, 0, {}},
  };
  // Indices below 17 copy the table above; every later index is named LType_<index> and gets
  // pattern 0xC3C3C3C3, 8 unit dots, print pitch 48 and pitches {6, 6}.
  s.EntLtpS.assign(kLineTypeExCount, {});
  for (size_t i = 0; i < kLineTypeExCount; ++i) {
    TEntJwwLineTypeExNo& t = s.EntLtpS[i];
    // Set to 1 for every extended line type; neither table entries nor generated ones override it.
    t.anTokushuSenPich = 1;
    if (i < 17) {
      const NamedLineType& d = kLineTypes[i];
      t.astrUDLTypeName = Ascii(d.name);
      // The table keeps the pattern unsigned so hex literals with the top bit set compile as
      // written; Bits converts it to the signed field.
      t.alLType = Bits(d.pattern);
      t.anTokushuSenUintDot = d.unit_dots;
      t.anPrtTokushuSenPich = d.print_pitch;
      t.anUDLTypeSegment = d.segments;
      t.aadUDLTypePitch = d.pitch;
    } else {
      t.astrUDLTypeName = Numbered("LType_", i);
      // Same bit pattern as the second EntLtp1 entry.
      t.alLType = Bits(0xC3C3C3C3);
      t.anTokushuSenUintDot = 8;
      t.anPrtTokushuSenPich = 48;
      t.anUDLTypeSegment = 2;
      t.aadUDLTypePitch = {6, 6};
    }
  }
}

}  // namespace jwwkit
