// Pictures of small built drawings, rasterised by librsvg and checked at
// chosen pixels: what must be inked is, and what must stay paper does.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/raster.h"
#include "render/render_fixture.h"

namespace jwwkit::test {
namespace {

constexpr double kPi = std::numbers::pi;
// A4 across 1188 pixels: 4 pixels a millimetre.
constexpr int kWidthPx = 1188;

struct Probe {
  const char* what;
  double x, y;
  bool ink;
};

Raster RasterOf(const Picture& p) {
  auto r = Rasterise(p.svg, p.stats, kWidthPx);
  EXPECT_TRUE(r.has_value()) << "rsvg-convert failed";
  return r.value_or(Raster{});
}

void ExpectProbes(const Raster& r, std::initializer_list<Probe> probes) {
  for (const Probe& p : probes)
    EXPECT_EQ(r.At(p.x, p.y).Ink(), p.ink) << p.what << " at (" << p.x << ", " << p.y << ")";
}

class RenderRaster : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RsvgConvert().empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  }
};

TEST_F(RenderRaster, LinesArcsAndTiltedEllipsesLieWhereTheDrawingPutsThem) {
  TJwwData d;
  NewA4(d);
  AddLine(d, -50, 0, 50, 0);
  AddArc(d, 0, 50, 20, 1, 0, 0, kPi, false);                // upper half circle
  AddArc(d, -80, -50, 20, 0.5, kPi / 4, 0, 2 * kPi, true);  // ellipse tilted 45 degrees
  Finish(d);
  const Raster r = RasterOf(Draw(d));
  const double c = std::cos(kPi / 4), s = std::sin(kPi / 4);
  ExpectProbes(r, {
                      {"line start", -49.6, 0, true},
                      {"line middle", 0, 0, true},
                      {"line end", 49.6, 0, true},
                      {"beyond the start", -52, 0, false},
                      {"beyond the end", 52, 0, false},
                      {"beside the line", 0, 2, false},
                      {"arc midpoint", 0, 70, true},
                      {"arc start", 19.8, 50, true},
                      {"the half not drawn", 0, 30, false},
                      {"arc centre", 0, 50, false},
                      {"ellipse major end", -80 + 20 * c, -50 + 20 * s, true},
                      {"ellipse minor end", -80 - 10 * s, -50 + 10 * c, true},
                      {"ellipse, untilted major end", -60, -50, false},
                      {"ellipse inside", -80 + 10 * c, -50 + 10 * s, false},
                  });
}

TEST_F(RenderRaster, LineTypesLeaveTheirGaps) {
  TJwwData d;
  NewA4(d);
  AddLine(d, -100, -50, 0, -50, Pen(2, 2));  // 5 mm dash first
  AddLine(d, -100, -60, 0, -60, Pen(2, 3));  // 5 mm gap first
  AddLine(d, -100, -70, 0, -70, Pen(2, 1));  // solid
  Finish(d);
  const Raster r = RasterOf(Draw(d));
  ExpectProbes(r, {
                      {"first dash", -97.5, -50, true},
                      {"first gap", -92.5, -50, false},
                      {"second dash", -87.5, -50, true},
                      {"gap near the end", -2.5, -50, false},
                      {"gap first: its gap", -97.5, -60, false},
                      {"gap first: its dash", -92.5, -60, true},
                      {"solid where the others pause", -92.5, -70, true},
                  });
}

