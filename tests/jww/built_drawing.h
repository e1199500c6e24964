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
  ASSERT_TRUE(d.AddEntPre());
  ASSERT_TRUE(d.AddBlkDef(0, 1, 2, 3, 4, 5, 1 | 8, 1, u"WINDOW"));
  ASSERT_TRUE(d.AddBlkDef(7, 0, 0, 101, 31, 0, 0, 2, u"DOOR"));
  ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 4, u"DOOR"));  // DOOR~1
  ASSERT_TRUE(d.AddBlkLine(0, 1, 0, 1, 1, 2, 1, 0, 0, 0, 10, 0));
  ASSERT_TRUE(d.AddBlkArc(0, 1, 0, 2, 2, 2, 0, 0, 5, 5, 3, 1, 0, 90, 0));
  ASSERT_TRUE(d.AddBlkTen(0, 1, 0, 3, 3, 4, 0, 0, 1, 1, 45, 2));
  ASSERT_TRUE(
      d.AddBlkMoji(0, 1, 0, 4, 5, 2, 0, 0, 3, 0.0, 0.0, 1, 1, 0, 0, u"ＭＳ ゴシック", u"窓"));
  ASSERT_TRUE(d.AddBlkSolid(0, 1, 0, 0, 10, 1, 0, 0, 0x00FF00, 0, 0, 1, 0, 1, 1));
  ASSERT_TRUE(d.AddBlkBlock(1, 1, 0, 5, 1, 1, 0, 0, 0, 2, 2, 1, 1, 0));   // DOOR holds WINDOW
  ASSERT_TRUE(d.AddBlkBlock(2, 1, 0, 5, 1, 1, 0, 0, 1, 0, 0, 2, 2, 30));  // DOOR~1 holds DOOR
  ASSERT_TRUE(d.AddBlkSolidC(2, 0, 0, 0, 6, 0, 0, 0, 0, 0, 4, 1, 0, 0, 90, 2));

  ASSERT_TRUE(d.AddEntLine(1, 16, -1, 0, 10, 0, 31, 0, 0, 100, 50));
  ASSERT_TRUE(d.AddEntLine(2, 15, 15, 356, 62, 3, 0, -5, -5, 5, 5));
  ASSERT_TRUE(d.AddEntArc(3, 1, 2, 3, 4, 0, 8, 10, 10, 5, 1, 30, 90, 0));
  ASSERT_TRUE(d.AddEntArc(3, 1, 2, 3, 4, 0, 1 | 2 | 4 | 16, 10, 10, 5, 0.5, 30, 90, 45));
  ASSERT_TRUE(d.AddEntTen(4, 0, 0, 2, 5, 0, 8, 1, 2, 0, 1));       // temporary point
  ASSERT_TRUE(d.AddEntTen(4, 0, 0, 2, -7, 0, 16, 1, 2, 90, 0.5));  // marker
  ASSERT_TRUE(d.AddEntMoji(5, 0, 0, 1, 5, 0, 2, 20003, 0, 0, 10, 0, 1, 1, 0, 15, u"ＭＳ 明朝",
                           u"文字 abc"));
  ASSERT_TRUE(
      d.AddEntMoji(5, 0, 0, 1, 9, 0, 4, 0, 30, 30, 2.5, 3, 0.5, 90, u"@ＭＳ 明朝", u"縦書き"));
  // Dimension, third form: every part present.
  ASSERT_TRUE(d.AddEntSunpo(6, 0, 0, 1, 1, 0, 0,           // dimension line
                            0, 10, 20, 10,                 // p1, p2
                            2, 2, 0, 0, 0,                 // text attributes, ms
                            8, 11, 12, 11, 2, 2, 0, 0,     // text ends, sizes, angle
                            u"ＭＳ ゴシック", u"20",       //
                            1, 3, 1, 0, 0, 0, 0, 0, 11,    // extension line 1
                            1, 3, 1, 0, 0, 20, 0, 20, 11,  // extension line 2
                            1, 4, 3, 0, 0, 1,              // end point 1
                            2, 4, 5, 0, 0, 1,              // end point 2
                            1, 5, -3, 0, 0, 0, 0, 1,       // reference point 1
                            1, 5, -4, 0, 0, 20, 0, 1));    // reference point 2
  // Fifth form: text by its reference point, extension lines from the
  // reference points.
  ASSERT_TRUE(d.AddEntSunpo(6, 0, 0, 1, 1, 0, 0, 0, 30, 40, 30, 2, 2, 0, 0, 0,  //
                            20, 31, 2, 2, 0, 0, u"ＭＳ ゴシック", u"40",        //
                            1, 3, 1, 0, 0, 1, 1, 3, 1, 0, 0, 2,                 // d1 1, d2 2
                            1, 4, 3, 0, 0, 1, 2, 4, 5, 0, 0, 1,                 //
                            1, 5, -1, 0, 0, 0, 20, 1, 1, 5, -2, 0, 0, 40, 20, 1));
  ASSERT_TRUE(d.AddEntSolid(7, 0, 0, 10, 1, 0, 1 | 2 | 4 | 8, 0x123456, 0, 0, 1, 0, 1, 1, 0, 1));
  ASSERT_TRUE(d.AddEntSolid(7, 0, 0, 3, 1, 0, 0, 0x123456, 0, 0, 1, 0));
  ASSERT_TRUE(d.AddEntSolid(7, 0, 0, 3, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1));
  ASSERT_TRUE(d.AddEntSolidA(8, 0, 0, 10, 0, 0, 0xABCDEF, 50, 50, 10, 0.5, 30));
  ASSERT_TRUE(d.AddEntSolidA(8, 0, 0, 1, 0, 0, 0, 50, 50, 10, 1, 0, 30, 90));
  ASSERT_TRUE(d.AddEntSolidC(8, 0, 0, 1, 0, 0, 0, 50, 50, 10, 1, 0, 30, 90, 3));
  ASSERT_TRUE(d.AddEntSolidD(8, 0, 0, 1, 0, 0, 0, 50, 50, 10, 4, 1, 0, 30, 90, 2));
  ASSERT_TRUE(d.AddEntBlock(9, 0, 0, 1, 1, 0, 16, 2, 100, 100, 1, 0, 90));  // DOOR~1
  ASSERT_TRUE(d.AddEntBlock(9, 0, 0, 1, 1, 0, 0, 0, 0, 100, -1, 2, 0));     // WINDOW
  ASSERT_TRUE(d.AddEntPost());
}

