#include <gtest/gtest.h>

#include "platform/case_map.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace jwwkit::platform {
namespace {

using test::TempDir;

TEST(TextCodec, Cp932RoundTrip) {
  struct Case {
    std::string bytes;
    UString text;
  } cases[] = {
      {"abc", u"abc"},
      {"\x82\xa0", u"あ"},      // hiragana a
      {"\x81\x9b", u"○"},       // white circle
      {"\x82\x50", u"１"},      // full-width one
      {"\x87\x40", u"①"},       // NEC row 13: windows-31j has it
      {"\x81\x60", u"\uFF5E"},  // full-width tilde in Microsoft's table
      {"\xb1", u"\uFF71"},      // half-width katakana
      {"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ToUtf16(c.bytes), c.text);
    EXPECT_EQ(Utf16ToCp932(c.text), c.bytes);
  }
  EXPECT_EQ(Utf16ToCp932(u"\U0001F600"), "?");  // nothing in 932 for it
}

TEST(TextCodec, Utf8AndUtf16Le) {
  UString t = u"図面A\U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(t)), t);
  std::string le = Utf16ToUtf16Le(u"A\u3042");
  EXPECT_EQ(le, std::string("A\0\x42\x30", 4));
  EXPECT_EQ(Utf16LeToUtf16(le), u"A\u3042");
  EXPECT_EQ(Utf16LeToUtf16(std::string("A\0B", 3)), u"A");  // odd last byte ignored
}

TEST(CaseMap, LocaleUpperLower) {
  EXPECT_EQ(ToUpperLocale(u"abc.Jww"), u"ABC.JWW");
  EXPECT_EQ(ToLowerLocale(u"ABC.JWW"), u"abc.jww");
  EXPECT_EQ(ToUpperLocale(u"ｊｗｗ"), u"ＪＷＷ");  // full-width Latin
  EXPECT_EQ(ToLowerLocale(u"．ＪＷＷ"), u"．ｊｗｗ");
  EXPECT_EQ(ToUpperLocale(u"○真"), u"○真");
}

TEST(FileSystem, ExistenceCreationDeletion) {
  TempDir dir;
  auto file = dir / "a.txt";
  test::WriteFile(file, "x");
  EXPECT_TRUE(IsFile(file));
  EXPECT_FALSE(IsDirectory(file));
  EXPECT_FALSE(IsFile(dir.path()));
  EXPECT_TRUE(IsDirectory(dir.path()));

  if (test::MakeSymlink(file, dir / "link")) {
    EXPECT_TRUE(IsFile(dir / "link"));  // links are followed
  }

  auto nested = dir / "p" / "q" / "r";
  EXPECT_TRUE(CreateDirectories(nested));
  EXPECT_TRUE(CreateDirectories(nested));         // existing is fine
  EXPECT_FALSE(RemoveEmptyDirectory(dir / "p"));  // not empty
  EXPECT_TRUE(RemoveEmptyDirectory(nested));
  EXPECT_FALSE(RemoveFile(dir / "missing"));
  EXPECT_FALSE(RemoveFile(dir / "p"));  // a folder is not a file
  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(IsFile(file));
}

TEST(FileSystem, SameFile) {
  TempDir dir;
  auto file = dir / "a.jww";
  test::WriteFile(file, "x");
  EXPECT_TRUE(SameFile(file, dir.path() / "." / "a.jww"));
  EXPECT_TRUE(SameFile(file, dir.path() / "sub" / ".." / "a.jww"));
  if (test::MakeSymlink(file, dir / "l.jww")) {
    EXPECT_TRUE(SameFile(file, dir / "l.jww"));
  }
  EXPECT_FALSE(SameFile(file, dir / "b.jww"));
}

TEST(FileSystem, AtomicWriterAppearsWholeOrNotAtAll) {
  TempDir dir;
  auto target = dir / "out.bin";
  {
    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(target));
    ASSERT_TRUE(w.Write("abc", 3));
    EXPECT_FALSE(IsFile(target));  // nothing visible before the commit
  }                                // abandoned
  EXPECT_FALSE(IsFile(target));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  AtomicFileWriter w;
  ASSERT_TRUE(w.Open(target));
  ASSERT_TRUE(w.Write("abc", 3));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(test::ReadFile(target), "abc");
}

TEST(FileSystem, ExclusiveCreateRefusesExisting) {
  TempDir dir;
  auto p = dir / "x";
  ExclusiveFile a, b;
  EXPECT_TRUE(a.Create(p));
  EXPECT_FALSE(b.Create(p));
}

TEST(FileSystem, MappedFileAndTimes) {
  TempDir dir;
  auto p = dir / "m.bin";
  test::WriteFile(p, std::string("\0\1\2", 3));
  MappedFile m;
  ASSERT_TRUE(m.Open(p));
  EXPECT_EQ(m.Bytes(), std::string_view("\0\1\2", 3));
  EXPECT_TRUE(FileWriteTime(p).has_value());
  EXPECT_GT(*FileWriteTime(p), 40000.0);  // after the year 2009
  EXPECT_FALSE(FileWriteTime(dir / "none").has_value());
  MappedFile missing;
  EXPECT_FALSE(missing.Open(dir / "none"));
}

TEST(Process, ProgramPathIsThisTestProgram) {
  auto p = ProgramPath();
  EXPECT_TRUE(p.is_absolute());
  EXPECT_EQ(p.filename(), std::string("test_platform") + test::kProgramSuffix);
}

}  // namespace
}  // namespace jwwkit::platform
