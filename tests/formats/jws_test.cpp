// Figure files: detection, the header and its errors, writing per version, a
// built figure through a file, the image operations, and the real figures of
// the corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "attributes/gra_attribute.h"
#include "common/byte_io.h"
#include "formats/jws_data.h"
#include "jww/jww_data.h"
#include "jww/built_drawing.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

// Every reader and writer call in these tests takes the library's UTF-16 path form, so each
// filesystem path passes through here.
UString U16(const std::filesystem::path& p) {
  return platform::PathToU16(p);
}

// The header of a figure as laid out in the file.
test::Bytes Header(int32_t version, std::string_view magic = "JwsData") {
  // Header() builds 452 bytes: the magic padded with 0x2E to 200 bytes, the version at bytes 200
  // to 203, then the doubles and integers below. The extents begin at byte 420, so a cut at byte
  // 440 lands inside them.
  test::Bytes b;
  b.raw(magic).fill(200 - magic.size(), 0x2E).i32(version);
  b.f64(1.5).f64(-2.5);  // base point
  // There are sixteen group scales, 1.0 to 16.0. Group 15 therefore reads back as 16.0.
  for (int g = 0; g < 16; ++g)
    b.f64(g + 1.0);
  // These six integers, 10 to 60, come back as dmy01 to dmy06.
  for (int i = 1; i <= 6; ++i)
    b.i32(i * 10);
  // These six doubles, 0.5 to 3.0, come back as dmy11 to dmy16.
  for (int i = 1; i <= 6; ++i)
    b.f64(i * 0.5);
  b.f64(-1).f64(-2).f64(3).f64(4);  // extents
  return b;
}

// An empty figure: the header and two empty lists.
std::string EmptyFigure(int32_t version) {
  // The two 2-byte zeros are the list counts that come back as n1 and n2. With them the figure is
  // 456 bytes.
  return Header(version).u16(0).u16(0).str();
}

// Each test gets its own TempDir. Write replaces any file of the same name, so a loop can reuse
// one name for every case.
class Jws : public ::testing::Test {
 protected:
  test::TempDir dir;
  UString Write(const std::string& name, std::string_view bytes) {
    test::WriteFile(dir / name, bytes);
    return U16(dir / name);
  }
};

TEST_F(Jws, FileCheckByContent) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  };
  // Versions 230 to 700 inclusive are accepted. The 204-byte prefix holds only the magic and the
  // version and still passes, so the check goes no further than those two fields.
  const Case cases[] = {
      {"v230", EmptyFigure(230), true},
      {"v700", EmptyFigure(700), true},
      {"v229", EmptyFigure(229), false},
      {"v701", EmptyFigure(701), false},
      {"jww", Header(600, "JwwData.").str(), false},
      {"short", std::string("JwsData"), false},
      {"empty", std::string(), false},
      {"header only to the version", std::string(EmptyFigure(600), 0, 204), true},
  };
  TJwsData d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.FileCheck(Write("f.jws", c.bytes)), c.ok);
  }
  // A file that cannot be opened makes the check fail and records the I/O message in LastError.
  EXPECT_FALSE(d.FileCheck(U16(dir / "missing.jws")));
  EXPECT_EQ(d.LastError().message, "File I/O Error");
}

