// jwwkit with what people and scripts hand it: paths that are not regular
// files, names that are not UTF-8, failing writes, block definitions no insert
// uses, names whose extension does not match, and many files at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/jwc_data.h"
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

using test::Jwwkit;
using test::RunResult;

// Substring test used for every check on the CLI's output and messages.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Drawing L1 P2t B6 inserting definition 7 "used" (L11); definition 3 "spare"
// (L21 P22) is inserted by nothing.
void WriteDrawing(const fs::path& path) {
  TJwwData d;
  // The entities and definitions below are built with the test fixture helpers.
  test::NewDrawing(d);
  test::AddLine(d, 1);
  test::AddPoint(d, 2, true);
  test::AddInsert(d, 6, 7);
  // Definition 3 is added before 7, so the definitions are stored as 3 then 7; the test that keeps
  // them expects EntBlockDef[0] to be number 3.
  test::DefLine(test::AddDefinition(d, 3, u"spare"), 21);
  // back() is the "spare" definition just added, so P22 goes into it.
  test::DefPoint(d.EntBlockDef.back(), 22, false);
  test::DefLine(test::AddDefinition(d, 7, u"used"), 11);
  // Runs after every entity and definition is in place and before FileOut.
  d.MakeBlockTree();
  // The written input therefore still holds "spare", which the CLI is expected to leave out by
  // default or keep with --keep-unreferenced-blocks.
  d.KeepUnreferencedBlocks = true;
  ASSERT_TRUE(d.FileOut(platform::PathToU16(path), 700));
}

TJwwData ReadBack(const fs::path& path) {
  TJwwData d;
  // EXPECT, not ASSERT, since the helper returns a value; on a failed read the test goes on with
  // whatever d holds.
  EXPECT_TRUE(d.FileIn(platform::PathToU16(path))) << test::U8(path);
  return d;
}

TEST(CliPaths, OutputsThatAreNotRegularFilesAreNeverReplaced) {
  JWWKIT_POSIX_ONLY("pipes and links to nothing");
#ifndef _WIN32
  test::TempDir dir;
  WriteDrawing(dir / "in.jww");
  const std::string in = test::U8(dir / "in.jww");
  // A named pipe, one of the outputs that must never be replaced.
  ASSERT_EQ(mkfifo((dir / "pipe.jww").c_str(), 0644), 0);
  // The link's target is never created, so the link points to nothing.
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
      // sample writes a new drawing and takes only the output path, so it gets no input.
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
  // The pipe and the link are still there, and the link's target was not created through it.
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.jww"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.jww"));
  EXPECT_FALSE(fs::exists(dir / "nowhere.jww"));

  // Reading what is not a regular file says so.
  for (const std::string& bad : {std::string("/dev/null"), test::U8(dir / "pipe.jww")}) {
    RunResult r = Jwwkit({"info", bad});
    EXPECT_EQ(r.rc, 1);
    // The exact message: the path as given, then the reason, on one line.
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
    // Opening fails with its own error code instead of opening or replacing the pipe or link.
    EXPECT_FALSE(w.Open(dir / name));
    EXPECT_EQ(w.ErrorCode(), platform::kNotRegularFileError);
    EXPECT_FALSE(platform::RemoveFile(dir / name));
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));

  // projectsub clears a stale regular output, never a pipe in its place.
  const fs::path program = test::CopyProjectsub(dir.path());
  // An empty Pelmora.dat is written in the program's folder before it runs.
  test::WriteFile(dir / "Pelmora.dat", "");
  WriteDrawing(dir / "in.jww");
  // The pipe is passed as the output; the program must end with 0 and leave the pipe in place.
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
  // Names made of raw bytes that are not valid UTF-8, passed through test::U8 unchanged.
  const std::string sjis_in = "sj\x90\x7d.jww", sjis_out = "out\x90\x7d\xff.jww";
  WriteDrawing(dir / sjis_in);
  RunResult info = Jwwkit({"info", test::U8(dir / sjis_in)});
  EXPECT_EQ(info.rc, 0) << info.err;
  RunResult conv = Jwwkit({"convert", test::U8(dir / sjis_in), test::U8(dir / sjis_out)});
  EXPECT_EQ(conv.rc, 0) << conv.err;
  // The output exists under exactly those bytes.
  EXPECT_TRUE(fs::is_regular_file(dir / sjis_out));

  // projectsub writes exactly the name the launcher gave it.
  const fs::path program = test::CopyProjectsub(dir.path());
  test::WriteFile(dir / "Pelmora.dat", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n0\n1\n0\n");
  const std::string launched = "p\x90\x7d.jww";
  EXPECT_EQ(test::RunProgram(program, {"1", "2", test::U8(dir / sjis_in), test::U8(dir / launched)},
                             dir.path()),
            0);
  EXPECT_TRUE(fs::is_regular_file(dir / launched));
  // A file name holding this byte sequence would show that some byte was replaced on the way
  // through.
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(Has(e.path().filename().native(), "\xEF\xBF\xBD")) << e.path();
#endif
}

