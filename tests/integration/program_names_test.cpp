// The programs with the names users give them: Japanese names with spaces,
// names outside code page 932 (which a Windows program receives whole only
// from the UTF-16 command line), and files marked read-only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

const std::string kJapanese = "\xE5\x9B\xB3\xE9\x9D\xA2 \xE5\x85\xA5\xE5\x8A\x9B";  // "図面 入力"
const std::string kEmoji = "\xF0\x9F\x98\x80";                                      // U+1F600

void WriteSample(const fs::path& path) {
  ASSERT_TRUE(test::WriteSampleDrawing(platform::PathToU16(path)));
}

// Returns the entity tags, or the single word "unreadable" when FileIn fails, so a missing output
// shows up in the comparison instead of stopping the test.
Words Read(const fs::path& path) {
  TJwwData back;
  if (!back.FileIn(platform::PathToU16(path))) return {"unreadable"};
  return test::Describe(back);
}

// Clears every write bit. The tests use this on an input to show it is only read, and on outputs
// that must still be replaced or removed.
void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// For each pair of names, runs a fresh copy of projectsub on a read-only input. The output must
// lose the temporary point P2t while the input keeps it.
TEST(ProgramNames, ProjectsubTakesNamesWithSpacesAndOutsideCodePage932) {
  struct Case {
    std::string folder, in, out;
  } cases[] = {
      {"in " + kJapanese, kJapanese + ".jww",
       "\xE5\x87\xBA\xE5\x8A\x9B \xE7\xB5\x90\xE6\x9E\x9C.jww"},
      {kEmoji + " folder", kEmoji + " in.JWW", "out " + kEmoji + ".jww"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    test::TempDir dir;
    const fs::path program = test::CopyProjectsub(dir.path());
    test::WriteFile(dir / "Pelmora.dat", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n0\n1\n0\n");
    const fs::path folder = dir.path() / test::U8Path(c.folder);
    fs::create_directories(folder);
    const fs::path in = folder / test::U8Path(c.in), out = folder / test::U8Path(c.out);
    WriteSample(in);
    MakeReadOnly(in);  // only read
    // The program runs in dir, where its copy finds Pelmora.dat.
    EXPECT_EQ(test::RunProgram(program, {"1", "2", test::U8(in), test::U8(out)}, dir.path()), 0);
    EXPECT_EQ(Read(out), (Words{"L1", "P3", "B6"}));
    EXPECT_EQ(Read(in), (Words{"L1", "P2t", "P3", "B6"}));
  }
}

// The launcher reads an output file as success: a stale one must go even when
// it is marked read-only.
TEST(ProgramNames, ProjectsubRemovesAReadOnlyStaleOutput) {
  test::TempDir dir;
  const fs::path program = test::CopyProjectsub(dir.path());
  // With empty settings no output is written, so out.jww can only be gone if the stale read-only
  // file was removed.
  test::WriteFile(dir / "Pelmora.dat", "");
  WriteSample(dir / "in.jww");
  test::WriteFile(dir / "out.jww", "stale");
  MakeReadOnly(dir / "out.jww");
  EXPECT_EQ(
      test::RunProgram(program, {"1", "2", test::U8(dir / "in.jww"), test::U8(dir / "out.jww")},
                       dir.path()),
      0);
  EXPECT_FALSE(fs::exists(dir / "out.jww"));
}

// jwwkit must take the same kind of names and print the output path whole. It must refuse to
// replace a read-only output without --force (exit code 2) and replace it with --force.
TEST(ProgramNames, JwwkitTakesNamesOutsideCodePage932AndForcesReadOnlyOutputs) {
  test::TempDir dir;
  const fs::path in = dir.path() / test::U8Path(kEmoji + " " + kJapanese + ".jww");
  const fs::path out = dir.path() / test::U8Path("\xED\x95\x9C " + kEmoji + ".jww");
  WriteSample(in);
  std::string stdout_text, stderr_text;
  ASSERT_EQ(test::RunProgram(test::JwwkitExe(), {"strip-points", test::U8(in), test::U8(out)}, {},
                             &stdout_text, &stderr_text),
            0)
      << stderr_text;
  EXPECT_NE(stdout_text.find(test::U8(out)), std::string::npos) << stdout_text;  // named whole
  EXPECT_EQ(Read(out), (Words{"L1", "P3", "B6"}));

  MakeReadOnly(out);
  EXPECT_EQ(test::RunProgram(test::JwwkitExe(), {"convert", test::U8(in), test::U8(out)}), 2);
  EXPECT_EQ(Read(out), (Words{"L1", "P3", "B6"}));  // not without --force
  EXPECT_EQ(
      test::RunProgram(test::JwwkitExe(), {"convert", test::U8(in), test::U8(out), "--force"}), 0);
  EXPECT_EQ(Read(out), (Words{"L1", "P2t", "P3", "B6"}));
}

}  // namespace
}  // namespace jwwkit