TEST_F(Jws, HeaderFieldsAndErrors) {
  TJwsData d;
  ASSERT_TRUE(d.FileIn(Write("a.jws", EmptyFigure(600))));
  // The reader stops after the header and the two 2-byte counts, because both lists are empty.
  EXPECT_EQ(d.LastReadEnd(), kJwsHeaderSize + 4);
  EXPECT_EQ(d.Enthd.jwID, u"JwsData");
  EXPECT_EQ(d.Enthd.jwVer, 600);
  EXPECT_EQ(d.Enthd.BasePoint_x, 1.5);
  EXPECT_EQ(d.Enthd.BasePoint_y, -2.5);
  ASSERT_EQ(d.EntLgrp.size(), 16u);
  EXPECT_EQ(d.EntLgrp[15].adScale, 16.0);
  EXPECT_EQ(d.EntLgrp[3].anGLay, 2);
  EXPECT_EQ(d.Enthd.dmy01, 10);
  EXPECT_EQ(d.Enthd.dmy06, 60);
  EXPECT_EQ(d.Enthd.dmy11, 0.5);
  EXPECT_EQ(d.Enthd.dmy16, 3.0);
  EXPECT_EQ(d.Enthd.Mx1, -1.0);
  EXPECT_EQ(d.Enthd.My2, 4.0);
  EXPECT_EQ(d.Enthd.n1, 0);
  EXPECT_EQ(d.Enthd.n2, 0);

  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const std::string whole = EmptyFigure(600);
  // Each case fails for a different reason. The magic differs in its last character. The version
  // is one below the accepted range. A cut at byte 440 falls inside the extents. A cut at
  // kJwsHeaderSize + 2 leaves the second count missing.
  const Case cases[] = {
      {"magic", Header(600, "JwsDatX").u16(0).u16(0).str(), "JWS-Header Error"},
      {"version", EmptyFigure(229), "JWS-Version Error"},
      {"cut in the extents", whole.substr(0, 440), "File I/O Error"},
      {"cut in the lists", whole.substr(0, kJwsHeaderSize + 2), "File I/O Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(d.FileIn(Write("b.jws", c.bytes)));
    EXPECT_EQ(d.LastError().message, c.message);
  }
  // FileHeaderIn reads no further than the header, so the header-only prefix is enough. The value
  // of My2 shows that the extents were taken from it.
  EXPECT_TRUE(d.FileHeaderIn(Write("c.jws", whole.substr(0, kJwsHeaderSize))));
  EXPECT_EQ(d.Enthd.My2, 4.0);
}

TEST_F(Jws, FileInPublishesTheFigureAsTheDrawingRead) {
  TJwsData d;
  const UString path = Write("fig.jws", EmptyFigure(600));
  // FileIn also records the figure as the current drawing. The path is kept as given, the memo and
  // time are empty, and the print scale is 1.
  ASSERT_TRUE(d.FileIn(path));
  ASSERT_TRUE(d.DrawingInfo());
  const TCurrentDrawingInfo& info = *d.DrawingInfo();
  EXPECT_EQ(info.DrawInfoFileName, path);
  EXPECT_TRUE(info.DrawInfoMemo.empty());
  EXPECT_TRUE(info.DrawInfoTime.empty());
  EXPECT_EQ(info.DrawInfoPrintScale, 1.0);
}

TEST_F(Jws, NewFigureDefaults) {
  TJwsData d;
  EXPECT_TRUE(d.Enthd.jwID.empty());
  EXPECT_TRUE(d.EntMoj.empty());
  // Mx2 is set beforehand to show that DataDefaultSet leaves the extents alone.
  d.Enthd.Mx2 = 7;
  d.DataDefaultSet();
  EXPECT_EQ(d.Enthd.jwID, u"JwsData");
  EXPECT_EQ(d.Enthd.jwVer, 600);
  EXPECT_EQ(d.Enthd.dmy03, 3);
  EXPECT_EQ(d.Enthd.dmy14, 4.0);
  EXPECT_EQ(d.Enthd.Mx2, 7.0);  // extents are not touched
  ASSERT_EQ(d.EntLgrp.size(), 16u);
  EXPECT_EQ(d.EntLgrp[0].anGLay, 2);
  EXPECT_EQ(d.EntLgrp[0].adScale, 1.0);
  EXPECT_EQ(d.EntMoj.size(), 10u);
  // DataInit returns the header to zeros and empties the groups, unlike DataDefaultSet.
  d.DataInit();
  EXPECT_EQ(d.Enthd.jwVer, 0);
  EXPECT_EQ(d.Enthd.dmy14, 0.0);
  EXPECT_TRUE(d.EntLgrp.empty());
}

TEST_F(Jws, WritesTheVersionItCan) {
  struct Case {
    int32_t asked, written;
  };
  // Requests below 230, including -1, are written as 230, and 300 is written as 351. The other
  // listed versions are written as asked.
  const Case cases[] = {{200, 230}, {230, 230}, {-1, 230}, {300, 351},
                        {420, 420}, {600, 600}, {700, 700}};
  TJwsData d;
  d.DataDefaultSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    std::string out;
    ASSERT_TRUE(d.FileOutToBuffer(out, c.asked));
    // A default figure has no entities, so the output is the header plus two counts.
    ASSERT_EQ(out.size(), kJwsHeaderSize + 4);
    // The version sits right after the 200-byte magic field.
    EXPECT_EQ(ByteReader(std::string_view(out).substr(200, 4)).I32(), c.written);
  }
  // The reader would refuse it, so it is not written, and no file appears.
  EXPECT_FALSE(d.FileOut(U16(dir / "new.jws"), 701));
  EXPECT_EQ(d.LastError().message, "JWS-Version Error");
  EXPECT_FALSE(std::filesystem::exists(dir / "new.jws"));
  // A folder that does not exist fails with the I/O message rather than the version one.
  EXPECT_FALSE(d.FileOut(U16(dir / "no" / "such" / "new.jws"), 600));
  EXPECT_EQ(d.LastError().message, "File I/O Error");
}

