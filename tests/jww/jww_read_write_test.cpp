#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "jww/entity_list.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TempDir;

UString U(std::string_view s) {
  return UString(s.begin(), s.end());
}
UString P(const fs::path& p) {
  return platform::PathToU16(p);
}

Bytes& Str(Bytes& b, std::string_view s) {
  return b.u8(static_cast<uint8_t>(s.size())).raw(s);
}

void AddText(TJwwData& d, const std::string& s) {
  TEntJwwMoji m;
  m.att.nPenStyle = 1;
  m.att.nPenColor = 2;
  m.dSizeX = m.dSizeY = 3;
  m.strFontName = u"Font";
  m.str = U(s);
  d.EntMoji.push_back(m);
  d.EntNo.push_back({kEntMoji, d.EntMojiN++});
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
}

void AddLine(TJwwData& d, double x) {
  TEntJwwLine l;
  l.att.nPenStyle = 1;
  l.att.nPenColor = 2;
  l.end_x = x;
  d.EntLine.push_back(l);
  d.EntNo.push_back({kEntLine, d.EntLineN++});
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
}

void AddPoint(TJwwData& d, double x) {
  TEntJwwTen t;
  t.att.nPenStyle = 1;
  t.att.nPenColor = 2;
  t.start_x = x;
  t.dBairitsu = 1.0;
  d.EntTen.push_back(t);
  d.EntNo.push_back({kEntTen, d.EntTenN++});
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
}

// A definition holding two lines and a text.
void AddDefinition(TJwwData& d, uint32_t number, const std::string& text) {
  TEntJwwBlockDef b;
  b.nNumber = number;
  b.strName = U("blk" + std::to_string(number));
  for (int k = 0; k < 2; ++k) {
    TEntJwwLine l;
    l.att.nPenStyle = 1;
    l.att.nPenColor = 3;
    l.end_y = k + 1;
    b.mLine.push_back(l);
    b.mNo.push_back({kEntLine, b.mLineN++});
  }
  TEntJwwMoji m;
  m.att.nPenStyle = 1;
  m.att.nPenColor = 2;
  m.dSizeX = m.dSizeY = 2;
  m.str = U(text);
  b.mMoji.push_back(m);
  b.mNo.push_back({kEntMoji, b.mMojiN++});
  b.N = static_cast<int32_t>(b.mNo.size());
  d.EntBlockDef.push_back(b);
  d.EntBlockDefN = static_cast<int32_t>(d.EntBlockDef.size());
  d.Enthd.n2 = d.EntBlockDefN;
}

void AddInsert(TJwwData& d, uint32_t number) {
  TEntJwwBlock k;
  k.att.nPenColor = 1;
  k.dBairitsuX = k.dBairitsuY = 1;
  k.nNumber = number;
  d.EntBlock.push_back(k);
  d.EntNo.push_back({kEntBlock, d.EntBlockN++});
  d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
}

// Lines, points, a text, an insert of the first of two definitions.
TJwwData SampleDrawing() {
  TJwwData d;
  d.DataDefaultSet();
  d.Enthd.jwVer = 700;
  AddLine(d, 1);
  AddPoint(d, 2);
  AddText(d, "hello");
  AddLine(d, 3);
  AddInsert(d, 5);
  AddPoint(d, 4);
  AddDefinition(d, 5, "inside");
  AddDefinition(d, 6, "unused");
  d.MakeBlockTree();
  return d;
}

std::string WriteBuffer(TJwwData& d, int32_t ver) {
  std::string out;
  EXPECT_TRUE(d.FileOutToBuffer(out, ver)) << d.LastError().message;
  return out;
}

