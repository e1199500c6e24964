/*
 * Runs a copy of the projectsub program as a child process inside a temporary folder and judges it
 * only by what it leaves on disk. ProjectsubFolder places the program beside a settings file, and
 * Run starts it with that folder as the working directory. Run also requires exit status 0 and no
 * output on either stream, so even refused or failing runs must stay silent. The tests seed files,
 * run the program, then read the folder back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

// A folder with a copy of the program and its settings file, as the launcher
// installs it.
class ProjectsubFolder {
 public:
  // Passing false leaves out the settings file, which the missing-settings case below needs; the
  // file holds only four numeric lines.
  explicit ProjectsubFolder(bool with_settings = true) {
    exe_ = test::CopyProjectsub(dir_.path());
    if (with_settings) test::WriteFile(dir_ / "Pelmora.dat", "50\n50\n480\n480\n");
  }
  fs::path operator/(const std::string& name) const { return dir_ / name; }
  const fs::path& path() const { return dir_.path(); }
  const fs::path& program() const { return exe_; }

  // Runs the program; expects silence and exit status 0.
  void Run(const std::vector<std::string>& args) {
    std::string out, err;
    EXPECT_EQ(test::RunProgram(exe_, args, dir_.path(), &out, &err), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
  }

 private:
  test::TempDir dir_;
  fs::path exe_;
};

TEST(Projectsub, WrongArgumentCountTouchesNothing) {
  ProjectsubFolder folder;
  test::WriteFile(folder / "in.jww", "x");
  test::WriteFile(folder / "out.jww", "old");
  const std::string in = (folder / "in.jww").string();
  const std::string out = (folder / "out.jww").string();
  // Zero, three, five and two arguments: each count other than the four the other tests pass.
  const std::vector<std::vector<std::string>> arg_sets = {
      {}, {"1", "2", in}, {"1", "2", in, out, "extra"}, {in, out}};
  for (const auto& args : arg_sets) {
    folder.Run(args);
    // Unlike the four-argument runs in the next test, a wrong count must not even delete the old
    // output.
    EXPECT_EQ(test::ReadFile(folder / "out.jww"), "old") << args.size();
    EXPECT_EQ(test::ReadFile(folder / "in.jww"), "x");
  }
}

TEST(Projectsub, ExistingOutputIsDeletedWhateverElseHolds) {
  struct Case {
    bool settings;
    bool input;
    const char* what;
  } cases[] = {
      {true, true, "all other conditions hold"},
      {false, true, "settings file missing"},
      {true, false, "input missing"},
  };
  for (const auto& c : cases) {
    ProjectsubFolder folder(c.settings);
    if (c.input) test::WriteFile(folder / "in.jww", "x");
    test::WriteFile(folder / "out.jww", "old");
    folder.Run({"1", "2", (folder / "in.jww").string(), (folder / "out.jww").string()});
    EXPECT_FALSE(fs::exists(folder / "out.jww")) << c.what;
    // The input is never removed, whether or not it existed.
    EXPECT_EQ(fs::exists(folder / "in.jww"), c.input) << c.what;
  }
}

TEST(Projectsub, SameFileAsInputAndOutputSurvives) {
  ProjectsubFolder folder;
  test::WriteFile(folder / "in.jww", "drawing");
  fs::create_directory(folder / "sub");
  // "sub/../in.jww" is the input under another spelling, so the run must treat the paths as the
  // same file, not compare them as strings.
  folder.Run({"1", "2", (folder / "in.jww").string(), (folder / "sub" / ".." / "in.jww").string()});
  EXPECT_EQ(test::ReadFile(folder / "in.jww"), "drawing");
  folder.Run({"1", "2", "in.jww", "./in.jww"});  // relative to the working folder
  EXPECT_EQ(test::ReadFile(folder / "in.jww"), "drawing");
}

TEST(Projectsub, ImageFolderRemovedOnlyWhenEmpty) {
  {
    ProjectsubFolder folder;
    // The input does not exist, and the run still must not leave a TEMP folder behind.
    folder.Run({"1", "2", "none.jww", "out.jww"});
    EXPECT_FALSE(fs::exists(folder / "TEMP"));
  }
  {
    ProjectsubFolder folder;
    fs::create_directory(folder / "TEMP");
    test::WriteFile(folder / "TEMP" / "other.bmp", "img");
    // A TEMP folder holding a file survives the run with that file's bytes unchanged.
    folder.Run({"1", "2", (folder / "in.jww").string(), (folder / "out.jww").string()});
    EXPECT_EQ(test::ReadFile(folder / "TEMP" / "other.bmp"), "img");
  }
}

// Started through a link from another folder: the program's own folder counts,
// so an empty TEMP beside the link is not the program's and stays.
TEST(Projectsub, StartedThroughALinkTheProgramsOwnFolderCounts) {
  ProjectsubFolder folder;
  test::TempDir elsewhere;
  if (!test::MakeSymlink(folder.program(), elsewhere / "ps"))
    GTEST_SKIP() << "no symbolic links on this system";
  fs::create_directory(elsewhere / "TEMP");
  std::string out, err;
  // No arguments, so the run does no conversion and is judged only by what happens to the two TEMP
  // folders.
  EXPECT_EQ(test::RunProgram(elsewhere / "ps", {}, elsewhere.path(), &out, &err), 0);
  EXPECT_TRUE(fs::is_directory(elsewhere / "TEMP"));
  EXPECT_FALSE(fs::exists(folder / "TEMP"));
}

TEST(Projectsub, NonJwwInputWritesNothing) {
  ProjectsubFolder folder;
  // Three names with no lower-case ".jww" ending, including upper-case ".JWW"; none may produce an
  // output file.
  for (const char* name : {"in.jws", "in", "in.JWW"}) {
    test::WriteFile(folder / name, "x");
    folder.Run({"1", "2", (folder / name).string(), (folder / "out.jww").string()});
    EXPECT_FALSE(fs::exists(folder / "out.jww")) << name;
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  }
}

}  // namespace
}  // namespace jwwkit
