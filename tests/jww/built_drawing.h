// A drawing made through the building interface with every kind of entity, a
// nest of block definitions and inserts, and a field-by-field comparison of two
// entity stores. Shared by the JWW and the JWS document tests.
#pragma once

#include <gtest/gtest.h>

#include "jww/entity_builder.h"

namespace jwwkit::test {

// Only values the file keeps as they are: every point code in a dimension
// and in a definition is not 0 (a point without code reads back with its
// default scale), and no kind but solids uses colour 10.
inline void BuildSampleDrawing(TJwwBuilder& d) {
  // Opens a batch that the closing AddEntPost call at the end of this function ends; the block
  // tree and the trimmed lists are only settled by that call, so the two stay paired. Each
  // ASSERT_TRUE here returns only from this helper, which is why callers check HasFatalFailure
  // afterwards.
  ASSERT_TRUE(d.AddEntPre());
  // Definition index 0, WINDOW, is the one the following AddBlk calls with first argument 0 fill
  // with one record of each primitive kind. Layer group 1, layer 2 and width 5 lie inside the
  // ranges the builder keeps.
  ASSERT_TRUE(d.AddBlkDef(
      {.lg = 1, .ly = 2, .co = 3, .tp = 4, .wd = 5, .fl = 1 | 8, .bf = 1, .ps = u"WINDOW"}));
  // Definition index 1. Its stored name gains the "@@SfigorgFlag@@" suffix with bf 2, so it does
  // not collide with the next definition's plain base name until the builder compares base names.
  ASSERT_TRUE(d.AddBlkDef({.cn = 7, .co = 101, .tp = 31, .bf = 2, .ps = u"DOOR"}));
  // The base name DOOR is already taken by index 1, so the builder stores this one as DOOR~1 (with
  // its flag suffix); it becomes definition index 2, which later holds DOOR.
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 4, .ps = u"DOOR"}));  // DOOR~1
  // The first argument of every AddBlk call is a definition index, checked against EntBlockDefN;
  // these records go into the definition's own lists and order, never into EntNo or the header
  // count.
  ASSERT_TRUE(d.AddBlkLine(0, {.cn = 1, .ly = 1, .co = 1, .tp = 2, .wd = 1, .px2 = 10}));
  // Sweep 90 degrees with no start angle; the builder stores both in radians, so the file keeps
  // the converted values that ExpectSame later compares exactly.
  ASSERT_TRUE(d.AddBlkArc(
      0, {.cn = 1, .ly = 2, .co = 2, .tp = 2, .px = 5, .py = 5, .pr = 3, .ph = 1, .pda = 90}));
  // Code 4 keeps the given scale 2; a point with code 0 would fall back to a default scale on
  // reading, which is why this point carries a code.
  ASSERT_TRUE(
      d.AddBlkTen(0, {.cn = 1, .ly = 3, .co = 3, .tp = 4, .px = 1, .py = 1, .pa = 45, .pb = 2}));
  // Point form of text inside a definition: the box is laid out from the reference point by the
  // builder before storage, and ms 3 picks its sizes from the text type table loaded by
  // DataDefaultSet.
  ASSERT_TRUE(d.AddBlkMoji(0, MojiAtArgs{.cn = 1,
                                         .ly = 4,
                                         .co = 5,
                                         .tp = 2,
                                         .ms = 3,
                                         .pw = 1,
                                         .ph = 1,
                                         .pf = u"ＭＳ ゴシック",
                                         .ps = u"窓"}));
  // Colour number 10 is the only one for which the fill colour 0x00FF00 is stored; under any other
  // colour it would be stored as 0.
  ASSERT_TRUE(d.AddBlkSolid(
      0, Solid3Args{.cn = 1, .co = 10, .tp = 1, .fc = 0x00FF00, .px2 = 1, .px3 = 1, .py3 = 1}));
  // DOOR holds WINDOW, DOOR~1 holds DOOR.
  ASSERT_TRUE(
      d.AddBlkBlock(1, {.cn = 1, .ly = 5, .co = 1, .tp = 1, .px = 2, .py = 2, .pbx = 1, .pby = 1}));
  // Definition 2 (DOOR~1) inserts definition 1 (DOOR) at scale 2 turned 30 degrees; the one before
  // it, with bn left at 0, puts WINDOW into DOOR. This chain makes every definition reachable from
  // the drawing's DOOR~1 insert.
  ASSERT_TRUE(d.AddBlkBlock(
      2, {.cn = 1, .ly = 5, .co = 1, .tp = 1, .bn = 1, .pbx = 2, .pby = 2, .pa = 30}));
  // A curved solid beside the insert gives DOOR~1 two records, the count the round-trip test
  // checks through N.
  ASSERT_TRUE(d.AddBlkSolidC(2, {.co = 6, .pr = 4, .ph = 1, .pda = 90, .tp = 2}));

  // Every attribute here is out of range, so the builder substitutes layer group 0, layer 0,
  // colour 1 and line type 1; the comparison after the file therefore checks the corrected values,
  // not these inputs. fl 31 sets all five line flag bits.
  ASSERT_TRUE(
      d.AddEntLine({.cn = 1, .lg = 16, .ly = -1, .tp = 10, .fl = 31, .px2 = 100, .py2 = 50}));
  // The largest values that pass unchanged: layer group 15, layer 15, colour 356, line type 62.
  ASSERT_TRUE(d.AddEntLine({.cn = 2,
                            .lg = 15,
                            .ly = 15,
                            .co = 356,
                            .tp = 62,
                            .wd = 3,
                            .px1 = -5,
                            .py1 = -5,
                            .px2 = 5,
                            .py2 = 5}));
  // fl 8 makes a full circle: the builder replaces start and sweep with 0 and 2π and sets
  // bZenEnFlg, whatever psa and pda say.
  ASSERT_TRUE(d.AddEntArc({.cn = 3,
                           .lg = 1,
                           .ly = 2,
                           .co = 3,
                           .tp = 4,
                           .fl = 8,
                           .px = 10,
                           .py = 10,
                           .pr = 5,
                           .ph = 1,
                           .psa = 30,
                           .pda = 90}));
  // Ellipse with ratio 0.5 tilted 45 degrees; flag bits 1, 2, 4 and 16 map to the arc attribute
  // bits 0x20, 0x40, 0x10 and 0x80.
  ASSERT_TRUE(d.AddEntArc({.cn = 3,
                           .lg = 1,
                           .ly = 2,
                           .co = 3,
                           .tp = 4,
                           .fl = 1 | 2 | 4 | 16,
                           .px = 10,
                           .py = 10,
                           .pr = 5,
                           .ph = 0.5,
                           .psa = 30,
                           .pda = 90,
                           .pka = 45}));
  // With fl 8 the point is temporary and stores code 0; outside definitions and dimensions that is
  // allowed, since the scale of 1 is the default anyway.
  ASSERT_TRUE(d.AddEntTen(
      {.cn = 4, .co = 2, .tp = 5, .fl = 8, .px = 1, .py = 2, .pb = 1}));  // temporary point
  // Code -7 is in range, so the point keeps its code, takes pen style 100 and keeps scale 0.5.
  ASSERT_TRUE(d.AddEntTen(
      {.cn = 4, .co = 2, .tp = -7, .fl = 16, .px = 1, .py = 2, .pa = 90, .pb = 0.5}));  // marker
  // Kind number 20003 names text type 3, whose sizes (3 by 3, spacing 0.5) and colour 2 replace
  // the given ones; pw and ph here do not reach the record.
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{.cn = 5,
                                    .co = 1,
                                    .tp = 5,
                                    .fl = 2,
                                    .ms = 20003,
                                    .px2 = 10,
                                    .pw = 1,
                                    .ph = 1,
                                    .pa = 15,
                                    .pf = u"ＭＳ 明朝",
                                    .ps = u"文字 abc"}));
  // Reference position 9 places the point at the box's top-right corner; with fl 4 and a font name
  // starting with "@" the box is measured as vertical text, as in TextPointFormVerticalAndTyped.
  ASSERT_TRUE(d.AddEntMoji(MojiAtArgs{.cn = 5,
                                      .co = 1,
                                      .tp = 9,
                                      .fl = 4,
                                      .px = 30,
                                      .py = 30,
                                      .pw = 2.5,
                                      .ph = 3,
                                      .pd = 0.5,
                                      .pa = 90,
                                      .pf = u"@ＭＳ 明朝",
                                      .ps = u"縦書き"}));
  // Dimension, third form: every part present.
  ASSERT_TRUE(
      d.AddEntSunpo(SunpoArgs{.cn = 6,
                              .co = 1,
                              .tp = 1,
                              .py1 = 10,
                              .px2 = 20,
                              .py2 = 10,
                              .co2 = 2,
                              .tp2 = 2,
                              .px3 = 8,
                              .py3 = 11,
                              .px4 = 12,
                              .py4 = 11,
                              .pw = 2,
                              .ph = 2,
                              .pf = u"ＭＳ ゴシック",
                              .ps = u"20",
                              .Ho1 = {.ex = 1, .co = 3, .tp = 1, .py2 = 11},
                              .Ho2 = {.ex = 1, .co = 3, .tp = 1, .px1 = 20, .px2 = 20, .py2 = 11},
                              .Te1 = {.ex = 1, .co = 4, .tp = 3, .pb = 1},
                              .Te2 = {.ex = 2, .co = 4, .tp = 5, .pb = 1},
                              .Kt1 = {.ex = 1, .co = 5, .tp = -3, .pb = 1},
                              .Kt2 = {.ex = 1, .co = 5, .tp = -4, .px = 20, .pb = 1}}));
  // Fifth form: text by its reference point, extension lines from the
  // reference points.
  ASSERT_TRUE(d.AddEntSunpo(
      SunpoFromRefArgs{.cn = 6,
                       .co = 1,
                       .tp = 1,
                       .py1 = 30,
                       .px2 = 40,
                       .py2 = 30,
                       .co2 = 2,
                       .tp2 = 2,
                       .px = 20,
                       .py = 31,
                       .pw = 2,
                       .ph = 2,
                       .pf = u"ＭＳ ゴシック",
                       .ps = u"40",
                       .Ho1 = {.ex = 1, .co = 3, .tp = 1},
                       .d1 = 1,
                       .Ho2 = {.ex = 1, .co = 3, .tp = 1},
                       .d2 = 2,
                       .Te1 = {.ex = 1, .co = 4, .tp = 3, .pb = 1},
                       .Te2 = {.ex = 2, .co = 4, .tp = 5, .pb = 1},
                       .Kt1 = {.ex = 1, .co = 5, .tp = -1, .py = 20, .pb = 1},
                       .Kt2 = {.ex = 1, .co = 5, .tp = -2, .px = 40, .py = 20, .pb = 1}}));
  // Colour 10 keeps fill 0x123456; all four flag bits are set, which for solids map to 0x20,
  // 0x2000, 0x800 and 0x1000.
  ASSERT_TRUE(d.AddEntSolid(SolidArgs{.cn = 7,
                                      .co = 10,
                                      .tp = 1,
                                      .fl = 1 | 2 | 4 | 8,
                                      .fc = 0x123456,
                                      .px2 = 1,
                                      .px3 = 1,
                                      .py3 = 1,
                                      .py4 = 1}));
  // Two-corner form under colour 3: the fill colour is stored as 0, and the remaining corners are
  // filled from the second point.
  ASSERT_TRUE(d.AddEntSolid(Solid2Args{.cn = 7, .co = 3, .tp = 1, .fc = 0x123456, .px2 = 1}));
  // Three-corner form: the builder copies the first corner into the fourth slot (DPoint3), so the
  // stored solid has four corners.
  ASSERT_TRUE(d.AddEntSolid(Solid3Args{.cn = 7, .co = 3, .tp = 1, .px2 = 1, .px3 = 1, .py3 = 1}));
  // Full elliptic solid: stored with pen style 111, start 0, sweep 2π and kind 100, with the own
  // colour kept because of colour 10.
  ASSERT_TRUE(d.AddEntSolidA(SolidAArgs{
      .cn = 8, .co = 10, .fc = 0xABCDEF, .px = 50, .py = 50, .pr = 10, .ph = 0.5, .pka = 30}));
  // Sector form of the same solid: start 30 and sweep 90 degrees are kept, converted to radians.
  ASSERT_TRUE(d.AddEntSolidA(SolidASectorArgs{
      .cn = 8, .co = 1, .px = 50, .py = 50, .pr = 10, .ph = 1, .psa = 30, .pda = 90}));
  // Type 3 of this curved form stores pen style 101 and kind -1.
  ASSERT_TRUE(d.AddEntSolidC(
      {.cn = 8, .co = 1, .px = 50, .py = 50, .pr = 10, .ph = 1, .psa = 30, .pda = 90, .tp = 3}));
  // Type 2 of the ring form stores pen style 106 and uses the inner radius 4 as its kind value.
  ASSERT_TRUE(d.AddEntSolidD({.cn = 8,
                              .co = 1,
                              .px = 50,
                              .py = 50,
                              .pr = 10,
                              .pri = 4,
                              .ph = 1,
                              .psa = 30,
                              .pda = 90,
                              .tp = 2}));
  // Index 2 is DOOR~1, so the drawing reaches all three definitions. Bit 16 of an insert goes into
  // its pen style as 0x40 instead of its flags, and the missing y scale 0 is stored as 1.
  ASSERT_TRUE(d.AddEntBlock({.cn = 9,
                             .co = 1,
                             .tp = 1,
                             .fl = 16,
                             .bn = 2,
                             .px = 100,
                             .py = 100,
                             .pbx = 1,
                             .pa = 90}));  // DOOR~1
  // bn left at 0 inserts WINDOW directly; a negative x scale is kept as given.
  ASSERT_TRUE(
      d.AddEntBlock({.cn = 9, .co = 1, .tp = 1, .py = 100, .pbx = -1, .pby = 2}));  // WINDOW
  // Closes the batch: the lists are trimmed to their counts and the block tree is built, after
  // which EntBlockNum is 3.
  ASSERT_TRUE(d.AddEntPost());
}