TEST_F(Jws, HeaderWrittenByteForByte) {
  TJwsData d;
  ASSERT_TRUE(d.FileIn(Write("a.jws", EmptyFigure(420))));
  // Even with jwID cleared, the output matches the input byte for byte. The writer puts the magic
  // back, both in the file and in jwID.
  d.Enthd.jwID.clear();
  ASSERT_TRUE(d.FileOut(U16(dir / "b.jws"), 420));
  EXPECT_EQ(test::ReadFile(dir / "b.jws"), EmptyFigure(420));
  EXPECT_EQ(d.Enthd.jwID, u"JwsData");
}

TEST_F(Jws, ImagesAreNeverWritten) {
  TJwsData d;
  d.DataDefaultSet();
  // The folder ends in a slash, the form every test here gives it.
  d.BindImageFolder = U16(dir.path()) + u"/";
  d.BindImageExp = d.BindImageExr = true;
  test::WriteFile(dir / "a.png", "png");
  d.BindImage.push_back({u"a.png", 3, false});
  d.BindImageN = 1;
  ASSERT_TRUE(
      d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, u"", u"^@BM%temp%a.png,10,10"));
  std::string with_text;
  ASSERT_TRUE(d.FileOutToBuffer(with_text, 700));
  TJwsData back;
  back.BindImageExp = back.BindImageExr = true;
  ASSERT_TRUE(back.FileIn(Write("i.jws", with_text)));
  EXPECT_EQ(back.LastReadEnd(), with_text.size());  // ends after the definitions
  EXPECT_EQ(back.BindImageN, 0);
  EXPECT_EQ(back.EntMojiN, 1);
}

TEST_F(Jws, ImageOperationsOfAFigure) {
  TJwsData d;
  d.BindImageFolder = U16(dir.path()) + u"/";
  test::WriteFile(dir / "a.png", "png");
  test::WriteFile(dir / "a.png.gz", "gz");
  test::WriteFile(dir / "b.png", "png");
  test::WriteFile(dir / "c.bmp.gz", "gz");
  // These names and files test both operations. a.png already has a .gz beside it, b.png has none,
  // and c.bmp.gz is already packed.
  d.BindImage = {{u"a.png", 3, false}, {u"b.png", 3, false}, {u"c.bmp.gz", 2, false}};
  d.BindImageN = 3;
  d.BindImageExplode();
  EXPECT_FALSE(std::filesystem::exists(dir / "c.bmp"));  // nothing decompressed
  // Packing renames an entry only when its .gz file already exists. It never creates one, so b.png
  // keeps its name.
  d.BindImagePack();
  EXPECT_EQ(d.BindImage[0].Fname, u"a.png.gz");  // its packed file lies beside it
  EXPECT_EQ(d.BindImage[1].Fname, u"b.png");     // nothing is compressed
  EXPECT_EQ(d.BindImage[2].Fname, u"c.bmp.gz");
  EXPECT_FALSE(std::filesystem::exists(dir / "b.png.gz"));
}

