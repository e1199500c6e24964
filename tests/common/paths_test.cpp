/*
 * Tests the path text helpers of common/func.h, which work on UTF-16 text, and the file wrappers,
 * which act on real files inside a test::TempDir. Expectations that depend on the system are built
 * from kDelim, the native separator, so the same cases hold whether it is '/' or '\\'. Input paths
 * may use either separator on any system.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/func.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

UString U(const fs::path& p) {
  return platform::PathToU16(p);
}

// Keeps only the low byte of each UTF-16 unit, which is enough to label failures with ASCII paths.
std::string Narrow(const UString& s) {
  return std::string(s.begin(), s.end());
}

// The separator this system's paths are built with.
const UString kDelim(1, platform::NativePathDelim());

TEST(PathTexts, DelimitersAndParts) {
  EXPECT_EQ(PathDelim(), kDelim);
  EXPECT_TRUE(kDelim == u"/" || kDelim == u"\\");
  struct Case {
    UString path;
    UString with_delim;
  } add[] = {{u"", kDelim}, {u"a", u"a" + kDelim}, {u"a/", u"a/"}, {u"C:\\x\\", u"C:\\x\\"}};
  for (const auto& c : add)
    EXPECT_EQ(AddPathDelim(c.path), c.with_delim) << Narrow(c.path);

  // parts starts with a stale entry, which shows that SplitPath replaces the vector rather than
  // appending; an empty path then leaves it empty.
  std::vector<UString> parts{u"stale"};
  // Doubled, mixed and trailing separators make no empty parts, so this path splits into 4.
  EXPECT_EQ(SplitPath(u"C:\\\\dir//sub\\a.jww\\", parts), 4);
  EXPECT_EQ(parts, (std::vector<UString>{u"C:", u"dir", u"sub", u"a.jww"}));
  EXPECT_EQ(SplitPath(u"", parts), 0);
  EXPECT_TRUE(parts.empty());
}

TEST(PathTexts, FolderNameExtension) {
  struct Case {
    UString path;
    UString dir, name, ext;
  } cases[] = {
      {u"C:\\jw\\a.JWW", u"C:\\jw\\", u"a.JWW", u".jww"},
      {u"/home/u/b.Jww", u"/home/u/", u"b.Jww", u".jww"},
      {u"a.jws", kDelim, u"a.jws", u".jws"},  // bare name: the separator alone
      {u"C:a.jww", kDelim, u"a.jww", u".jww"},
      {u"dir.v2\\noext", u"dir.v2\\", u"noext", u""},  // a dot in the folder is no extension
      {u"name.", kDelim, u"name.", u"."},
      {u"x/.hidden", u"x/", u".hidden", u".hidden"},
      {u"a.tar.GZ", kDelim, u"a.tar.GZ", u".gz"},
      {u"\uFF41.\uFF2A\uFF37\uFF37", kDelim, u"\uFF41.\uFF2A\uFF37\uFF37", u".\uFF4A\uFF57\uFF57"},
      {u"", u"", u"", u""},
      {u"a//b", u"a/", u"b", u""},
      {u"   ", u"", u"   ", u""},                // blank: no folder
      {UString(u"a\0b.jww", 7), u"", u"", u""},  // invalid characters
  };
  // FileDirOf keeps the trailing separator and collapses a doubled one; LowerExtOf lowercases
  // full-width letters too. A blank path gives an empty folder, and a path with a NUL empties all
  // three results.
  for (const auto& c : cases) {
    EXPECT_EQ(FileDirOf(c.path), c.dir) << Narrow(c.path);
    EXPECT_EQ(FileNameOf(c.path), c.name) << Narrow(c.path);
    EXPECT_EQ(LowerExtOf(c.path), c.ext) << Narrow(c.path);
  }
  EXPECT_EQ(FileDirOf(UString(5000, u'a')), u"");  // longer than any path

  // Only a dot in the file name starts an extension; a name without one gets the new extension
  // appended, and an empty new extension removes the old one.
  EXPECT_EQ(ChangeExtOf(u"C:\\d.x\\a.jww", u".dxf"), u"C:\\d.x\\a.dxf");
  EXPECT_EQ(ChangeExtOf(u"d.x/a", u".dxf"), u"d.x/a.dxf");
  EXPECT_EQ(ChangeExtOf(u"a.jww", u""), u"a");
}

TEST(Files, QueriesAndChanges) {
  test::TempDir dir;
  const UString file = U(dir / "a.jww");
  test::WriteFile(dir / "a.jww", "x");
  EXPECT_TRUE(FileExistsZ(file));
  EXPECT_FALSE(FileExistsZ(U(dir.path())));  // a folder is no file
  EXPECT_TRUE(DirExistsZ(U(dir.path())));
  EXPECT_FALSE(DirExistsZ(file));
  EXPECT_FALSE(FileExistsZ(u""));
  EXPECT_GT(FileWriteTime(file), 40000.0);  // some day after 2009
  EXPECT_GT(FileCreateTime(file), 40000.0);
  // Times are day counts; a missing file gives 0.0 rather than an error.
  EXPECT_EQ(FileWriteTime(file + u"missing"), 0.0);
  EXPECT_EQ(FileCreateTime(file + u"missing"), 0.0);

  const UString nested = U(dir / "p" / "q");
  EXPECT_TRUE(ForceDirsZ(nested));
  EXPECT_TRUE(ForceDirsZ(AddPathDelim(nested)));  // exists already
  EXPECT_FALSE(ForceDirsZ(file + u"/sub"));       // a file is in the way
  EXPECT_FALSE(ForceDirsZ(u""));

  EXPECT_FALSE(DeleteFileZ(file + u".missing"));
  EXPECT_FALSE(DeleteFileZ(nested));  // folders are not deleted as files
  EXPECT_TRUE(DeleteFileZ(file));
  EXPECT_FALSE(FileExistsZ(file));
}

TEST(Files, DeleteDirIfEmptyNeverTouchesContents) {
  test::TempDir dir;
  const UString folder = AddPathDelim(U(dir / "TEMP"));
  ASSERT_TRUE(ForceDirsZ(folder));
  test::WriteFile(dir / "TEMP" / "img.bmp", "keep");
  // A folder holding a file stays, file included; the call succeeds only once the file is gone.
  EXPECT_FALSE(DeleteDirIfEmpty(folder));
  EXPECT_EQ(test::ReadFile(dir / "TEMP" / "img.bmp"), "keep");
  fs::remove(dir / "TEMP" / "img.bmp");
  EXPECT_TRUE(DeleteDirIfEmpty(folder));
  EXPECT_FALSE(DirExistsZ(folder));
  EXPECT_FALSE(DeleteDirIfEmpty(folder));  // gone already
  test::WriteFile(dir / "f", "x");
  EXPECT_FALSE(DeleteDirIfEmpty(U(dir / "f")));
  EXPECT_TRUE(fs::exists(dir / "f"));
}

TEST(Files, CopyFileZ) {
  test::TempDir dir;
  // The size is 12305 bytes, three times 4096 plus 17. The values i * 7 run through every byte
  // value, zero included, so a copy that stopped at a zero byte or lost the last 17 bytes would
  // not match.
  std::string big(4096 * 3 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 7);
  test::WriteFile(dir / "src", big);
  test::WriteFile(dir / "dst", "old");
  EXPECT_TRUE(CopyFileZ(U(dir / "src"), U(dir / "dst")));  // replaces
  EXPECT_EQ(test::ReadFile(dir / "dst"), big);

  test::WriteFile(dir / "empty", "");
  EXPECT_TRUE(CopyFileZ(U(dir / "empty"), U(dir / "dst2")));
  EXPECT_TRUE(fs::exists(dir / "dst2"));
  EXPECT_EQ(fs::file_size(dir / "dst2"), 0u);

  // An unreadable source creates nothing.
  EXPECT_FALSE(CopyFileZ(U(dir / "missing"), U(dir / "dst3")));
  EXPECT_FALSE(fs::exists(dir / "dst3"));
  // A destination that cannot be made leaves nothing behind.
  EXPECT_FALSE(CopyFileZ(U(dir / "src"), U(dir / "no" / "such" / "dst")));
  // Counting every entry catches any file that the failing copies left in this folder.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 4);  // src, dst, empty, dst2: no temporary left over
}

}  // namespace
}  // namespace jwwkit