// Compares each field with EXPECT rather than ASSERT, so one mismatch still lets the rest of the
// record be checked; every ExpectSame overload starts here.
inline void ExpectSameAttr(const TEntJwwAttr& a, const TEntJwwAttr& b) {
  EXPECT_EQ(a.lGroup, b.lGroup);
  EXPECT_EQ(a.nPenStyle, b.nPenStyle);
  EXPECT_EQ(a.nPenColor, b.nPenColor);
  EXPECT_EQ(a.nPenWidth, b.nPenWidth);
  EXPECT_EQ(a.nLayer, b.nLayer);
  EXPECT_EQ(a.nGLayer, b.nGLayer);
  EXPECT_EQ(a.sFlg, b.sFlg);
}

// Coordinates compare exactly, so a write and read that altered any double by rounding would fail
// here.
inline void ExpectSame(const TEntJwwLine& a, const TEntJwwLine& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.start_x, b.start_x);
  EXPECT_EQ(a.start_y, b.start_y);
  EXPECT_EQ(a.end_x, b.end_x);
  EXPECT_EQ(a.end_y, b.end_y);
}

// Angles are compared in the radians the builder stored, not the degrees passed to it.
inline void ExpectSame(const TEntJwwEnko& a, const TEntJwwEnko& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.start_x, b.start_x);
  EXPECT_EQ(a.start_y, b.start_y);
  EXPECT_EQ(a.dHankei, b.dHankei);
  EXPECT_EQ(a.radKaishiKaku, b.radKaishiKaku);
  EXPECT_EQ(a.radEnkoKaku, b.radEnkoKaku);
  EXPECT_EQ(a.radKatamukiKaku, b.radKatamukiKaku);
  EXPECT_EQ(a.dHenpeiRitsu, b.dHenpeiRitsu);
  EXPECT_EQ(a.bZenEnFlg, b.bZenEnFlg);
}

