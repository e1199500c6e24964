// jwwkit with what people and scripts hand it: paths that are not regular
// files, names that are not UTF-8, failing writes, block definitions no insert
// uses, names whose extension does not match, and many files at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace jwwkit {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

struct RunResult {
  int rc;
  std::string out, err;
};

RunResult Jwwkit(const Words& args) {
  RunResult r;
  r.rc = test::RunProgram(test::JwwkitExe(), args, {}, &r.out, &r.err);
  return r;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Drawing L1 P2t B6 inserting definition 7 "used" (L11); definition 3 "spare"
// (L21 P22) is inserted by nothing.
void WriteDrawing(const fs::path& path) {
  TJwwData d;
  test::NewDrawing(d);
  test::AddLine(d, 1);
  test::AddPoint(d, 2, true);
  test::AddInsert(d, 6, 7);
  test::DefLine(test::AddDefinition(d, 3, u"spare"), 21);
  test::DefPoint(d.EntBlockDef.back(), 22, false);
  test::DefLine(test::AddDefinition(d, 7, u"used"), 11);
  d.MakeBlockTree();
  d.KeepUnreferencedBlocks = true;
  ASSERT_TRUE(d.FileOut(platform::PathToU16(path), 700));
}

TJwwData ReadBack(const fs::path& path) {
  TJwwData d;
  EXPECT_TRUE(d.FileIn(platform::PathToU16(path))) << test::U8(path);
  return d;
}

TEST(CliPaths, OutputsThatAreNotRegularFilesAreNeverReplaced) {
  JWWKIT_POSIX_ONLY("pipes and links to nothing");
#ifndef _WIN32
  test::TempDir dir;
  WriteDrawing(dir / "in.jww");
  const std::string in = test::U8(dir / "in.jww");
  ASSERT_EQ(mkfifo((dir / "pipe.jww").c_str(), 0644), 0);
  fs::create_symlink(dir / "nowhere.jww", dir / "dangling.jww");
  fs::create_directories(dir / "folder.jww");
  struct {
    const char* out;
    const char* message;
  } cases[] = {
      {"pipe.jww", "is not a regular file"},
      {"dangling.jww", "is not a regular file"},
      {"folder.jww", "is a folder"},
  };
  for (const auto& c : cases) {
    for (const Words& extra : {Words{}, Words{"--force"}}) {
      SCOPED_TRACE(std::string(c.out) + (extra.empty() ? "" : " --force"));
      for (const char* command : {"convert", "strip-points", "sample"}) {
        Words args = {command};
        if (std::string(command) != "sample") args.push_back(in);
        args.push_back(test::U8(dir / c.out));
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = Jwwkit(args);
        EXPECT_EQ(r.rc, 2) << command;
        EXPECT_TRUE(Has(r.err, c.message)) << r.err;
      }
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.jww"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.jww"));
  EXPECT_FALSE(fs::exists(dir / "nowhere.jww"));

  // Reading what is not a regular file says so.
  for (const std::string& bad : {std::string("/dev/null"), test::U8(dir / "pipe.jww")}) {
    RunResult r = Jwwkit({"info", bad});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, bad + ": not a regular file (a device, a pipe or a link to nothing)\n");
  }
#endif
}

// The library's writer and deletion keep away from what is not a regular file,
// for projectsub as for jwwkit.
TEST(CliPaths, WriterAndDeletionLeaveOtherKindsOfFileAlone) {
  JWWKIT_POSIX_ONLY("pipes and links to nothing");
#ifndef _WIN32
  test::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  for (const char* name : {"pipe", "dangling"}) {
    SCOPED_TRACE(name);
    platform::AtomicFileWriter w;
    EXPECT_FALSE(w.Open(dir / name));
    EXPECT_EQ(w.ErrorCode(), platform::kNotRegularFileError);
    EXPECT_FALSE(platform::RemoveFile(dir / name));
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));

  // projectsub clears a stale regular output, never a pipe in its place.
  const fs::path program = test::CopyProjectsub(dir.path());
  test::WriteFile(dir / "Pelmora.dat", "");
  WriteDrawing(dir / "in.jww");
  EXPECT_EQ(test::RunProgram(program, {"1", "2", test::U8(dir / "in.jww"), test::U8(dir / "pipe")},
                             dir.path()),
            0);
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
#endif
}

