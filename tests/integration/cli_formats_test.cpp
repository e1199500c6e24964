// jwwkit on JWS figures, JWC drawings and JWK symbols, and on the corpus.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "jww/drawing_summary.h"
#include "jww/point_removal.h"
#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

using test::Jwwkit;
using test::RunResult;

UString U(const fs::path& p) {
  return platform::PathToU16(p);
}

// Value put in a point's fl field to mark it temporary; DescribeFigure shows such a point with a
// trailing t, as P1t and P11t.
constexpr int32_t kTemporary = 8;

// Figure with base point (5, 5): line L0, points P1t P2, text T3, insert of
// "def" (L10, P11t, P12) at (100, 0); the definition's line reaches x 120.
void WriteFigure(const fs::path& path) {
  TJwsData d;
  d.DataDefaultSet();
  d.Enthd.BasePoint_x = d.Enthd.BasePoint_y = 5;
  // Entities and definitions are added between AddEntPre and AddEntPost; the definition comes
  // first so that AddBlkLine and AddBlkTen can fill it by its index 0.
  ASSERT_TRUE(d.AddEntPre());
  ASSERT_TRUE(d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"def"}));
  ASSERT_TRUE(d.AddBlkLine(0, {.co = 1, .tp = 1, .px1 = 10, .px2 = 20}));
  ASSERT_TRUE(d.AddBlkTen(0, {.co = 1, .fl = kTemporary, .px = 11, .pb = 1}));
  ASSERT_TRUE(d.AddBlkTen(0, {.co = 1, .px = 12, .pb = 1}));
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px2 = 10, .py2 = 30}));
  ASSERT_TRUE(d.AddEntTen({.co = 1, .fl = kTemporary, .px = 1, .py = -1, .pb = 1}));
  ASSERT_TRUE(d.AddEntTen({.co = 1, .px = 2, .py = -2, .pb = 1}));
  ASSERT_TRUE(d.AddEntMoji(MojiArgs{.co = 1,
                                    .tp = 1,
                                    .ms = 1,
                                    .px1 = 3,
                                    .px2 = 13,
                                    .pw = 2,
                                    .ph = 2,
                                    .pf = u"MS Mincho",
                                    .ps = u"fig"}));
  // The insert sits at x 100, and the definition's line runs from x 10 to x 20, so the placed line
  // ends at 100 + 20 = 120, the max_x that info is expected to report.
  ASSERT_TRUE(d.AddEntBlock({.co = 1, .tp = 1, .px = 100, .pbx = 1, .pby = 1}));
  ASSERT_TRUE(d.AddEntPost());
  // Written as version 600, which info and strip-points are expected to keep; on failure the
  // reason comes from LastError().detail.
  ASSERT_TRUE(d.FileOut(U(path), 600)) << d.LastError().detail;
}

// The order words of a figure's drawing and definitions, for comparisons.
Words DescribeFigure(const TJwsData& d) {
  // Words for the drawing in EntNo order, then each definition as "def N" followed by its own
  // words; the figure from WriteFigure gives L0 P1t P2 T3 B100 def 0 L10 P11t P12.
  Words w = test::DescribeList(d.EntNo, test::Lists{d.EntLine, d.EntEnko, d.EntTen, d.EntMoji,
                                                    d.EntSunpo, d.EntSolid, d.EntBlock});
  for (int32_t i = 0; i < d.EntBlockDefN; ++i) {
    const TEntJwwBlockDef& b = d.EntBlockDef[static_cast<size_t>(i)];
    w.push_back("def " + std::to_string(b.nNumber));
    for (std::string& s : test::Describe(b))
      w.push_back(std::move(s));
  }
  return w;
}

Words WithoutPoints(Words w) {
  // Drops every word that starts with P, so a list with points and one without can be compared;
  // each word is assumed to be non-empty.
  std::erase_if(w, [](const std::string& s) { return s[0] == 'P'; });
  return w;
}

