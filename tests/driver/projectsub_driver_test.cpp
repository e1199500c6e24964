/*
 * Drives ProjectsubDriver in the order its form would: FormCreate, then FormShow, then FormClose,
 * with command-line arguments and a program folder. The tests check settings read from Pelmora.dat
 * and the shared values that start-up resets. They check the TEMP image folder inside the program
 * folder, made at start and removed only when empty, and the reference list, loaded and then
 * cleared. They also check that a conversion writes its output without changing its input, and the
 * extents reported afterwards. The global GraAtt table gets its own test, which expects it to
 * start null.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/projectsub_run.h"
#include "driver/shared_values.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

UString U(const fs::path& p) {
  return platform::PathToU16(p);
}

TEST(GraAttribute, InstanceLifecycle) {
  EXPECT_EQ(GraAtt, nullptr);
  TgraAttribute* first = CreateGraAtt();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GraAtt, first);
  GraAtt->SetAttrCol(1, 0xFF000001u);
  // The colour just set belongs to the replaced table, so index 1 shows the default again.
  CreateGraAtt();  // a fresh table with the defaults
  EXPECT_EQ(GraAtt->GetAttrColcol(1), 0xFF00C0C0u);
  FreeGraAtt();
  EXPECT_EQ(GraAtt, nullptr);
  FreeGraAtt();  // twice is harmless
}

TEST(ProjectsubDriver, StartUpAndShutDown) {
  test::TempDir dir;
  test::WriteFile(dir / "Pelmora.dat", "1\n2\n3\n4\n\n\n\n\n\n\n\n\n\n\n1\n1\n2\n");
  // These shared values are set away from their defaults so the test can see FormCreate reset
  // them.
  Shared().DefPenColor = 5;
  Shared().RefListN = 3;
  Shared().ZahyoMaxX = 9.0;

  ProjectsubDriver driver({"prog", "a", "b"}, U(dir.path()));  // no trailing separator given
  driver.FormCreate();
  EXPECT_EQ(driver.AppPath(), U(dir.path()) + PathDelim());
  EXPECT_EQ(driver.Settings().Fm1x, 1);
  EXPECT_EQ(driver.Settings().cb2, 2);
  EXPECT_EQ(driver.MemoLines(), (std::vector<UString>{u"prog", u"a", u"b"}));
  EXPECT_EQ(driver.BindImageFolder(), U(dir / "TEMP") + PathDelim());
  EXPECT_TRUE(fs::is_directory(dir / "TEMP"));
  // The figure document shares the folder but never unpacks images.
  EXPECT_EQ(driver.Figure().BindImageFolder, driver.BindImageFolder());
  EXPECT_FALSE(driver.Figure().BindImageExp);
  EXPECT_FALSE(driver.Figure().BindImageExr);
  EXPECT_EQ(Shared().DefPenColor, 1);
  EXPECT_EQ(Shared().RefListN, 0);
  EXPECT_EQ(Shared().ZahyoMaxX, 400.0);
  EXPECT_EQ(driver.papx(), 400.0);
  EXPECT_GT(Shared().DrawInfoFileDate, 40000.0);  // the start time

  driver.FormShow();  // two arguments: nothing happens
  driver.FormClose();
  EXPECT_FALSE(fs::exists(dir / "TEMP"));  // empty: removed
}

TEST(ProjectsubDriver, ReferenceListFromTheProgramFolder) {
  test::TempDir dir;
  // The .jwf file names a reference file in the same program folder; its two lines make RefListN
  // 2, and FormClose empties the list again.
  test::WriteFile(dir / "Jw_win.jwf", "REF_FILE=REF.TXT\r\nEND\r\n");
  test::WriteFile(dir / "REF.TXT", "%%a\tone\r\n%%b\ttwo\r\n");
  ProjectsubDriver driver({"prog"}, U(dir.path()));
  driver.FormCreate();
  EXPECT_EQ(Shared().RefListN, 2);
  driver.FormClose();
  EXPECT_EQ(Shared().RefListN, 0);
  EXPECT_TRUE(Shared().RefList.empty());
}

TEST(ProjectsubDriver, ImageFolderUnderMissingParentsAndNotEmpty) {
  test::TempDir dir;
  const fs::path app = dir / "x" / "y";
  // The program folder does not exist yet, so FormCreate has to make TEMP together with its
  // missing parents.
  ProjectsubDriver driver({"prog"}, U(app) + u"/");
  driver.FormCreate();
  ASSERT_TRUE(fs::is_directory(app / "TEMP"));  // created with its parents
  test::WriteFile(app / "TEMP" / "other-run.bmp", "img");
  driver.FormClose();
  EXPECT_EQ(test::ReadFile(app / "TEMP" / "other-run.bmp"), "img");  // folder and file stay
}

TEST(ProjectsubDriver, SameFileAsInputAndOutputIsLeftAlone) {
  test::TempDir dir;
  test::WriteFile(dir / "Pelmora.dat", "");
  test::WriteFile(dir / "in.jww", "drawing");
  fs::create_directory(dir / "sub");
  const std::string in = test::U8(dir / "in.jww");
  // The output names the input through .., through . and, where the system allows, through a
  // symbolic link; each time the driver must treat it as the input and leave the input's bytes
  // unchanged.
  std::vector<std::string> same = {in, test::U8(dir / "sub" / ".." / "in.jww"),
                                   test::U8(dir / "." / "in.jww")};
  if (test::MakeSymlink(dir / "in.jww", dir / "link.jww"))
    same.push_back(test::U8(dir / "link.jww"));
  for (const std::string& out : same) {
    ProjectsubDriver driver({"prog", "1", "2", in, out}, U(dir.path()));
    driver.FormCreate();
    driver.FormShow();
    driver.FormClose();
    EXPECT_EQ(test::ReadFile(dir / "in.jww"), "drawing") << out;
  }
}

// The run does not measure the extents; asked after it, they are those of the
// drawing it converted.
TEST(ProjectsubDriver, ExtentsMeasuredWhenAsked) {
  test::TempDir dir;
  test::WriteFile(dir / "Pelmora.dat",
                  "50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n\n1\nWindows\n1\n1\n0\n");
  TJwwData d;
  d.DataDefaultSet();
  d.Enthd.jwVer = 700;
  TEntJwwLine l;
  l.att.nPenStyle = 1;
  l.att.nPenColor = 1;
  // The line runs from (-50, 20) to (900, 5), so the extents mix both ends: min X and max Y come
  // from the start, and max X and min Y from the end.
  l.start_x = -50;
  l.start_y = 20;
  l.end_x = 900;
  l.end_y = 5;
  d.EntLine.push_back(l);
  // EntNo records the kind and its index in EntLine; the post-increment makes that index 0 and
  // leaves EntLineN at 1.
  d.EntNo.push_back({kEntLine, d.EntLineN++});
  d.Enthd.n1 = 1;
  ASSERT_TRUE(d.FileOut(U(dir / "in.jww"), 700));

  ProjectsubDriver driver({"prog", "1", "2", test::U8(dir / "in.jww"), test::U8(dir / "out.jww")},
                          U(dir.path()));
  driver.FormCreate();
  driver.FormShow();
  ASSERT_TRUE(fs::exists(dir / "out.jww"));
  const ZahyoBox b = driver.DrawingExtents();
  EXPECT_EQ(b.MinX, -50.0);
  EXPECT_EQ(b.MinY, 5.0);
  EXPECT_EQ(b.MaxX, 900.0);
  EXPECT_EQ(b.MaxY, 20.0);
  driver.FormClose();
}

}  // namespace
}  // namespace jwwkit