// Every list holds exactly its count, and the order list only live entries
// followed by unused (0, 0) entries. After a failed read the order list may
// be shorter than the count read (a count larger than the data is not sized).
void ExpectConsistent(const TJwwData& d, bool read_ok = true) {
  EXPECT_EQ(d.EntLine.size(), static_cast<size_t>(d.EntLineN));
  EXPECT_EQ(d.EntTen.size(), static_cast<size_t>(d.EntTenN));
  EXPECT_EQ(d.EntMoji.size(), static_cast<size_t>(d.EntMojiN));
  EXPECT_EQ(d.EntBlock.size(), static_cast<size_t>(d.EntBlockN));
  if (read_ok) {
    EXPECT_EQ(d.EntNo.size(), static_cast<size_t>(d.Enthd.n1));
  } else {
    EXPECT_LE(d.EntNo.size(), static_cast<size_t>(d.Enthd.n1));
  }
  bool tail = false;
  for (const TEntJwwNo& e : d.EntNo) {
    if (e.EntType == 0) {
      tail = true;
      EXPECT_EQ(e.EntNo, 0);
    } else {
      EXPECT_FALSE(tail);
      EXPECT_TRUE(ListOf(d).IsLive(e));
    }
  }
  EXPECT_EQ(d.EntBlockDef.size(), static_cast<size_t>(d.EntBlockDefN));
  for (const TEntJwwBlockDef& b : d.EntBlockDef) {
    EXPECT_EQ(b.mNo.size(), static_cast<size_t>(b.N));
    EXPECT_EQ(b.mLine.size(), static_cast<size_t>(b.mLineN));
    EXPECT_EQ(b.mMoji.size(), static_cast<size_t>(b.mMojiN));
  }
  EXPECT_EQ(d.BindImage.size(), static_cast<size_t>(d.BindImageN));
}

TEST(FileCheck, IdentifierAndVersion) {
  TJwwData src;
  src.DataDefaultSet();
  struct Case {
    const char* name;
    int32_t ver;     // version written
    int32_t stored;  // version patched into the file
    char last_id;    // last character of the identifier
    bool ok;
    const char* error;
  } cases[] = {
      {"220", 220, 220, '.', true, ""},
      {"700", 700, 700, '.', true, ""},
      {"219", 220, 219, '.', false, kJwwVersionError},
      {"701", 700, 701, '.', false, kJwwVersionError},
      {"identifier", 700, 700, ',', false, kJwwHeaderError},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string bytes = WriteBuffer(src, c.ver);
    bytes[7] = c.last_id;
    bytes[8] = static_cast<char>(c.stored & 0xFF);
    bytes[9] = static_cast<char>(c.stored >> 8);
    test::WriteFile(dir / "f.jww", bytes);
    TJwwData d;
    EXPECT_EQ(d.FileCheck(P(dir / "f.jww")), c.ok) << c.name;
    EXPECT_EQ(d.FileIn(P(dir / "f.jww")), c.ok) << c.name;
    EXPECT_EQ(d.LastError().message, c.error) << c.name;
    if (c.ok) {
      EXPECT_EQ(d.Enthd.jwVer, c.stored);
    }
  }
  TJwwData d;
  test::WriteFile(dir / "short.jww", "JwwData.\x01");
  EXPECT_FALSE(d.FileCheck(P(dir / "short.jww")));
  test::WriteFile(dir / "tiny.jww", "Jww");
  EXPECT_FALSE(d.FileCheck(P(dir / "tiny.jww")));
  EXPECT_FALSE(d.FileCheck(P(dir / "missing.jww")));
  EXPECT_FALSE(d.FileIn(P(dir / "missing.jww")));
  EXPECT_TRUE(d.LastError().Failed());
  EXPECT_FALSE(d.LastError().has_offset);
}

TEST(DrawingInfo, DrawTimeText) {
  struct Case {
    int32_t seconds;
    const char16_t* text;
  } cases[] = {{0, u"0 : 00"},    {59, u"0 : 00"},     {600, u"0 : 10"},
               {3725, u"1 : 02"}, {36000, u"10 : 00"}, {3599, u"0 : 59"}};
  for (const Case& c : cases)
    EXPECT_EQ(DrawTimeText(c.seconds), c.text) << c.seconds;
}