TEST_F(RenderRaster, SolidsFillTheirInsideWithTheirOwnColour) {
  TJwwData d;
  NewA4(d);
  // Own colour (pen 10) as a Windows value: red in the low byte.
  AddSolid(d, {-120, 40, -80, 40, -80, 80, -120, 80}, Pen(10), 0x0000FF);
  AddSolid(d, {-60, 40, -20, 40, -20, 80, -60, 80}, Pen(3));
  // Curved: a ring sector (105) of radii 30 and 15 over the upper half.
  AddSolid(d, {60, 40, 30, 1, 0, 0, kPi, 15}, Pen(4, 105));
  // A sector from the centre (101, kind 0) over the first quarter.
  AddSolid(d, {60, -60, 30, 1, 0, 0, kPi / 2, 0}, Pen(3, 101));
  // A whole ellipse (111, kind 100).
  AddSolid(d, {-60, -60, 20, 0.5, 0, 0, 0, 100}, Pen(10, 111), 0x00FF00);
  Finish(d);
  const Raster r = RasterOf(Draw(d));
  EXPECT_TRUE(r.At(-100, 60).Near(255, 0, 0)) << "own colour";
  EXPECT_TRUE(r.At(-40, 60).Near(0, 0, 255)) << "pen colour";
  EXPECT_TRUE(r.At(60, 40 + 22).Near(0, 192, 0)) << "inside the ring";
  EXPECT_FALSE(r.At(60, 40 + 8).Ink()) << "inside the ring's hole";
  EXPECT_FALSE(r.At(60, 40 - 22).Ink()) << "below the ring sector";
  EXPECT_TRUE(r.At(70, -50).Near(0, 0, 255)) << "inside the quarter sector";
  EXPECT_FALSE(r.At(50, -50).Ink()) << "the quarter not filled";
  EXPECT_TRUE(r.At(-60 + 15, -60).Near(0, 255, 0)) << "inside the ellipse";
  EXPECT_FALSE(r.At(-60, -60 + 15).Ink()) << "beyond the ellipse's minor axis";
}

TEST_F(RenderRaster, InsertsArePlacedRotatedScaledAndNested) {
  TJwwData d;
  NewA4(d);
  const int leaf = AddDefinition(d, 1);
  AddLine(d.EntBlockDef[leaf], 0, 0, 10, 0);
  const int outer = AddDefinition(d, 2);
  AddInsert(d.EntBlockDef[outer], Insert(1, 10, 0, 1, 1, 0));
  // The leaf turned a quarter and doubled: its line runs up from (100, 20).
  AddInsert(d, Insert(1, 100, 20, 2, 2, kPi / 2));
  // The outer definition turned a quarter and doubled at (0, -80): its leaf's
  // line lands from (0, -60) to (0, -40).
  AddInsert(d, Insert(2, 0, -80, 2, 2, kPi / 2));
  Finish(d);
  const Raster r = RasterOf(Draw(d));
  ExpectProbes(r, {
                      {"rotated insert, near its end", 100, 39, true},
                      {"rotated insert, middle", 100, 30, true},
                      {"where it would lie unrotated", 110, 20, false},
                      {"beyond its scaled end", 100, 43, false},
                      {"nested insert", 0, -55, true},
                      {"nested insert, unturned", 30, -80, false},
                  });
}

TEST_F(RenderRaster, VerticalTextStandsInItsColumn) {
  TJwwData d;
  NewA4(d);
  // Four characters 10 mm high down a column from (-100, 80): the column is
  // 10 mm wide to the left of the writing direction (here +x).
  AddText(d, -100, 80, -100, 40, 10, 10, u"HHHH", true);
  // The same as a horizontal line of text, for contrast.
  AddText(d, 20, 60, 60, 60, 10, 10, u"HHHH");
  Finish(d);
  const Raster r = RasterOf(Draw(d));
  EXPECT_GT(r.InkIn(-100, 80, -90, 40), 200) << "the column";
  EXPECT_EQ(r.InkIn(-112, 80, -101, 40), 0) << "behind the column's start line";
  EXPECT_EQ(r.InkIn(-99, 92, -60, 82), 0) << "where a horizontal text would run";
  // Each of the four characters has ink in its own cell.
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(r.InkIn(-99, 79 - 10 * i, -91, 71 - 10 * i), 20) << "cell " << i;
  EXPECT_GT(r.InkIn(20, 60, 60, 70), 200) << "the horizontal text";
  EXPECT_EQ(r.InkIn(20, 58, 60, 50), 0) << "below the horizontal text's base line";
}

TEST_F(RenderRaster, DimensionsDrawTheirLineTextAndSxfExtensionLines) {
  TJwwData d;
  NewA4(d);
  AddDimension(d, -100, 50, -20, 50, u"80", false);
  AddDimension(d, 20, -50, 100, -50, u"80", true);
  Finish(d);
  const Raster r = RasterOf(Draw(d));
  ExpectProbes(r, {
                      {"dimension line", -90, 50, true},
                      {"extension line of a plain dimension", -100, 44, false},
                      {"SXF dimension line", 30, -50, true},
                      {"SXF extension line, first", 20, -56, true},
                      {"SXF extension line, second", 100, -56, true},
                      {"beside the SXF extension line", 23, -56, false},
                  });
  EXPECT_GT(r.InkIn(-62.5, 51, -57.5, 56), 20) << "the plain dimension's text";
  EXPECT_GT(r.InkIn(57.5, -49, 62.5, -44), 20) << "the SXF dimension's text";
  EXPECT_EQ(r.InkIn(-70, 51.5, -64, 56), 0) << "beside the text";
}

