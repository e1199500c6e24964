/*
 * Tests the drawing conversion entry points. ConvertDrawingFile reads a JWW file into a TJwwData
 * the caller owns, applies the settings, writes the output and returns a ConversionResult;
 * ConvertDocumentFile does the same for either document kind. Most tests build an input with the
 * test helpers and FileOut, convert it, then read the output back with FileIn and compare Describe
 * lists. They cover the text option, date truncation, which stage a failure is reported at, the
 * per-run image folder, and equal bytes from the model and streaming paths.
 */
#include "formats/conversion.h"

#include <gtest/gtest.h>

#include "formats/jws_data.h"
#include "platform/file_system.h"
#include "support/drawing_fixture.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::Describe;
using Words = std::vector<std::string>;
namespace fs = std::filesystem;

// Turns a filesystem path into the UString form that FileIn, FileOut and the conversion calls
// take.
UString U16(const fs::path& p) {
  return platform::PathToU16(p);
}

// Counts only the entries directly inside dir, without descending, so a test can tell whether a
// folder it made has been removed.
size_t EntriesIn(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
    ++n;
  return n;
}

// L1 P2t P3, definition 1 with P11t L12 inserted by B6, written to `path`.
void WriteSample(const fs::path& path, bool utf16_texts = false) {
  TJwwData d;
  test::NewDrawing(d);
  test::AddLine(d, 1);
  test::AddPoint(d, 2, true);
  test::AddPoint(d, 3, false);
  test::AddText(d, 4, u"\u56f3\u9762");  // 図面
  test::AddInsert(d, 6, 1);
  TEntJwwBlockDef& def = test::AddDefinition(d, 1, u"def");
  test::DefPoint(def, 11, true);
  test::DefLine(def, 12);
  d.MakeBlockTree();
  // Option 32 writes the texts in the form that reads back as MojiEncode true; 0 writes the other
  // form.
  d.SetFileOutOption(utf16_texts ? 32 : 0);
  ASSERT_TRUE(d.FileOut(U16(path), 700)) << d.LastError().detail;
}

