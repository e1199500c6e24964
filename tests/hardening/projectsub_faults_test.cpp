// Faults around a whole run of the launcher-facing program: no image folder,
// and a disk that fills up while it unpacks images or writes the output. The
// output then appears whole or not at all, nothing is left beside it, and the
// input is never touched.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "projectsub_setup.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

class ProjectsubFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = test::InstallProjectsub(dir_ / "prog");
    fs::create_directories(dir_ / "in");
    fs::create_directories(dir_ / "out");
    test::WriteDrawingWithImage(in_image_, dir_ / "work", test::NoiseBytes(100 * 1024, 7));
    test::WriteDrawingWithImage(in_plain_, dir_ / "work", "");
    test::WriteLargeDrawing(in_large_);
  }

  // Runs src -> out/out.jww through `run` (which returns the exit status);
  // checks the input is unchanged and that the output folder holds the output
  // or nothing at all. True if the output was written.
  template <typename RunFn>
  bool RunWith(const fs::path& src, RunFn run) {
    const std::string before = test::ReadFile(src);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(test::ReadFile(src) == before) << "input changed";
    const bool written = fs::exists(out_);
    EXPECT_EQ(test::FilesIn(dir_ / "out"), written ? 1u : 0u) << "files left beside the output";
    if (written) {
      TJwwData back;
      EXPECT_TRUE(back.FileIn(platform::PathToU16(out_))) << "a partial output";
      fs::remove(out_);
    }
    return written;
  }

  bool Run(const fs::path& src) {
    return RunWith(src, [&] { return test::RunProjectsub(program_, src, out_); });
  }

  test::TempDir dir_;
  fs::path program_;
  fs::path in_image_ = dir_ / "in" / "image.jww";
  fs::path in_plain_ = dir_ / "in" / "plain.jww";
  fs::path in_large_ = dir_ / "in" / "large.jww";
  fs::path out_ = dir_ / "out" / "out.jww";
};

TEST_F(ProjectsubFaults, AllDrawingsConvertWithoutFaults) {
  EXPECT_TRUE(Run(in_image_));
  EXPECT_TRUE(Run(in_plain_));
  EXPECT_TRUE(Run(in_large_));
  EXPECT_FALSE(fs::exists(dir_ / "prog" / "TEMP"));
}

// A file named TEMP where the image folder belongs: images cannot be unpacked,
// so a drawing with one is not converted (its output would lose the image); a
// drawing without images needs no folder and is converted.
TEST_F(ProjectsubFaults, NoImageFolder) {
  test::WriteFile(dir_ / "prog" / "TEMP", "not a folder");
  EXPECT_FALSE(Run(in_image_));
  EXPECT_TRUE(Run(in_plain_));
  EXPECT_TRUE(Run(in_large_));
  EXPECT_EQ(test::ReadFile(dir_ / "prog" / "TEMP"), "not a folder");
  // Nothing was unpacked anywhere else instead: not beside the program, the
  // drawings or the working folder of the runs.
  EXPECT_EQ(test::FilesIn(dir_ / "prog"), 3u);
  EXPECT_EQ(test::FilesIn(dir_ / "in"), 3u);
}

// A disk that fills up: while the output is written, or already while the
// image is unpacked (the image is larger than the limit). Either the writes
// past the limit fail, or the file-size signal ends the program.
TEST_F(ProjectsubFaults, DiskFull) {
#ifdef _WIN32
  JWWKIT_POSIX_ONLY("a full disk is made with a file-size limit");
#else
  struct Case {
    const char* name;
    fs::path src;
    rlim_t limit;
    bool ignore_signal;
  } cases[] = {
      {"writing the output", in_large_, 64 * 1024, true},
      {"writing the output, signalled", in_large_, 64 * 1024, false},
      {"unpacking the image", in_image_, 32 * 1024, true},
      {"unpacking the image, signalled", in_image_, 32 * 1024, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(fs::file_size(c.src), c.limit);
    EXPECT_FALSE(RunWith(c.src, [&] {
      return test::RunProjectsub(program_, c.src, out_, {c.limit, c.ignore_signal});
    }));
    // The run's image files went with it.
    EXPECT_FALSE(fs::exists(dir_ / "prog" / "TEMP"));
  }
  // With room again everything converts.
  EXPECT_TRUE(Run(in_large_));
  EXPECT_TRUE(Run(in_image_));
#endif
}

// Another process cuts the input short while the program reads it, at several
// moments. The run must end normally and clean up its image folder; an output
// appears only when the drawing was read whole before the cut.
TEST_F(ProjectsubFaults, InputCutShortWhileRead) {
  constexpr int kLines = 200000;
  TJwwData d;
  test::NewDrawing(d, 700);
  for (int i = 0; i < kLines; ++i)
    test::AddLine(d, i);
  d.MakeBlockTree();
  const fs::path src = dir_ / "in" / "cut.jww";
  ASSERT_TRUE(d.FileOut(platform::PathToU16(src), 700));
  const std::string bytes = test::ReadFile(src);
  for (int delay_us : {0, 300, 1000, 3000, 10000, 30000}) {
    SCOPED_TRACE(delay_us);
    test::WriteFile(src, bytes);
    const pid_t pid = test::StartProgram(program_, {"a", "b", src.string(), out_.string()},
                                         program_.parent_path());
    usleep(static_cast<useconds_t>(delay_us));
    fs::resize_file(src, bytes.size() / 3);
    EXPECT_EQ(test::WaitProgram(pid), 0);
    EXPECT_FALSE(fs::exists(dir_ / "prog" / "TEMP"));
    if (fs::exists(out_)) {
      TJwwData back;
      EXPECT_TRUE(back.FileIn(platform::PathToU16(out_)));
      EXPECT_EQ(back.EntLineN, kLines);
      fs::remove(out_);
    }
  }
}

}  // namespace
}  // namespace jwwkit