TEST(CliFormats, JwsFigure) {
  test::TempDir dir;
  const fs::path in = dir / "figure.bin";  // told by content, not by name
  WriteFigure(in);

  // The JSON output is checked by substring, one group of fields at a time, so the order of the
  // fields is part of what is tested.
  RunResult info = Jwwkit({"info", "--json", in.string()});
  ASSERT_EQ(info.rc, 0) << info.err;
  EXPECT_NE(info.out.find("\"format\":\"JWS\",\"version\":600,"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("\"drawing\":{\"lines\":1,\"arcs\":0,\"points\":2,"
                          "\"temporary_points\":1,\"texts\":1,\"dimensions\":0,\"solids\":0,"
                          "\"inserts\":1}"),
            std::string::npos)
      << info.out;
  // The definition's line placed at x 100 reaches 120; no paper for a figure.
  EXPECT_NE(info.out.find("\"extents\":{\"min_x\":0,\"min_y\":-2,\"max_x\":120,\"max_y\":30},"
                          "\"paper\":null,\"fonts\":[\"MS Mincho\"]}"),
            std::string::npos)
      << info.out;

  // Each option set with the words strip-points should leave: by default the temporary P1t and
  // P11t go (2 points, 1 of them in the drawing), --all removes all four points, and --blocks-only
  // removes only P11t from the definition.
  struct {
    std::vector<std::string> options;
    Words expected;
    const char* said;
  } cases[] = {
      {{}, {"L0", "P2", "T3", "B100", "def 0", "L10", "P12"}, "removed 2 points (1 in the drawing"},
      {{"--all"}, {"L0", "T3", "B100", "def 0", "L10"}, "removed 4 points"},
      {{"--blocks-only"},
       {"L0", "P1t", "P2", "T3", "B100", "def 0", "L10", "P12"},
       "removed 1 point (0 in the drawing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    const fs::path out = dir / "out.jws";
    // --force because out.jws is left by the previous case and is written again.
    std::vector<std::string> args = {"strip-points", in.string(), out.string(), "--force"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult r = Jwwkit(args);
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    TJwsData back;
    ASSERT_TRUE(back.FileIn(U(out)));
    // Removing points does not change the version the figure was written with.
    EXPECT_EQ(back.Enthd.jwVer, 600);
    EXPECT_EQ(DescribeFigure(back), c.expected);
  }

  // JWS's version rule: 300 is written as 351; texts to UTF-16.
  RunResult conv = Jwwkit({"convert", in.string(), (dir / "v.jws").string(), "--version", "300",
                           "--encoding", "utf16"});
  ASSERT_EQ(conv.rc, 0) << conv.err;
  // Asking for 300 yields 351, and the message names both the written and the read version.
  EXPECT_NE(conv.out.find("JWS figure, version 351, read as version 600"), std::string::npos)
      << conv.out;
  TJwsData v;
  ASSERT_TRUE(v.FileIn(U(dir / "v.jws")));
  EXPECT_EQ(v.Enthd.jwVer, 351);
  EXPECT_TRUE(v.MojiEncode);
  // A conversion keeps every point, temporary or not, so the list matches the figure as it was
  // built.
  EXPECT_EQ(DescribeFigure(v),
            (Words{"L0", "P1t", "P2", "T3", "B100", "def 0", "L10", "P11t", "P12"}));
}

// A JWC drawing or JWK symbol: line, two points, text.
template <typename Doc>
void WriteFixed(const fs::path& path) {
  Doc d;
  d.DataDefaultSet();
  // The branch is compiled only for TJwcData, so TJwkData needs no psize or dataUnit fields.
  if constexpr (std::is_same_v<Doc, TJwcData>) {
    // A paper code without a width of its own makes the file unit 1 mm, so the
    // coordinates read back exactly as they were built.
    d.Enthd.psize = 99;
    d.Enthd.dataUnit = 1.0f;
  }
  ASSERT_TRUE(d.AddEntPre());
  ASSERT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px2 = 100, .py2 = 50}));
  ASSERT_TRUE(d.AddEntTen({.co = 1, .px = 10, .py = 20}));
  ASSERT_TRUE(d.AddEntTen({.co = 1, .px = 30, .py = -40}));
  ASSERT_TRUE(d.AddEntMoji({.mn = 1, .py1 = 10, .px2 = 20, .py2 = 10, .ps = u"abc"}));
  ASSERT_TRUE(d.AddEntPost());
  // No version argument is passed here; these formats report "version":null in info.
  ASSERT_TRUE(d.FileOut(U(path)));
}