// cb2 1 always gives 0 and cb2 2 always gives 32. For the other values checked (0, 7, -1), the
// option is 32 only when the input's texts were UTF-16: {0, true} gives 32 and {-1, false} gives
// 0.
TEST(Conversion, OutputTextOptionFollowsCb2OrTheInput) {
  struct {
    int32_t cb2;
    bool moji_encode;
    int32_t option;
  } cases[] = {{1, true, 0},  {1, false, 0}, {2, false, 32}, {2, true, 32},
               {0, false, 0}, {0, true, 32}, {7, true, 32},  {-1, false, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(OutputTextOption(c.cb2, c.moji_encode), c.option) << c.cb2 << " " << c.moji_encode;
}

// Dates count days, so 1.0 / 86400 is one second. The time is cut down to an even second: 3 s and
// 3.999 s become 2 s, 4 s stays, and a half day plus one second drops to the half day.
TEST(Conversion, FileDateIsCutToTwoSeconds) {
  const double day = 45000.0;
  EXPECT_DOUBLE_EQ(TruncateToDosTime(day + 3.0 / 86400), day + 2.0 / 86400);
  EXPECT_DOUBLE_EQ(TruncateToDosTime(day + 3.999 / 86400), day + 2.0 / 86400);
  EXPECT_DOUBLE_EQ(TruncateToDosTime(day + 4.0 / 86400), day + 4.0 / 86400);
  EXPECT_DOUBLE_EQ(TruncateToDosTime(day + 0.5 + 1.0 / 86400), day + 0.5);
}

TEST(Conversion, ReadsRemovesAndWritesInTheVersionRead) {
  test::TempDir dir;
  WriteSample(dir / "in.jww");
  // rg1 and rg2 choose which points go. With 0,1 only P2t leaves the drawing, with 1,1 both points
  // leave, and with 1,0 the drawing keeps both; the definition loses P11t in every case. cb2 2
  // makes the output UTF-16, and in every case the text reads back unchanged.
  struct {
    int32_t rg1, rg2, cb2;
    Words drawing, def;
    bool utf16;
  } cases[] = {
      {0, 1, 0, {"L1", "P3", "T4", "B6"}, {"L12"}, false},
      {1, 1, 2, {"L1", "T4", "B6"}, {"L12"}, true},
      {1, 0, 1, {"L1", "P2t", "P3", "T4", "B6"}, {"L12"}, false},
  };
  for (const auto& c : cases) {
    // The trace label packs the three settings into digits, e.g. rg1 1, rg2 1, cb2 2 shows as 112.
    SCOPED_TRACE(c.rg1 * 100 + c.rg2 * 10 + c.cb2);
    const fs::path out = dir / "out.jww";
    // The output is removed before each case so that a file left by the previous case cannot pass
    // for this one.
    fs::remove(out);
    TJwwData conv;
    ConversionResult r =
        ConvertDrawingFile(conv, U16(dir / "in.jww"), U16(out), {true, c.rg1, c.rg2, c.cb2, 0});
    ASSERT_TRUE(r.written) << r.error.detail;
    EXPECT_EQ(r.version_written, 700);
    ASSERT_TRUE(conv.DrawingInfo());
    // The converted document is named after its input file, not after its output.
    EXPECT_EQ(conv.DrawingInfo()->DrawInfoFileName, U16(dir / "in.jww"));
    TJwwData back;
    ASSERT_TRUE(back.FileIn(U16(out)));
    EXPECT_EQ(Describe(back), c.drawing);
    ASSERT_EQ(back.EntBlockDefN, 1);
    EXPECT_EQ(Describe(back.EntBlockDef[0]), c.def);
    EXPECT_EQ(back.MojiEncode, c.utf16);
    EXPECT_EQ(back.EntMoji[0].str, u"\u56f3\u9762");
  }
}

TEST(Conversion, KeepsTheInputsTextFormAndConvertsToAnotherVersion) {
  test::TempDir dir;
  WriteSample(dir / "in.jww", true);
  TJwwData conv;
  ConversionResult r =
      ConvertDrawingFile(conv, U16(dir / "in.jww"), U16(dir / "out.jww"), {false, 0, 0, 0, 600});
  ASSERT_TRUE(r.written) << r.error.detail;
  EXPECT_EQ(r.removed.Total(), 0);
  TJwwData back;
  ASSERT_TRUE(back.FileIn(U16(dir / "out.jww")));
  EXPECT_EQ(back.Enthd.jwVer, 600);
  EXPECT_TRUE(back.MojiEncode);
  EXPECT_EQ(Describe(back), (Words{"L1", "P2t", "P3", "T4", "B6"}));
}

// Nothing of one conversion leaks into the next: each document brings its own
// fallback numbers, and names its own drawing.
TEST(Conversion, TwoConversionsInOneProcessKeepTheirOwnSettings) {
  test::TempDir dir;
  TJwwData src;
  test::NewDrawing(src);
  test::AddLine(src, 1);
  src.EntLine[0].att.nPenColor = 200;  // an SXF colour version 400 cannot hold
  src.MakeBlockTree();
  ASSERT_TRUE(src.FileOut(U16(dir / "a.jww"), 700));
  ASSERT_TRUE(src.FileOut(U16(dir / "b.jww"), 700));

  // Each call uses a fresh TJwwData whose DefPens supply the colour the 400 output falls back to.
  // It returns the pen colour of the first line read back, or -1 if no line survived.
  auto convert = [&](const char* in, const char* out, DefaultPens pens) {
    TJwwData conv;
    conv.DefPens = pens;
    ConversionResult r =
        ConvertDrawingFile(conv, U16(dir / in), U16(dir / out), {false, 0, 0, 0, 400});
    EXPECT_TRUE(r.written) << r.error.detail;
    EXPECT_EQ(conv.DrawingInfo()->DrawInfoFileName, U16(dir / in));
    TJwwData back;
    EXPECT_TRUE(back.FileIn(U16(dir / out)));
    return back.EntLine.empty() ? -1 : back.EntLine[0].att.nPenColor;
  };
  // The first and third calls set DefPens {5, 2}; the second leaves the defaults, which are
  // expected to give 1. Equal bytes for a1 and a2 show that the second conversion left nothing
  // behind.
  EXPECT_EQ(convert("a.jww", "a1.jww", {5, 2}), 5);
  EXPECT_EQ(convert("b.jww", "b1.jww", {}), 1);
  EXPECT_EQ(convert("a.jww", "a2.jww", {5, 2}), 5);
  EXPECT_EQ(test::ReadFile(dir / "a1.jww"), test::ReadFile(dir / "a2.jww"));
}

// A program's last conversion hands the model to the exit: the output is the
// same, and the store is left empty and usable (the sanitizer build's leak check
// would report memory that is no longer reachable).
TEST(Conversion, LeavingTheMemoryToTheExitWritesTheSameFile) {
  test::TempDir dir;
  WriteSample(dir / "in.jww");
  // Each kind is converted twice from the same input, once freeing its memory and once leaving it
  // to the exit, and the two outputs must match.
  for (DocumentKind kind : {DocumentKind::kJww, DocumentKind::kJws}) {
    const char* ext = kind == DocumentKind::kJww ? ".jww" : ".jws";
    if (kind == DocumentKind::kJws) {
      // The JWS input is assembled by hand. Each entity is pushed to its own list and indexed in
      // EntNo by kind and position, and Enthd.n1 is set to the number of EntNo entries.
      TJwsData figure;
      figure.DataDefaultSet();
      figure.EntLine.push_back(test::Line(1));
      figure.EntNo.push_back({kEntLine, figure.EntLineN++});
      figure.EntTen.push_back(test::Point(2, true));
      figure.EntNo.push_back({kEntTen, figure.EntTenN++});
      figure.Enthd.n1 = static_cast<int32_t>(figure.EntNo.size());
      figure.MakeBlockTree();
      ASSERT_TRUE(figure.FileOut(U16(dir / "in.jws"), 700)) << figure.LastError().detail;
    }
    ConversionSettings settings;
    settings.rg1 = 1;
    settings.rg2 = 1;
    const fs::path in = dir / (std::string("in") + ext);
    const fs::path freed = dir / (std::string("freed") + ext);
    const fs::path left = dir / (std::string("left") + ext);
    ASSERT_TRUE(ConvertDocumentFile(kind, U16(in), U16(freed), settings, {}).written);
    // Only leave_memory_to_exit differs between the two calls; rg1 and rg2 stay 1 for both.
    settings.leave_memory_to_exit = true;
    ASSERT_TRUE(ConvertDocumentFile(kind, U16(in), U16(left), settings, {}).written);
    EXPECT_EQ(test::ReadFile(freed), test::ReadFile(left)) << ext;
  }

  TJwwData d;
  ASSERT_TRUE(d.FileIn(U16(dir / "in.jww")));
  // After handing its store to the exit, the document must read as empty, with every list and
  // count at zero, and must still take new entities: a line added afterwards describes as L7
  // alone.
  d.LeaveToProcessExit();
  EXPECT_TRUE(d.EntNo.empty() && d.EntLine.empty() && d.EntTen.empty() && d.EntMoji.empty());
  EXPECT_TRUE(d.EntBlockDef.empty() && d.EntBlockTree.empty());
  EXPECT_EQ(d.EntLineN + d.EntTenN + d.EntMojiN + d.EntBlockN + d.EntBlockDefN, 0);
  test::AddLine(d, 7);
  d.MakeBlockTree();
  EXPECT_EQ(Describe(d), (Words{"L7"}));
}

TEST(Conversion, ADrawingThatCannotBeReadWholeIsNotWritten) {
  test::TempDir dir;
  WriteSample(dir / "good.jww");
  const std::string good = test::ReadFile(dir / "good.jww");
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"signature", "JwwDatX." + good.substr(8)},
      {"truncated", good.substr(0, good.size() * 2 / 3)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir / "bad.jww", c.bytes);
    TJwwData conv;
    ConversionResult r =
        ConvertDrawingFile(conv, U16(dir / "bad.jww"), U16(dir / "out.jww"), {true, 1, 1, 0, 0});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.failed_at, ConversionStage::kRead);
    EXPECT_TRUE(r.error.Failed());
    // When reading fails, no output file appears at all, not even a partial one.
    EXPECT_FALSE(fs::exists(dir / "out.jww"));
  }
  // An unwritable output: nothing appears, the failure is reported.
  TJwwData conv;
  ConversionResult r = ConvertDrawingFile(conv, U16(dir / "good.jww"),
                                          U16(dir / "no-such-dir" / "out.jww"), {true, 1, 1, 0, 0});
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.failed_at, ConversionStage::kWrite);
}

