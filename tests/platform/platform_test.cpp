#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "common/io_error.h"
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

// Answers for single characters are reused across texts: a text converts the
// same whether its characters were seen before or not, and whatever stands
// next to them (unmapped, NEC, IBM, user-defined and half-width ones included).
TEST(TextCodec, Cp932TextsConvertAlikeWhateverWasSeenBefore) {
  const std::string pieces[] = {"\x90\x7d\x96\xca",  // 図面
                                "\x85\x40",          // no character there
                                "\x81\xad",          // nor there
                                "\x87\x90",          // NEC row 13
                                "\xed\x40",          // NEC-selected IBM
                                "\xfa\x40",          // IBM
                                "\xf0\x40",          // user-defined
                                "\xb1\xb2",          // half-width katakana
                                "\x82\xa0"};         // あ
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& a : pieces) {
      for (const std::string& b : pieces) {
        const UString ta = Cp932ToUtf16(a), tb = Cp932ToUtf16(b);
        EXPECT_EQ(Cp932ToUtf16(a + b), ta + tb) << a << b;
        EXPECT_EQ(Utf16ToCp932(ta + tb), Utf16ToCp932(ta) + Utf16ToCp932(tb)) << a << b;
      }
    }
  }
  EXPECT_EQ(Utf16ToCp932(u"\u56F3\U0001F600\u56F3"), "\x90\x7d?\x90\x7d");  // a pair stays one "?"
}

// Every byte below 0x80 is itself in code page 932, alone, next to double-byte
// characters and as the lone byte after one. ICU's table would swap 0x1A, 0x1C
// and 0x7F, so these cases also guard the ASCII fast path's neighbours.
TEST(TextCodec, Cp932BytesBelow0x80AreThemselves) {
  const std::string a = "\x82\xa0";   // hiragana a
  const std::string so = "\x83\x5c";  // katakana so: its trail byte is "\\"
  for (int b = 0; b < 0x80; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const UString unit(1, static_cast<char16_t>(b));
    const struct {
      std::string bytes;
      UString text;
    } cases[] = {
        {byte, unit},
        {a + byte, u"あ" + unit},
        {byte + a, unit + u"あ"},
        {a + byte + a, u"あ" + unit + u"あ"},
        {so + byte + so, u"ソ" + unit + u"ソ"},
        {"\xb1" + byte, u"\uFF71" + unit},  // after a single-byte katakana
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
      EXPECT_EQ(Cp932ToUtf16(c.bytes), c.text);
      EXPECT_EQ(Utf16ToCp932(c.text), c.bytes);
      std::string exact;
      EXPECT_TRUE(Utf16ToCp932Exact(c.text, exact));
      EXPECT_EQ(exact, c.bytes);
    }
  }
}

// The exact form refuses what the substituting form would replace by "?".
TEST(TextCodec, Cp932ExactRefusesMissingCharacters) {
  std::string out;
  EXPECT_TRUE(Utf16ToCp932Exact(u"A\u56F3\uFF71\u2460", out));  // 図, half-width ｱ, ①
  EXPECT_EQ(out, "A\x90\x7D\xB1\x87\x40");
  EXPECT_TRUE(Utf16ToCp932Exact(u"", out));
  EXPECT_EQ(out, "");
  for (const UString& missing :
       {UString(u"\U0001F600"), UString(u"a\u00E9"), UString(1, char16_t{0xD800}),
        UString(u"\u20AC"), UString(u"\u00A5")})
    EXPECT_FALSE(Utf16ToCp932Exact(missing, out));
  EXPECT_TRUE(Utf16ToCp932Exact(u"\u56F3", out));  // the converter is usable again
  EXPECT_EQ(out, "\x90\x7D");
}