// bKariten, nCode and dBairitsu are compared together because the builder ties them: a temporary
// point has code 0, and a point with code 0 reads back with its default scale.
inline void ExpectSame(const TEntJwwTen& a, const TEntJwwTen& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.start_x, b.start_x);
  EXPECT_EQ(a.start_y, b.start_y);
  EXPECT_EQ(a.bKariten, b.bKariten);
  EXPECT_EQ(a.nCode, b.nCode);
  EXPECT_EQ(a.radKaitenKaku, b.radKaitenKaku);
  EXPECT_EQ(a.dBairitsu, b.dBairitsu);
}

// The text angle stays in degrees in the record, unlike arcs and points; font name and string are
// compared as UTF-16.
inline void ExpectSame(const TEntJwwMoji& a, const TEntJwwMoji& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.start_x, b.start_x);
  EXPECT_EQ(a.start_y, b.start_y);
  EXPECT_EQ(a.end_x, b.end_x);
  EXPECT_EQ(a.end_y, b.end_y);
  EXPECT_EQ(a.nMojiShu, b.nMojiShu);
  EXPECT_EQ(a.dSizeX, b.dSizeX);
  EXPECT_EQ(a.dSizeY, b.dSizeY);
  EXPECT_EQ(a.dKankaku, b.dKankaku);
  EXPECT_EQ(a.degKakudo, b.degKakudo);
  EXPECT_EQ(a.strFontName, b.strFontName);
  EXPECT_EQ(a.str, b.str);
}