// Runs one fixed-format file through info (JSON and text), an unchanged convert, strip-points with
// and without --all, refused options and a cut copy; format is the JSON format value, description
// the kind named in messages, and paper the raw JSON paper value.
template <typename Doc>
void CheckFixedFormat(const char* format, const char* description, const char* paper) {
  test::TempDir dir;
  // The .dat name says nothing of the kind, so every command must tell it from the content.
  const fs::path in = dir / "in.dat";
  WriteFixed<Doc>(in);
  const std::string original = test::ReadFile(in);

  RunResult info = Jwwkit({"info", "--json", in.string()});
  ASSERT_EQ(info.rc, 0) << info.err;
  EXPECT_NE(info.out.find(std::string("\"format\":\"") + format + "\",\"version\":null,"),
            std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("\"drawing\":{\"lines\":1,\"arcs\":0,\"points\":2,"
                          "\"temporary_points\":0,\"texts\":1,"),
            std::string::npos)
      << info.out;
  // The line from (0, 0) to (100, 50) and the points (10, 20) and (30, -40) give min_y -40 from
  // the second point and max_x 100 and max_y 50 from the line's end.
  EXPECT_NE(info.out.find("\"extents\":{\"min_x\":0,\"min_y\":-40,\"max_x\":100,\"max_y\":50},"
                          "\"paper\":" +
                          std::string(paper) + ",\"fonts\":[]}"),
            std::string::npos)
      << info.out;
  RunResult text = Jwwkit({"info", in.string()});
  EXPECT_NE(text.out.find(std::string(": ") + description + "\n"), std::string::npos) << text.out;

  // Written back unchanged.
  const fs::path same = dir / "same.dat";
  RunResult conv = Jwwkit({"convert", in.string(), same.string()});
  ASSERT_EQ(conv.rc, 0) << conv.err;
  // A convert with no options must give back the very same bytes.
  EXPECT_TRUE(test::ReadFile(same) == original);

  // No temporary mark: without --all nothing goes, and the output says why.
  const fs::path kept = dir / "kept.dat";
  RunResult none = Jwwkit({"strip-points", in.string(), kept.string()});
  ASSERT_EQ(none.rc, 0) << none.err;
  EXPECT_NE(
      none.out.find("removed 0 points: a " + std::string(description) + " has no temporary points"),
      std::string::npos)
      << none.out;
  // With nothing to remove, the output is still byte for byte the input.
  EXPECT_TRUE(test::ReadFile(kept) == original);

  const fs::path all = dir / "all.dat";
  RunResult strip = Jwwkit({"strip-points", "--all", in.string(), all.string()});
  ASSERT_EQ(strip.rc, 0) << strip.err;
  EXPECT_NE(strip.out.find("removed 2 points"), std::string::npos) << strip.out;
  Doc back;
  ASSERT_TRUE(back.FileIn(U(all)));
  // Only the two points are gone; the line and the text, with its string, read back as built.
  EXPECT_EQ(back.tenN, 0);
  EXPECT_EQ(back.lineN, 1);
  EXPECT_EQ(back.mojiN, 1);
  EXPECT_EQ(back.EntMoji[0].s, u"abc");

  // Options the format has no use for are refused before anything is written.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", in.string(), (dir / "x").string(), "--version", "600"},
        std::vector<std::string>{"convert", in.string(), (dir / "x").string(), "--encoding",
                                 "ansi"},
        std::vector<std::string>{"strip-points", in.string(), (dir / "x").string(), "--encoding",
                                 "utf16"}}) {
    RunResult r = Jwwkit(args);
    // Exit code 2 marks wrong usage, as against 1 for a file that cannot be read or written.
    EXPECT_EQ(r.rc, 2) << args[0] << " " << args[3];
    EXPECT_NE(r.err.find(std::string("is a ") + description), std::string::npos) << r.err;
    // The first newline is the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "x"));
  }

  // Cut short: one line saying where, no output.
  test::WriteFile(dir / "cut.dat", original.substr(0, original.size() - 5));
  for (const char* cmd : {"info", "convert"}) {
    // info takes only the file, while convert also needs an output path.
    RunResult r = cmd == std::string("info")
                      ? Jwwkit({"info", (dir / "cut.dat").string()})
                      : Jwwkit({cmd, (dir / "cut.dat").string(), (dir / "x").string()});
    // A file that cannot be read gives exit code 1, with a message naming the file and the byte
    // where reading stopped.
    EXPECT_EQ(r.rc, 1) << cmd;
    EXPECT_NE(r.err.find("cut.dat: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" at byte "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "x"));
  }
}

TEST(CliFormats, JwcDrawing) {
  CheckFixedFormat<TJwcData>("JWC", "JWC drawing", "{\"width\":1189,\"height\":841}");
}

TEST(CliFormats, JwkSymbol) {
  // A JWK symbol reports no paper, so the expected JSON value is null.
  CheckFixedFormat<TJwkData>("JWK", "JWK symbol", "null");
}

std::string Num(double v) {
  char buf[40];
  // Shortest text that reads back as the same double, so -148.5 gives "-148.5" and -210 gives
  // "-210"; the test expects the JSON extents in this form.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(CliFormats, CorpusDrawingExtentsTakeInEveryInsert) {
  const fs::path corpus = test::CorpusDir();
  if (corpus.empty() || !fs::exists(corpus / "sample.jww")) GTEST_SKIP() << "no corpus";
  RunResult info = Jwwkit({"info", "--json", (corpus / "sample.jww").string()});
  ASSERT_EQ(info.rc, 0) << info.err;
  TJwwData d;
  ASSERT_TRUE(d.FileIn(U(corpus / "sample.jww")));
  // The library's own summary of the same file, compared both with the hand-measured bounds and
  // with the CLI's JSON.
  const JwwDrawingSummary s = SummarizeDrawing(d);
  // Measured by hand through the insert tree: (-210, -148.5) - (210, 148.5).
  EXPECT_NEAR(s.MinX, -210, 1e-9);
  EXPECT_NEAR(s.MinY, -148.5, 1e-9);
  EXPECT_NEAR(s.MaxX, 210, 1e-9);
  EXPECT_NEAR(s.MaxY, 148.5, 1e-9);
  EXPECT_NE(info.out.find("\"extents\":{\"min_x\":" + Num(s.MinX) + ",\"min_y\":" + Num(s.MinY) +
                          ",\"max_x\":" + Num(s.MaxX) + ",\"max_y\":" + Num(s.MaxY) +
                          "},\"paper\":{\"width\":420,\"height\":297},\"fonts\":["),
            std::string::npos)
      << info.out;
}

// Every definition referenced and numbered 0, 1, 2, ...: the writer has nothing
// to leave out or renumber.
bool WrittenAsRead(const TJwsData& d) {
  // Fails at the first definition that is not referenced or whose number differs from its index;
  // numbers 0, 2 fail at i = 1, and a figure with no definitions passes.
  for (int32_t i = 0; i < d.EntBlockDefN; ++i) {
    const TEntJwwBlockDef& b = d.EntBlockDef[static_cast<size_t>(i)];
    if (!b.ref_flag || b.nNumber != static_cast<uint32_t>(i)) return false;
  }
  return true;
}

TEST(CliFormats, CorpusFiguresConvertAndLoseOnlyTheirPoints) {
  const fs::path corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  test::TempDir dir;
  int figures = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    // Only .jws files in the corpus folder are taken.
    if (entry.path().extension() != ".jws") continue;
    ++figures;
    const fs::path in = entry.path();
    SCOPED_TRACE(in.filename().string());
    const fs::path once = dir / "once.jws", twice = dir / "twice.jws", none = dir / "none.jws";
    RunResult r = Jwwkit({"convert", in.string(), once.string(), "--force"});
    ASSERT_EQ(r.rc, 0) << r.err;
    TJwsData original;
    ASSERT_TRUE(original.FileIn(U(in)));
    // A figure with nothing to leave out or renumber must convert to the same bytes; any other
    // figure must at least be stable, with a second conversion equal to the first.
    if (WrittenAsRead(original)) {
      EXPECT_TRUE(test::ReadFile(once) == test::ReadFile(in));
    } else {
      r = Jwwkit({"convert", once.string(), twice.string(), "--force"});
      ASSERT_EQ(r.rc, 0) << r.err;
      EXPECT_TRUE(test::ReadFile(twice) == test::ReadFile(once));
    }

    r = Jwwkit({"strip-points", "--all", in.string(), none.string(), "--force"});
    ASSERT_EQ(r.rc, 0) << r.err;
    TJwsData kept, stripped;
    // The stripped file is compared with the converted copy rather than the input, since the
    // writer may have left out or renumbered definitions in both.
    ASSERT_TRUE(kept.FileIn(U(once)));
    ASSERT_TRUE(stripped.FileIn(U(none)));
    const Words after = DescribeFigure(stripped);
    // A list that is unchanged by WithoutPoints holds no point at all.
    EXPECT_EQ(after, WithoutPoints(after));  // no point anywhere
    EXPECT_EQ(after, WithoutPoints(DescribeFigure(kept)));
    EXPECT_EQ(stripped.Enthd.BasePoint_x, kept.Enthd.BasePoint_x);
    EXPECT_EQ(stripped.Enthd.BasePoint_y, kept.Enthd.BasePoint_y);
    EXPECT_EQ(stripped.Enthd.jwVer, kept.Enthd.jwVer);
    // Lists other than points, entity by entity.
    EXPECT_EQ(stripped.EntLineN, kept.EntLineN);
    EXPECT_EQ(stripped.EntMojiN, kept.EntMojiN);
    EXPECT_EQ(stripped.EntBlockN, kept.EntBlockN);
    // ASSERT because the loop below indexes both lists up to kept's count.
    ASSERT_EQ(stripped.EntBlockDefN, kept.EntBlockDefN);
    for (int32_t i = 0; i < kept.EntBlockDefN; ++i) {
      const TEntJwwBlockDef &a = stripped.EntBlockDef[static_cast<size_t>(i)],
                            &b = kept.EntBlockDef[static_cast<size_t>(i)];
      EXPECT_EQ(a.strName, b.strName);
      // Every point is gone from each definition as well as from the drawing.
      EXPECT_EQ(a.mTenN, 0);
      EXPECT_EQ(a.mLineN, b.mLineN);
      for (int32_t k = 0; k < b.mLineN; ++k) {
        EXPECT_EQ(a.mLine[k].start_x, b.mLine[k].start_x);
        EXPECT_EQ(a.mLine[k].end_y, b.mLine[k].end_y);
      }
    }
  }
  // At least one figure must have been found, so a corpus without .jws files fails instead of
  // passing with no checks.
  EXPECT_GT(figures, 0);
}

}  // namespace
}  // namespace jwwkit
