/*
 * Tests how the reference list finds its file and reads its pairs. GetRefFileName reads the
 * REF_FILE line of Jw_win.jwf in the program folder into Shared().RefFileName, upper-cased.
 * RefFileOpen then finds that file and loads its name, TAB, value lines into Shared().RefList and
 * RefListN, which RefListFind searches. All of these are globals, so the fixture clears the name,
 * the drawing name and the list before and after each test.
 */
#include "driver/ref_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "driver/shared_values.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::TempDir;

// Text files in code page 932, as Jw_cad writes them.
void WriteCp932(const test::fs::path& path, UStringView text) {
  test::WriteFile(path, platform::Utf16ToCp932(text));
}

UString Folder(const test::fs::path& dir) {
  return platform::PathToU16(dir) + u"/";
}

class RefListTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Shared().RefFileName.clear();
    Shared().CurrentDrawingInfo.DrawInfoFileName.clear();
    RefListClear();
  }
};

TEST_F(RefListTest, RefFileNameFromJwf) {
  struct Case {
    const char* what;
    UString jwf;
    UString expected;
  } cases[] = {
      {"lower-case key, blanks around =", u"[Jw_win]\r\nFOO=1\r\nref_file = c:\\jww\\ref.txt\r\n",
       u"C:\\JWW\\REF.TXT"},
      {"no blanks, trimmed", u"  REF_FILE=  abc.txt \t\r\n", u"ABC.TXT"},
      {"END first", u"END\r\nREF_FILE=a.txt\r\n", u""},
      {"END after", u"REF_FILE=a.txt\r\nEND\r\n", u"A.TXT"},
      {"only the first line counts", u"REF_FILE=a.txt\nREF_FILE=b.txt\n", u"A.TXT"},
      {"two blanks before =", u"REF_FILE  = a.txt\r\n", u""},
      {"no equals sign", u"REF_FILE a.txt\r\n", u""},
      {"full-width letters upper-cased too", u"ref_file=ｒｅｆ参照.txt", u"ＲＥＦ参照.TXT"},
      {"no REF_FILE line", u"A=1\r\nB=2\r\n", u""},
  };
  // Leading blanks are allowed, the key matches in any case, and at most one blank may stand
  // before the equals sign. The value is trimmed and upper-cased, full-width letters included.
  // Only the first REF_FILE line counts, and an END line before it ends the search.
  for (const auto& c : cases) {
    TempDir app;
    WriteCp932(app / "Jw_win.jwf", c.jwf);
    // The name is global and would survive from the previous case.
    Shared().RefFileName.clear();
    GetRefFileName(Folder(app.path()));
    EXPECT_EQ(Shared().RefFileName, c.expected) << c.what;
  }
}

TEST_F(RefListTest, MissingJwfKeepsName) {
  TempDir app;
  // Without a .jwf file the name already held is kept.
  Shared().RefFileName = u"KEPT.TXT";
  GetRefFileName(Folder(app.path()));
  EXPECT_EQ(Shared().RefFileName, u"KEPT.TXT");
  // The program folder may come without its trailing separator.
  WriteCp932(app / "Jw_win.jwf", u"REF_FILE=x.txt\r\n");
  GetRefFileName(platform::PathToU16(app.path()));
  EXPECT_EQ(Shared().RefFileName, u"X.TXT");
}

TEST_F(RefListTest, NameWithoutFolderBesideProgramThenDrawing) {
  TempDir app, drawings, other;
  WriteCp932(app / "Jw_win.jwf", u"ref_file = ref.txt\r\n");
  WriteCp932(app / "REF.TXT", u"%%WHERE\tprogram\r\n");
  WriteCp932(drawings / "REF.TXT", u"%%WHERE\tdrawing\r\n");
  const UString app_path = Folder(app.path());

  GetRefFileName(app_path);
  RefFileOpen(app_path);  // start-up: no drawing read yet
  ASSERT_NE(RefListFind(u"%%WHERE"), nullptr);
  EXPECT_EQ(*RefListFind(u"%%WHERE"), u"program");

  Shared().CurrentDrawingInfo.DrawInfoFileName = Folder(drawings.path()) + u"plan.jww";
  // A name without a folder is looked for beside the drawing once a drawing has been read, and
  // beside the program before that.
  RefFileOpen(app_path);  // after a read: beside the drawing
  ASSERT_EQ(Shared().RefListN, 1);
  EXPECT_EQ(*RefListFind(u"%%WHERE"), u"drawing");

  // A drawing folder without the file: an empty list, not the program's file.
  Shared().CurrentDrawingInfo.DrawInfoFileName = Folder(other.path()) + u"plan.jww";
  // The program folder is not tried as a fallback; the list is simply emptied.
  RefFileOpen(app_path);
  EXPECT_EQ(Shared().RefListN, 0);
  EXPECT_TRUE(Shared().RefList.empty());
  EXPECT_EQ(RefListFind(u"%%WHERE"), nullptr);
}

