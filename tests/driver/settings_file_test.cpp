/*
 * Checks SettingFileIn, which fills a LauncherSettings from a text file holding one value per
 * line, given the file path and an application path. Each test works in a fresh temporary folder,
 * where it writes a file, leaves none, or puts a folder in the file's place, then reads and
 * compares fields. Together the tests show two behaviours. A file that is absent or cannot be
 * opened leaves the defaults. A file that opens sets every field the reader assigns, and fields
 * whose lines are missing become zero, false or empty. Booleans, integers and code page 932 text
 * are checked under LF and CRLF line ends, including which integer spellings are accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/settings_file.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

// Turns a filesystem path into the UTF-16 string the reader takes, so tests can build paths with
// operator/.
UString U(const std::filesystem::path& p) {
  return platform::PathToU16(p);
}

// Seventeen lines of a file that sets every value away from its default.
std::string FullFile(const std::string& eol) {
  // In order: the four window numbers, then five booleans (F, then four spellings of true), ed1 as
  // code page 932 bytes, lb1, lb2, Fidx, gstyle, and finally rg1, rg2 and cb2.
  const char* lines[] = {"10",       "20", "30",       "40", "F",    "T", "1", "ON", "TRUE",
                         "\x95\xb6", "lb", "C:\\jw\\", "3",  "Dark", "1", "1", "2"};
  std::string out;
  // The line end follows every line, the last included, so the file ends with a line end.
  for (const char* l : lines)
    out += std::string(l) + eol;
  return out;
}

// lb2 is compared with the application path handed to the reader, so even with no file the reader
// must leave lb2 equal to that path; every other field has a fixed value.
void ExpectDefaults(const LauncherSettings& s, const UString& app_path) {
  EXPECT_EQ(s.Fm1x, 50);
  EXPECT_EQ(s.Fm1y, 50);
  EXPECT_EQ(s.Fm1w, 480);
  EXPECT_EQ(s.Fm1h, 480);
  EXPECT_TRUE(s.rb1);
  // Of the five booleans only rb1 is set.
  EXPECT_FALSE(s.rb2 || s.rb3 || s.rb4 || s.rb5);
  EXPECT_EQ(s.ed1, u"");
  EXPECT_EQ(s.lb1, u"");
  EXPECT_EQ(s.lb2, app_path);
  EXPECT_EQ(s.Fidx, 1);
  EXPECT_EQ(s.gstyle, u"Windows");
}

TEST(SettingsFile, AbsentFileKeepsDefaults) {
  test::TempDir dir;
  LauncherSettings s;
  s.rg1 = 7;  // not assigned by the reader: kept
  SettingFileIn(s, U(dir / "Pelmora.dat"), u"/app/");
  ExpectDefaults(s, u"/app/");
  EXPECT_EQ(s.rg1, 7);
  // rg2 and cb2 keep the 0 a fresh object holds, since nothing was read.
  EXPECT_EQ(s.rg2, 0);
  EXPECT_EQ(s.cb2, 0);
}

TEST(SettingsFile, EmptyFileEmptiesEverything) {
  test::TempDir dir;
  // The file opens but has no lines, so every assigned field is read from a missing line; lb2 then
  // becomes empty too instead of taking the application path.
  test::WriteFile(dir / "Pelmora.dat", "");
  LauncherSettings s;
  SettingFileIn(s, U(dir / "Pelmora.dat"), u"/app/");
  EXPECT_EQ(s.Fm1x, 0);
  EXPECT_EQ(s.Fm1h, 0);
  EXPECT_FALSE(s.rb1);
  EXPECT_EQ(s.lb2, u"");
  EXPECT_EQ(s.Fidx, 0);
  EXPECT_EQ(s.gstyle, u"");
  EXPECT_EQ(s.rg1 + s.rg2 + s.cb2, 0);
}

TEST(SettingsFile, FullFileWithEitherLineEnd) {
  // Each line end gets its own temporary folder, so the two runs never share a file.
  for (const std::string eol : {"\n", "\r\n"}) {
    test::TempDir dir;
    // Three lines too many: they are not read.
    test::WriteFile(dir / "Pelmora.dat", FullFile(eol) + "9" + eol + "9" + eol + "9" + eol);
    LauncherSettings s;
    SettingFileIn(s, U(dir / "Pelmora.dat"), u"/app/");
    EXPECT_EQ(s.Fm1x, 10);
    EXPECT_EQ(s.Fm1y, 20);
    EXPECT_EQ(s.Fm1w, 30);
    EXPECT_EQ(s.Fm1h, 40);
    EXPECT_FALSE(s.rb1);
    EXPECT_TRUE(s.rb2 && s.rb3 && s.rb4 && s.rb5);
    EXPECT_EQ(s.ed1, u"\u6587");  // decoded from code page 932
    EXPECT_EQ(s.lb1, u"lb");
    EXPECT_EQ(s.lb2, u"C:\\jw\\");
    EXPECT_EQ(s.Fidx, 3);
    EXPECT_EQ(s.gstyle, u"Dark");
    EXPECT_EQ(s.rg1, 1);
    EXPECT_EQ(s.rg2, 1);
    EXPECT_EQ(s.cb2, 2);
  }
}

TEST(SettingsFile, ValuesConvertStrictly) {
  struct Case {
    std::string line5, line15, line16, line17;
    bool rb1;
    int32_t rg1, rg2, cb2;
  } cases[] = {
      {"true", "1 ", " 1", "$1", true, 0, 1, 1},  // trailing blank spoils an integer
      {"On", "x1", "0x2", "-1", true, 1, 2, -1},
      {"\x81\x9b", "01", "1.0", "", true, 1, 0, 0},  // white circle in code page 932
      {"yes", "", "2147483648", "2", false, 0, 0, 2},
      {"TRUE ", "\x82\x50", "1\r", "0", false, 0, 0, 0},  // full-width digit; a stray CR stays
  };
  // For example, in the second case "On" still reads as true, "x1" and "0x2" give 1 and 2, and
  // "-1" stays negative. In the fourth, 2147483648 is one past the int32 maximum and gives 0, and
  // "yes" gives false.
  for (const auto& c : cases) {
    test::TempDir dir;
    std::string text;
    for (int n = 1; n <= 17; ++n) {
      std::string line = "0";
      if (n == 5) line = c.line5;
      if (n == 15) line = c.line15;
      if (n == 16) line = c.line16;
      if (n == 17) line = c.line17;
      // Every line ends in CRLF, so the reader has to drop the CR of the line end; the fifth
      // case's "1\r" then keeps one CR in its value.
      text += line + "\r\n";
    }
    test::WriteFile(dir / "Pelmora.dat", text);
    LauncherSettings s;
    SettingFileIn(s, U(dir / "Pelmora.dat"), u"/app/");
    // The raw line is streamed on failure, so a failing case can be told apart from the others.
    EXPECT_EQ(s.rb1, c.rb1) << c.line5;
    EXPECT_EQ(s.rg1, c.rg1) << c.line15;
    EXPECT_EQ(s.rg2, c.rg2) << c.line16;
    EXPECT_EQ(s.cb2, c.cb2) << c.line17;
  }
}

TEST(SettingsFile, ShortFileEmptiesTheMissingLines) {
  test::TempDir dir;
  test::WriteFile(dir / "Pelmora.dat", "11\n22\n33");  // last line without a line end
  LauncherSettings s;
  SettingFileIn(s, U(dir / "Pelmora.dat"), u"/app/");
  EXPECT_EQ(s.Fm1x, 11);
  EXPECT_EQ(s.Fm1y, 22);
  EXPECT_EQ(s.Fm1w, 33);
  // Fm1h and every field after it have no line, so they are zeroed or emptied as with an empty
  // file rather than kept at their defaults.
  EXPECT_EQ(s.Fm1h, 0);
  EXPECT_FALSE(s.rb1);
  EXPECT_EQ(s.gstyle, u"");
}

TEST(SettingsFile, UnreadableFileKeepsDefaults) {
  test::TempDir dir;
  // Opening a folder as a file fails, so the reader must behave as if the file were absent.
  std::filesystem::create_directory(dir / "Pelmora.dat");  // a folder, not a file
  LauncherSettings s;
  SettingFileIn(s, U(dir / "Pelmora.dat"), u"/app/");
  ExpectDefaults(s, u"/app/");
}

}  // namespace
}  // namespace jwwkit
