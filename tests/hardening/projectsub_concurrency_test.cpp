// Runs started at once from one program folder share its image folder. Each
// drawing embeds an image of the same name, so a run that unpacked into, read
// from or cleaned up the shared folder itself would embed or delete another
// run's image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "projectsub_setup.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 8;
constexpr int kRounds = 3;

TEST(ProjectsubConcurrency, RunsAtOnceKeepTheirOwnImages) {
  test::TempDir dir;
  const fs::path program = test::InstallProjectsub(dir / "prog");
  std::vector<std::string> images;
  std::vector<std::string> packed;  // each drawing's embedded gzip bytes
  std::vector<std::string> inputs;
  fs::create_directories(dir / "in");
  for (int i = 0; i < kRuns; ++i) {
    // Large enough that the runs overlap in unpacking and embedding.
    images.push_back(test::NoiseBytes(200 * 1024 + i, 1000 + i));
    const fs::path work = dir / ("work" + std::to_string(i));
    const fs::path in = dir / "in" / ("d" + std::to_string(i) + ".jww");
    test::WriteDrawingWithImage(in, work, images.back());
    packed.push_back(test::ReadFile(work / "photo.png.gz"));
    inputs.push_back(test::ReadFile(in));
  }

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path out_dir = dir / ("out" + std::to_string(round));
    fs::create_directories(out_dir);
    std::vector<test::ProcessRef> runs;
    for (int i = 0; i < kRuns; ++i) {
      const std::string name = "d" + std::to_string(i) + ".jww";
      runs.push_back(test::StartProgram(
          program, {"a", "b", test::U8(dir / "in" / name), test::U8(out_dir / name)},
          program.parent_path()));
    }
    for (test::ProcessRef run : runs)
      EXPECT_EQ(test::WaitProgram(run), 0);

    for (int i = 0; i < kRuns; ++i) {
      SCOPED_TRACE("drawing " + std::to_string(i));
      const std::string name = "d" + std::to_string(i) + ".jww";
      EXPECT_EQ(test::ReadFile(dir / "in" / name), inputs[i]);
      ASSERT_TRUE(fs::exists(out_dir / name));
      const fs::path back_dir = dir / ("back" + std::to_string(round) + "-" + std::to_string(i));
      fs::create_directories(back_dir);
      TJwwData back;
      back.BindImageFolder = platform::PathToU16(back_dir) + u"/";
      back.BindImageExp = back.BindImageExr = true;
      ASSERT_TRUE(back.FileIn(platform::PathToU16(out_dir / name)));
      ASSERT_EQ(back.BindImageN, 1);
      EXPECT_EQ(back.BindImage[0].Fname, u"photo.png.gz");
      EXPECT_TRUE(test::ReadFile(back_dir / "photo.png.gz") == packed[i]);
      back.BindImageExplode();
      EXPECT_TRUE(test::ReadFile(back_dir / "photo.png") == images[i]);
      EXPECT_EQ(back.EntTenN, 0);  // and the conversion itself was made
    }
    // Only the outputs: no temporary file of any run is left beside them.
    EXPECT_EQ(test::FilesIn(out_dir), static_cast<size_t>(kRuns));
    // The last run to finish removes the shared image folder.
    EXPECT_FALSE(fs::exists(program.parent_path() / "TEMP"));
  }
}

}  // namespace
}  // namespace jwwkit
