// Every real drawing of the corpus renders, and what the rasteriser inks lies
// within the drawing's extents and fills a plausible share of them; and the
// jwwkit command around it.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/jws_data.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "render/raster.h"
#include "render/render_fixture.h"

namespace jwwkit::test {
namespace {

struct Rendered {
  Picture picture;
  ZahyoBox extents;  // what jwwkit info reports
};

// Loads a .jww file, or any other path as a .jws file, and returns none when FileIn fails. Both
// branches repeat the same steps because the two drawing types are distinct.
// PrepareRenderAttributes fills ga, with the background chosen in o, before RenderSvg reads it.
std::optional<Rendered> RenderCorpusFile(const fs::path& path) {
  Rendered r;
  SvgOptions o;
  TgraAttribute ga;
  const UString name = platform::PathToU16(path);
  if (path.extension() == ".jww") {
    TJwwData d;
    d.BindImageExr = true;
    if (!d.FileIn(name)) return std::nullopt;
    PrepareRenderAttributes(d, o.background, ga);
    r.picture.stats = RenderSvg(d, ga, o, r.picture.svg);
    // The extents come from the drawing itself, not from the renderer, so the test can check the
    // picture against an independent box.
    r.extents = d.GetMinMaxZahyo(kPreviewZahyo);
  } else {
    TJwsData d;
    if (!d.FileIn(name)) return std::nullopt;
    PrepareRenderAttributes(d, o.background, ga);
    r.picture.stats = RenderSvg(d, ga, o, r.picture.svg);
    r.extents = d.GetMinMaxZahyo(kPreviewZahyo);
  }
  return r;
}

TEST(CorpusRender, InkLiesWithinTheExtentsAndFillsThem) {
  const fs::path dir = CorpusDir();
  // A missing corpus or renderer skips the test instead of failing it.
  if (dir.empty()) GTEST_SKIP() << "no corpus beside the repository";
  if (RsvgConvert().empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::path p = entry.path();
    if (p.extension() != ".jww" && p.extension() != ".jws") continue;
    SCOPED_TRACE(p.filename().string());
    const auto r = RenderCorpusFile(p);
    ASSERT_TRUE(r.has_value());
    ++files;
    const SvgStats& st = r->picture.stats;
    EXPECT_GT(st.elements, 0);
    EXPECT_EQ(st.left_out, 0);
    // The picture is rasterised at 800 pixels across.
    const auto raster = Rasterise(r->picture.svg, st, 800);
    ASSERT_TRUE(raster.has_value());
    // The bounding box starts inverted so that the first inked pixel sets all four bounds. If no
    // pixel is inked, x1 stays -1, which the check below catches.
    int x0 = raster->width, y0 = raster->height, x1 = -1, y1 = -1;
    for (int y = 0; y < raster->height; ++y)
      for (int x = 0; x < raster->width; ++x)
        if (raster->Pixel(x, y).Ink()) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << "nothing inked";
    const ZahyoBox& e = r->extents;
    const double ew = e.MaxX - e.MinX, eh = e.MaxY - e.MinY;
    // Texts rise above their base lines, which are all the extents know of,
    // and pens have a width: a little slack, and a pixel for the rounding.
    const double pixel = st.width / raster->width;
    // For extents of 200 x 100 mm, slack = 0.04 * 200 + 2 * 0.37 ≈ 8.74 mm.
    const double slack = 0.04 * std::max(ew, eh) + 2 * pixel;
    EXPECT_GE(raster->Mmx(x0), e.MinX - slack);
    EXPECT_LE(raster->Mmx(x1), e.MaxX + slack);
    // Rows grow downward while millimetres grow upward, so the lowest inked row y1 gives the
    // smallest y and y0 gives the largest.
    EXPECT_GE(raster->Mmy(y1), e.MinY - slack);
    EXPECT_LE(raster->Mmy(y0), e.MaxY + slack);
    // The ink reaches across most of the extents (a figure's base point may
    // lie a little apart from what it draws).
    const double iw = raster->Mmx(x1) - raster->Mmx(x0), ih = raster->Mmy(y0) - raster->Mmy(y1);
    // Mmx measures between pixel centres, so iw falls short of the inked span. Two pixels cover
    // that and the rounding before the 60% share is required.
    EXPECT_GE(iw + 2 * pixel, 0.6 * ew);
    EXPECT_GE(ih + 2 * pixel, 0.6 * eh);
  }
  // Fails if the corpus directory held no .jww or .jws file at all.
  EXPECT_GT(files, 0);
}

TEST(RenderCommand, WritesThePictureAndRefusesWhatItCannotDo) {
  TempDir dir;
  TJwwData d;
  NewA4(d);
  AddLine(d, -50, 0, 50, 0);
  Finish(d);
  ASSERT_TRUE(d.FileOut(platform::PathToU16(dir / "a.jww"), 700));
  const std::string in = (dir / "a.jww").string(), out = (dir / "a.svg").string();

  std::string so, se;
  EXPECT_EQ(RunProgram(JwwkitExe(), {"render", in, out}, {}, &so, &se), 0) << se;
  // The A4 drawing is reported as landscape, 297 x 210 mm.
  EXPECT_NE(so.find("paper 297 x 210 mm"), std::string::npos) << so;
  const std::string svg = ReadFile(dir / "a.svg");
  // rfind from position 0 matches only at the start, so this checks that the file begins with the
  // XML prefix.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // a.svg already exists here, so the first case meets the refusal to overwrite. Usage errors exit
  // with 2, and a missing input exits with 1.
  const Case cases[] = {
      {{"render", in, out}, 2, "exists (use --force"},
      {{"render", in, out, "--force", "--background", "red"}, 2, "white or black"},
      {{"render", in}, 2, "expects IN and OUT"},
      {{"render", in, in, "--force"}, 2, "refusing to overwrite the input"},
      {{"render", (dir / "none.jww").string(), out, "--force"}, 1, "no such file"},
  };
  for (const Case& c : cases) {
    se.clear();
    EXPECT_EQ(RunProgram(JwwkitExe(), c.args, {}, nullptr, &se), c.status) << c.message;
    EXPECT_NE(se.find(c.message), std::string::npos) << se;
  }
  // None of the refused runs, even those given --force, changes the earlier output.
  EXPECT_EQ(ReadFile(dir / "a.svg"), svg) << "a refused run leaves OUT alone";

  EXPECT_EQ(RunProgram(JwwkitExe(),
                       {"render", in, out, "--force", "--extents", "--temp-points", "--background",
                        "black"},
                       {}, &so, &se),
            0)
      << se;
  EXPECT_NE(so.find("extents"), std::string::npos) << so;
  EXPECT_NE(ReadFile(dir / "a.svg").find("fill=\"#000000\""), std::string::npos);
}

}  // namespace
}  // namespace jwwkit::test
