// jwwkit to-dxf: the four kinds of input, its options, and the files it must
// not write.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "formats/jwc_data.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

using test::Jwwkit;
using test::RunResult;

// Writes in.jww into a fresh temporary folder before each test, holding a line, a temporary point
// and a text; these three entities give the "3 entities" report.
class ToDxf : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    TJwwData d;
    test::NewDrawing(d);
    test::AddLine(d, 1);
    test::AddPoint(d, 2, true);
    test::AddText(d, 3, u"text");
    ASSERT_TRUE(d.FileOut(platform::PathToU16(In()), 700));
  }
  fs::path In() const { return dir_ / "in.jww"; }
  // P gives a file in the test folder as a UTF-8 string, the form in which the tool's arguments
  // are passed.
  std::string P(const char* name) const { return test::U8(dir_ / name); }
  test::TempDir tmp_;
  fs::path dir_;
};

TEST_F(ToDxf, WritesEveryVersionAndSaysWhat) {
  // Each DXF version is checked by the version string it must put in the file, and the name HOJO
  // must appear in every output.
  for (const char* v : {"r12", "2000", "2007"}) {
    const std::string out = P((std::string(v) + ".dxf").c_str());
    const RunResult r = Jwwkit({"to-dxf", test::U8(In()), out, "--dxf-version", v, "--space",
                                "paper", "--layer-names", "number"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("3 entities"), std::string::npos) << r.out;
    const std::string dxf = test::ReadFile(out);
    const char* acad = std::string(v) == "r12"    ? "AC1009"
                       : std::string(v) == "2000" ? "AC1015"
                                                  : "AC1021";
    EXPECT_NE(dxf.find(acad), std::string::npos) << v;
    EXPECT_NE(dxf.find("HOJO"), std::string::npos);
  }
  // A JWC drawing goes the same way.
  TJwcData jwc;
  // The JWC drawing gets one line added between AddEntPre and AddEntPost; fields not named in the
  // initializer are zero.
  jwc.DataDefaultSet();
  ASSERT_TRUE(jwc.AddEntPre());
  ASSERT_TRUE(jwc.AddEntLine({.ly = 1, .co = 1, .tp = 1, .px2 = 10, .py2 = 10}));
  ASSERT_TRUE(jwc.AddEntPost());
  ASSERT_TRUE(jwc.FileOut(platform::PathToU16(dir_ / "in.jwc")));
  const RunResult r = Jwwkit({"to-dxf", P("in.jwc"), P("jwc.dxf")});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("JWC drawing: 1 entities"), std::string::npos) << r.out;
}

