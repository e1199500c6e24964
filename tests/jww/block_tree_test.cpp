#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "jww/entity_codec.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

TEntJwwBlock Insert(uint32_t number, double x = 0, double y = 0, double sx = 1, double sy = 1,
                    double rad = 0) {
  TEntJwwBlock b;
  b.att.nPenStyle = 1;
  b.att.nPenColor = 1;
  b.nNumber = number;
  b.DPKijunTen_x = x;
  b.DPKijunTen_y = y;
  b.dBairitsuX = sx;
  b.dBairitsuY = sy;
  b.radKaitenKaku = rad;
  return b;
}

void AddInsert(TJwwEntities& d, const TEntJwwBlock& b) {
  d.EntBlock.push_back(b);
  d.EntNo.push_back({kEntBlock, d.EntBlockN++});
}

TEntJwwBlockDef& AddDef(TJwwEntities& d, uint32_t number, const char16_t* name) {
  TEntJwwBlockDef b;
  b.nNumber = number;
  b.strName = name;
  b.att.nLayer = static_cast<uint16_t>(number);
  d.EntBlockDef.push_back(b);
  d.EntBlockDefN++;
  return d.EntBlockDef.back();
}

void AddNested(TEntJwwBlockDef& def, const TEntJwwBlock& b) {
  def.mBlock.push_back(b);
  def.mNo.push_back({kEntBlock, def.mBlockN++});
  def.N = static_cast<int32_t>(def.mNo.size());
}

TEST(BlockTree, RenumbersOnlyReferencedDefinitions) {
  // Definitions 10, 11, 12; the drawing inserts 12, and 12 inserts 10.
  TJwwEntities d;
  AddDef(d, 10, u"A");
  AddDef(d, 11, u"B");
  AddNested(AddDef(d, 12, u"C"), Insert(10));
  AddInsert(d, Insert(12));
  d.MakeBlockTree();
  EXPECT_TRUE(d.EntBlockDef[0].ref_flag);
  EXPECT_FALSE(d.EntBlockDef[1].ref_flag);
  EXPECT_TRUE(d.EntBlockDef[2].ref_flag);
  EXPECT_EQ(d.EntBlockDef[0].ref_no, 0);
  EXPECT_EQ(d.EntBlockDef[1].ref_no, -1);
  EXPECT_EQ(d.EntBlockDef[2].ref_no, 1);
  EXPECT_EQ(d.EntBlockNum, 2);
  EXPECT_EQ(d.ChangeBlockNo(12), 1u);
  EXPECT_EQ(d.ChangeBlockNo(11), 11u);  // exists, not referenced
  EXPECT_EQ(d.ChangeBlockNo(99), 0u);   // no such definition
  ASSERT_EQ(d.EntBlockTreeN, 2);
  EXPECT_EQ(d.EntBlockTree[1].parent, 0);
  EXPECT_EQ(d.EntBlockTree[1].level, 1);
  EXPECT_EQ(d.EntBlockTree[1].name, u"A");
  EXPECT_EQ(d.EntBlockTree[1].att.nLayer, 12);  // the containing definition's attributes

  // Written: two definitions numbered 0 and 1; the drawing's insert says 1,
  // the insert inside definition 12 says 0.
  ByteWriter out;
  ArchiveWriter aw(out, 700, 0);
  WriteEntityList(aw, d, {.source_version = 700});
  WriteBlockDefList(aw, d, {.source_version = 700});
  TJwwEntities back;
  ByteReader in(out.Buffer());
  ArchiveReader ar(in, 700, nullptr);
  int32_t n1 = 0, n2 = 0;
  ReadEntityList(ar, back, n1);
  ReadBlockDefList(ar, back, n2);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(n2, 2);
  EXPECT_EQ(back.EntBlock[0].nNumber, 1u);
  EXPECT_EQ(back.EntBlockDef[0].nNumber, 0u);
  EXPECT_EQ(back.EntBlockDef[0].strName, u"A");
  EXPECT_EQ(back.EntBlockDef[1].nNumber, 1u);
  EXPECT_EQ(back.EntBlockDef[1].mBlock[0].nNumber, 0u);
}