TEST_F(RenderRaster, HiddenLayersAndTemporaryPointsAreLeftOut) {
  TJwwData d;
  NewA4(d);
  d.EntLay[3].aanLay = 0;   // layer 3 of group 0 hidden
  d.EntLgrp[1].anGLay = 0;  // group 1 hidden
  AddLine(d, -50, 10, 50, 10, Pen(2, 1, 3));
  AddLine(d, -50, 20, 50, 20, Pen(2, 1, 4));
  AddLine(d, -50, 30, 50, 30, Pen(2, 1, 4, 1));
  AddPoint(d, 0, -20, true);
  AddPoint(d, 20, -20, false);
  AddPoint(d, 40, -20, false, 2);  // a square marker, 2.5 mm across
  // A block goes with its insert's layer, not with its members' layers.
  const int def = AddDefinition(d, 1);
  AddLine(d.EntBlockDef[def], 0, 0, 20, 0, Pen(2, 1, 3));
  AddInsert(d, Insert(1, -100, 60, 1, 1, 0));
  TEntJwwBlock hidden = Insert(1, -100, 70, 1, 1, 0);
  hidden.att = Pen(2, 1, 3);
  AddInsert(d, hidden);
  Finish(d);
  const Raster plain = RasterOf(Draw(d));
  ExpectProbes(plain, {
                          {"hidden layer", 0, 10, false},
                          {"visible layer", 0, 20, true},
                          {"hidden group", 0, 30, false},
                          {"temporary point", 0, -20, false},
                          {"point", 20, -20, true},
                          {"square marker corner", 41, -19, true},
                          {"insert on a shown layer", -90, 60, true},
                          {"insert on a hidden layer", -90, 70, false},
                      });
  SvgOptions o;
  o.temp_points = true;
  const Raster with_temp = RasterOf(Draw(d, o));
  EXPECT_GT(with_temp.InkIn(-1.5, -18.5, 1.5, -21.5), 0) << "temporary point with --temp-points";
}

TEST_F(RenderRaster, AnEnlargedSmallFigureKeepsItsPensThin) {
  TJwwData d;
  NewA4(d);
  // Two lines half a millimetre apart, drawn with 1 mm pens: on paper they
  // merge; the picture of their extents is enlarged about a hundred times,
  // and the pens stay 1 mm wide on it.
  AddLine(d, 0, 0, 2, 0);
  AddLine(d, 0, 0.5, 2, 0.5, Pen(2, 2));
  Finish(d);
  SvgOptions o;
  o.extents = true;
  const Picture p = Draw(d, o);
  EXPECT_GT(p.stats.width, 2);
  EXPECT_LT(p.stats.width, 2.5);
  const Raster r = RasterOf(p);
  ExpectProbes(r, {
                      {"first line", 1, 0, true},
                      {"second line, a dash", 0.01, 0.5, true},
                      {"between the lines", 1, 0.25, false},
                      {"just below the first line", 1, -0.04, false},
                  });
  // Its 5 mm dashes stay 5 mm on the picture too: more than one across 2 mm.
  int dashes = 0;
  bool ink = false;
  for (double x = 0; x <= 2; x += 0.005) {
    const bool now = r.At(x, 0.5).Ink();
    dashes += now && !ink;
    ink = now;
  }
  EXPECT_GT(dashes, 1);
}

TEST_F(RenderRaster, BlackBackgroundKeepsBlackPensVisible) {
  TJwwData d;
  NewA4(d);
  AddLine(d, -50, 0, 50, 0);
  Finish(d);
  SvgOptions o;
  o.background = SvgBackground::kBlack;
  const Raster r = RasterOf(Draw(d, o));
  EXPECT_TRUE(r.At(0, 30).Near(0, 0, 0, 10)) << "background";
  EXPECT_TRUE(r.At(0, 0).Near(255, 255, 255, 40)) << "a black pen on black paper draws white";
}

}  // namespace
}  // namespace jwwkit::test
