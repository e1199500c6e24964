#include <gtest/gtest.h>

#include <limits>

#include "dxf/dxf_model.h"

namespace jwwkit {
namespace {

// Two frames drawn side by side, their segments filed in mixed order and
// directions, plus an open loop (three sides of a box) that makes no frame.
void AddSegments(TDXFmodel& m) {
  // Frame A: (0,0)-(100,50). Frame B: (200,0)-(300,60).
  m.Zw_AddH(300, 60, 200, 60);       // B top, drawn right to left
  m.Zw_AddH(0, 0, 100, 0);           // A bottom
  m.Zw_AddV(100, 50, 100, 0);        // A right, drawn downwards
  m.Zw_AddH(200, 0, 300, 0);         // B bottom
  m.Zw_AddV(0, 0, 0, 50);            // A left
  m.Zw_AddV(200, 60, 200, 0);        // B left
  m.Zw_AddH(100, 50, 0, 50 + 5e-9);  // A top, within the join tolerance
  m.Zw_AddV(300, 0, 300, 60);        // B right
  // Open: bottom, right and top of a box at x 500..600, no left side.
  m.Zw_AddH(500, 0, 600, 0);
  m.Zw_AddV(600, 0, 600, 40);
  m.Zw_AddH(600, 40, 500, 40);
  m.Zw_AddV(500, 40, 500, 10);  // stops short of the corner
}

TEST(DrawingFrames, TwoFramesFromEightSegmentsAndAnOpenLoop) {
  TDXFmodel m;
  AddSegments(m);
  m.Zw_SearchBox();
  ASSERT_EQ(m.zw_w.size(), 2u);
  // Found in the order of the horizontal segment that starts each loop.
  const TJwZumenWakuWork& b = m.zw_w[0];
  EXPECT_EQ(b.no, 0);
  EXPECT_EQ(b.x1, 200);
  EXPECT_EQ(b.x2, 300);
  EXPECT_EQ(b.y1, 0);
  EXPECT_EQ(b.y2, 60);
  const TJwZumenWakuWork& a = m.zw_w[1];
  EXPECT_EQ(a.x1, 0);
  EXPECT_EQ(a.x2, 100);
  EXPECT_EQ(a.y1, 0);
  EXPECT_EQ(a.y2, 50);
  // The segments carry the number of their frame; the open loop none.
  const int32_t h_no[] = {1, 2, 1, 2, 0, 0};
  const int32_t v_no[] = {2, 2, 1, 1, 0, 0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(m.zw_h[i].no, h_no[i]) << "h" << i;
    EXPECT_EQ(m.zw_v[i].no, v_no[i]) << "v" << i;
  }
  // A second search finds nothing new: every closed loop is used.
  m.Zw_SearchBox();
  EXPECT_EQ(m.zw_w.size(), 2u);

  m.InitZwhv(false);
  EXPECT_TRUE(m.zw_h.empty());
  EXPECT_TRUE(m.zw_v.empty());
  EXPECT_EQ(m.zw_w.size(), 2u);
  m.InitZwhv(true);
  EXPECT_TRUE(m.zw_w.empty());
}

TEST(DrawingFrames, AddWSortsCornersAndSortNOrdersByNumber) {
  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 2);
  m.Zw_AddW(7, 10, 0, 5, -5);
  m.Zw_AddW(3, 0, 1, 0, 1);
  m.Zw_AddW(7, 20, 30, 0, 1);
  m.Zw_AddW(1, 40, 50, 0, 1);
  EXPECT_EQ(m.zw_w[0].x1, 0);
  EXPECT_EQ(m.zw_w[0].x2, 10);
  EXPECT_EQ(m.zw_w[0].y1, -5);
  EXPECT_EQ(m.zw_w[0].y2, 5);
  m.Zw_SortN();
  ASSERT_EQ(m.zw_w.size(), 4u);
  const int32_t no[] = {1, 3, 7, 7};
  const double x1[] = {40, 0, 0, 20};  // frames of equal number keep their order
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m.zw_w[i].no, no[i]);
    EXPECT_EQ(m.zw_w[i].x1, x1[i]);
  }

  TDXFmodel r12;
  r12.SetDXFVer(kDxfAC1009, 2);
  r12.Zw_AddW(5, 0, 1, 0, 1);
  r12.Zw_AddW(2, 2, 3, 0, 1);
  r12.Zw_SortN();  // one paper space: the first frame only
  ASSERT_EQ(r12.zw_w.size(), 1u);
  EXPECT_EQ(r12.zw_w[0].no, 5);
}