TEST(BlockTree, UnmatchedInsertAndNoInserts) {
  TJwwEntities d;
  AddDef(d, 1, u"A");
  d.MakeBlockTree();
  EXPECT_EQ(d.EntBlockNum, 0);
  EXPECT_EQ(d.EntBlockTreeN, 0);
  EXPECT_FALSE(d.EntBlockDef[0].ref_flag);

  AddInsert(d, Insert(5));
  d.MakeBlockTree();
  ASSERT_EQ(d.EntBlockTreeN, 1);
  EXPECT_EQ(d.EntBlockTree[0].defno, -1);
  EXPECT_EQ(d.ChangeBlockNo(5), 0u);
}

TEST(BlockTree, TransformsComposeAlongTheNesting) {
  TJwwEntities d;
  AddNested(AddDef(d, 2, u"outer"), Insert(1, 10, 0, 2, 2, 0));  // inner at (10, 0), scale 2
  AddNested(d.EntBlockDef[0], Insert(1, 0, 5));                  // twice
  AddDef(d, 1, u"inner");
  const double a = std::numbers::pi / 2;
  AddInsert(d, Insert(2, 100, 100, 3, 3, a));  // outer rotated 90 degrees, scale 3
  d.MakeBlockTree();
  ASSERT_EQ(d.EntBlockTreeN, 3);
  const auto& n = d.EntBlockTree[1];
  EXPECT_EQ(n.parent, 0);
  EXPECT_EQ(n.defno, 1);
  EXPECT_NEAR(n.x, 100, 1e-9);  // (10, 0) scaled by 3 and turned to (0, 30)
  EXPECT_NEAR(n.y, 130, 1e-9);
  // Matrix: rotation 90 degrees times scale 3 times scale 2.
  EXPECT_NEAR(n.r1, 0, 1e-9);
  EXPECT_NEAR(n.r2, -6, 1e-9);
  EXPECT_NEAR(n.r3, 6, 1e-9);
  EXPECT_NEAR(n.r4, 0, 1e-9);
  EXPECT_NEAR(d.EntBlockTree[2].x, 100 - 15, 1e-9);
}

TEST(BlockTree, SelfInsertingDefinitionsDoNotLoop) {
  TJwwEntities d;
  AddNested(AddDef(d, 1, u"A"), Insert(2));
  AddNested(AddDef(d, 2, u"B"), Insert(1));  // A -> B -> A
  AddNested(d.EntBlockDef[1], Insert(3));
  AddDef(d, 3, u"C");
  AddNested(AddDef(d, 4, u"D"), Insert(4));  // D -> D, not reached
  AddInsert(d, Insert(1));
  d.MakeBlockTree();
  // Root A, then B, then B's two inserts: A (already on the path: not expanded) and C.
  ASSERT_EQ(d.EntBlockTreeN, 4);
  EXPECT_EQ(d.EntBlockTree[2].defno, 0);
  EXPECT_EQ(d.EntBlockTree[3].name, u"C");
  EXPECT_EQ(d.EntBlockNum, 3);
  EXPECT_FALSE(d.EntBlockDef[3].ref_flag);
}

TEST(BlockTree, ExponentialNestingStopsGrowing) {
  // Each definition inserts the next one twice: 2^40 paths.
  TJwwEntities d;
  for (uint32_t i = 0; i < 40; ++i) {
    auto& def = AddDef(d, i, u"L");
    if (i + 1 < 40) {
      AddNested(def, Insert(i + 1));
      AddNested(def, Insert(i + 1));
    }
  }
  AddInsert(d, Insert(0));
  d.MakeBlockTree();
  EXPECT_LE(d.EntBlockTreeN, 2'000'000);
  EXPECT_EQ(d.EntBlockNum, 40);  // every level is still reachable
}

