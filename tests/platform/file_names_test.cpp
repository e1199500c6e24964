// File names and places that Windows treats its own way: drive letters and
// backslashes, names outside code page 932, paths past 260 characters and
// files marked read-only. The same expectations hold on POSIX, except for
// the drive letters.
#include <gtest/gtest.h>

#include <string>

#include "common/func.h"
#include "jww/jww_data.h"
#include "platform/case_map.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit::platform {
namespace {

using test::TempDir;

// Names that code page 932 cannot hold: an emoji (outside the BMP), a
// Korean syllable, and a Japanese name with spaces that it can.
const char* const kNames[] = {"\xF0\x9F\x98\x80 smile.jww", "\xED\x95\x9C.jww",
                              "\xE5\x9B\xB3\xE9\x9D\xA2 \xE5\x85\xA5\xE5\x8A\x9B.jww"};

void WriteDrawing(const UString& path) {
  ASSERT_TRUE(test::WriteSampleDrawing(path)) << Utf16ToUtf8(path);
}

TEST(FileNames, OutsideCodePage932) {
  TempDir dir;
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const fs::path path = dir.path() / test::U8Path(name);
    const UString text = PathToU16(path);
    EXPECT_EQ(PathToUtf8(path.filename()), name);
    EXPECT_EQ(Utf16ToUtf8(FileNameOf(text)), name);  // every character survives
    WriteDrawing(text);
    EXPECT_TRUE(IsFile(path));
    TJwwData back;
    ASSERT_TRUE(back.FileIn(text));
    EXPECT_EQ(test::Describe(back), (std::vector<std::string>{"L1", "P2t", "P3", "B6"}));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(IsFile(path));
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Past 260 characters a path needs the long form on Windows.
TEST(FileNames, PathsLongerThan260Characters) {
  TempDir dir;
  fs::path folder = dir.path();
  for (int i = 0; i < 6; ++i)
    folder /= std::string(40, static_cast<char>('a' + i)) + "\xE5\x9B\xB3";
  const UString folder_text = PathToU16(folder);
  ASSERT_GT(folder_text.size(), 260u);
  ASSERT_TRUE(CreateDirectories(folder));
  EXPECT_TRUE(IsDirectory(folder));
  const UString file = AddPathDelim(folder_text) + u"drawing.jww";
  WriteDrawing(file);
  EXPECT_TRUE(FileExistsZ(file));
  EXPECT_GT(FileWriteTime(file), 40000.0);
  TJwwData back;
  ASSERT_TRUE(back.FileIn(file));
  EXPECT_TRUE(CopyFileZ(file, file + u".copy"));
  EXPECT_TRUE(SameFile(PathFromU16(file), PathFromU16(file)));
  EXPECT_FALSE(SameFile(PathFromU16(file), PathFromU16(file + u".copy")));
  EXPECT_TRUE(DeleteFileZ(file));
  EXPECT_TRUE(DeleteFileZ(file + u".copy"));
  EXPECT_TRUE(DeleteDirIfEmpty(folder_text));
  EXPECT_FALSE(IsDirectory(folder));
}

// A file marked read-only is read as any other, and it is replaced or removed
// when asked, as POSIX does with a file in a writable folder.
TEST(FileNames, ReadOnlyFiles) {
  TempDir dir;
  const fs::path path = dir / "ro.jww";
  WriteDrawing(PathToU16(path));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TJwwData back;
  EXPECT_TRUE(back.FileIn(PathToU16(path)));
  MappedFile mapped;
  EXPECT_TRUE(mapped.Open(path));

  AtomicFileWriter w;
  ASSERT_TRUE(w.Open(path));
  ASSERT_TRUE(w.Write("new", 3));
  EXPECT_TRUE(w.Commit());
  EXPECT_EQ(test::ReadFile(path), "new");

  test::WriteFile(dir / "ro2.jww", "old");
  fs::permissions(dir / "ro2.jww", fs::perms::owner_read);
  EXPECT_TRUE(RemoveFile(dir / "ro2.jww"));
  EXPECT_FALSE(fs::exists(dir / "ro2.jww"));
}

TEST(FileNames, DriveLettersAndBackslashes) {
  JWWKIT_WINDOWS_ONLY("drive letters and backslashes");
  TempDir dir;
  const UString folder = PathToU16(dir.path());
  ASSERT_GE(folder.size(), 3u);
  ASSERT_EQ(folder.substr(1, 2), u":\\");  // a drive letter, as the system gives it
  const UString file = folder + u"\\Sub\\Plan.jww";
  ASSERT_TRUE(ForceDirsZ(folder + u"\\Sub\\"));
  WriteDrawing(file);
  // The same file through forward slashes, another letter case, "." and "..".
  UString slashes = file;
  for (char16_t& c : slashes)
    if (c == u'\\') c = u'/';
  const UString other_case = ToLowerLocale(folder) + u"\\SUB\\plan.JWW";
  const UString dots = folder + u"\\Sub\\.\\..\\Sub\\Plan.jww";
  for (const UString& same : {slashes, other_case, dots}) {
    SCOPED_TRACE(Utf16ToUtf8(same));
    EXPECT_TRUE(FileExistsZ(same));
    EXPECT_TRUE(SameFile(PathFromU16(file), PathFromU16(same)));
    EXPECT_EQ(FileDirOf(same).back(), same == slashes ? u'/' : u'\\');
  }
  // Two names of a file that does not exist yet, which differ in case only.
  EXPECT_TRUE(
      SameFile(PathFromU16(folder + u"\\Sub\\new.jww"), PathFromU16(folder + u"/sub/NEW.jww")));
  EXPECT_FALSE(SameFile(PathFromU16(file), PathFromU16(folder + u"\\Sub\\new.jww")));
  TJwwData back;
  EXPECT_TRUE(back.FileIn(other_case));
  EXPECT_EQ(AddPathDelim(u"C:"), u"C:\\");
}

}  // namespace
}  // namespace jwwkit::platform