TEST(DrawingInfo, PublishedByFileInOnly) {
  TempDir dir;
  struct Case {
    const char16_t* memo;
    const char16_t *m1, *m2, *joined;
  } cases[] = {
      {u"A\r\nB", u"A", u"B", u"A\u3000B"},
      {u"A\r\nB\r\nC", u"A", u"B\r\nC", u"A\u3000B\r\nC"},
      {u"only", u"only", u"", u"only"},
  };
  for (const Case& c : cases) {
    TJwwData src;
    src.DataDefaultSet();
    src.Enthd.strMemo = c.memo;
    src.Enthd.lnDrawTime = 3725;
    src.Enthd.dPrtBairitsu = 2.5;
    ASSERT_TRUE(src.FileOut(P(dir / "m.jww"), 600));
    TJwwData d;
    ASSERT_TRUE(d.FileIn(P(dir / "m.jww")));
    EXPECT_EQ(d.Enthd.strMemo, c.memo);  // CR LF kept
    ASSERT_TRUE(d.DrawingInfo());
    const TCurrentDrawingInfo& info = *d.DrawingInfo();
    EXPECT_EQ(info.DrawInfoFileName, P(dir / "m.jww"));
    EXPECT_EQ(info.DrawInfoTime, u"1 : 02");
    EXPECT_EQ(info.DrawInfoMemo1, c.m1);
    EXPECT_EQ(info.DrawInfoMemo2, c.m2);
    EXPECT_EQ(info.DrawInfoMemo, c.joined);
    EXPECT_EQ(info.DrawInfoPrintScale, 2.5);
  }
  // Header-only and preview reads, and a failed header, publish nothing.
  TJwwData d;
  ASSERT_TRUE(d.FileHeaderIn(P(dir / "m.jww")));
  EXPECT_FALSE(d.DrawingInfo());
  ASSERT_TRUE(d.FilePrevIn(P(dir / "m.jww"), 10));
  EXPECT_FALSE(d.DrawingInfo());
  test::WriteFile(dir / "bad.jww", "JwwData.\x01\x02\x00\x00");
  EXPECT_FALSE(d.FileIn(P(dir / "bad.jww")));
  EXPECT_FALSE(d.DrawingInfo());
}

TEST(FileOutOption, OnlyZeroTo63) {
  struct Case {
    int32_t n, want;
  } cases[] = {{0, 0}, {1, 1}, {32, 32}, {63, 63}, {64, 0}, {-1, 0}, {1 << 30, 0}};
  for (const Case& c : cases) {
    TJwwData d;
    d.FileOutOpt = 5;
    d.SetFileOutOption(c.n);
    EXPECT_EQ(d.FileOutOpt, c.want) << c.n;
  }
}

TEST(FileOutOption, Utf16StringsEverywhereButClassNames) {
  TempDir dir;
  TJwwData d = SampleDrawing();
  d.Enthd.strMemo = u"m";
  d.EntLay[0].aStrLayName = u"\u58c1";  // a kanji
  d.BindImageFolder = P(dir.path()) + u"/";
  d.BindImageExr = true;
  test::WriteFile(dir / "p.png.gz", "PNG");
  d.BindImage = {{u"p.png.gz", 3, false}};
  d.BindImageN = 1;
  AddText(d, "^@BM%temp%p.png,1,1");
  d.SetFileOutOption(32);
  std::string out = WriteBuffer(d, 700);
  // The memo right after identifier and version.
  EXPECT_EQ(out.substr(12, 6), std::string("\xFF\xFE\xFF\x01m\x00", 6));
  EXPECT_NE(out.find("CDataSen"), std::string::npos);
  Bytes tail;
  tail.u32(1).raw(std::string("\xFF\xFE\xFF\x08", 4));
  for (char c : std::string("p.png.gz"))
    tail.u8(static_cast<uint8_t>(c)).u8(0);
  tail.u32(3).raw("PNG");
  EXPECT_TRUE(out.ends_with(tail.str()));

  TJwwData back;
  back.BindImageExr = true;
  test::WriteFile(dir / "u.jww", out);
  ASSERT_TRUE(back.FileIn(P(dir / "u.jww")));
  EXPECT_TRUE(back.MojiEncode);
  EXPECT_EQ(back.Enthd.strMemo, u"m");
  EXPECT_EQ(back.EntLay[0].aStrLayName, u"\u58c1");
  EXPECT_EQ(back.EntMoji[0].str, u"hello");
  ASSERT_EQ(back.BindImageN, 1);
  EXPECT_EQ(back.BindImage[0].Fname, u"p.png.gz");
  // A new read starts over: no UTF-16 strings, no options.
  TJwwData plain = SampleDrawing();
  test::WriteFile(dir / "a.jww", WriteBuffer(plain, 700));
  back.FileOutOpt = 32;
  ASSERT_TRUE(back.FileIn(P(dir / "a.jww")));
  EXPECT_FALSE(back.MojiEncode);
  EXPECT_EQ(back.FileOutOpt, 0);
}

