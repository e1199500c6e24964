#include "jww/entity_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "jww/jww_data.h"

namespace jwwkit {
namespace {

// Two lines and one point in the arrays, but a line count of 1 and a point
// count of 3: the count rules, and never past the array.
TEST(EntityList, LiveEntriesAreBelowTheCountAndInsideTheArray) {
  TJwwEntities d;
  d.EntLine.resize(2);
  d.EntLineN = 1;
  d.EntTen.resize(1);
  d.EntTenN = 3;
  d.EntNo = {{kEntLine, 0}, {kEntLine, 1},  {kEntTen, 0},  {kEntTen, 1}, {kEntNone, 0},
             {8, 0},        {kEntLine, -1}, {kEntEnko, 0}, {-1, 0},      {kEntTen, INT32_MIN}};
  const ConstEntityList l = ListOf(std::as_const(d));
  std::vector<TEntJwwNo> live;
  l.ForEachLive([&](const TEntJwwNo& e) { live.push_back(e); });
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].EntType, kEntLine);
  EXPECT_EQ(live[1].EntType, kEntTen);
  // The walk and the single test agree on every entry.
  size_t next = 0;
  for (const TEntJwwNo& e : d.EntNo) {
    if (l.IsLive(e)) {
      ASSERT_LT(next, live.size());
      EXPECT_EQ(live[next].EntType, e.EntType);
      EXPECT_EQ(live[next].EntNo, e.EntNo);
      ++next;
    }
  }
  EXPECT_EQ(next, live.size());
  EXPECT_EQ(l.Lines().size(), 1u);
  EXPECT_EQ(l.Points().size(), 1u);
  d.EntLineN = -5;
  EXPECT_TRUE(ListOf(d).Lines().empty());
  EXPECT_FALSE(ListOf(d).IsLive({kEntLine, 0}));
}

// Inserts reach the first definition of a number, and only definitions below
// the count are looked at.
TEST(EntityList, DefinitionsByNumberFindTheFirstLiveOne) {
  TJwwEntities d;
  d.EntBlockDef.resize(4);
  d.EntBlockDef[0].nNumber = 7;
  d.EntBlockDef[1].nNumber = 3;
  d.EntBlockDef[2].nNumber = 7;
  d.EntBlockDef[3].nNumber = 9;
  d.EntBlockDefN = 3;
  const DefinitionsByNumber defs(d);
  EXPECT_EQ(defs.Find(7), 0);
  EXPECT_EQ(defs.Find(3), 1);
  EXPECT_EQ(defs.Find(9), -1);
  EXPECT_EQ(d.ChangeBlockNo(9), 0u);
}

}  // namespace
}  // namespace jwwkit
