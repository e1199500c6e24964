#include "jww/point_removal.h"

#include <gtest/gtest.h>

#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::Describe;
using Words = std::vector<std::string>;

// Drawing: L1 P2t P3 P4t D5 B6 (inserts definition 1) B7 (inserts definition 2).
// Definition 1 "mixed": P11t L12 P13. Definition 2 "temp": P21t P22t.
void BuildDrawing(TJwwData& d) {
  test::NewDrawing(d);
  test::AddLine(d, 1);
  test::AddPoint(d, 2, true);
  test::AddPoint(d, 3, false);
  test::AddPoint(d, 4, true);
  test::AddDimension(d, 5);
  test::AddInsert(d, 6, 1);
  test::AddInsert(d, 7, 2);
  TEntJwwBlockDef& mixed = test::AddDefinition(d, 1, u"mixed");
  test::DefPoint(mixed, 11, true);
  test::DefLine(mixed, 12);
  test::DefPoint(mixed, 13, false);
  TEntJwwBlockDef& temp = test::AddDefinition(d, 2, u"temp");
  test::DefPoint(temp, 21, true);
  test::DefPoint(temp, 22, true);
  d.MakeBlockTree();
}

// Writes the drawing and reads the file back.
void RoundTrip(TJwwData& d, TJwwData& back) {
  test::TempDir dir;
  const UString path = platform::PathToU16(dir / "out.jww");
  ASSERT_TRUE(d.FileOut(path, d.Enthd.jwVer)) << d.LastError().detail;
  ASSERT_TRUE(back.FileIn(path)) << back.LastError().detail;
}

struct RemovalCase {
  int32_t rg1, rg2;
  Words drawing, mixed, temp;
  int64_t drawing_marked, definitions_marked;
};

TEST(PointRemoval, RemovesTheChosenPointsAndKeepsEverythingElseInOrder) {
  const RemovalCase cases[] = {
      // Only temporary points, in the drawing too.
      {0, 1, {"L1", "P3", "D5", "B6", "B7"}, {"L12", "P13"}, {}, 2, 3},
      // Every point, in the drawing too.
      {1, 1, {"L1", "D5", "B6", "B7"}, {"L12"}, {}, 3, 4},
      // Every point, in the definitions only.
      {1, 0, {"L1", "P2t", "P3", "P4t", "D5", "B6", "B7"}, {"L12"}, {}, 0, 4},
      // Temporary points, in the definitions only.
      {0, 0, {"L1", "P2t", "P3", "P4t", "D5", "B6", "B7"}, {"L12", "P13"}, {}, 0, 3},
      // No meaning defined: nothing removed.
      {2,
       1,
       {"L1", "P2t", "P3", "P4t", "D5", "B6", "B7"},
       {"P11t", "L12", "P13"},
       {"P21t", "P22t"},
       0,
       0},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rg1=" << c.rg1 << " rg2=" << c.rg2);
    TJwwData d;
    BuildDrawing(d);
    const int32_t ten_n = d.EntTenN, n1 = d.Enthd.n1, mixed_ten_n = d.EntBlockDef[0].mTenN;
    const PointRemovalStats stats = Proc2a(d, c.rg1, c.rg2);
    EXPECT_EQ(stats.drawing, c.drawing_marked);
    EXPECT_EQ(stats.definitions, c.definitions_marked);
    // Marked, not compacted: counts stay as read.
    EXPECT_EQ(d.EntTenN, ten_n);
    EXPECT_EQ(d.Enthd.n1, n1);
    EXPECT_EQ(d.EntBlockDef[0].mTenN, mixed_ten_n);

    TJwwData back;
    RoundTrip(d, back);
    EXPECT_EQ(Describe(back), c.drawing);
    // Both definitions are still written, the one of temporary points too (empty).
    ASSERT_EQ(back.EntBlockDefN, 2);
    EXPECT_EQ(Describe(back.EntBlockDef[0]), c.mixed);
    EXPECT_EQ(Describe(back.EntBlockDef[1]), c.temp);
    EXPECT_EQ(back.EntBlockDef[1].strName, u"temp");
    EXPECT_EQ(back.EntBlockDef[1].N, static_cast<int32_t>(c.temp.size()));
    // The dimension keeps its temporary point records.
    ASSERT_EQ(back.EntSunpoN, 1);
    EXPECT_EQ(back.EntSunpo[0].Te1.bKariten, 1u);
    EXPECT_EQ(back.EntSunpo[0].Kt2.start_x, 5.0);
    EXPECT_EQ(back.EntLine[0].end_x, 11.0);
  }
}

TEST(PointRemoval, RunningTwiceChangesNothingMore) {
  TJwwData d;
  BuildDrawing(d);
  EXPECT_EQ(Proc2a(d, 1, 1).Total(), 7);
  EXPECT_EQ(Proc2a(d, 1, 1).Total(), 0);
}

TEST(PointRemoval, IndexOutsideThePointListIsLeftAlone) {
  TJwwData d;
  BuildDrawing(d);
  d.EntNo.push_back({kEntTen, 99});
  d.EntNo.push_back({kEntTen, -1});
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
  d.EntBlockDef[0].mNo.push_back({kEntTen, 3});  // == mTenN
  d.EntBlockDef[0].N++;
  // A count larger than the list, as a cut file could leave.
  d.EntBlockDef[1].N = 50;
  const PointRemovalStats stats = Proc2a(d, 1, 1);
  EXPECT_EQ(stats.drawing, 3);
  EXPECT_EQ(stats.definitions, 4);
  EXPECT_EQ(d.EntNo[d.EntNo.size() - 2].EntType, kEntTen);
  EXPECT_EQ(d.EntNo.back().EntType, kEntTen);
  EXPECT_EQ(d.EntBlockDef[0].mNo.back().EntType, kEntTen);
}

TEST(PointRemoval, DrawingWithoutPointsIsWrittenAsBefore) {
  TJwwData d;
  test::NewDrawing(d);
  test::AddLine(d, 1);
  test::AddText(d, 2, u"abc");
  test::AddDimension(d, 3);
  d.MakeBlockTree();
  std::string before, after;
  ASSERT_TRUE(d.FileOutToBuffer(before, 700));
  EXPECT_EQ(Proc2a(d, 1, 1).Total(), 0);
  ASSERT_TRUE(d.FileOutToBuffer(after, 700));
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace jwwkit