TEST(ReadWrite, DrawingRoundTripsThroughFiles) {
  TempDir dir;
  TJwwData d = SampleDrawing();
  ASSERT_TRUE(d.FileOut(P(dir / "s.jww"), 700));
  const std::string first = test::ReadFile(dir / "s.jww");
  TJwwData back;
  ASSERT_TRUE(back.FileIn(P(dir / "s.jww"))) << back.LastError().detail;
  EXPECT_EQ(back.Enthd.n1, 6);
  EXPECT_EQ(back.EntLineN, 2);
  EXPECT_EQ(back.EntTenN, 2);
  EXPECT_EQ(back.EntMojiN, 1);
  EXPECT_EQ(back.EntBlockN, 1);
  EXPECT_EQ(back.EntBlockDefN, 1);  // the unused definition is not written
  EXPECT_EQ(back.EntBlockNum, 1);
  EXPECT_EQ(back.EntBlockDef[0].mMoji[0].str, u"inside");
  ExpectConsistent(back);
  // The file ends with the empty image section; it is read only on request.
  EXPECT_EQ(back.LastReadEnd(), first.size() - 4);
  back.BindImageExr = true;
  ASSERT_TRUE(back.FileIn(P(dir / "s.jww")));
  EXPECT_EQ(back.LastReadEnd(), first.size());
  ASSERT_TRUE(back.FileOut(P(dir / "s.jww"), 700));  // replaces the file
  EXPECT_EQ(test::ReadFile(dir / "s.jww"), first);
  // Down to version 699: the same, without the image section.
  std::string v699 = WriteBuffer(back, 699);
  EXPECT_EQ(v699.size(), first.size() - 4);
}

