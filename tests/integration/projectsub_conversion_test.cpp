#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using Words = std::vector<std::string>;

// Settings with rg1, rg2 and cb2 on lines 15 to 17.
std::string Settings(int rg1, int rg2, int cb2) {
  return "50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n\n1\nWindows\n" + std::to_string(rg1) + "\n" +
         std::to_string(rg2) + "\n" + std::to_string(cb2) + "\n";
}

void WriteSample(const fs::path& path) {
  ASSERT_TRUE(test::WriteSampleDrawing(platform::PathToU16(path)));
}

TEST(ProjectsubConversion, RemovesPointsAsTheSettingsSay) {
  // With rg1 0 and rg2 1 only temporary points go; with both 1 every point goes, in the drawing
  // and in the definition; with both 0 everything stays.
  struct {
    int rg1, rg2;
    Words drawing, def;
  } cases[] = {
      {0, 1, {"L1", "P3", "B6"}, {"P12"}},
      {1, 1, {"L1", "B6"}, {}},
      {0, 0, {"L1", "P2t", "P3", "B6"}, {"P12"}},
  };
  for (const auto& c : cases) {
    // The trace shows the case as one number, for example 1 for rg1 0 with rg2 1, and 11 for both
    // 1.
    SCOPED_TRACE(c.rg1 * 10 + c.rg2);
    test::TempDir dir;
    const fs::path program = test::CopyProjectsub(dir.path());
    test::WriteFile(dir / "Pelmora.dat", Settings(c.rg1, c.rg2, 0));
    // The upper-case extension must still be taken as a drawing.
    WriteSample(dir / "in.JWW");
    EXPECT_EQ(
        test::RunProgram(program, {"a", "b", (dir / "in.JWW").string(), (dir / "out.jww").string()},
                         dir.path()),
        0);
    TJwwData back;
    ASSERT_TRUE(back.FileIn(platform::PathToU16(dir / "out.jww")));
    EXPECT_EQ(Describe(back), c.drawing);
    ASSERT_EQ(back.EntBlockDefN, 1);
    EXPECT_EQ(Describe(back.EntBlockDef[0]), c.def);
    // The image folder goes when the run leaves it empty.
    EXPECT_FALSE(fs::exists(dir / "TEMP"));
  }
}

// 79 kanji and ".jww" make 241 bytes: a legal name, close to the 255-byte limit.
TEST(ProjectsubConversion, WritesAnOutputNameNearTheLengthLimit) {
  test::TempDir dir;
  const fs::path program = test::CopyProjectsub(dir.path());
  test::WriteFile(dir / "Pelmora.dat", Settings(1, 1, 0));
  WriteSample(dir / "in.jww");
  std::string name;
  for (int i = 0; i < 79; ++i)
    name += "\xe5\x9b\xb3";
  name += ".jww";
  const fs::path out = dir.path() / test::U8Path(name);
  EXPECT_EQ(
      test::RunProgram(program, {"a", "b", test::U8(dir / "in.jww"), test::U8(out)}, dir.path()),
      0);
  TJwwData back;
  ASSERT_TRUE(back.FileIn(platform::PathToU16(out)));
  EXPECT_EQ(Describe(back), Words({"L1", "B6"}));
}

TEST(ProjectsubConversion, ADrawingThatCannotBeReadGivesNoOutput) {
  test::TempDir dir;
  const fs::path program = test::CopyProjectsub(dir.path());
  test::WriteFile(dir / "Pelmora.dat", Settings(1, 1, 0));
  WriteSample(dir / "good.jww");
  const std::string good = test::ReadFile(dir / "good.jww");
  // Dropping the last 30 bytes makes the read fail. The program still exits with 0, and neither
  // out.jww nor a TEMP folder may be left behind.
  test::WriteFile(dir / "in.jww", good.substr(0, good.size() - 30));
  EXPECT_EQ(
      test::RunProgram(program, {"a", "b", (dir / "in.jww").string(), (dir / "out.jww").string()},
                       dir.path()),
      0);
  EXPECT_FALSE(fs::exists(dir / "out.jww"));
  EXPECT_FALSE(fs::exists(dir / "TEMP"));
}

}  // namespace
}  // namespace jwwkit