// Each case: the arguments, the expected exit code (2 for usage, 1 for a failed write) and part of
// the message; nothing may go to standard output.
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
  // On POSIX the system's own reason follows "cannot create the file: ".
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
    // The default leaves out "spare" and counts it, with its 2 entities, L21 and P22.
    RunResult r = Jwwkit({command, in, test::U8(dir / "out.jww")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "left out 1 block definition that no insert uses (2 entities;"))
        << r.out;
    TJwwData dropped = ReadBack(dir / "out.jww");
    ASSERT_EQ(dropped.EntBlockDefN, 1);
    EXPECT_EQ(dropped.EntBlockDef[0].strName, u"used");

    fs::remove(dir / "out.jww");
    // With the option both definitions are written and nothing is reported as left out.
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
  // The input was itself written keeping unreferenced definitions, so converting with the option
  // reproduces it byte for byte.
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
    // The warning goes to standard error and the write still succeeds with exit code 0.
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
  // A copy with its last 40 bytes cut off, which fails to read.
  test::WriteFile(dir / "a" / "cut.jww", good.substr(0, good.size() - 40));
  WriteDrawing(dir / "a" / "renamed.jws");  // a JWW drawing whatever its name
  // Of these five inputs a/good.jww and renamed.jws are written; cut.jww, missing.jww and
  // b/good.jww, whose output name a/good.jww already takes, fail.
  const Words inputs = {test::U8(dir / "a" / "good.jww"), test::U8(dir / "a" / "cut.jww"),
                        test::U8(dir / "a" / "missing.jww"), test::U8(dir / "b" / "good.jww"),
                        test::U8(dir / "a" / "renamed.jws")};
  const fs::path out = dir / "out";

  // Each output keeps its input's name; what is written decides the extension.
  struct {
    const char* command;
    const char* ext;
    bool says_unreferenced;
  } commands[] = {{"convert", ".jww", true},
                  {"strip-points", ".jww", true},
                  {"render", ".svg", false},
                  {"to-dxf", ".dxf", true}};
  for (const auto& [command, ext, says_unreferenced] : commands) {
    SCOPED_TRACE(command);
    fs::remove_all(out);
    // A dry run writes nothing, not even the folder.
    Words args = {command, "--output-dir", test::U8(out), "--jobs", "3", "--dry-run"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    RunResult dry = Jwwkit(args);
    // Any failed input makes the exit code 1, even in a dry run.
    EXPECT_EQ(dry.rc, 1);
    EXPECT_TRUE(Has(dry.out, "5 files: 2 would be written, 3 failed")) << dry.out;
    // render is not expected to report left-out definitions; the other commands are.
    EXPECT_EQ(Has(dry.out, "would leave out 1 block definition"), says_unreferenced) << dry.out;
    EXPECT_FALSE(fs::exists(out));

    // args is command, --output-dir, out, --jobs, 3, --dry-run, then the five inputs; removing the
    // last input and index 5 and putting the input back drops only --dry-run and keeps the input
    // order.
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
    const std::string good_out = test::ReadFile(out / (std::string("good") + ext));
    if (std::string(ext) == ".jww") {
      EXPECT_EQ(test::Describe(ReadBack(out / "good.jww")).front(), "L1");
    } else {
      // An SVG must be complete up to </svg>, and a DXF must contain EOF.
      EXPECT_TRUE(Has(good_out, ext == std::string(".svg") ? "</svg>" : "EOF")) << good_out;
    }
    EXPECT_TRUE(fs::exists(out / (std::string("renamed") + ext)));
    // renamed.jws is written as renamed plus the extension of the output kind, not under its own
    // extension.
    EXPECT_FALSE(fs::exists(out / "renamed.jws"));
    EXPECT_FALSE(fs::exists(out / (std::string("cut") + ext)));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(out))
      files += e.is_regular_file() ? 1 : 0;
    // Exactly the two good inputs became regular files in the output folder.
    EXPECT_EQ(files, 2u);

    // A second run finds the outputs there: each is refused without --force.
    RunResult again = Jwwkit({command, "--output-dir", test::U8(out), inputs[0]});
    EXPECT_EQ(again.rc, 1);
    EXPECT_TRUE(Has(again.err, "exists (use --force")) << again.err;
  }
  // Zero jobs is wrong usage.
  RunResult bad = Jwwkit({"convert", "--output-dir", test::U8(out), "--jobs", "0", inputs[0]});
  EXPECT_EQ(bad.rc, 2);
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search restarts one past each match, so overlapping matches count: "aaa" occurs twice in
  // "aaaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The line of text that holds part, or empty.
