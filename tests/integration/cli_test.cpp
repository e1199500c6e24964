/*
 * Runs the jwwkit command-line tool as a separate process through test::Jwwkit and checks its
 * info, strip-points and convert commands end to end. Most tests build the same small drawing with
 * WriteSample and run a command on it. They then either match the text the tool printed or read
 * the written file back with TJwwData::FileIn and compare the entity tags from Describe. Exit code
 * 0 marks success, 2 a refused command line and 1 an input that cannot be read; refused and failed
 * runs must print nothing to stdout and leave existing files untouched. The corpus test runs only
 * when test::CorpusDir names a folder holding sample.jww.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using Words = std::vector<std::string>;

using test::Jwwkit;
using test::RunResult;

// Drawing L1 P2t P3 T4 B6, definition "def" (P11t L12 P13) inserted by B6,
// definition "spare" (P21) inserted by nothing; memo with a quote and a line break.
void WriteSample(const fs::path& path) {
  // Every entity the tests later look for is added here. The tag number passed to each helper
  // becomes the number in Describe's words, and true marks a temporary point (P2t), so changing an
  // argument changes the expected word lists below.
  TJwwData d;
  test::NewDrawing(d);
  test::AddLine(d, 1);
  test::AddPoint(d, 2, true);
  test::AddPoint(d, 3, false);
  test::AddText(d, 4, u"\u56f3");
  // The insert names definition 1, the one added next, which is why "def" counts as referenced and
  // "spare" does not.
  test::AddInsert(d, 6, 1);
  TEntJwwBlockDef& def = test::AddDefinition(d, 1, u"def");
  test::DefPoint(def, 11, true);
  test::DefLine(def, 12);
  test::DefPoint(def, 13, false);
  test::DefPoint(test::AddDefinition(d, 2, u"spare"), 21, false);
  // The quote and the CR LF give info something to escape: the text form shows the line break as
  // \n, while the JSON form escapes both the quotes and \r\n.
  d.Enthd.strMemo = u"say \"hi\"\r\n\u56f3";
  d.Enthd.dPrtBairitsu = 0.1;
  d.MakeBlockTree();
  // Written as version 700, which info must report back both as "JWW drawing, version 700" and as
  // "version":700.
  ASSERT_TRUE(d.FileOut(platform::PathToU16(path), 700));
}

TEST(Cli, InfoShowsCountsAsTextAndJson) {
  test::TempDir dir;
  const fs::path in = dir / "in.jww";
  WriteSample(in);
  // Text form first: each check looks for a substring, so the column spacing in the counts table
  // is part of what is tested.
  RunResult text = Jwwkit({"info", in.string()});
  ASSERT_EQ(text.rc, 0) << text.err;
  EXPECT_NE(text.out.find("JWW drawing, version 700"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("points                        2                  2"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  temporary                   1                  1"), std::string::npos);
  EXPECT_NE(text.out.find("texts stored in UTF-16: no"), std::string::npos);
  // One search covers extents, paper, scales, print scale, memo and fonts together, so they must
  // come out in this order with no other lines between them.
  EXPECT_NE(text.out.find("\nextents: (1.000, -13.000) - (28.000, 5.000) mm\n"
                          "paper: A0 landscape, 1189 \xc3\x97 841 mm\nscales: 1/1 (every group)\n"
                          "print scale: 0.1\nmemo: say \"hi\"\\n\xe5\x9b\xb3\nfonts: MS Gothic\n"),
            std::string::npos)
      << text.out;

  RunResult json = Jwwkit({"info", "--json", in.string()});
  ASSERT_EQ(json.rc, 0) << json.err;
  // The writer keeps only the referenced definition. The extents take in the
  // definition placed by B6 at x 6: its line ends at 28, its point P13 at y -13.
  std::string file_json;  // the name as a JSON string holds it
  // Doubles each backslash so a Windows path matches its JSON string form; a path without
  // backslashes is copied unchanged.
  for (char c : in.string()) {
    if (c == '\\') file_json += '\\';
    file_json += c;
  }
  // The whole JSON output is compared exactly, so key order and number format matter: drawing
  // counts and block-definition counts are kept apart, 0.1 and whole extents print without
  // trailing zeros, and the output ends in one newline.
  const std::string expected =
      "{\"file\":\"" + file_json +
      "\",\"format\":\"JWW\",\"version\":700,\"utf16_texts\":false,"
      "\"memo\":\"say \\\"hi\\\"\\r\\n\xe5\x9b\xb3\",\"print_scale\":0.1,"
      "\"drawing\":{\"lines\":1,\"arcs\":0,\"points\":2,\"temporary_points\":1,\"texts\":1,"
      "\"dimensions\":0,\"solids\":0,\"inserts\":1},"
      "\"block_definitions\":{\"count\":1,\"referenced\":1,\"unreferenced\":0,"
      "\"entities\":{\"lines\":1,\"arcs\":0,\"points\":2,\"temporary_points\":1,\"texts\":0,"
      "\"dimensions\":0,\"solids\":0,\"inserts\":0}},\"images\":[],"
      "\"extents\":{\"min_x\":1,\"min_y\":-13,\"max_x\":28,\"max_y\":5},"
      "\"paper\":{\"width\":1189,\"height\":841},\"fonts\":[\"MS Gothic\"]}\n";
  EXPECT_EQ(json.out, expected);
}

TEST(Cli, StripPointsRemovesTheChosenPoints) {
  // Without options only the temporary points go (P2t and P11t); --all takes ordinary points too;
  // adding --blocks-only limits removal to the definition, so the drawing keeps both points. For
  // example, the default report counts 2 points: 1 in the drawing and 1 in def.
  struct {
    std::vector<std::string> options;
    Words drawing, def;
    const char* report;
  } cases[] = {
      {{}, {"L1", "P3", "T4", "B6"}, {"L12", "P13"}, "removed 2 points (1 in the drawing, 1 in"},
      {{"--all"}, {"L1", "T4", "B6"}, {"L12"}, "removed 4 points (2 in the drawing, 2 in"},
      {{"--blocks-only", "--all"},
       {"L1", "P2t", "P3", "T4", "B6"},
       {"L12"},
       "removed 2 points (0 in the drawing, 2 in"},
  };
  test::TempDir dir;
  WriteSample(dir / "in.jww");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    // Removes the previous case's output first; otherwise the tool would refuse to overwrite it
    // without --force.
    fs::remove(dir / "out.jww");
    std::vector<std::string> args = {"strip-points", (dir / "in.jww").string(),
                                     (dir / "out.jww").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult r = Jwwkit(args);
    ASSERT_EQ(r.rc, 0) << r.err;
    // rfind from position 0 only matches at the start, so this checks that the report begins with
    // the expected text.
    EXPECT_EQ(r.out.rfind(c.report, 0), 0u) << r.out;
    TJwwData back;
    ASSERT_TRUE(back.FileIn(platform::PathToU16(dir / "out.jww")));
    EXPECT_EQ(Describe(back), c.drawing);
    // Only one definition comes back, because "spare", which nothing inserts, is not written.
    ASSERT_EQ(back.EntBlockDefN, 1);
    EXPECT_EQ(Describe(back.EntBlockDef[0]), c.def);
  }
}

// Every case is a command line the tool must refuse with exit code 2 and a message on stderr. The
// checks after the loop confirm that in.jww and old.jww are unchanged and that x.jww was never
// created.
TEST(Cli, RefusesBadUsageAndLeavesFilesAlone) {
  test::TempDir dir;
  WriteSample(dir / "in.jww");
  const std::string in = (dir / "in.jww").string();
  const std::string original = test::ReadFile(dir / "in.jww");
  // MakeSymlink returns whether the link could be made; the case that writes through the link is
  // added only then.
  const bool linked = test::MakeSymlink(dir / "in.jww", dir / "link.jww");
  test::WriteFile(dir / "old.jww", "old");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The sub/.. path reaches in.jww under another spelling and must be refused even with --force.
  // Version 800 and "6OO" (letters, not digits) must both produce the same range message.
  std::vector<Case> cases = {
      {{"strip-points", in, in}, "refusing to overwrite the input"},
      {{"convert", in, (dir / "sub" / ".." / "in.jww").string(), "--force"}, "refusing"},
      {{"strip-points", in, (dir / "old.jww").string()}, "exists (use --force"},
      {{"strip-points", in}, "expects IN and OUT"},
      {{"strip-points", in, (dir / "x.jww").string(), "--bogus"}, "unknown option '--bogus'"},
      {{"strip-points", in, (dir / "x.jww").string(), "--encoding", "latin1"}, "--encoding"},
      {{"convert", in, (dir / "x.jww").string(), "--version", "800"}, "220 to 700"},
      {{"convert", in, (dir / "x.jww").string(), "--version", "6OO"}, "220 to 700"},
      {{"info"}, "expects one FILE"},
  };
  if (linked)
    cases.push_back(
        {{"strip-points", in, (dir / "link.jww").string(), "--force"}, "refusing to overwrite"});
  // Created before the loop so that the sub/.. path exists when the tool resolves it.
  fs::create_directories(dir / "sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunResult r = Jwwkit(c.args);
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(test::ReadFile(dir / "in.jww"), original);
  EXPECT_EQ(test::ReadFile(dir / "old.jww"), "old");
  EXPECT_FALSE(fs::exists(dir / "x.jww"));
}

// Runs each of the three commands on a truncated drawing, a file with another signature and a
// missing file. Each run must exit with 1, print one line on stderr naming the file, and write no
// out.jww.
TEST(Cli, ABadFileGivesOneLineAndNoOutput) {
  test::TempDir dir;
  WriteSample(dir / "good.jww");
  const std::string good = test::ReadFile(dir / "good.jww");
  // Dropping the last 40 bytes leaves a file that starts like the valid drawing but ends early.
  test::WriteFile(dir / "cut.jww", good.substr(0, good.size() - 40));
  test::WriteFile(dir / "other.jws", "JwsData.xyz");
  struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"cut.jww", "cut.jww: "},
      {"other.jws", "other.jws: not a JWW, JWS, JWC or JWK file"},
      {"missing.jww", "missing.jww: no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string in = (dir / c.file).string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", in},
          std::vector<std::string>{"strip-points", in, (dir / "out.jww").string()},
          std::vector<std::string>{"convert", in, (dir / "out.jww").string()}}) {
      RunResult r = Jwwkit(args);
      EXPECT_EQ(r.rc, 1) << args[0];
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      // One line, naming the file.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      // Every command here is expected to fail, so out.jww never exists between runs and needs no
      // removal.
      EXPECT_FALSE(fs::exists(dir / "out.jww"));
    }
  }
  // The cut drawing says where it ends.
  RunResult r = Jwwkit({"info", (dir / "cut.jww").string()});
  EXPECT_NE(r.err.find(" at byte "), std::string::npos) << r.err;
}

// Converts to version 600 with UTF-16 texts and reads the result back; the version, the MojiEncode
// flag, the entity list and the text content must all survive.
TEST(Cli, ConvertWritesAnotherVersionAndTextForm) {
  test::TempDir dir;
  WriteSample(dir / "in.jww");
  RunResult r = Jwwkit({"convert", (dir / "in.jww").string(), (dir / "out.jww").string(),
                        "--version", "600", "--encoding", "utf16"});
  ASSERT_EQ(r.rc, 0) << r.err;
  TJwwData back;
  ASSERT_TRUE(back.FileIn(platform::PathToU16(dir / "out.jww")));
  EXPECT_EQ(back.Enthd.jwVer, 600);
  EXPECT_TRUE(back.MojiEncode);
  EXPECT_EQ(Describe(back), (Words{"L1", "P2t", "P3", "T4", "B6"}));
  // The text must come back unchanged after the change of text encoding.
  EXPECT_EQ(back.EntMoji[0].str, u"\u56f3");
}

// Converting the corpus sample without options must keep every entity and definition as Describe
// sees them, and strip-points --all must leave no points anywhere.
TEST(Cli, CorpusDrawing) {
  const fs::path corpus = test::CorpusDir();
  if (corpus.empty() || !fs::exists(corpus / "sample.jww")) GTEST_SKIP() << "no corpus";
  test::TempDir dir;
  const std::string sample = (corpus / "sample.jww").string();
  RunResult conv = Jwwkit({"convert", sample, (dir / "same.jww").string()});
  ASSERT_EQ(conv.rc, 0) << conv.err;
  TJwwData a, b;
  ASSERT_TRUE(a.FileIn(platform::PathToU16(corpus / "sample.jww")));
  ASSERT_TRUE(b.FileIn(platform::PathToU16(dir / "same.jww")));
  EXPECT_EQ(Describe(a), Describe(b));
  ASSERT_EQ(a.EntBlockDefN, b.EntBlockDefN);
  for (int32_t i = 0; i < a.EntBlockDefN; ++i)
    EXPECT_EQ(Describe(a.EntBlockDef[i]), Describe(b.EntBlockDef[i]));

  RunResult strip = Jwwkit({"strip-points", sample, (dir / "none.jww").string(), "--all"});
  ASSERT_EQ(strip.rc, 0) << strip.err;
  RunResult info = Jwwkit({"info", "--json", (dir / "none.jww").string()});
  ASSERT_EQ(info.rc, 0);
  EXPECT_NE(info.out.find("\"drawing\":{\"lines\":"), std::string::npos);
  // The first "points": key must be the one followed by 0, so the drawing count is zero;
  // temporary_points does not match because the key needs the opening quote right before points.
  EXPECT_EQ(info.out.find("\"points\":"), info.out.find("\"points\":0,"));
  const size_t defs = info.out.find("\"block_definitions\"");
  // Searching from the block_definitions key checks the points count inside the definitions as
  // well.
  EXPECT_NE(info.out.find("\"points\":0,", defs), std::string::npos) << info.out;
}

}  // namespace
}  // namespace jwwkit