// Bytes that no table holds, lone lead bytes, Windows' own single-byte
// mappings and the characters a best-fit table would replace by look-alikes:
// the POSIX and the Windows implementations give the same here.
TEST(TextCodec, Cp932EdgesAgreeWithWindows) {
  const struct {
    std::string bytes;
    UString text;
  } decode[] = {
      {"\x82", u"\u30FB"},                // a lead byte at the end
      {"\x82\x20", u"\u30FB "},           // ... before a byte that cannot follow it
      {"\x82\x7F", u"\u30FB\x7F"},        // ... which stays itself
      {"\x82\xFD", u"\u30FB\uF8F1"},      //
      {"\x82\xA0\x82", u"\u3042\u30FB"},  //
      {"\x85\x40", u"\u30FB"},            // a pair without a character
      {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
      {"\xF0\x40", u"\uE000"},  // user-defined characters
      {"\x81\x5C\x81\x7C\x81\xCA", u"\u2015\uFF0D\uFFE2"},
      {"\x87\x90\xED\x40\xFA\x40", u"\u2252\u7E8A\u2170"},  // NEC and IBM rows
  };
  for (const auto& c : decode)
    EXPECT_EQ(Cp932ToUtf16(c.bytes), c.text) << c.bytes;
  const struct {
    UString text;
    std::string bytes;
  } encode[] = {
      {u"\u00A5\u00E9\u301C\u2016\u2212\u00A6\u2014\u00A0\u00B7", "?????????"},  // no look-alikes
      {u"\u2015\uFF5E\u2225\uFFE2\u30FB", "\x81\x5C\x81\x60\x81\x61\x81\xCA\x81\x45"},
      {u"\u0080\uF8F0\uF8F3\uE000", "\x80\xA0\xFF\xF0\x40"},
      {UString(1, char16_t{0xD800}) + u"x\U0001F600", "?x?"},  // one "?" per character
  };
  for (const auto& c : encode)
    EXPECT_EQ(Utf16ToCp932(c.text), c.bytes) << c.bytes;
  // Windows' single bytes come back as they were.
  for (int b : {0x80, 0xA0, 0xFD, 0xFE, 0xFF}) {
    const std::string byte(1, static_cast<char>(b));
    std::string exact;
    EXPECT_TRUE(Utf16ToCp932Exact(Cp932ToUtf16(byte), exact));
    EXPECT_EQ(exact, byte);
  }
}

// The whole table both ways, as a fingerprint: every single byte and every
// pair decoded, every BMP character encoded. Both implementations must give
// these exact values.
TEST(TextCodec, Cp932TablesAgreeWithWindows) {
  uint64_t decoded = 1469598103934665603ull, encoded = decoded;
  auto mix = [](uint64_t& h, uint32_t v) { h = (h ^ v) * 1099511628211ull; };
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = -1; trail < 256; ++trail) {
      std::string bytes(1, static_cast<char>(lead));
      if (trail >= 0) bytes.push_back(static_cast<char>(trail));
      for (char16_t c : Cp932ToUtf16(bytes))
        mix(decoded, c);
      mix(decoded, 0x10000);
    }
  }
  for (uint32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    for (unsigned char b : Utf16ToCp932(UString(1, static_cast<char16_t>(c))))
      mix(encoded, b);
    mix(encoded, 0x100);
  }
  EXPECT_EQ(decoded, 6912505025904968289ull) << "decoding differs from Windows' table";
  EXPECT_EQ(encoded, 10237736029957552870ull) << "encoding differs from Windows' table";
}

TEST(TextCodec, Utf8AndUtf16Le) {
  UString t = u"図面A\U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(t)), t);
  std::string le = Utf16ToUtf16Le(u"A\u3042");
  EXPECT_EQ(le, std::string("A\0\x42\x30", 4));
  EXPECT_EQ(Utf16LeToUtf16(le), u"A\u3042");
  EXPECT_EQ(Utf16LeToUtf16(std::string("A\0B", 3)), u"A");  // odd last byte ignored
}