std::string LineWith(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  if (at == std::string::npos) return "";
  // When part is on the first line, rfind gives npos and npos + 1 wraps to 0; on the last line end
  // is npos and substr takes the rest of the text.
  const size_t start = text.rfind('\n', at) + 1, end = text.find('\n', at);
  return text.substr(start, end - start);
}

// Drawing on paper code 12: group 1 "walls" at 1/50 shown only, its layer 2
// "doors" hidden and holding L1 and the text T4; L5 on [0](0). Definition 1
// "def" (L11) is inserted by B6 and by definition 2 "spare" (L21 and the
// insert), which no insert reaches.
void WriteLayeredDrawing(const fs::path& path) {
  TJwwData d;
  test::NewDrawing(d);
  // Paper code 12, which the text output is expected to show as 10000 × 7073 mm.
  d.Enthd.nZumen = 12;
  d.EntLgrp[1].aStrGLayName = u"walls";
  d.EntLgrp[1].anGLay = 1;
  d.EntLgrp[1].adScale = 50;
  // Layers are indexed across groups, 16 to a group, so group 1 layer 2 is 1 × 16 + 2 = 18.
  d.EntLay[18].aStrLayName = u"doors";
  // A layer state of 0 is expected to show as hidden, and a group state of 1 as display only.
  d.EntLay[18].aanLay = 0;
  test::AddLine(d, 1);
  test::AddText(d, 4, u"\u56f3");
  // Both L1 and the text go to group 1 layer 2, which gives that layer and its group the 2
  // entities the JSON expects.
  for (TEntJwwAttr* a : {&d.EntLine.back().att, &d.EntMoji.back().att}) {
    a->nGLayer = 1;
    a->nLayer = 2;
  }
  test::AddLine(d, 5);
  test::AddInsert(d, 6, 1);
  test::DefLine(test::AddDefinition(d, 1, u"def"), 11);
  TEntJwwBlockDef& spare = test::AddDefinition(d, 2, u"spare");
  test::DefLine(spare, 21);
  // A copy of the drawing's insert B6, so definition 1 is inserted twice ("inserts":2) even though
  // "spare" itself is inserted by nothing.
  spare.mBlock.push_back(d.EntBlock.back());
  spare.mNo.push_back({kEntBlock, spare.mBlockN++});
  // N is kept equal to the length of the definition's order list.
  spare.N = static_cast<int32_t>(spare.mNo.size());
  d.MakeBlockTree();
  d.KeepUnreferencedBlocks = true;
  ASSERT_TRUE(d.FileOut(platform::PathToU16(path), 700));
}