TEST_F(RefListTest, FileFoundWhateverTheCaseOfItsName) {
  // Jw_win.jwf's name arrives upper-cased; the file on disk keeps its own case.
  TempDir app;
  WriteCp932(app / "Jw_win.jwf", u"REF_FILE=Ref.txt\r\n");
  WriteCp932(app / "ref.TXT", u"%%A\tfound\r\n");
  const UString app_path = Folder(app.path());
  GetRefFileName(app_path);
  // The name is upper-cased, yet the file on disk with different case is still opened.
  EXPECT_EQ(Shared().RefFileName, u"REF.TXT");
  RefFileOpen(app_path);
  ASSERT_NE(RefListFind(u"%%A"), nullptr);
  EXPECT_EQ(*RefListFind(u"%%A"), u"found");
}

TEST_F(RefListTest, NameWithFolderIsUsedAsGiven) {
  TempDir app, refs, drawings;
  WriteCp932(refs / "R.TXT", u"%%X\tfrom folder\r\n");
  WriteCp932(drawings / "R.TXT", u"%%X\tfrom drawing\r\n");
  Shared().RefFileName = Folder(refs.path()) + u"R.TXT";
  Shared().CurrentDrawingInfo.DrawInfoFileName = Folder(drawings.path()) + u"a.jww";
  // A name with its own folder is opened there, whatever folder the drawing is in.
  RefFileOpen(Folder(app.path()));
  ASSERT_EQ(Shared().RefListN, 1);
  EXPECT_EQ(*RefListFind(u"%%X"), u"from folder");
}

TEST_F(RefListTest, ReferenceLines) {
  TempDir app;
  WriteCp932(app / "REF.TXT",
             u"%%A\tfirst value\r\n"
             u"%% B\tblank in name\r\n"
             u"B\tno percent signs\r\n"
             u"%%C no tab\r\n"
             u"%%D\tx\ty\r\n"  // a second TAB disappears
             u"\tempty name\r\n"
             u"%%E\u3000\tideographic space\r\n"
             u"%%F\x01\tcontrol character\r\n"
             u"%\tone percent sign\r\n"
             u"%%G\t\r\n"              // empty value
             u"%%A\tsecond value\r\n"  // duplicate name
             u"%%名前\t値 と\u3000空白\n"
             u"\r\n"
             u"%%H\tlast line without LF");
  Shared().RefFileName = u"REF.TXT";
  RefFileOpen(Folder(app.path()));

  // A line is kept only if it starts with %%, its name has no blank, ideographic space or control
  // character, and a TAB follows the name. The value is the rest of the line with any further TABs
  // removed and blanks kept. Empty values and duplicate names are kept in file order; LF alone
  // ends a line, the empty line is skipped, and the last line needs no line end.
  const std::vector<std::pair<UString, UString>> expected = {
      {u"%%A", u"first value"},
      {u"%%D", u"xy"},
      {u"%%G", u""},
      {u"%%A", u"second value"},
      {u"%%名前", u"値 と\u3000空白"},
      {u"%%H", u"last line without LF"},
  };
  // RefListN must agree with the size of the vector.
  ASSERT_EQ(Shared().RefListN, static_cast<int32_t>(expected.size()));
  ASSERT_EQ(Shared().RefList.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Shared().RefList[i].s1, expected[i].first) << i;
    EXPECT_EQ(Shared().RefList[i].s2, expected[i].second) << i;
  }
  // The first pair of a duplicated name wins; names are compared exactly.
  EXPECT_EQ(*RefListFind(u"%%A"), u"first value");
  EXPECT_EQ(RefListFind(u"%%a"), nullptr);
  EXPECT_EQ(RefListFind(u"%%B"), nullptr);
}

TEST_F(RefListTest, EmptyNameOrMissingFile) {
  TempDir app;
  WriteCp932(app / "REF.TXT", u"%%A\t1\r\n%%B\t2\r\n");
  Shared().RefFileName = u"REF.TXT";
  RefFileOpen(Folder(app.path()));
  ASSERT_EQ(Shared().RefListN, 2);

  Shared().RefFileName.clear();  // no name: the list stays as it is
  RefFileOpen(Folder(app.path()));
  EXPECT_EQ(Shared().RefListN, 2);

  Shared().RefFileName = u"MISSING.TXT";  // a name without its file: emptied
  RefFileOpen(Folder(app.path()));
  EXPECT_EQ(Shared().RefListN, 0);
  EXPECT_TRUE(Shared().RefList.empty());
}

}  // namespace
}  // namespace jwwkit