TEST(DrawingFrames, ClipTestsInsideCrossingOutside) {
  TDXFmodel m;
  m.Zw_AddW(1, 0, 100, 0, 100);    // frame 0
  m.Zw_AddW(2, 200, 300, 0, 100);  // frame 1
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int32_t got, want;
  } const cases[] = {
      {"point inside", m.Zw_ClipTen(50, 50), 0},
      {"point on the edge", m.Zw_ClipTen(200, 100), 1},
      {"point outside", m.Zw_ClipTen(150, 50), -1},
      {"line inside", m.Zw_ClipLine(10, 10, 20, 20), 0},
      {"line crossing", m.Zw_ClipLine(150, 50, 250, 50), 1},
      {"line across a corner", m.Zw_ClipLine(190, 20, 220, -10), 1},
      {"line past a corner", m.Zw_ClipLine(190, 5, 205, -10), -1},
      {"line outside", m.Zw_ClipLine(110, -50, 190, 150), -1},
      {"line not finite", m.Zw_ClipLine(nan, 50, 50, 50), -1},
      {"circle inside", m.Zw_ClipArc(50, 50, 10, 1, 0, 360, 0), 0},
      {"circle around a frame", m.Zw_ClipArc(250, 50, 500, 1, 0, 0, 0), 1},
      {"circle crossing", m.Zw_ClipArc(150, 50, 60, 1, 0, 360, 0), 0},
      {"circle outside", m.Zw_ClipArc(150, 50, 40, 1, 0, 360, 0), -1},
      // Quarter arcs around (330, 50), radius 40: from 0 to 90 degrees they stay
      // right of the frame at x 300; from 90 to 180, or from 270 back to 180,
      // they reach x 290.
      {"arc outside", m.Zw_ClipArc(330, 50, 40, 1, 0, 90, 0), -1},
      {"arc crossing", m.Zw_ClipArc(330, 50, 40, 1, 90, 90, 0), 1},
      {"arc crossing clockwise", m.Zw_ClipArc(330, 50, 40, 1, 270, -90, 0), 1},
      // Ellipse around (150, 50): radius 80 tilted 90 degrees reaches y 130
      // and -30 but only x 150 +- 8, between the frames; untilted it reaches them.
      {"tilted ellipse outside", m.Zw_ClipArc(150, 50, 80, 0.1, 0, 360, 90), -1},
      {"ellipse crossing", m.Zw_ClipArc(150, 50, 80, 0.1, 0, 360, 0), 0},
      {"triangle inside", m.Zw_ClipTriangle(10, 10, 20, 10, 15, 20), 0},
      {"triangle crossing", m.Zw_ClipTriangle(150, 50, 250, 40, 250, 60), 1},
      {"triangle outside", m.Zw_ClipTriangle(110, 10, 190, 10, 150, 90), -1},
      {"square inside", m.Zw_ClipSquare(210, 10, 220, 10, 220, 20, 210, 20), 1},
      {"square crossing", m.Zw_ClipSquare(90, 90, 110, 90, 110, 110, 90, 110), 0},
      {"square outside", m.Zw_ClipSquare(110, 10, 190, 10, 190, 90, 110, 90), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
}  // namespace jwwkit
