#include <gtest/gtest.h>

#include <numbers>

#include "dxf/dxf_model.h"

namespace jwwkit {
namespace {

constexpr double kPi = std::numbers::pi;

struct V {
  double x, y, a;
};

void ExpectChain(const TDXF_PolyWorkSub& c, std::initializer_list<V> want) {
  ASSERT_EQ(c.v.size(), want.size());
  EXPECT_EQ(c.n, static_cast<int32_t>(want.size()));
  EXPECT_FALSE(c.clf);
  size_t i = 0;
  for (const V& w : want) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(c.v[i].x, w.x);
    EXPECT_DOUBLE_EQ(c.v[i].y, w.y);
    EXPECT_DOUBLE_EQ(c.v[i].a, w.a);
    ++i;
  }
}

// Group 10 holds a chain (0,0) -> (10,0) -> (10,10) -> (0,10) -> (0,20) ->
// (0,30) filed in mixed order and directions, two of its arcs filed against
// the chain's direction, and a line of another colour that touches it.
// Group 99 holds two lines that do not meet.
TEST(PolylineJoin, ChainsFromMixedOrderAndDirections) {
  TDXFmodel m;
  m.Pw_Init();
  ASSERT_TRUE(m.Pw_AddEnt(10, 100, 1, 5, 1, 1, 0, 10, 0, 10, 10, 0));   // start
  ASSERT_TRUE(m.Pw_AddEnt(10, 101, 2, 5, 1, 1, 0, 0, 30, 0, 20, 0.5));  // joins in pass 2
  ASSERT_TRUE(m.Pw_AddEnt(99, 200, 1, 6, 1, 1, 0, 0, 0, 1, 0, 0));
  ASSERT_TRUE(m.Pw_AddEnt(10, 102, 2, 5, 1, 1, 0, 0, 10, 10, 10, -kPi / 2));  // reversed
  ASSERT_TRUE(m.Pw_AddEnt(10, 103, 1, 5, 2, 1, 0, 10, 0, 20, 0, 0));          // other colour
  ASSERT_TRUE(m.Pw_AddEnt(10, 104, 1, 5, 1, 1, 0, 0, 0, 10, 0, 0));           // before the head
  ASSERT_TRUE(m.Pw_AddEnt(10, 105, 2, 5, 1, 1, 0, 0, 20, 0, 10, 1.0));        // reversed
  ASSERT_TRUE(m.Pw_AddEnt(99, 201, 1, 6, 1, 1, 0, 5, 5, 6, 6, 0));
  EXPECT_EQ(m.Pw_GetIdx(10), 0);
  EXPECT_EQ(m.Pw_GetIdx(99), 1);
  EXPECT_EQ(m.Pw_GetIdx(5), -1);
  ASSERT_EQ(m.dpw1.size(), 2u);
  EXPECT_EQ(m.dpw1[0].en, 6);

  ASSERT_TRUE(m.Pw_Sort());
  ASSERT_EQ(m.dpw2.size(), 4u);
  // Vertices run from head to tail, each with the angle of the segment that
  // leaves it (negated where the segment runs backwards); the last repeats it.
  ExpectChain(
      m.dpw2[0],
      {{0, 0, 0}, {10, 0, 0}, {10, 10, kPi / 2}, {0, 10, -1.0}, {0, 20, -0.5}, {0, 30, -0.5}});
  EXPECT_EQ(m.dpw2[0].lay, 5);
  EXPECT_EQ(m.dpw2[0].col, 1);
  ExpectChain(m.dpw2[1], {{10, 0, 0}, {20, 0, 0}});
  EXPECT_EQ(m.dpw2[1].col, 2);
  ExpectChain(m.dpw2[2], {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(m.dpw2[2].lay, 6);
  ExpectChain(m.dpw2[3], {{5, 5, 0}, {6, 6, 0}});
  for (const TDXF_PolyWorkMain& g : m.dpw1)
    for (const TDXF_PolyWorkEntity& e : g.e)
      EXPECT_EQ(e.etp, 0);  // all consumed

  m.Pw_Init();
  EXPECT_TRUE(m.dpw1.empty());
  EXPECT_TRUE(m.dpw2.empty());
  EXPECT_EQ(m.Pw_GetIdx(10), -1);
}

TEST(PolylineJoin, IncludedAnglesAreReducedBelowAWholeTurn) {
  TDXFmodel m;
  m.Pw_AddEnt(1, 0, 2, 0, 1, 1, 0, 0, 0, 1, 0, 7.0);
  m.Pw_AddEnt(1, 1, 2, 0, 1, 1, 0, 1, 0, 2, 0, -7.0);
  m.Pw_AddEnt(1, 2, 2, 0, 1, 1, 0, 2, 0, 3, 0, kPi);
  EXPECT_DOUBLE_EQ(m.dpw1[0].e[0].da, 7.0 - 2 * kPi);
  EXPECT_DOUBLE_EQ(m.dpw1[0].e[1].da, -(7.0 - 2 * kPi));
  EXPECT_DOUBLE_EQ(m.dpw1[0].e[2].da, kPi);
}

// A closed square: each side used once, the chain ends where it starts.
TEST(PolylineJoin, ClosedLoopUsesEverySegmentOnce) {
  TDXFmodel m;
  m.Pw_AddEnt(3, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0);
  m.Pw_AddEnt(3, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0);  // touches head and tail
  m.Pw_AddEnt(3, 2, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0);
  m.Pw_AddEnt(3, 3, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0);
  ASSERT_TRUE(m.Pw_Sort());
  ASSERT_EQ(m.dpw2.size(), 1u);
  ExpectChain(m.dpw2[0], {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}});
}

// A long chain whose segments are filed so that every pass adds only one: it
// is assembled whole, in order, without a pass over the group per segment.
TEST(PolylineJoin, LongChainFiledAgainstItsOrder) {
  constexpr int kN = 20000;
  TDXFmodel m;
  m.Pw_AddEnt(1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0);
  for (int i = kN - 1; i >= 1; --i)
    m.Pw_AddEnt(1, i, 1, 0, 1, 1, 0, i, 0, i + 1, 0, 0);
  ASSERT_TRUE(m.Pw_Sort());
  ASSERT_EQ(m.dpw2.size(), 1u);
  const TDXF_PolyWorkSub& c = m.dpw2[0];
  ASSERT_EQ(c.v.size(), static_cast<size_t>(kN + 1));
  for (int i = 0; i <= kN; ++i)
    ASSERT_EQ(c.v[static_cast<size_t>(i)].x, i);
}

}  // namespace
}  // namespace jwwkit