// A drawing with one embedded image, referenced by a text.
void WriteDrawingWithImage(const fs::path& path, const fs::path& image_dir,
                           const std::string& image) {
  // The raw image is written and then gzipped beside it. The drawing lists only the .gz name,
  // while its text refers to pic.bmp with a %temp% prefix.
  fs::create_directories(image_dir);
  test::WriteFile(image_dir / "pic.bmp", image);
  ASSERT_TRUE(GzipFile(image_dir / "pic.bmp", image_dir / "pic.bmp.gz"));
  TJwwData d;
  test::NewDrawing(d);
  test::AddPoint(d, 1, true);
  test::AddText(d, 2, u"^@BM%temp%pic.bmp,100,100,0,0,1,0");
  d.BindImageFolder = U16(image_dir) + u"/";
  d.BindImageExp = d.BindImageExr = true;
  d.BindImage.push_back({u"pic.bmp.gz", 0, false});
  // BindImageN is set by hand to match the list, which is filled directly.
  d.BindImageN = 1;
  d.MakeBlockTree();
  ASSERT_TRUE(d.FileOut(U16(path), 700));
}

TEST(Conversion, ImagesGoThroughAFolderOfTheRunThatIsRemovedAfterwards) {
  test::TempDir dir;
  const std::string image(5000, 'x');
  WriteDrawingWithImage(dir / "in.jww", dir / "src", image);
  const fs::path shared = dir / "TEMP";
  fs::create_directories(shared);
  // A file of another run in the shared folder, with the same name.
  test::WriteFile(shared / "pic.bmp.gz", "other run");

  TJwwData conv;
  conv.BindImageFolder = U16(shared) + u"/";
  conv.BindImageExp = conv.BindImageExr = true;
  // The conversion is expected to unpack into a folder of its own inside shared, so the other
  // run's file of the same name is neither read nor overwritten.
  ConversionResult r =
      ConvertDrawingFile(conv, U16(dir / "in.jww"), U16(dir / "out.jww"), {true, 1, 1, 0, 0});
  ASSERT_TRUE(r.written) << r.error.detail;
  // The caller's folder setting is the same after the run as before it.
  EXPECT_EQ(conv.BindImageFolder, U16(shared) + u"/");
  EXPECT_EQ(test::ReadFile(shared / "pic.bmp.gz"), "other run");
  EXPECT_EQ(EntriesIn(shared), 1u);  // the run's own folder is gone
  // The shut-down's clean-up does not reach the other run's file either.
  JwwDataFree(conv);
  EXPECT_EQ(test::ReadFile(shared / "pic.bmp.gz"), "other run");

  // The output still embeds the image.
  TJwwData back;
  back.BindImageFolder = U16(dir / "back") + u"/";
  fs::create_directories(dir / "back");
  back.BindImageExp = back.BindImageExr = true;
  // Settings 1,1 drop the point P1, so only the text comes back. Exploding the embedded image into
  // a fresh folder must reproduce all 5000 bytes.
  ASSERT_TRUE(back.FileIn(U16(dir / "out.jww")));
  ASSERT_EQ(back.BindImageN, 1);
  back.BindImageExplode();
  EXPECT_EQ(test::ReadFile(dir / "back" / "pic.bmp"), image);
  EXPECT_EQ(Describe(back), (Words{"T2"}));
}