TEST_F(Jws, PreviewStopsEarly) {
  TJwsData d;
  d.DataDefaultSet();
  test::BuildSampleDrawing(d);
  // BuildSampleDrawing can fail a fatal assertion inside itself. Stopping here avoids writing a
  // half-built figure.
  ASSERT_FALSE(HasFatalFailure());
  const UString path = U16(dir / "s.jws");
  ASSERT_TRUE(d.FileOut(path, 600));
  TJwsData p;
  // With a limit of 3, the preview stops after three entities. The counts of lines, arcs and
  // points together come to exactly 3, and no block definition is reached.
  ASSERT_TRUE(p.FilePrevIn(path, 3));
  EXPECT_EQ(p.EntLineN + p.EntEnkoN + p.EntTenN, 3);
  EXPECT_EQ(p.EntBlockDefN, 0);
}

TEST_F(Jws, BuiltFigureSurvivesTheFile) {
  TJwsData d;
  d.DataDefaultSet();
  d.Enthd.BasePoint_x = 3;
  d.Enthd.BasePoint_y = 4;
  d.EntLgrp[2].adScale = 0.25;
  test::BuildSampleDrawing(d);
  ASSERT_FALSE(HasFatalFailure());
  // The sample drawing counts 19 entities into n1 and 3 definitions into n2. The round trip must
  // keep both counts.
  EXPECT_EQ(d.Enthd.n1, 19);
  EXPECT_EQ(d.Enthd.n2, 3);
  const UString path = U16(dir / "built.jws");
  ASSERT_TRUE(d.FileOut(path, 600)) << d.LastError().message;
  TJwsData back;
  ASSERT_TRUE(back.FileIn(path)) << back.LastError().message;
  // The whole file is consumed, so nothing follows the last definition.
  EXPECT_EQ(back.LastReadEnd(), std::filesystem::file_size(dir / "built.jws"));
  EXPECT_EQ(back.Enthd.BasePoint_x, 3.0);
  EXPECT_EQ(back.Enthd.BasePoint_y, 4.0);
  EXPECT_EQ(back.EntLgrp[2].adScale, 0.25);
  // These are the DataDefaultSet values, not the 60 and 3.0 that Header() writes. They show the
  // defaults surviving the file.
  EXPECT_EQ(back.Enthd.dmy06, 6);
  EXPECT_EQ(back.Enthd.dmy16, 6.0);
  EXPECT_EQ(back.Enthd.Mx1, d.Enthd.Mx1);
  EXPECT_EQ(back.Enthd.My2, d.Enthd.My2);
  EXPECT_EQ(back.Enthd.n1, d.Enthd.n1);
  EXPECT_EQ(back.Enthd.n2, d.Enthd.n2);
  test::ExpectSameEntities(d, back);
}

TEST(JwsExtents, BasePointCountsAndPostStoresThem) {
  TJwsData d;
  d.DataDefaultSet();
  d.Enthd.Mx1 = d.Enthd.My1 = d.Enthd.Mx2 = d.Enthd.My2 = -9;
  ASSERT_TRUE(d.AddEntPost());  // nothing in the figure: extents untouched
  EXPECT_EQ(d.Enthd.Mx2, -9.0);

  ASSERT_TRUE(d.AddEntTen(0, 0, 0, 1, 0, 0, 0, 100, 100, 0, 1));
  // With the base point at 0,0 and a point at 100,100, the box runs from 0 to 100 on both axes.
  const ZahyoBox box = d.GetMinMaxZahyo(kPreviewZahyo);
  EXPECT_EQ(box.MinX, 0.0);
  EXPECT_EQ(box.MinY, 0.0);
  EXPECT_EQ(box.MaxX, 100.0);
  EXPECT_EQ(box.MaxY, 100.0);

  // An insert added in the same batch counts: the tree is rebuilt first.
  ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 4, u"B"));
  ASSERT_TRUE(d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 10, 0));
  // The insert places a 0..10 line at x 150 with scale 2, giving x 150 to 170 and y 50. The
  // extents then become 0,0 to 170,100.
  ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 150, 50, 2, 2, 0));
  ASSERT_TRUE(d.AddEntPost());
  EXPECT_EQ(d.Enthd.Mx1, 0.0);
  EXPECT_EQ(d.Enthd.My1, 0.0);
  EXPECT_EQ(d.Enthd.Mx2, 170.0);
  EXPECT_EQ(d.Enthd.My2, 100.0);
}