inline void ExpectSameAttr(const TEntJwwAttr& a, const TEntJwwAttr& b) {
  EXPECT_EQ(a.lGroup, b.lGroup);
  EXPECT_EQ(a.nPenStyle, b.nPenStyle);
  EXPECT_EQ(a.nPenColor, b.nPenColor);
  EXPECT_EQ(a.nPenWidth, b.nPenWidth);
  EXPECT_EQ(a.nLayer, b.nLayer);
  EXPECT_EQ(a.nGLayer, b.nGLayer);
  EXPECT_EQ(a.sFlg, b.sFlg);
}

inline void ExpectSame(const TEntJwwLine& a, const TEntJwwLine& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.start_x, b.start_x);
  EXPECT_EQ(a.start_y, b.start_y);
  EXPECT_EQ(a.end_x, b.end_x);
  EXPECT_EQ(a.end_y, b.end_y);
}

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

inline void ExpectSame(const TEntJwwTen& a, const TEntJwwTen& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.start_x, b.start_x);
  EXPECT_EQ(a.start_y, b.start_y);
  EXPECT_EQ(a.bKariten, b.bKariten);
  EXPECT_EQ(a.nCode, b.nCode);
  EXPECT_EQ(a.radKaitenKaku, b.radKaitenKaku);
  EXPECT_EQ(a.dBairitsu, b.dBairitsu);
}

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

inline void ExpectSame(const TEntJwwBlock& a, const TEntJwwBlock& b) {
  ExpectSameAttr(a.att, b.att);
  EXPECT_EQ(a.DPKijunTen_x, b.DPKijunTen_x);
  EXPECT_EQ(a.DPKijunTen_y, b.DPKijunTen_y);
  EXPECT_EQ(a.dBairitsuX, b.dBairitsuX);
  EXPECT_EQ(a.dBairitsuY, b.dBairitsuY);
  EXPECT_EQ(a.radKaitenKaku, b.radKaitenKaku);
  EXPECT_EQ(a.nNumber, b.nNumber);
}

template <class T>
void ExpectSameList(const std::vector<T>& a, int32_t an, const std::vector<T>& b, int32_t bn) {
  ASSERT_EQ(an, bn);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(a[i], b[i]);
  }
}

inline void ExpectSameOrder(const std::vector<TEntJwwNo>& a, const std::vector<TEntJwwNo>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].EntType, b[i].EntType) << i;
    EXPECT_EQ(a[i].EntNo, b[i].EntNo) << i;
  }
}

inline void ExpectSameEntities(const TJwwEntities& a, const TJwwEntities& b) {
  ExpectSameOrder(a.EntNo, b.EntNo);
  ExpectSameList(a.EntLine, a.EntLineN, b.EntLine, b.EntLineN);
  ExpectSameList(a.EntEnko, a.EntEnkoN, b.EntEnko, b.EntEnkoN);
  ExpectSameList(a.EntTen, a.EntTenN, b.EntTen, b.EntTenN);
  ExpectSameList(a.EntMoji, a.EntMojiN, b.EntMoji, b.EntMojiN);
  ExpectSameList(a.EntSunpo, a.EntSunpoN, b.EntSunpo, b.EntSunpoN);
  ExpectSameList(a.EntSolid, a.EntSolidN, b.EntSolid, b.EntSolidN);
  ExpectSameList(a.EntBlock, a.EntBlockN, b.EntBlock, b.EntBlockN);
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
    ExpectSameOrder(x.mNo, y.mNo);
    ExpectSameList(x.mLine, x.mLineN, y.mLine, y.mLineN);
    ExpectSameList(x.mEnko, x.mEnkoN, y.mEnko, y.mEnkoN);
    ExpectSameList(x.mTen, x.mTenN, y.mTen, y.mTenN);
    ExpectSameList(x.mMoji, x.mMojiN, y.mMoji, y.mMojiN);
    ExpectSameList(x.mSunpo, x.mSunpoN, y.mSunpo, y.mSunpoN);
    ExpectSameList(x.mSolid, x.mSolidN, y.mSolid, y.mSolidN);
    ExpectSameList(x.mBlock, x.mBlockN, y.mBlock, y.mBlockN);
  }
  EXPECT_EQ(a.EntBlockTreeN, b.EntBlockTreeN);
  EXPECT_EQ(a.EntBlockNum, b.EntBlockNum);
}

}  // namespace jwwkit::test