TEST(ReadWrite, FailedWriteLeavesNoFile) {
  TempDir dir;
  TJwwData d = SampleDrawing();
  EXPECT_FALSE(d.FileOut(P(dir / "missing" / "x.jww"), 700));
  EXPECT_FALSE(fs::exists(dir / "missing" / "x.jww"));
  EXPECT_FALSE(d.FileOut(P(dir / "v.jww"), 219));
  EXPECT_FALSE(d.FileOut(P(dir / "v.jww"), 701));
  EXPECT_EQ(d.LastError().message, kJwwVersionError);
  EXPECT_FALSE(fs::exists(dir / "v.jww"));
  // An existing file is not touched by a failed write.
  test::WriteFile(dir / "keep.jww", "old");
  EXPECT_FALSE(d.FileOut(P(dir / "keep.jww"), 100));
  EXPECT_EQ(test::ReadFile(dir / "keep.jww"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A file cut at any byte: the read fails with the read error and an offset
// inside the data, keeps consistent counts and builds the tree.
TEST(ReadWrite, TruncatedFileAtEveryByte) {
  TJwwData src = SampleDrawing();
  src.BindImageExr = true;
  const std::string full = WriteBuffer(src, 700);
  TempDir dir;
  size_t header_end = 0;
  {
    TJwwData h;
    test::WriteFile(dir / "full.jww", full);
    ASSERT_TRUE(h.FileHeaderIn(P(dir / "full.jww")));
    header_end = h.LastReadEnd();
  }
  for (size_t cut = 0; cut < full.size(); cut += (cut < header_end ? 53 : 1)) {
    test::WriteFile(dir / "t.jww", full.substr(0, cut));
    TJwwData d;
    d.BindImageExr = true;
    ASSERT_FALSE(d.FileIn(P(dir / "t.jww"))) << cut;
    EXPECT_TRUE(d.LastError().Failed()) << cut;
    if (cut >= 12) {
      EXPECT_EQ(d.LastError().message, kFileIoError) << cut;
    }
    EXPECT_LE(d.LastError().offset, cut) << cut;
    ExpectConsistent(d, false);
    // The tree is built whatever happened.
    if (d.EntBlockN == 1) {
      EXPECT_EQ(d.EntBlockTreeN, 1) << cut;
    }
    if (HasFailure()) break;
  }
}

TEST(ReadWrite, PreviewStopsAfterTheLimit) {
  TempDir dir;
  TJwwData src = SampleDrawing();
  test::WriteFile(dir / "p.jww", WriteBuffer(src, 700));
  TJwwData d;
  ASSERT_TRUE(d.FilePrevIn(P(dir / "p.jww"), 2));
  EXPECT_EQ(d.Enthd.n1, 6);
  ASSERT_EQ(d.EntNo.size(), 6u);
  EXPECT_EQ(d.EntNo[1].EntType, kEntTen);
  EXPECT_EQ(d.EntNo[2].EntType, 0);
  EXPECT_EQ(d.EntBlockDefN, 0);
  EXPECT_EQ(d.Enthd.n2, 0);
  ExpectConsistent(d);
  ASSERT_TRUE(d.FilePrevIn(P(dir / "p.jww"), 100));
  EXPECT_EQ(d.EntBlockDefN, 1);
  EXPECT_EQ(d.EntBlockNum, 1);
}

// The image section after the definitions of a version-700 drawing.
class ImageSection : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_.path() / "img";
    fs::create_directories(folder_);
    TJwwData src;
    src.DataDefaultSet();
    base_ = WriteBuffer(src, 700);
    base_.resize(base_.size() - 4);  // the empty image count
  }
  // A document that reads images into the folder as the switches say.
  TJwwData Reader(bool exp, bool exr) {
    TJwwData d;
    d.BindImageFolder = P(folder_) + u"/";
    d.BindImageExp = exp;
    d.BindImageExr = exr;
    return d;
  }
  bool Read(TJwwData& d, const std::string& section) {
    test::WriteFile(dir_ / "i.jww", base_ + section);
    return d.FileIn(P(dir_ / "i.jww"));
  }
  size_t FilesInFolder() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  TempDir dir_;
  fs::path folder_;
  std::string base_;
};

TEST_F(ImageSection, SwitchesDecideListAndFiles) {
  Bytes s;
  s.u32(2);
  Str(s, "a.png.gz").u32(3).raw("AAA");
  Str(s, "b.gz").u32(2).raw("BB");
  struct Case {
    bool exp, exr;
    int32_t listed;
    size_t files;
  } cases[] = {{false, false, 0, 0}, {false, true, 2, 0}, {true, false, 2, 2}, {true, true, 2, 2}};
  for (const Case& c : cases) {
    for (const auto& e : fs::directory_iterator(folder_))
      fs::remove(e.path());
    TJwwData d = Reader(c.exp, c.exr);
    ASSERT_TRUE(Read(d, s.str()));
    EXPECT_EQ(d.BindImageN, c.listed);
    EXPECT_EQ(FilesInFolder(), c.files);
    if (c.listed) {
      EXPECT_EQ(d.BindImage[0].Fname, u"a.png.gz");
      EXPECT_EQ(d.BindImage[1].Fsize, 2);
    }
    if (c.files) {
      EXPECT_EQ(test::ReadFile(folder_ / "a.png.gz"), "AAA");
    }
  }
}

TEST_F(ImageSection, EmptyNamesZeroSizesAndHostileNames) {
  Bytes s;
  s.u32(9);
  Str(s, "").u32(5);           // listed, nothing follows
  Str(s, "").u32(0xFFFFFFFF);  // nor here: the size of a nameless record is no length
  Str(s, "../evil.gz").u32(4).raw("EVIL");
  Str(s, "sub/x.gz").u32(2).raw("XX");
  Str(s, "c:x.gz").u32(0);
  Str(s, "..").u32(1).raw("D");
  Str(s, "zero.gz").u32(0);
  s.raw(std::string("\xFF\xFE\xFF\x04", 4)).raw(std::string("w\0.\0g\0z\0", 8)).u32(1).raw("W");
  Str(s, "last.gz").u32(2).raw("LL");
  TJwwData d = Reader(true, true);
  ASSERT_TRUE(Read(d, s.str())) << d.LastError().detail;
  ASSERT_EQ(d.BindImageN, 5);
  EXPECT_EQ(d.BindImage[0].Fname, u"");
  EXPECT_EQ(d.BindImage[0].Fsize, 5);
  EXPECT_EQ(d.BindImage[1].Fname, u"");
  EXPECT_EQ(d.BindImage[1].Fsize, -1);
  EXPECT_EQ(d.BindImage[2].Fname, u"zero.gz");
  EXPECT_EQ(d.BindImage[3].Fname, u"w.gz");
  EXPECT_EQ(d.BindImage[4].Fname, u"last.gz");
  EXPECT_TRUE(d.MojiEncode);
  EXPECT_EQ(test::ReadFile(folder_ / "last.gz"), "LL");
  EXPECT_EQ(test::ReadFile(folder_ / "w.gz"), "W");
  EXPECT_FALSE(fs::exists(dir_ / "evil.gz"));
  EXPECT_FALSE(fs::exists(folder_ / "sub"));
  EXPECT_EQ(FilesInFolder(), 2u);  // zero.gz has no data, so no file
}

TEST_F(ImageSection, BadSizesEndTheRead) {
  struct Case {
    const char* name;
    std::string section;
  } cases[] = {
      {"negative", Bytes().u32(1).u8(3).raw("a.z").i32(-1).raw("xyz").str()},
      {"past the end", Bytes().u32(1).u8(3).raw("a.z").u32(100).raw("xyz").str()},
      {"hostile past the end", Bytes().u32(1).u8(4).raw("../a").u32(100).raw("xyz").str()},
      {"count past the end", Bytes().u32(3).u8(3).raw("a.z").u32(1).raw("x").str()},
  };
  for (const Case& c : cases) {
    TJwwData d = Reader(true, true);
    EXPECT_FALSE(Read(d, c.section)) << c.name;
    EXPECT_EQ(d.LastError().message, kFileIoError) << c.name;
    ExpectConsistent(d, false);
  }
}

TEST_F(ImageSection, Version699HasNoSection) {
  TJwwData src;
  src.DataDefaultSet();
  std::string bytes = WriteBuffer(src, 699) + Bytes().u32(1).u8(3).raw("a.z").u32(1).raw("x").str();
  test::WriteFile(dir_ / "old.jww", bytes);
  TJwwData d = Reader(true, true);
  ASSERT_TRUE(d.FileIn(P(dir_ / "old.jww")));
  EXPECT_EQ(d.BindImageN, 0);
  EXPECT_EQ(FilesInFolder(), 0u);
}

// Which images the writer embeds: those referenced as "^@BM%temp%name," by a
// live text (in the drawing or in any definition) whose file can be read.
TEST_F(ImageSection, WriterCollectsReferencedReadableImages) {
  test::WriteFile(folder_ / "a.png.gz", "AAA");
  test::WriteFile(folder_ / "c.gif.gz", "CCC");  // listed, never referenced
  test::WriteFile(folder_ / "d.bmp.gz", "DD");   // referenced from an unwritten definition
  fs::create_directories(folder_ / "e.png.gz");  // cannot be read as a file
  test::WriteFile(dir_ / "f.png.gz", "FF");      // outside the folder
  // A link to nothing; where links cannot be made the file is simply missing.
  test::MakeSymlink(folder_ / "nowhere", folder_ / "g.png.gz");
  TJwwData d;
  d.DataDefaultSet();
  d.Enthd.jwVer = 700;
  d.BindImageFolder = P(folder_) + u"/";
  d.BindImageExp = true;
  for (const char* n :
       {"a.png.gz", "b.jpg.gz", "c.gif.gz", "d.bmp.gz", "e.png.gz", "../f.png.gz", "g.png.gz"})
    d.BindImage.push_back({U(n), 1, false});
  d.BindImageN = static_cast<int32_t>(d.BindImage.size());
  AddText(d, "^@BM%temp%A.PNG,10,10");  // names compare in upper case
  AddText(d, "^@BM%temp%b.jpg,1,1");    // file missing
  AddText(d, "^@BM%temp%c.gif,1,1");    // removed below
  AddText(d, "^@BM%temp%e.png,1,1");
  AddText(d, "^@BM%temp%../f.png,1,1");
  AddText(d, "^@BM%temp%g.png,1,1");
  AddText(d, "^@BM%temp%a.png");  // no comma: no reference
  d.EntNo[2].EntType = 0;
  AddDefinition(d, 9, "^@BM%temp%d.bmp,5,5");
  d.MakeBlockTree();
  ASSERT_EQ(d.EntBlockNum, 0);

  Bytes tail;
  tail.u32(2);
  Str(tail, "a.png.gz").u32(3).raw("AAA");
  Str(tail, "d.bmp.gz").u32(2).raw("DD");
  std::string out = WriteBuffer(d, 700);
  EXPECT_TRUE(out.ends_with(tail.str()));
  EXPECT_TRUE(d.BindImage[0].exf);
  EXPECT_FALSE(d.BindImage[1].exf);
  EXPECT_TRUE(d.BindImage[3].exf);

  // Option 8 rewrites the texts, not the collection.
  d.SetFileOutOption(8);
  std::string out8 = WriteBuffer(d, 700);
  EXPECT_TRUE(out8.ends_with(tail.str()));
  EXPECT_EQ(out8.find("%temp%"), std::string::npos);

  // Without either switch no image is embedded; before 700 there is no section.
  d.SetFileOutOption(0);
  d.BindImageExp = false;
  std::string none = WriteBuffer(d, 700);
  EXPECT_EQ(none.size(), out.size() - tail.size() + 4);
  EXPECT_TRUE(none.ends_with(std::string(4, '\0')));
  d.BindImageExp = true;
  EXPECT_EQ(WriteBuffer(d, 699).size(), out.size() - tail.size());

  // What was written reads back as the same list.
  test::WriteFile(dir_ / "w.jww", out);
  TJwwData back = Reader(false, true);
  ASSERT_TRUE(back.FileIn(P(dir_ / "w.jww")));
  ASSERT_EQ(back.BindImageN, 2);
  EXPECT_EQ(back.BindImage[1].Fname, u"d.bmp.gz");
  EXPECT_EQ(back.LastReadEnd(), out.size());
}

// A real drawing reads completely and writes back byte for byte, except the
// reserved header bytes, which the writer rewrites, and the SXF colour and
// line-type tables, where the writer names blank entries and fills undefined
// line types.
TEST(Corpus, SampleRoundTrip) {
  fs::path corpus = test::CorpusDir();
  // A worktree away from the shared folder can name it.
  if (const char* env = std::getenv("JWWKIT_CORPUS"); corpus.empty() && env) corpus = env;
  if (corpus.empty() || !fs::exists(corpus / "sample.jww")) GTEST_SKIP() << "no corpus";
  const std::string input = test::ReadFile(corpus / "sample.jww");
  TempDir dir;
  TJwwData d;
  d.BindImageFolder = P(dir.path()) + u"/";
  d.BindImageExp = true;
  d.BindImageExr = true;
  ASSERT_TRUE(d.FileIn(P(corpus / "sample.jww")))
      << d.LastError().detail << " at " << d.LastError().offset;
  EXPECT_EQ(d.LastReadEnd(), input.size());
  ExpectConsistent(d);
  ASSERT_GE(d.Enthd.jwVer, 420);
  d.SetFileOutOption(d.MojiEncode ? 32 : 0);
  const std::string out = WriteBuffer(d, d.Enthd.jwVer);
  test::WriteFile(dir / "out.jww", out);

  TJwwData in_hdr, out_hdr;
  ASSERT_TRUE(in_hdr.FileHeaderIn(P(corpus / "sample.jww")));
  ASSERT_TRUE(out_hdr.FileHeaderIn(P(dir / "out.jww")));
  const size_t in_end = in_hdr.LastReadEnd(), out_end = out_hdr.LastReadEnd();
  // Entities, definitions and images: identical.
  EXPECT_TRUE(input.substr(in_end) == out.substr(out_end));
  // The header up to the SXF tables, with the reserved bytes as written.
  ASSERT_FALSE(d.MojiEncode);
  size_t names = 0;
  for (const auto& l : d.EntLay)
    names += 1 + platform::Utf16ToCp932(l.aStrLayName).size();
  for (const auto& g : d.EntLgrp)
    names += 1 + platform::Utf16ToCp932(g.aStrGLayName).size();
  const size_t memo = platform::Utf16ToCp932(d.Enthd.strMemo).size();
  ASSERT_LT(memo, 255u);
  const size_t sxf_start = 3685 + memo + names;
  const size_t reserved = 8 + 4 + 1 + memo + 8 + 16 * 148;
  std::string expected = input.substr(0, sxf_start);
  expected.replace(reserved, 56, std::string(56, ' '));
  expected.replace(reserved + 56 + 20, 4, std::string(4, '\0'));
  EXPECT_TRUE(out.substr(0, sxf_start) == expected);
  // The text settings after the SXF tables (380 bytes).
  EXPECT_TRUE(input.substr(in_end - 380, 380) == out.substr(out_end - 380, 380));
  // The SXF tables: the same, or named and filled by the writer's rules.
  for (size_t i = 0; i < 257; ++i) {
    const auto &a = d.EntColS[i], &b = out_hdr.EntColS[i];
    EXPECT_EQ(b.astrUDColorName,
              a.astrUDColorName.empty() ? U("Color_" + std::to_string(i)) : a.astrUDColorName);
    EXPECT_EQ(b.aPenColor, a.aPenColor);
    EXPECT_EQ(b.aPrtPenColor, i <= 16 ? a.aPrtPenColor : a.aPenColor);
  }
  for (size_t i = 0; i < 33; ++i) {
    const auto &a = d.EntLtpS[i], &b = out_hdr.EntLtpS[i];
    const bool undefined = i >= 17 && a.anUDLTypeSegment != 2 && a.anUDLTypeSegment != 4 &&
                           a.anUDLTypeSegment != 6 && a.anUDLTypeSegment != 8;
    if (undefined) {
      EXPECT_EQ(b.anUDLTypeSegment, 2);
      continue;
    }
    if (!a.astrUDLTypeName.empty()) {
      EXPECT_EQ(b.astrUDLTypeName, a.astrUDLTypeName);
    }
    if (a.alLType != 0) {
      EXPECT_EQ(b.alLType, a.alLType);
    }
  }
  // Written again, the output stays as it is.
  TJwwData again;
  again.BindImageExr = true;
  ASSERT_TRUE(again.FileIn(P(dir / "out.jww")));
  EXPECT_TRUE(WriteBuffer(again, again.Enthd.jwVer) == out);
}

}  // namespace
}  // namespace jwwkit