// Reuses the line, text and point overloads for the nested parts, so those must be declared before
// this one; the parts are compared even when bSxfMode is 0.
inline void ExpectSame(const TEntJwwSunpo& a, const TEntJwwSunpo& b) {
  ExpectSameAttr(a.att, b.att);
  ExpectSame(a.Sen, b.Sen);
  ExpectSame(a.Moji, b.Moji);
  EXPECT_EQ(a.bSxfMode, b.bSxfMode);
  ExpectSame(a.Ho1, b.Ho1);
  ExpectSame(a.Ho2, b.Ho2);
  ExpectSame(a.Te1, b.Te1);
  ExpectSame(a.Te2, b.Te2);
  ExpectSame(a.Kt1, b.Kt1);
  ExpectSame(a.Kt2, b.Kt2);
}

// The corner fields also carry the angles, radius and kind of curved solids, so this one overload
// covers every solid form.
inline void ExpectSame(const TEntJwwSolid& a, const TEntJwwSolid& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.start_x, b.start_x);
  EXPECT_EQ(a.start_y, b.start_y);
  EXPECT_EQ(a.end_x, b.end_x);
  EXPECT_EQ(a.end_y, b.end_y);
  EXPECT_EQ(a.DPoint2_x, b.DPoint2_x);
  EXPECT_EQ(a.DPoint2_y, b.DPoint2_y);
  EXPECT_EQ(a.DPoint3_x, b.DPoint3_x);
  EXPECT_EQ(a.DPoint3_y, b.DPoint3_y);
  EXPECT_EQ(a.Color, b.Color);
}

