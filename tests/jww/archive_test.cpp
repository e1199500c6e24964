#include <gtest/gtest.h>

#include "jww/archive.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::Bytes;

std::string WriteString(UStringView s, int32_t opt) {
  ByteWriter out;
  ArchiveWriter aw(out, 700, opt);
  aw.WriteArchiveString(s);
  return out.Take();
}

UString ReadString(const std::string& bytes, bool* moji = nullptr, size_t* consumed = nullptr) {
  ByteReader in(bytes);
  ArchiveReader ar(in, 700, moji);
  UString s = ar.ReadArchiveString();
  if (consumed) *consumed = in.Position();
  return s;
}

TEST(Archive, StringFormsAndLengthBoundaries) {
  struct Case {
    UString text;
    int32_t opt;
    std::string expected_prefix;  // bytes before the characters
    size_t char_bytes;
  } cases[] = {
      {u"", 0, std::string("\x00", 1), 0},
      {u"", 32, std::string("\xFF\xFE\xFF\x00", 4), 0},
      {UString(254, u'a'), 0, "\xFE", 254},
      {UString(255, u'a'), 0, std::string("\xFF\xFF\x00", 3), 255},
      {UString(254, u'a'), 32, std::string("\xFF\xFE\xFF\xFE", 4), 508},
      {UString(255, u'a'), 32, std::string("\xFF\xFE\xFF\xFF\xFF\x00", 6), 510},
      {u"図", 0, "\x02", 2},  // two bytes in code page 932
      {u"図", 32, std::string("\xFF\xFE\xFF\x01", 4), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    std::string bytes = WriteString(c.text, c.opt);
    ASSERT_EQ(bytes.size(), c.expected_prefix.size() + c.char_bytes);
    EXPECT_EQ(bytes.substr(0, c.expected_prefix.size()), c.expected_prefix);
    bool moji = false;
    size_t consumed = 0;
    EXPECT_EQ(ReadString(bytes, &moji, &consumed), c.text);
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(moji, c.opt == 32);  // even an empty UTF-16 string sets it
  }
}

TEST(Archive, ReadingCutsAtNulAndDecodesCp932) {
  EXPECT_EQ(ReadString(Bytes().u8(3).raw(std::string("a\0b", 3)).str()), u"a");
  EXPECT_EQ(ReadString(Bytes().u8(2).raw("\x82\xa0").str()), u"あ");
  // A WORD length of 0xFFFF in ANSI form is a plain length, not a DWORD marker.
  std::string big = Bytes().u8(0xFF).u16(0xFFFF).fill(0xFFFF, 'x').str();
  EXPECT_EQ(ReadString(big).size(), 0xFFFFu);
}

// Texts are read four bytes at a time while they are printable ASCII; a byte
// outside that, wherever it falls, sends the whole text the general way.
TEST(Archive, TextsReadAlikeWhereverAByteLeavesPrintableAscii) {
  struct Case {
    std::string bytes;
    UString text;
  } cases[] = {
      {"abcdefgh", u"abcdefgh"},
      {"abc\x01"
       "efghi",
       u"abcefghi"},
      {"abcdefg\x09", u"abcdefg"},
      {"abcd\x82\xa0xy", u"abcd\u3042xy"},  // a kana in code page 932
      {" !~\x7F\x7F~! ", u" !~\x7F\x7F~! "},
      {"ab", u"ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::string data = Bytes().u8(static_cast<uint8_t>(c.bytes.size())).raw(c.bytes).str();
    ByteReader in(data);
    ArchiveReader ar(in, 700, nullptr);
    EXPECT_EQ(ar.ReadArchiveText(), c.text);
    EXPECT_EQ(in.Position(), data.size());
  }
}

TEST(Archive, OverlongStringsAreCutAtACharacterBoundary) {
  // 40,000 two-byte characters: 80,000 bytes, more than a prefix can say.
  UString wide(40000, u'図');
  std::string ansi = WriteString(wide, 0);
  ASSERT_EQ(ansi.substr(0, 1), "\xFF");
  const uint16_t n =
      static_cast<uint16_t>(static_cast<uint8_t>(ansi[1]) | (static_cast<uint8_t>(ansi[2]) << 8));
  EXPECT_EQ(n, 65532);  // even: no half character; never 0xFFFE or 0xFFFF
  EXPECT_EQ(ReadString(ansi), UString(32766, u'図'));

  UString units(70000, u'a');
  std::string utf16 = WriteString(units, 32);
  EXPECT_EQ(ReadString(utf16), UString(65533, u'a'));
}

TEST(Archive, HostileLengthsFail) {
  const std::string cases[] = {
      Bytes().u8(10).raw("abc").str(),                     // length past the end
      Bytes().u8(0xFF).u16(300).raw("abc").str(),          // WORD length past the end
      Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(9).str(),  // UTF-16 length past the end
      Bytes().u8(0xFF).str(),                              // prefix cut short
  };
  for (const auto& bytes : cases)
    EXPECT_THROW(ReadString(bytes), IoError);
}

TEST(Archive, Counts) {
  struct Case {
    uint32_t n;
    std::string bytes;
  } cases[] = {
      {0, Bytes().u16(0).str()},
      {65534, Bytes().u16(65534).str()},
      {65535, Bytes().u16(0xFFFF).u32(65535).str()},
      {4294967295u, Bytes().u16(0xFFFF).u32(4294967295u).str()},
  };
  for (const auto& c : cases) {
    ByteWriter out;
    ArchiveWriter aw(out, 700, 0);
    aw.WriteArchiveCount(c.n);
    EXPECT_EQ(out.Buffer(), c.bytes);
    ByteReader in(c.bytes);
    ArchiveReader ar(in, 700, nullptr);
    EXPECT_EQ(ar.ReadCount(), c.n);
  }
}

TEST(Archive, ClassTagsShareOneMapIndex) {
  ByteWriter out;
  ArchiveWriter aw(out, 600, 0);
  aw.WriteClassTag(kEntLine);  // new class: index 1
  aw.AdvanceMapIndex();        // the object: 2
  aw.WriteClassTag(kEntLine);  // known class 1
  aw.AdvanceMapIndex();        // 3
  aw.WriteClassTag(kEntTen);   // new class: index 4
  EXPECT_EQ(out.Buffer(), Bytes()
                              .u16(0xFFFF)
                              .u16(600)
                              .u16(8)
                              .raw("CDataSen")
                              .u16(0x8001)
                              .u16(0xFFFF)
                              .u16(600)
                              .u16(8)
                              .raw("CDataTen")
                              .str());

  ByteReader in(out.Buffer());
  ArchiveReader ar(in, 600, nullptr);
  EXPECT_EQ(ar.ReadClassTag(), kEntLine);
  ar.TakeMapIndex();
  EXPECT_EQ(ar.ReadClassTag(), kEntLine);
  ar.TakeMapIndex();
  EXPECT_EQ(ar.ReadClassTag(), kEntTen);
  EXPECT_EQ(ar.MapIndex(), 5u);
}

TEST(Archive, ClassReferenceForms) {
  ByteWriter out;
  ArchiveWriter aw(out, 700, 0);
  aw.WriteClassRef(32766);
  aw.WriteClassRef(32767);
  EXPECT_EQ(out.Buffer(), Bytes().u16(0xFFFE).u16(0x7FFF).u32(0x80000000u + 32767).str());

  // A reader that registered a class at 32,767 finds it through the long form,
  // and an index that names no class gives 0.
  std::string bytes = Bytes().u16(0x7FFF).u32(0x80000000u + 32767).u16(0x8005).u16(0x0001).str();
  ByteReader in(bytes);
  ArchiveReader ar(in, 700, nullptr);
  EXPECT_EQ(ar.ReadClassTag(), 0);
  EXPECT_EQ(ar.ReadClassTag(), 0);
  EXPECT_EQ(ar.ReadClassTag(), 0);  // below 0x8000: no class

  // Two definition classes under other names: a reference finds the older one
  // too, and index 0 names none.
  Bytes defs;
  for (const char* name : {"Foo", "Bar"})
    defs.u16(0xFFFF).u16(700).u16(3).raw(name);
  for (uint16_t ref : {0x8001, 0x8002, 0x8000, 0x8003})
    defs.u16(ref);
  const std::string def_bytes = defs.str();
  ByteReader din(def_bytes);
  ArchiveReader dar(din, 700, nullptr);
  for (int32_t expected : {kClassList, kClassList, kClassList, kClassList, 0, 0})
    EXPECT_EQ(dar.ReadClassTag(true), expected);
}

TEST(Archive, ClassNamesAreChecked) {
  const std::string unknown = Bytes().u16(0xFFFF).u16(1).u16(8).raw("CDataXyz").str();
  {
    ByteReader in(unknown);
    ArchiveReader ar(in, 700, nullptr);
    EXPECT_THROW(ar.ReadClassTag(), IoError);
  }
  {
    ByteReader in(unknown);
    ArchiveReader ar(in, 700, nullptr);
    EXPECT_EQ(ar.ReadClassTag(true), kClassList);  // block definitions take any name
  }
  const std::string huge = Bytes().u16(0xFFFF).u16(1).u16(60000).fill(60000, 'A').str();
  ByteReader in(huge);
  ArchiveReader ar(in, 700, nullptr);
  EXPECT_THROW(ar.ReadClassTag(true), IoError);
}

TEST(Archive, SanitizeForWrite) {
  struct Case {
    UString in, out;
  } cases[] = {
      {u"", u""},
      {u"ab^mc\\nd", u"abcd"},
      {u"a^Mb", u"a^Mb"},
      {u"\x01\x02\t", u" "},
      {u"x\ry\n", u"xy"},
      {u"^", u"^"},
      {u"^^mm", u"^m"},
      {u"Room A-0", u"Room A-0"},
      {u"ab^", u"ab^"},
      {u"a\\", u"a\\"},
      {u"\x7F~", u"\x7F~"},
      {u"部屋^m1", u"部屋1"},
      {UString(254, u'a'), UString(254, u'a')},
      {UString(255, u'a') + u"\\n", UString(255, u'a')},
      // Across the four-character steps of the plain-text writer.
      {u"abcd^mef", u"abcdef"},
      {u"abc^mdef", u"abcdef"},
      {u"abcdefg\\n", u"abcdefg"},
      {u"abcd\u00e9fgh", u"abcd\u00e9fgh"},
      {u"abcd\x01\x02\tx", u"abcdx"},
      {u" !~\x7F\x7F~! ", u" !~\x7F\x7F~! "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.size());
    EXPECT_EQ(SanitizeForWrite(c.in), c.out);
    UString scratch;
    EXPECT_EQ(SanitizedView(c.in, scratch), c.out) << "view form";
    // The text writer, whichever way it takes, writes what the string writer
    // writes of the cleaned text, in both encodings; a text it first tried in
    // place and refused leaves nothing behind.
    for (int32_t opt : {0, 32}) {
      ByteWriter out;
      ArchiveWriter aw(out, 700, opt);
      aw.WriteArchiveText(c.in);
      EXPECT_EQ(out.Take(), WriteString(c.out, opt)) << opt;
    }
  }
}

}  // namespace
}  // namespace jwwkit