// The numbers trace as 16 layers to a group. Layer 40 is in group 2, whose scale 0.25 gives a
// layer scale of 4.0. Layer 48 is in group 3, whose scale of 0 falls back to 1.0. Layer 255 is in
// group 15 and keeps 1.0.
TEST(JwsLayers, EveryLayerEditableAndScaledByItsGroup) {
  TJwsData d;
  d.DataDefaultSet();
  d.EntLgrp[2].adScale = 0.25;
  d.EntLgrp[3].adScale = 0;  // no usable scale
  TgraAttribute att;
  const UString default_name = att.GetAttrLayerGName(40);
  att.SetAttrLayer(40, 3, 7.0, u"g", u"l");
  d.SetGAttLayer(att);
  // The layer state becomes 1 whatever the earlier call set.
  EXPECT_EQ(att.GetAttrLayerState(40), 1);
  EXPECT_EQ(att.GetAttrLayerScale(40), 4.0);
  EXPECT_EQ(att.GetAttrLayerScale(48), 1.0);
  EXPECT_EQ(att.GetAttrLayerScale(255), 1.0);
  EXPECT_EQ(att.GetAttrLayerGName(40), default_name);  // names are reset
}

// Every definition is written, under the number it already has.
bool WrittenAsIs(const TJwwEntities& d) {
  // This returns true only when every definition is referenced and its number already equals
  // ref_no. An empty list returns true.
  for (int32_t i = 0; i < d.EntBlockDefN; ++i) {
    const auto& b = d.EntBlockDef[i];
    if (!b.ref_flag || b.nNumber != static_cast<uint32_t>(b.ref_no)) return false;
  }
  return true;
}

TEST(JwsCorpus, EveryFigureReadsAndWritesBack) {
  const auto corpus = test::CorpusDir();
  // Without a corpus folder the test is skipped rather than failed.
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  test::TempDir dir;
  int files = 0, identical = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() != ".jws") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const std::string bytes = test::ReadFile(entry.path());
    TJwsData d;
    ASSERT_TRUE(d.FileCheck(U16(entry.path())));
    ASSERT_TRUE(d.FileIn(U16(entry.path()))) << d.LastError().detail;
    // The whole file must be consumed. A shorter read would mean trailing data was ignored.
    ASSERT_EQ(d.LastReadEnd(), bytes.size());
    const UString out = U16(dir / "out.jws");
    // The figure is written at the version it was read at, so the bytes can match.
    ASSERT_TRUE(d.FileOut(out, d.Enthd.jwVer));
    const std::string written = test::ReadFile(dir / "out.jws");
    // When the writer keeps every definition under its own number, the output must equal the input
    // exactly.
    if (WrittenAsIs(d)) {
      EXPECT_EQ(written, bytes);
      identical += written == bytes;
      continue;
    }
    // Unreferenced definitions are left out and the rest renumbered.
    EXPECT_EQ(written.substr(0, kJwsHeaderSize), bytes.substr(0, kJwsHeaderSize));
    TJwsData second;
    ASSERT_TRUE(second.FileIn(out));
    ASSERT_EQ(second.LastReadEnd(), written.size());
    std::string again;
    ASSERT_TRUE(second.FileOutToBuffer(again, second.Enthd.jwVer));
    // Writing the rewritten figure again gives the same bytes, so the renumbering is stable.
    EXPECT_EQ(again, written);
    EXPECT_EQ(second.EntNo.size(), d.EntNo.size());
    EXPECT_EQ(second.EntLineN, d.EntLineN);
    EXPECT_EQ(second.EntMojiN, d.EntMojiN);
    EXPECT_EQ(second.EntBlockN, d.EntBlockN);
    // After the reread, the number of definitions equals EntBlockNum of the first read.
    ASSERT_EQ(second.EntBlockDefN, d.EntBlockNum);
    int32_t k = 0;
    // k steps only over referenced definitions. This pairs them in their original order and checks
    // that each took its ref_no as its number.
    for (int32_t i = 0; i < d.EntBlockDefN; ++i) {
      const auto& b = d.EntBlockDef[i];
      if (!b.ref_flag) continue;
      const auto& c = second.EntBlockDef[k++];
      EXPECT_EQ(c.strName, b.strName);
      EXPECT_EQ(c.nNumber, static_cast<uint32_t>(b.ref_no));
      EXPECT_EQ(c.mNo.size(), b.mNo.size());
    }
  }
  EXPECT_GT(files, 0);
  RecordProperty("files", files);
  RecordProperty("identical", identical);
  // The summary line reports how many figures came back byte for byte.
  std::printf("corpus figures: %d, written back byte for byte: %d\n", files, identical);
}

}  // namespace
}  // namespace jwwkit