TEST_F(ToDxf, RefusesWhatItCannotDo) {
  // Each option value is one the tool cannot use, and every case must end with exit code 2 and no
  // out.dxf. For example, point size 0 and nan both fail, and for --frame-paper one number alone
  // and a zero width are both refused.
  struct Case {
    std::vector<std::string> extra;
    int rc;
  } cases[] = {
      {{"--dxf-version", "14"}, 2},    {{"--space", "sheet"}, 2},
      {{"--base-group", "16"}, 2},     {{"--base-group", "1.5"}, 2},
      {{"--layer-names", "x"}, 2},     {{"--points", "star"}, 2},
      {{"--point-size", "0"}, 2},      {{"--point-size", "nan"}, 2},
      {{"--text-styles", "bold"}, 2},  {{"--frame-paper", "420"}, 2},
      {{"--frame-paper", "0x297"}, 2}, {{"--colour"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"to-dxf", test::U8(In()), P("out.dxf")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = Jwwkit(args);
    EXPECT_EQ(r.rc, c.rc) << c.extra[0];
    EXPECT_FALSE(fs::exists(dir_ / "out.dxf")) << c.extra[0];
  }
  // An existing output stays without --force.
  test::WriteFile(dir_ / "old.dxf", "old");
  EXPECT_EQ(Jwwkit({"to-dxf", test::U8(In()), P("old.dxf")}).rc, 2);
  EXPECT_EQ(test::ReadFile(dir_ / "old.dxf"), "old");
  // With --force the same file is replaced, which shows the refusal above came from the existing
  // output and not from the input.
  EXPECT_EQ(Jwwkit({"to-dxf", test::U8(In()), P("old.dxf"), "--force"}).rc, 0);
  EXPECT_NE(test::ReadFile(dir_ / "old.dxf"), "old");
}

// A drawing that cannot be read completely writes no DXF, and an existing
// one stays as it was.
TEST_F(ToDxf, ACutDrawingWritesNothing) {
  // Dropping 20 bytes makes the read fail partway; the tool must exit with 1 and name the input.
  const std::string whole = test::ReadFile(In());
  test::WriteFile(dir_ / "cut.jww", whole.substr(0, whole.size() - 20));
  RunResult r = Jwwkit({"to-dxf", P("cut.jww"), P("cut.dxf")});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("cut.jww"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "cut.dxf"));
  test::WriteFile(dir_ / "cut.dxf", "old");
  // --force does not change this: the read fails before anything is written to cut.dxf.
  r = Jwwkit({"to-dxf", P("cut.jww"), P("cut.dxf"), "--force"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(test::ReadFile(dir_ / "cut.dxf"), "old");
}

// Drawings that each show their own "plan.png" (of a width of their own),
// exported in parallel into one folder: every DXF must name a copy that holds
// its own picture.
TEST_F(ToDxf, PicturesOfTheSameNameFromParallelExportsStayApart) {
  // Six drawings in separate folders each show a picture named plan.png, and one run with four
  // jobs exports them all into the shared out folder.
  constexpr int kDrawings = 6;
  std::vector<std::string> args = {"to-dxf", "--output-dir", P("out"), "--jobs", "4"};
  for (int i = 0; i < kDrawings; ++i) {
    const fs::path folder = dir_ / ("d" + std::to_string(i));
    fs::create_directories(folder);
    // The length 29 is passed because the string holds zero bytes that would otherwise end it.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x02\x08\x02\0\0\0", 29);
    png[19] = static_cast<char>(i + 1);  // the width tells the pictures apart
    test::WriteFile(folder / "plan.png", png);
    TJwwData d;
    test::NewDrawing(d);
    // A text in this form makes the export write an IMAGEDEF that names a copy of the picture.
    test::AddText(d, 1, u"^@BM" + platform::PathToU16(folder / "plan.png") + u",40,30");
    const fs::path in = folder / ("d" + std::to_string(i) + ".jww");
    ASSERT_TRUE(d.FileOut(platform::PathToU16(in), 700));
    args.push_back(test::U8(in));
  }
  const RunResult r = Jwwkit(args);
  ASSERT_EQ(r.rc, 0) << r.err;
  std::set<std::string> copies;
  for (int i = 0; i < kDrawings; ++i) {
    const std::string dxf = test::ReadFile(dir_ / "out" / ("d" + std::to_string(i) + ".dxf"));
    // The picture's file name, beside the DXF, is group 1 of the IMAGEDEF object.
    const size_t def = dxf.find("  0\r\nIMAGEDEF\r\n");
    ASSERT_NE(def, std::string::npos) << i;
    // The search starts at the IMAGEDEF, so the first group code 1 after it gives the file name;
    // adding 7 skips the CR LF, the code and the following CR LF.
    const size_t code = dxf.find("\r\n  1\r\n", def);
    ASSERT_NE(code, std::string::npos) << i;
    const size_t start = code + 7;
    const std::string copy = dxf.substr(start, dxf.find("\r\n", start) - start);
    copies.insert(copy);
    // The copy name is relative to the out folder; its byte at index 19 must hold this drawing's
    // own value, so no export picked up another drawing's picture.
    const std::string bytes = test::ReadFile(dir_ / "out" / platform::PathFromUtf8(copy));
    ASSERT_GT(bytes.size(), 19u) << copy;
    EXPECT_EQ(bytes[19], static_cast<char>(i + 1)) << copy;
  }
  // Six distinct names mean no two drawings share a copy.
  EXPECT_EQ(copies.size(), static_cast<size_t>(kDrawings));
}

// Every listed option must appear in the to-dxf help, and the tool's general help must mention
// to-dxf.
TEST(ToDxfHelp, DescribesEveryOption) {
  const RunResult r = Jwwkit({"to-dxf", "--help"});
  ASSERT_EQ(r.rc, 0);
  for (const char* o :
       {"--dxf-version", "--space", "--base-group", "--layer-names", "--points", "--point-size",
        "--no-expand-codes", "--no-expand-formatting", "--join-polylines", "--dimensions",
        "--text-styles", "--frame-paper", "--force"})
    EXPECT_NE(r.out.find(o), std::string::npos) << o;
  EXPECT_NE(Jwwkit({"--help"}).out.find("to-dxf"), std::string::npos);
}

}  // namespace
}  // namespace jwwkit