// One character for one, each on its own, as Windows maps case: no "SS" for
// "ß", and a final sigma is an ordinary one.
TEST(CaseMap, OneCharacterForOneAsWindowsDoes) {
  const struct {
    UString text, upper, lower;
  } cases[] = {
      {u"\u00DF\uFB00\u0149", u"\u00DF\uFB00\u0149", u"\u00DF\uFB00\u0149"},  // ß ﬀ ŉ
      {u"\u0130\u0131", u"\u0130I", u"i\u0131"},                              // İ ı
      {u"\u039F\u0394\u039F\u03A3 \u03C2", u"\u039F\u0394\u039F\u03A3 \u03A3",
       u"\u03BF\u03B4\u03BF\u03C3 \u03C2"},  // ΟΔΟΣ ς
      {u"\u01C5\u1E9E\u00E4\u0416", u"\u01C4\u1E9E\u00C4\u0416",
       u"\u01C6\u00DF\u00E4\u0436"},                                                // ǅ ẞ ä Ж
      {u"\U0001F600\U00010428", u"\U0001F600\U00010400", u"\U0001F600\U00010428"},  // 😀 𐐨
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUpperLocale(c.text), c.upper);
    EXPECT_EQ(ToLowerLocale(c.text), c.lower);
  }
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

// The temporary file must not lengthen the target's name: a name of 255
// bytes (the usual file-system limit) is legal and must be written.
TEST(FileSystem, AtomicWriterTakesNamesUpToTheLengthLimit) {
  TempDir dir;
  const std::string kanji = "\xe5\x9b\xb3";  // one kanji, three bytes in UTF-8
  std::string kanji_name;
  for (int i = 0; i < 83; ++i)
    kanji_name += kanji;  // 249 bytes
  const std::string names[] = {std::string(255, 'a'), kanji_name + ".jww"};
  for (const std::string& name : names) {
    const auto target = dir.path() / test::U8Path(name);
    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(target)) << name.size();
    ASSERT_TRUE(w.Write("abc", 3));
    ASSERT_TRUE(w.Commit());
    EXPECT_EQ(test::ReadFile(target), "abc");
    std::filesystem::remove(target);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// A number known only later is written over its place; what comes after still
// goes to the end, and a place not yet written is refused. Through ByteWriter,
// a patch may fall in the file, in the buffer, or across both.
TEST(FileSystem, WritesOverBytesWrittenBefore) {
  TempDir dir;
  AtomicFileWriter w;
  ASSERT_TRUE(w.Open(dir / "a.bin"));
  ASSERT_TRUE(w.Write("abcdef", 6));
  ASSERT_TRUE(w.WriteAt(1, "XY", 2));
  ASSERT_TRUE(w.Write("gh", 2));
  EXPECT_FALSE(w.WriteAt(7, "ZZ", 2));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(test::ReadFile(dir / "a.bin"), "aXYdefgh");

  AtomicFileWriter file;
  ASSERT_TRUE(file.Open(dir / "b.bin"));
  std::string expected;
  {
    ByteWriter out(&file);
    const size_t n = ByteWriter::kFlushSize + 100;
    out.Fill(n, '.');
    expected.assign(n, '.');
    for (size_t pos : {size_t{0}, ByteWriter::kFlushSize - 2, n - 4}) {
      out.Patch(pos, "1234");
      expected.replace(pos, 4, "1234");
    }
    EXPECT_THROW(out.Patch(n - 2, "1234"), IoError);
    out.Flush();
  }
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(test::ReadFile(dir / "b.bin"), expected);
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

// Another process may cut the file short while we read it: the bytes already
// opened stay readable (a mapping of the file would raise SIGBUS here).
TEST(FileSystem, MappedFileSurvivesTheFileBeingCutShort) {
  TempDir dir;
  auto p = dir / "m.bin";
  std::string content(256 * 1024, '\0');
  for (size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>(i * 7);
  test::WriteFile(p, content);
  MappedFile m;
  ASSERT_TRUE(m.Open(p));
  std::filesystem::resize_file(p, 0);
  EXPECT_TRUE(m.Bytes() == content);
  m.ReleaseBefore(content.size() / 2);
  EXPECT_TRUE(m.Bytes().substr(content.size() / 2) ==
              std::string_view(content).substr(content.size() / 2));
}

TEST(Process, ProgramPathIsThisTestProgram) {
  auto p = ProgramPath();
  EXPECT_TRUE(p.is_absolute());
  EXPECT_EQ(p.filename(), std::string("test_platform") + test::kProgramSuffix);
}

}  // namespace
}  // namespace jwwkit::platform