TEST(BlockTree, NameOperations) {
  TJwwEntities d;
  AddDef(d, 1, u"Door");
  AddDef(d, 2, u"Door~1");
  EXPECT_EQ(d.GetBlkName(u"Door"), u"Door~2");
  EXPECT_EQ(d.GetBlkName(u"Window"), u"Window");
  EXPECT_EQ(d.GetBlkNo(u"door"), -1);  // letter case counts in names
  EXPECT_EQ(d.GetBlkNo(u"Door~1@@SFIGxyz"), 1);
  EXPECT_EQ(d.GetBlkNumber(1), 2);
  EXPECT_EQ(d.GetBlkNumber(2), -1);
  EXPECT_EQ(d.GetBlkNumber(-1), -1);

  TJwwEntities e;
  AddDef(e, 1, u"Door@@SfigorgFlag@@4");
  EXPECT_EQ(e.GetBlkNo(u"Door"), 0);
  EXPECT_EQ(e.GetBlkName(u"Door@@SfigorgFlag@@4"), u"Door~1@@SfigorgFlag@@4");
}

TEST(BlockTree, DefinitionsReadWithTheirOwnLists) {
  // One definition with a 64-bit time and a point (scale 0 inside definitions).
  test::Bytes file;
  file.u16(0);  // empty drawing list
  file.u16(1).u16(0xFFFF).u16(700).u16(9).raw("CDataList");
  file.u32(0).u8(1).u16(1).u16(0).u16(0).u16(0).u16(0);  // attributes
  file.u32(7).u32(1).u32(0x80000000u).fill(8, 0xAB);     // number, flag, 64-bit time
  file.u8(3).raw("blk").u16(1);
  file.u16(0xFFFF).u16(700).u16(8).raw("CDataTen");
  file.u32(0).u8(1).u16(1).u16(0).u16(0).u16(0).u16(0).f64(1).f64(2).u32(1);
  TJwwEntities d;
  ByteReader in(file.str());
  ArchiveReader ar(in, 700, nullptr);
  int32_t n1 = 0, n2 = 0;
  ReadEntityList(ar, d, n1);
  ReadBlockDefList(ar, d, n2);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(d.EntBlockDefN, 1);
  const auto& b = d.EntBlockDef[0];
  EXPECT_EQ(b.dtime, 1u);  // the position stands in for the 64-bit time
  EXPECT_EQ(b.strName, u"blk");
  EXPECT_EQ(b.N, 1);
  ASSERT_EQ(b.mTenN, 1);
  EXPECT_EQ(b.mTen[0].dBairitsu, 0.0);
  EXPECT_EQ(b.mTen[0].bKariten, 1u);
  EXPECT_EQ(ar.MapIndex(), 5u);  // list class, definition, point class, point
}

TEST(BlockTree, CutDefinitionKeepsWhatWasRead) {
  test::Bytes file;
  file.u16(0);
  file.u16(2).u16(0xFFFF).u16(700).u16(9).raw("CDataList");
  file.u32(0).u8(1).u16(1).u16(0).u16(0).u16(0).u16(0).u32(7).u32(1).u32(5).u8(1).raw("a").u16(0);
  file.u16(0x8001).u32(0);  // second definition cut inside its fixed part
  TJwwEntities d;
  ByteReader in(file.str());
  ArchiveReader ar(in, 700, nullptr);
  int32_t n1 = 0, n2 = 0;
  ReadEntityList(ar, d, n1);
  EXPECT_THROW(ReadBlockDefList(ar, d, n2), IoError);
  EXPECT_EQ(n2, 2);
  ASSERT_EQ(d.EntBlockDef.size(), 1u);  // the cut one is not present
  EXPECT_EQ(d.EntBlockDefN, 1);
  EXPECT_EQ(d.EntBlockDef[0].strName, u"a");
  d.MakeBlockTree();  // safe on the partial document
}

}  // namespace
}  // namespace jwwkit