// JWC drawing: layer (1) of group 0 hidden with a line, group 2 not editable
// with a text on its layer 5, group 3 at 1/20.
void WriteLayeredJwc(const fs::path& path) {
  TJwcData d;
  d.DataDefaultSet();
  d.Enthd.psize = 99;  // file unit 1 mm: coordinates read back as built
  d.Enthd.dataUnit = 1.0f;
  // Clearing dispF hides layer 1 of group 0, and clearing srchF makes group 2 display only, as the
  // expected JSON shows.
  d.EntLay[1].dispF = 0;
  d.EntLgrp[2].srchF = 0;
  d.EntLgrp[3].scale = 20;
  ASSERT_TRUE(d.AddEntPre());
  ASSERT_TRUE(d.AddEntLine({.ly = 1, .co = 1, .tp = 1, .px2 = 100, .py2 = 50}));
  ASSERT_TRUE(
      d.AddEntMoji({.lg = 2, .ly = 5, .mn = 1, .py1 = 10, .px2 = 20, .py2 = 10, .ps = u"abc"}));
  ASSERT_TRUE(d.AddEntPost());
  ASSERT_TRUE(d.FileOut(platform::PathToU16(path)));
}

TEST(CliInfo, ListsLayersBlocksAndTexts) {
  test::TempDir dir;
  WriteLayeredDrawing(dir / "d.jww");
  WriteLayeredJwc(dir / "d.jwc");
  // The sample command writes a JWK symbol because of the .jwk name.
  ASSERT_EQ(Jwwkit({"sample", test::U8(dir / "s.jwk")}).rc, 0);
  const std::string all[] = {"--layers", "--blocks", "--texts"};
  struct {
    const char* file;
    bool json;
    Words parts;  // each in the output
  } cases[] = {
      {"d.jww",
       true,
       {"{\"group\":1,\"name\":\"walls\",\"state\":\"display only\",\"scale\":50,"
        "\"entities\":2,\"layers\":[{\"layer\":0,\"name\":\"\",\"state\":\"display only\","
        "\"entities\":0},{\"layer\":1,\"name\":\"\",\"state\":\"display only\",\"entities\":0},"
        "{\"layer\":2,\"name\":\"doors\",\"state\":\"hidden\",\"entities\":2},",
        "{\"group\":0,\"name\":\"\",\"state\":\"editable\",\"scale\":1,\"entities\":2,",
        "\"blocks\":[{\"number\":1,\"name\":\"def\",\"entities\":1,\"referenced\":true,"
        "\"inserts\":2},{\"number\":2,\"name\":\"spare\",\"entities\":2,\"referenced\":false,"
        "\"inserts\":0}]",
        "\"texts\":[{\"x\":4,\"y\":0,\"group\":1,\"layer\":2,\"text\":\"\xe5\x9b\xb3\"}]}\n"}},
      {"d.jww",
       false,
       {"paper: 10000 \xc3\x97 7073 mm\n", "scales: [0] 1/1, [1] 1/50, [2] 1/1,",
        "(4.000, 0.000) [1](2) \xe5\x9b\xb3\n"}},
      {"d.jwc",
       true,
       {"{\"group\":0,\"name\":\"\",\"state\":\"editable\",\"scale\":1,\"entities\":1,"
        "\"layers\":[{\"layer\":0,\"name\":\"\",\"state\":\"editable\",\"entities\":0},"
        "{\"layer\":1,\"name\":\"\",\"state\":\"hidden\",\"entities\":1},",
        "{\"group\":2,\"name\":\"\",\"state\":\"display only\",\"scale\":1,\"entities\":1,",
        "{\"group\":3,\"name\":\"\",\"state\":\"editable\",\"scale\":20,",
        "\"blocks\":[],\"texts\":[{\"x\":0,\"y\":10,\"group\":2,\"layer\":5,\"text\":\"abc\"}]}"}},
      {"s.jwk", true, {"\"layer_groups\":[],\"blocks\":[],\"texts\":[{\"x\":-90,\"y\":45,"}},
      {"s.jwk", false, {"layers: none (a JWK symbol has no layers)\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.json ? " --json" : ""));
    Words args = {"info", test::U8(dir / c.file)};
    args.insert(args.end(), std::begin(all), std::end(all));
    if (c.json) args.push_back("--json");
    RunResult r = Jwwkit(args);
    ASSERT_EQ(r.rc, 0) << r.err;
    for (const std::string& part : c.parts)
      EXPECT_TRUE(Has(r.out, part)) << part << "\n" << r.out;
    // The text form for d.jww is checked line by line: group 1's line must carry both its state
    // and its scale.
    if (!c.json && std::string(c.file) == "d.jww") {
      EXPECT_TRUE(Has(LineWith(r.out, "[1] walls"), "display only")) << r.out;
      EXPECT_TRUE(Has(LineWith(r.out, "[1] walls"), "1/50")) << r.out;
      EXPECT_TRUE(Has(LineWith(r.out, "(2) doors"), "hidden")) << r.out;
      EXPECT_TRUE(Has(LineWith(r.out, "spare"), "(not referenced)")) << r.out;
    }
  }

  // Real drawings: every definition and layer is listed, and the unreferenced
  // ones are the ones the summary counts.
  const fs::path corpus = test::CorpusDir();
  // The built drawings have already been checked by now, so only the corpus part is skipped.
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  RunResult drawing =
      Jwwkit({"info", "--json", "--layers", "--blocks", test::U8(corpus / "sample.jww")});
  ASSERT_EQ(drawing.rc, 0) << drawing.err;
  // The sample drawing lists 20 definitions and 16 groups of 16 layers each, 256 layers in all.
  EXPECT_EQ(CountOf(drawing.out, "{\"number\":"), 20u);
  EXPECT_EQ(CountOf(drawing.out, "{\"group\":"), 16u);
  EXPECT_EQ(CountOf(drawing.out, "{\"layer\":"), 256u);
  RunResult figure = Jwwkit({"info", "--blocks", test::U8(corpus / "jws081.jws")});
  ASSERT_EQ(figure.rc, 0) << figure.err;
  // Only one of the figure's 28 definitions is referenced, and each of the other 27 is marked in
  // the list.
  EXPECT_TRUE(Has(figure.out, "block definitions: 28 (1 referenced, 27 not referenced)\n"))
      << figure.out;
  EXPECT_EQ(CountOf(figure.out, "(not referenced)"), 27u);
}

TEST(CliSample, WritesTheKindItsNameSays) {
  test::TempDir dir;
  struct {
    const char* name;
    const char* kind;
  } cases[] = {{"s.jww", "JWW drawing, version 700"},
               {"s.jws", "JWS figure, version 700"},
               {"s.jwc", "JWC drawing"},
               {"S.JWK", "JWK symbol"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The kind written follows the name's extension, regardless of case, as S.JWK shows.
    RunResult r = Jwwkit({"sample", test::U8(dir / c.name)});
    ASSERT_EQ(r.rc, 0) << r.err;
    RunResult info = Jwwkit({"info", "--texts", test::U8(dir / c.name)});
    ASSERT_EQ(info.rc, 0) << info.err;
    EXPECT_TRUE(Has(info.out, std::string(": ") + c.kind + "\n")) << info.out;
    // Every kind holds the same sample content, so the extents and the text line are the same for
    // all four.
    EXPECT_TRUE(Has(info.out, "extents: (-100.000, -60.000) - (100.000, 60.000) mm\n")) << info.out;
    EXPECT_TRUE(Has(info.out, "(-90.000, 45.000) [0](0) jwwkit sample\n")) << info.out;
  }
  for (const char* name : {"s.txt", "s"}) {
    RunResult r = Jwwkit({"sample", test::U8(dir / name)});
    // A name with another extension or none is refused as usage, and no file is created.
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(Has(r.err, "none of .jww, .jws, .jwc or .jwk")) << r.err;
    EXPECT_FALSE(fs::exists(dir / name));
  }
}

}  // namespace
}  // namespace jwwkit