namespace jwwkit {
namespace {

// With every definition kept, nothing a figure or drawing holds is lost, and
// a document written back unchanged comes back as the same bytes wherever the
// other writing rules allow.
template <class Doc>
bool KeptWholeAndIdentical(const std::filesystem::path& path, const std::string& bytes) {
  // Failures here are recorded but do not stop the caller's loop over the corpus.
  Doc d;
  EXPECT_TRUE(d.FileIn(U16(path))) << d.LastError().detail;
  // The flag is set after reading and before writing, so it governs only the writer.
  d.KeepUnreferencedBlocks = true;
  std::string written;
  EXPECT_TRUE(d.FileOutToBuffer(written, d.Enthd.jwVer));
  test::TempDir dir;
  test::WriteFile(dir / "back", written);
  Doc back;
  EXPECT_TRUE(back.FileIn(U16(dir / "back")));
  EXPECT_EQ(back.EntBlockDefN, d.EntBlockDefN);
  // Using the smaller count keeps indexing in range even when the counts differ.
  for (int32_t i = 0; i < std::min(back.EntBlockDefN, d.EntBlockDefN); ++i) {
    EXPECT_EQ(back.EntBlockDef[i].nNumber, d.EntBlockDef[i].nNumber);
    EXPECT_EQ(back.EntBlockDef[i].mNo.size(), d.EntBlockDef[i].mNo.size());
  }
  // Only byte equality is returned. The caller decides whether it must hold.
  return written == bytes;
}

TEST(CorpusKeepingDefinitions, EveryDefinitionComesBack) {
  const auto corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  int files = 0, identical = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const auto ext = entry.path().extension();
    if (ext != ".jws" && ext != ".jww") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const std::string bytes = test::ReadFile(entry.path());
    // For figures, byte identity is required. For drawings it is only counted, since other writing
    // rules may change their bytes.
    if (ext == ".jws") {
      // A figure's header and entities are written as read: only the dropped
      // definitions kept them from coming back whole.
      const bool same = KeptWholeAndIdentical<TJwsData>(entry.path(), bytes);
      EXPECT_TRUE(same);
      identical += same;
    } else {
      identical += KeptWholeAndIdentical<TJwwData>(entry.path(), bytes);
    }
  }
  EXPECT_GT(files, 0);
  RecordProperty("identical", identical);
  std::printf("corpus files: %d, byte-identical with every definition kept: %d\n", files,
              identical);
}

}  // namespace
}  // namespace jwwkit