TEST(Conversion, ImagesThatCannotBeUnpackedStopTheRun) {
  test::TempDir dir;
  WriteDrawingWithImage(dir / "in.jww", dir / "src", "image bytes");
  // The shared folder cannot be made: a file stands in its place.
  test::WriteFile(dir / "TEMP", "");
  TJwwData conv;
  conv.BindImageFolder = U16(dir / "TEMP") + u"/";
  conv.BindImageExp = conv.BindImageExr = true;
  ConversionResult r =
      ConvertDrawingFile(conv, U16(dir / "in.jww"), U16(dir / "out.jww"), {true, 1, 1, 0, 0});
  EXPECT_FALSE(r.written);
  // The failure is reported at the image stage, and nothing is written.
  EXPECT_EQ(r.failed_at, ConversionStage::kImages);
  EXPECT_FALSE(fs::exists(dir / "out.jww"));
}

// A conversion whose caller needs only the file may write the drawing as it
// reads it, without the model. Whichever way it goes, the output and the result
// are the model's, byte for byte: the drawings cover renumbered inserts,
// points in both lists, SXF dimensions written below 420, both text forms,
// embedded images and a count that crosses the two-byte limit.
TEST(Conversion, WritingWhileReadingGivesTheModelsOutput) {
  test::TempDir dir;
  // Builds a drawing with two inserts whose numbers differ from their definitions' (6 uses 7, 7
  // uses 3), an SXF dimension, and definitions 3, 5 and 7, of which no insert uses 5. text_option
  // picks the text form.
  auto mixed = [&](const char* name, int32_t text_option) {
    TJwwData d;
    test::NewDrawing(d);
    test::AddLine(d, 1);
    test::AddPoint(d, 2, true);
    test::AddPoint(d, 3, false);
    test::AddText(d, 4, u"\u56f3\u9762 A-1");  // 図面
    test::AddDimension(d, 5);
    d.EntSunpo.back().bSxfMode = 1;
    test::AddInsert(d, 6, 7);
    test::AddInsert(d, 7, 3);
    test::AddLine(d, 8);
    for (uint32_t number : {3u, 5u, 7u}) {
      TEntJwwBlockDef& def = test::AddDefinition(d, number, u"def" + UString(1, u'0' + number));
      test::DefPoint(def, 10 + number, true);
      test::DefPoint(def, 20 + number, false);
      test::DefLine(def, 30 + number);
    }
    d.MakeBlockTree();
    d.SetFileOutOption(text_option);
    ASSERT_TRUE(d.FileOut(U16(dir / name), 700)) << d.LastError().detail;
  };
  mixed("mixed.jww", 0);
  mixed("utf16.jww", 32);
  WriteDrawingWithImage(dir / "image.jww", dir / "src", "image bytes");
  {
    // 65,540 entries: without the points the count fits two bytes, not before.
    TJwwData d;
    test::NewDrawing(d);
    for (int i = 0; i < 65530; ++i)
      test::AddPoint(d, i, false);
    for (int i = 0; i < 10; ++i)
      test::AddLine(d, i);
    d.MakeBlockTree();
    ASSERT_TRUE(d.FileOut(U16(dir / "many.jww"), 700));
  }
  {
    const std::string whole = test::ReadFile(dir / "mixed.jww");
    // Cutting off the last 40 bytes gives an input that both paths must treat alike, whatever
    // stage it fails at.
    test::WriteFile(dir / "cut.jww", whole.substr(0, whole.size() - 40));
  }

  struct Setting {
    int32_t rg1, rg2, cb2, version;
    bool keep_blocks;
  };
  // The settings cover the removal choices, all three cb2 values, versions 600, 300 and 230 as
  // well as the version read, keeping unreferenced blocks, and an rg1 of 5.
  const Setting cases[] = {{1, 1, 0, 0, false},   {0, 1, 0, 0, false}, {1, 0, 0, 0, false},
                           {0, 1, 1, 600, false}, {0, 1, 2, 0, true},  {1, 1, 0, 300, false},
                           {0, 0, 1, 230, false}, {5, 1, 0, 0, false}};
  // Whether the drawing may go without its model under the first setting.
  const std::pair<const char*, bool> drawings[] = {{"mixed.jww", true},
                                                   {"utf16.jww", true},
                                                   {"image.jww", false},
                                                   {"many.jww", false},
                                                   {"cut.jww", false}};
  // Every drawing is converted under every setting, once through the model and once with
  // leave_memory_to_exit set, which lets the file be written while it is read.
  for (const auto& [name, streams] : drawings) {
    for (const Setting& s : cases) {
      SCOPED_TRACE(::testing::Message() << name << " rg1 " << s.rg1 << " rg2 " << s.rg2 << " cb2 "
                                        << s.cb2 << " version " << s.version);
      ConversionSettings settings;
      settings.rg1 = s.rg1;
      settings.rg2 = s.rg2;
      settings.cb2 = s.cb2;
      settings.out_version = s.version;
      settings.keep_unreferenced_blocks = s.keep_blocks;
      // The lambda writes to settings, which is captured by reference, so each call sets
      // leave_memory_to_exit itself. The TEMP folder and image settings are redone on each call so
      // both runs start alike.
      auto convert = [&](bool file_only, const char* out, TJwwData& conv) {
        fs::create_directories(dir / "TEMP");
        conv.BindImageFolder = U16(dir / "TEMP") + u"/";
        conv.BindImageExp = conv.BindImageExr = true;
        settings.leave_memory_to_exit = file_only;
        return ConvertDrawingFile(conv, U16(dir / name), U16(dir / out), settings);
      };
      TJwwData model_doc, file_doc;
      const ConversionResult model = convert(false, "model.jww", model_doc);
      const ConversionResult file_only = convert(true, "file.jww", file_doc);
      // Every field of the two results must agree, not only the bytes: the failure stage, the
      // message, the removal and unreferenced counts, and both versions.
      EXPECT_EQ(file_only.written, model.written);
      EXPECT_EQ(file_only.failed_at, model.failed_at);
      EXPECT_EQ(file_only.error.message, model.error.message);
      EXPECT_EQ(file_only.removed.drawing, model.removed.drawing);
      EXPECT_EQ(file_only.removed.definitions, model.removed.definitions);
      EXPECT_EQ(file_only.unreferenced.definitions, model.unreferenced.definitions);
      EXPECT_EQ(file_only.unreferenced.entities, model.unreferenced.entities);
      EXPECT_EQ(file_only.version_read, model.version_read);
      EXPECT_EQ(file_only.version_written, model.version_written);
      ASSERT_EQ(fs::exists(dir / "file.jww"), fs::exists(dir / "model.jww"));
      if (model.written) {
        EXPECT_EQ(test::ReadFile(dir / "file.jww"), test::ReadFile(dir / "model.jww"));
      }
      // Without the model only the inserts of the drawing's list stay.
      if (&s == &cases[0]) {
        // cases[0] is picked out by its address. Under it, EntNo is expected to be empty exactly
        // for the drawings marked true in drawings.
        EXPECT_EQ(file_doc.EntNo.empty(), streams);
      }
      // Removing both outputs keeps the next setting's existence check from seeing this setting's
      // files.
      fs::remove(dir / "file.jww");
      fs::remove(dir / "model.jww");
    }
  }
}

}  // namespace
}  // namespace jwwkit