// nNumber is the definition number, not an index; after a round trip it only matches when the
// writer kept the numbers.
inline void ExpectSame(const TEntJwwBlock& a, const TEntJwwBlock& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.DPKijunTen_x, b.DPKijunTen_x);
  EXPECT_EQ(a.DPKijunTen_y, b.DPKijunTen_y);
  EXPECT_EQ(a.dBairitsuX, b.dBairitsuX);
  EXPECT_EQ(a.dBairitsuY, b.dBairitsuY);
  EXPECT_EQ(a.radKaitenKaku, b.radKaitenKaku);
  EXPECT_EQ(a.nNumber, b.nNumber);
}

// Picks the ExpectSame overload for T; the count and the vector size are both checked because
// records past a count are not part of the drawing. ASSERT only leaves this call, so the caller
// still compares the other lists.
template <class T>
void ExpectSameList(const std::vector<T>& a, int32_t an, const std::vector<T>& b, int32_t bn) {
  ASSERT_EQ(an, bn);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(a[i], b[i]);
  }
}

// Checks the interleaving of kinds, not only each per-kind list: the pair (type, index) at each
// position must match.
inline void ExpectSameOrder(const std::vector<TEntJwwNo>& a, const std::vector<TEntJwwNo>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].EntType, b[i].EntType) << i;
    EXPECT_EQ(a[i].EntNo, b[i].EntNo) << i;
  }
}