TEST(CliPaths, NamesThatAreNotUtf8KeepEveryByte) {
  JWWKIT_POSIX_ONLY("Windows names are UTF-16");
#ifndef _WIN32
  test::TempDir dir;
  const std::string sjis_in = "sj\x90\x7d.jww", sjis_out = "out\x90\x7d\xff.jww";
  WriteDrawing(dir / sjis_in);
  RunResult info = Jwwkit({"info", test::U8(dir / sjis_in)});
  EXPECT_EQ(info.rc, 0) << info.err;
  RunResult conv = Jwwkit({"convert", test::U8(dir / sjis_in), test::U8(dir / sjis_out)});
  EXPECT_EQ(conv.rc, 0) << conv.err;
  EXPECT_TRUE(fs::is_regular_file(dir / sjis_out));

  // projectsub writes exactly the name the launcher gave it.
  const fs::path program = test::CopyProjectsub(dir.path());
  test::WriteFile(dir / "Pelmora.dat", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n0\n1\n0\n");
  const std::string launched = "p\x90\x7d.jww";
  EXPECT_EQ(test::RunProgram(program, {"1", "2", test::U8(dir / sjis_in), test::U8(dir / launched)},
                             dir.path()),
            0);
  EXPECT_TRUE(fs::is_regular_file(dir / launched));
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(Has(e.path().filename().native(), "\xEF\xBF\xBD")) << e.path();
#endif
}

TEST(CliUsage, WrongUsageAndFailedWritesSayWhy) {
  test::TempDir dir;
  WriteDrawing(dir / "in.jww");
  const std::string in = test::U8(dir / "in.jww");
  struct {
    Words args;
    int rc;
    const char* message;
  } cases[] = {
      {{"info", ""}, 2, "an argument is empty"},
      {{"convert", in, ""}, 2, "an argument is empty"},
      {{"--version", "extra"}, 2, "takes no arguments"},
      {{"--help", "extra"}, 2, "takes no arguments"},
      {{"info", in, in}, 2, "expects one FILE"},
      {{"convert", in, test::U8(dir / "a.jww"), test::U8(dir / "b.jww")}, 2, "expects IN and OUT"},
      {{"convert", in, test::U8(dir / "no" / "out.jww")}, 1, "cannot create the file: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunResult r = Jwwkit(c.args);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_TRUE(Has(r.err, c.message)) << r.err;
    EXPECT_EQ(r.out, "");
  }
#ifndef _WIN32
  RunResult r = Jwwkit({"convert", in, test::U8(dir / "no" / "out.jww")});
  EXPECT_TRUE(Has(r.err, "No such file or directory")) << r.err;
#endif
}

TEST(CliBlocks, UnreferencedDefinitionsAreCountedOrKept) {
  test::TempDir dir;
  WriteDrawing(dir / "in.jww");
  const std::string in = test::U8(dir / "in.jww");
  for (const char* command : {"convert", "strip-points"}) {
    SCOPED_TRACE(command);
    fs::remove(dir / "out.jww");
    RunResult r = Jwwkit({command, in, test::U8(dir / "out.jww")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "left out 1 block definition that no insert uses (2 entities;"))
        << r.out;
    TJwwData dropped = ReadBack(dir / "out.jww");
    ASSERT_EQ(dropped.EntBlockDefN, 1);
    EXPECT_EQ(dropped.EntBlockDef[0].strName, u"used");

    fs::remove(dir / "out.jww");
    r = Jwwkit({command, in, test::U8(dir / "out.jww"), "--keep-unreferenced-blocks"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_FALSE(Has(r.out, "left out")) << r.out;
    TJwwData kept = ReadBack(dir / "out.jww");
    ASSERT_EQ(kept.EntBlockDefN, 2);
    // Each definition under its own number; the insert still names 7.
    EXPECT_EQ(kept.EntBlockDef[0].nNumber, 3u);
    EXPECT_EQ(test::Describe(kept.EntBlockDef[0]), (Words{"L21", "P22"}));
    EXPECT_EQ(kept.EntBlockDef[1].nNumber, 7u);
    ASSERT_EQ(kept.EntBlockN, 1);
    EXPECT_EQ(kept.EntBlock[0].nNumber, 7u);
  }
  // Written back unchanged with the option, the drawing is the same bytes.
  fs::remove(dir / "out.jww");
  ASSERT_EQ(Jwwkit({"convert", in, test::U8(dir / "out.jww"), "--keep-unreferenced-blocks"}).rc, 0);
  EXPECT_EQ(test::ReadFile(dir / "out.jww"), test::ReadFile(dir / "in.jww"));
}

TEST(CliNames, WarnsWhenTheExtensionDoesNotNameTheKind) {
  test::TempDir dir;
  WriteDrawing(dir / "in.jww");
  const std::string in = test::U8(dir / "in.jww");
  struct {
    const char* out;
    bool warns;
  } cases[] = {{"a.jws", true}, {"b", true}, {"c.JWW", false}, {"d.jww", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    RunResult r = Jwwkit({"convert", in, test::U8(dir / c.out)});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(Has(r.err, "warning: "), c.warns) << r.err;
    if (c.warns) {
      EXPECT_TRUE(Has(r.err, "holds a JWW drawing but its name does not end in .jww")) << r.err;
    }
  }
}

TEST(CliBatch, GoodDamagedAndMissingInputs) {
  test::TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  WriteDrawing(dir / "a" / "good.jww");
  WriteDrawing(dir / "b" / "good.jww");  // same name as the first: refused
  const std::string good = test::ReadFile(dir / "a" / "good.jww");
  test::WriteFile(dir / "a" / "cut.jww", good.substr(0, good.size() - 40));
  WriteDrawing(dir / "a" / "renamed.jws");  // a JWW drawing whatever its name
  const Words inputs = {test::U8(dir / "a" / "good.jww"), test::U8(dir / "a" / "cut.jww"),
                        test::U8(dir / "a" / "missing.jww"), test::U8(dir / "b" / "good.jww"),
                        test::U8(dir / "a" / "renamed.jws")};
  const fs::path out = dir / "out";

  for (const char* command : {"convert", "strip-points"}) {
    SCOPED_TRACE(command);
    fs::remove_all(out);
    // A dry run writes nothing, not even the folder.
    Words args = {command, "--output-dir", test::U8(out), "--jobs", "3", "--dry-run"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    RunResult dry = Jwwkit(args);
    EXPECT_EQ(dry.rc, 1);
    EXPECT_TRUE(Has(dry.out, "5 files: 2 would be written, 3 failed")) << dry.out;
    EXPECT_TRUE(Has(dry.out, "would leave out 1 block definition")) << dry.out;
    EXPECT_FALSE(fs::exists(out));

    args.pop_back();               // the last input
    args.erase(args.begin() + 5);  // --dry-run
    args.push_back(inputs.back());
    RunResult r = Jwwkit(args);
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(Has(r.out, "5 files: 2 written, 3 failed")) << r.out;
    // The messages come in input order, whatever thread did the file.
    const size_t cut = r.err.find("cut.jww: "), missing = r.err.find("missing.jww: no such file"),
                 twice = r.err.find("another input already writes");
    EXPECT_LT(cut, missing) << r.err;
    EXPECT_LT(missing, twice) << r.err;
    EXPECT_NE(twice, std::string::npos) << r.err;
    // Each output keeps its name; the kind decides the extension.
    EXPECT_EQ(test::Describe(ReadBack(out / "good.jww")).front(), "L1");
    EXPECT_TRUE(fs::exists(out / "renamed.jww"));
    EXPECT_FALSE(fs::exists(out / "renamed.jws"));
    EXPECT_FALSE(fs::exists(out / "cut.jww"));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(out))
      files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);

    // A second run finds the outputs there: each is refused without --force.
    RunResult again = Jwwkit({command, "--output-dir", test::U8(out), inputs[0]});
    EXPECT_EQ(again.rc, 1);
    EXPECT_TRUE(Has(again.err, "exists (use --force")) << again.err;
  }
  RunResult bad = Jwwkit({"convert", "--output-dir", test::U8(out), "--jobs", "0", inputs[0]});
  EXPECT_EQ(bad.rc, 2);
}

}  // namespace
}  // namespace jwwkit