// Compares the drawing's order and lists, then each definition by position, then only the two
// block-tree counts, not the tree's nodes.
inline void ExpectSameEntities(const TJwwEntities& a, const TJwwEntities& b) {
  ExpectSameOrder(a.EntNo, b.EntNo);
  ExpectSameList(a.EntLine, a.EntLineN, b.EntLine, b.EntLineN);
  ExpectSameList(a.EntEnko, a.EntEnkoN, b.EntEnko, b.EntEnkoN);
  ExpectSameList(a.EntTen, a.EntTenN, b.EntTen, b.EntTenN);
  ExpectSameList(a.EntMoji, a.EntMojiN, b.EntMoji, b.EntMojiN);
  ExpectSameList(a.EntSunpo, a.EntSunpoN, b.EntSunpo, b.EntSunpoN);
  ExpectSameList(a.EntSolid, a.EntSolidN, b.EntSolid, b.EntSolidN);
  ExpectSameList(a.EntBlock, a.EntBlockN, b.EntBlock, b.EntBlockN);
  // Stops before the loop so that indexing b.EntBlockDef with a's size cannot go past its end.
  ASSERT_EQ(a.EntBlockDefN, b.EntBlockDefN);
  ASSERT_EQ(a.EntBlockDef.size(), b.EntBlockDef.size());
  for (size_t i = 0; i < a.EntBlockDef.size(); ++i) {
    SCOPED_TRACE("definition " + std::to_string(i));
    const TEntJwwBlockDef& x = a.EntBlockDef[i];
    const TEntJwwBlockDef& y = b.EntBlockDef[i];
    ExpectSameAttr(x.att, y.att);
    EXPECT_EQ(x.nNumber, y.nNumber);
    EXPECT_EQ(x.bRefferd, y.bRefferd);
    EXPECT_EQ(x.dtime, y.dtime);
    EXPECT_EQ(x.strName, y.strName);
    EXPECT_EQ(x.N, y.N);
    // Each definition keeps its own order list and kind lists, compared the same way as the
    // drawing's.
    ExpectSameOrder(x.mNo, y.mNo);
    ExpectSameList(x.mLine, x.mLineN, y.mLine, y.mLineN);
    ExpectSameList(x.mEnko, x.mEnkoN, y.mEnko, y.mEnkoN);
    ExpectSameList(x.mTen, x.mTenN, y.mTen, y.mTenN);
    ExpectSameList(x.mMoji, x.mMojiN, y.mMoji, y.mMojiN);
    ExpectSameList(x.mSunpo, x.mSunpoN, y.mSunpo, y.mSunpoN);
    ExpectSameList(x.mSolid, x.mSolidN, y.mSolid, y.mSolidN);
    ExpectSameList(x.mBlock, x.mBlockN, y.mBlock, y.mBlockN);
  }
  // Both stores need their tree counts filled for these to match; counts left at 0 on one side
  // would fail.
  EXPECT_EQ(a.EntBlockTreeN, b.EntBlockTreeN);
  EXPECT_EQ(a.EntBlockNum, b.EntBlockNum);
}

}  // namespace jwwkit::test
