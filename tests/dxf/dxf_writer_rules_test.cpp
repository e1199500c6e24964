#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dxf/dxf_model.h"
#include "dxf/dxf_models.h"
#include "dxf/dxf_test_util.h"
#include "platform/file_system.h"
#include "support/test_support.h"

// The writer's rules beyond the fixed layout of the sections: table rows, block
// definitions, images, layouts, handles, and what it does with records it cannot
// write.

namespace jwwkit {
namespace {

using test::Compact;
using test::Fill;
using test::Groups;
using test::ObjectOf;
using test::SectionOf;
using test::TableOf;
using test::VersionName;

std::string Save(TDXFmodel& m) {
  std::string out;
  EXPECT_TRUE(m.SaveDXFToBuffer(u"", out)) << m.LastError().detail;
  return out;
}

// Writes out for ezdxf's audit at the end of a test.
class AuditFiles {
 public:
  void Add(const std::string& name, const std::string& bytes) {
    paths_.push_back(dir_ / name);
    test::WriteFile(paths_.back(), bytes);
  }
  const std::vector<test::fs::path>& paths() const { return paths_; }

 private:
  test::TempDir dir_;
  std::vector<test::fs::path> paths_;
};

#define EXPECT_EZDXF_CLEAN_ALL(files)                                                    \
  do {                                                                                   \
    std::string report;                                                                  \
    const auto result = test::EzdxfAudit((files).paths(), &report);                      \
    if (result == test::EzdxfResult::kMissing) GTEST_SKIP() << "no ezdxf for the audit"; \
    EXPECT_EQ(result, test::EzdxfResult::kClean) << report;                              \
  } while (0)

// ---------------------------------------------------------------- tables

void AddTableRows(TDXFmodel& m) {
  const double dashed[] = {12.7, -6.35};
  m.AddLtype(u"Continuous", u"Solid line", 0, {});
  m.AddLtype(u"Dashed", u"Dashed __ __", 2, dashed);
  m.AddLayer(u"0", 7, 1, 0, true, true);
  m.AddLayer(u"abc", 3, 2, 25, false, false);
  m.AddLayer(u"\u56F3", 1, 5, 0, true, true);  // 図, a line type past the table
  m.AddStyle(u"Standard", u"txt", u"bigfont.shx", 0, 1, 0, 2.5, false);
  m.AddStyle(u"Annotative", u"ARIAL.TTF", u"", 3.5, 0.8, 15, 3.5, false);
  m.AddStyle(u"Tate", u"@msmincho.Ttf", u"", 0, 1, 0, 0, true);
}

const char kLtypeAC1009[] = R"(
0|TABLE
2|LTYPE
70|     2
0|LTYPE
2|CONTINUOUS
70|     0
3|Solid line
72|    65
73|     0
40|0.0
0|LTYPE
2|DASHED
70|     0
3|Dashed __ __
72|    65
73|     2
40|19.05
49|12.7
49|-6.35
0|ENDTAB
)";

const char kLayerAC1009[] = R"(
0|TABLE
2|LAYER
70|     3
0|LAYER
2|0
70|     0
62|     7
6|CONTINUOUS
370|    -3
390|1
0|LAYER
2|abc
70|     0
62|    -3
6|DASHED
290|     0
370|    25
390|1
0|LAYER
2|{ZU}
70|     0
62|     1
6|CONTINUOUS
370|    -3
390|1
0|ENDTAB
)";

const char kStyleAC1009[] = R"(
0|TABLE
2|STYLE
70|     3
0|STYLE
2|STANDARD
70|     0
40|1.0E-10
41|1.0
50|0.0
71|     0
42|2.5
3|TXT
4|BIGFONT.SHX
0|STYLE
2|ANNOTATIVE
70|     0
40|3.5
41|0.8
50|15.0
71|     0
42|3.5
3|ARIAL.TTF
4|
1001|ACAD
1000|ARIAL
1071|    32817
0|STYLE
2|TATE
70|     4
40|1.0E-10
41|1.0
50|0.0
71|     0
42|0.0
3|@MSMINCHO.TTF
4|
1001|ACAD
1000|@MSMINCHO
1071|    32817
0|ENDTAB
)";

const char kLtype2000[] = R"(
0|TABLE
2|LTYPE
5|A
330|0
100|AcDbSymbolTable
70|     2
0|LTYPE
5|B
330|A
100|AcDbSymbolTableRecord
100|AcDbLinetypeTableRecord
2|ByBlock
70|     0
3|
72|    65
73|     0
40|0.0
0|LTYPE
5|C
330|A
100|AcDbSymbolTableRecord
100|AcDbLinetypeTableRecord
2|ByLayer
70|     0
3|
72|    65
73|     0
40|0.0
0|LTYPE
5|D
330|A
100|AcDbSymbolTableRecord
100|AcDbLinetypeTableRecord
2|Continuous
70|     0
3|Solid line
72|    65
73|     0
40|0.0
0|LTYPE
5|E
330|A
100|AcDbSymbolTableRecord
100|AcDbLinetypeTableRecord
2|Dashed
70|     0
3|Dashed __ __
72|    65
73|     2
40|19.05
49|12.7
74|     0
49|-6.35
74|     0
0|ENDTAB
)";

const char kLayer2000[] = R"(
0|TABLE
2|LAYER
5|F
330|0
100|AcDbSymbolTable
70|     3
0|LAYER
5|10
330|F
100|AcDbSymbolTableRecord
100|AcDbLayerTableRecord
2|0
70|     0
62|     7
6|Continuous
370|    -3
390|1
0|LAYER
5|11
330|F
100|AcDbSymbolTableRecord
100|AcDbLayerTableRecord
2|abc
70|     0
62|    -3
6|Dashed
290|     0
370|    25
390|1
0|LAYER
5|12
330|F
100|AcDbSymbolTableRecord
100|AcDbLayerTableRecord
2|{ZU}
70|     0
62|     1
6|Continuous
370|    -3
390|1
0|ENDTAB
)";

const char kStyle2000[] = R"(
0|TABLE
2|STYLE
5|13
330|0
100|AcDbSymbolTable
70|     3
0|STYLE
5|14
330|13
100|AcDbSymbolTableRecord
100|AcDbTextStyleTableRecord
2|Standard
70|     0
40|1.0E-10
41|1.0
50|0.0
71|     0
42|2.5
3|txt
4|bigfont.shx
0|STYLE
5|15
330|13
100|AcDbSymbolTableRecord
100|AcDbTextStyleTableRecord
2|Annotative
70|     0
40|3.5
41|0.8
50|15.0
71|     0
42|3.5
3|ARIAL.TTF
4|
1001|ACAD
1000|ARIAL
1071|    32817
1001|AcadAnnotative
1000|AnnotativeData
1002|{
1070|     1
1070|     1
1002|}
0|STYLE
5|16
330|13
100|AcDbSymbolTableRecord
100|AcDbTextStyleTableRecord
2|Tate
70|     4
40|1.0E-10
41|1.0
50|0.0
71|     0
42|0.0
3|@msmincho.Ttf
4|
1001|ACAD
1000|@msmincho
1071|    32817
0|ENDTAB
)";

// AC1009 upper-cases line types, styles and fonts but never layer names; a layer
// that is off has a negative colour, one not plotted 290 0, lineweight 0 is -3;
// TrueType fonts get the font name as extended data.
TEST(DxfWriterRules, TableRows) {
  AuditFiles files;
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    AddTableRows(m);
    const std::string out = Save(m);
    const bool r12 = v == kDxfAC1009;
    const char* zu = v == kDxfAC1021 ? "\xE5\x9B\xB3" : "\x90\x7D";
    EXPECT_EQ(TableOf(out, "LTYPE"), Groups(r12 ? kLtypeAC1009 : kLtype2000)) << VersionName(v);
    EXPECT_EQ(TableOf(out, "LAYER"), Fill(Groups(r12 ? kLayerAC1009 : kLayer2000), {{"ZU", zu}}))
        << VersionName(v);
    EXPECT_EQ(TableOf(out, "STYLE"), Groups(r12 ? kStyleAC1009 : kStyle2000)) << VersionName(v);
    files.Add(std::string(VersionName(v)) + ".dxf", out);
  }
  EXPECT_EZDXF_CLEAN_ALL(files);
}

// ---------------------------------------------------------------- blocks

const char kBlockAC1009[] = R"(
0|BLOCK
5|E
8|0
2|SYMBOL-A
70|     0
10|0.0
20|0.0
30|0.0
3|SYMBOL-A
1|
0|CIRCLE
5|F
8|0
10|0.0
20|0.0
30|0.0
40|1.0
0|ENDBLK
5|10
8|0
0|ENDSEC
0|SECTION
2|ENTITIES
0|INSERT
5|11
8|0
2|SYMBOL-A
10|5.0
20|6.0
30|0.0
41|2.0
50|90.0
0|ENDSEC
)";

const char kBlock2000[] = R"(
0|BLOCK
5|28
330|21
100|AcDbEntity
8|0
100|AcDbBlockBegin
2|symbol-A
70|     0
10|0.0
20|0.0
30|0.0
3|symbol-A
1|
0|CIRCLE
5|29
330|21
100|AcDbEntity
8|0
100|AcDbCircle
10|0.0
20|0.0
30|0.0
40|1.0
0|ENDBLK
5|2A
330|21
100|AcDbEntity
8|0
100|AcDbBlockEnd
0|ENDSEC
0|SECTION
2|ENTITIES
0|INSERT
5|2B
330|1E
100|AcDbEntity
8|0
100|AcDbBlockReference
2|symbol-A
10|5.0
20|6.0
30|0.0
41|2.0
50|90.0
0|ENDSEC
)";

// A definition is a block after the layout blocks, its record in BLOCK_RECORD
// after the layouts' (AC1015, AC1021), its name upper-cased for AC1009.
TEST(DxfWriterRules, BlockDefinitionWithInsert) {
  AuditFiles files;
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    m.AddLayer(u"0", 7, 1, 0, true, true);
    const int32_t b = m.AddBlockDef(u"symbol-A", 12);
    m.AddBlockArc(b, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 360, 0);
    m.AddBlock(0, 0, 7, 1, 0, b, 5, 6, 90, 2, 1);
    const std::string out = Save(m);
    const std::string blocks = SectionOf(out, "BLOCKS") + SectionOf(out, "ENTITIES");
    const bool r12 = v == kDxfAC1009;
    EXPECT_EQ(blocks.substr(blocks.find(r12 ? "0|BLOCK\n5|E\n" : "0|BLOCK\n5|28\n")),
              Groups(r12 ? kBlockAC1009 : kBlock2000))
        << VersionName(v);
    if (!r12) {
      const std::string record = v == kDxfAC1021 ? "70|     0\n280|     1\n281|     0\n" : "";
      EXPECT_NE(TableOf(out, "BLOCK_RECORD")
                    .find("0|BLOCK_RECORD\n5|21\n330|1D\n100|AcDbSymbolTableRecord\n"
                          "100|AcDbBlockTableRecord\n2|symbol-A\n340|0\n" +
                          record + "0|ENDTAB\n"),
                std::string::npos)
          << TableOf(out, "BLOCK_RECORD");
    }
    files.Add(std::string(VersionName(v)) + ".dxf", out);
  }
  EXPECT_EZDXF_CLEAN_ALL(files);
}

// ---------------------------------------------------------------- images

// Two images of one file, one of a file that is not listed and one without a
// file, then a line: in AC1009 no image is written, each using up two handles.
void AddImages(TDXFmodel& m, const UString& folder) {
  m.AddLayer(u"0", 7, 1, 0, true, true);
  m.AddFList(u"C:\\pics\\site.PNG", folder, 200, 100, 40, 20, 0);
  m.AddImage(0, 0, 10, 20, 200, 100, 40, 20, 0, u"C:\\pics\\site.PNG");
  m.AddImage(1, 0, 0, 0, 200, 100, 40, 20, 90, u"c:\\PICS\\site.png");
  m.AddImage(0, 0, 0, 0, 10, 10, 1, 1, 0, u"C:\\pics\\other.png");
  m.AddImage(0, 0, 0, 0, 10, 10, 1, 1, 0, u"  ");
  m.AddLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
}

const char kImageEntities[] = R"(
0|SECTION
2|ENTITIES
0|IMAGE
5|27
330|1E
100|AcDbEntity
8|0
92|        0
100|AcDbRasterImage
90|        0
10|10.0
20|20.0
30|0.0
11|0.2
21|0.0
31|0.0
12|0.0
22|0.2
32|0.0
13|200.0
23|100.0
340|3B
70|     7
280|     0
281|    50
282|    50
283|     0
360|28
71|     1
91|        2
14|-0.5
24|-0.5
14|199.5
24|99.5
0|IMAGE
5|29
330|1F
100|AcDbEntity
67|     1
8|0
92|        0
100|AcDbRasterImage
90|        0
10|0.0
20|0.0
30|0.0
11|0.0
21|0.2
31|0.0
12|-0.2
22|0.0
32|0.0
13|200.0
23|100.0
340|3B
70|     7
280|     0
281|    50
282|    50
283|     0
360|2A
71|     1
91|        2
14|-0.5
24|-0.5
14|199.5
24|99.5
0|LINE
5|2F
330|1E
100|AcDbEntity
8|0
100|AcDbLine
62|     1
10|0.0
20|0.0
30|0.0
11|1.0
21|1.0
31|0.0
0|ENDSEC
)";

const char kImageObjects[] = R"(
0|SECTION
2|OBJECTS
0|DICTIONARY
5|5
330|0
100|AcDbDictionary
281|     1
3|ACAD_COLOR
350|30
3|ACAD_GROUP
350|31
3|ACAD_LAYOUT
350|32
3|ACAD_PLOTSTYLENAME
350|33
3|ACAD_IMAGE_DICT
350|6
3|ACAD_IMAGE_VARS
350|7
0|IMAGEDEF_REACTOR
5|28
330|27
100|AcDbRasterImageDefReactor
90|        2
330|27
0|IMAGEDEF_REACTOR
5|2A
330|29
100|AcDbRasterImageDefReactor
90|        2
330|29
0|DICTIONARY
5|30
)";

const char kImageDefinition[] = R"(
0|DICTIONARY
5|6
102|{ACAD_REACTORS
330|5
102|}
330|5
100|AcDbDictionary
281|     1
3|site.png
350|3B
0|RASTERVARIABLES
5|7
102|{ACAD_REACTORS
330|5
102|}
330|5
100|AcDbRasterVariables
90|        0
70|     1
71|     1
72|     1
0|IMAGEDEF
5|3B
102|{ACAD_REACTORS
330|6
330|28
330|2A
102|}
330|6
100|AcDbRasterImageDef
90|        0
1|site.png
10|200.0
20|100.0
11|0.2
21|0.2
280|     1
281|     0
0|ENDSEC
)";

TEST(DxfWriterRules, ImagesWithDefinitionAndReactors) {
  test::TempDir out_dir;
  const UString folder = platform::PathToU16(out_dir.path().string()) + u"/";
  AuditFiles files;
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    AddImages(m, folder);
    const std::string out = Save(m);
    files.Add(std::string(VersionName(v)) + ".dxf", out);
    if (v == kDxfAC1009) {
      // Four images skipped with two handles each: the line takes handle 8 + 6 + 8.
      EXPECT_EQ(SectionOf(out, "ENTITIES"),
                "0|SECTION\n2|ENTITIES\n0|LINE\n5|16\n8|0\n62|     1\n10|0.0\n20|0.0\n30|0.0\n"
                "11|1.0\n21|1.0\n31|0.0\n0|ENDSEC\n");
      continue;
    }
    EXPECT_EQ(SectionOf(out, "ENTITIES"), Groups(kImageEntities)) << VersionName(v);
    const std::string objects = SectionOf(out, "OBJECTS");
    EXPECT_EQ(objects.substr(0, Groups(kImageObjects).size()), Groups(kImageObjects));
    EXPECT_EQ(objects.substr(objects.find("0|DICTIONARY\n5|6\n")), Groups(kImageDefinition));
    // The seed lies above the definition's handle.
    EXPECT_EQ(test::HandSeedOf(out), 0x3Cu);
    EXPECT_NE(SectionOf(out, "CLASSES")
                  .find("1|IMAGEDEF_REACTOR\n2|AcDbRasterImageDefReactor\n"
                        "3|ISM\n90|        1\n"),
              std::string::npos);
  }
  EXPECT_EZDXF_CLEAN_ALL(files);
}

// Reactors only for images that were written: a reactor for an image that was
// not (handle 0) would take handle 1, the placeholder's.
TEST(DxfWriterRules, NoReactorForImagesNotWritten) {
  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 0);
  m.AddLayer(u"0", 7, 1, 0, true, true);
  m.AddFList(u"a.png", u"", 10, 10, 1, 1, 0);
  m.AddImage(0, 0, 0, 0, 10, 10, 1, 1, 0, u"b.png");  // not listed
  m.AddImage(0, 0, 0, 0, 10, 10, 1, 1, 0, u"");       // blank
  const std::string out = Save(m);
  EXPECT_EQ(Compact(out).find("0|IMAGEDEF_REACTOR\n"), std::string::npos);
  EXPECT_EQ(ObjectOf(out, "IMAGEDEF").find("330|1\n"), std::string::npos);
  const std::vector<unsigned long> h = test::HandlesOf(out);
  EXPECT_EQ(std::set<unsigned long>(h.begin(), h.end()).size(), h.size());
}

// ---------------------------------------------------------------- layouts and spaces

// Layout a of Ltn holds the records of space a; space 1 goes to ENTITIES with 67;
// a space beyond the layouts is never written and uses no handle.
TEST(DxfWriterRules, PaperSpaceAndLayouts) {
  AuditFiles files;
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    m.Ltn = 3;
    m.AddLayer(u"0", 7, 1, 0, true, true);
    for (int32_t sp : {0, 2, 3, 4, 1, 0})
      m.AddLine(sp, 0, sp + 1, 0, 0, sp, 0, sp, 1);
    const std::string out = Save(m);
    files.Add(std::string(VersionName(v)) + ".dxf", out);
    const std::string blocks = SectionOf(out, "BLOCKS");
    const std::string entities = SectionOf(out, "ENTITIES");
    const bool r12 = v == kDxfAC1009;
    // The first handle given out: Ltn + 6.
    EXPECT_EQ(
        Compact(out).find(r12 ? "0|BLOCK\n5|9\n" : "0|TABLE\n2|VPORT\n5|9\n") != std::string::npos,
        true)
        << VersionName(v);
    auto line_at = [](const std::string& text, int32_t colour) {
      const std::string key = "62|" + std::string(5, ' ') + std::to_string(colour) + "\n";
      const size_t p = text.find(key);
      if (p == std::string::npos) return std::string();
      const size_t head = text.rfind("0|LINE\n", p);
      return text.substr(head, p - head);
    };
    if (r12) {
      // Spaces 2 and 3 cannot be written; their handles are used up all the same.
      EXPECT_EQ(line_at(blocks, 3), "");
      EXPECT_EQ(line_at(blocks, 4), "");
      EXPECT_EQ(line_at(entities, 1), "0|LINE\n5|13\n8|0\n");
      EXPECT_EQ(line_at(entities, 2), "0|LINE\n5|14\n67|     1\n8|0\n");
    } else {
      // 9 + VPORT 2, LTYPE 3, LAYER 2, STYLE, VIEW, UCS 3, APPID 8, DIMSTYLE 3.
      const int32_t hn_blk = 0x1E;
      EXPECT_EQ(line_at(blocks, 3), "0|LINE\n5|28\n330|" + test::Hex(hn_blk + 3) +
                                        "\n100|AcDbEntity\n8|0\n100|AcDbLine\n");
      EXPECT_NE(
          blocks.find("2|*Paper_Space0\n70|     0\n10|0.0\n20|0.0\n30|0.0\n3|*Paper_Space0\n1|"
                      "\n0|LINE\n5|28\n"),
          std::string::npos);
      EXPECT_NE(blocks.find("3|*Paper_Space1\n1|\n0|LINE\n5|2B\n"), std::string::npos);
      EXPECT_EQ(line_at(entities, 1).substr(0, 12), "0|LINE\n5|2D\n");
      EXPECT_EQ(line_at(entities, 2), "0|LINE\n5|2E\n330|" + test::Hex(hn_blk + 2) +
                                          "\n100|AcDbEntity\n67|     1\n8|0\n100|AcDbLine\n");
    }
    EXPECT_EQ(line_at(blocks + entities, 5), "");  // space 4: no layout
  }
  EXPECT_EZDXF_CLEAN_ALL(files);
}

// Paper sizes of the layouts: space mode 1 leaves the second at (0, 0); space
// mode 2 takes each frame's size.
TEST(DxfWriterRules, LayoutPaperSizes) {
  struct Case {
    int32_t spa;
    std::vector<TJwZumenWakuWork> frames;
    std::string sizes;  // 44 and 45 of Model, then of each paper layout
  } cases[] = {
      {0, {}, "297.0 210.0 297.0 210.0 297.0 210.0 "},
      {1, {}, "297.0 210.0 297.0 210.0 0.0 0.0 "},
      {2,
       {{1, 0, 0, 40, 30}, {2, 100, 0, 160, 20}, {3, 0, 50, 10, 55}},
       "297.0 210.0 40.0 30.0 60.0 20.0 10.0 5.0 "},
  };
  for (const Case& c : cases) {
    TDXFmodel m;
    m.SetDXFVer(kDxfAC1015, c.spa);
    m.zw_w = c.frames;
    m.SetLgp(0, 0);
    const std::string objects = SectionOf(Save(m), "OBJECTS");
    std::string sizes;
    for (size_t p = objects.find("44|"); p != std::string::npos; p = objects.find("\n44|", p + 1)) {
      const size_t q = objects.find("45|", p);
      sizes += objects.substr(objects.find('|', p) + 1,
                              objects.find('\n', p + 1) - objects.find('|', p) - 1) +
               " " + objects.substr(q + 3, objects.find('\n', q) - q - 3) + " ";
    }
    EXPECT_EQ(sizes, c.sizes) << c.spa;
  }
}

// ---------------------------------------------------------------- handles

// Every handle is given out once, and $HANDSEED lies above all of them, also with
// more layouts than the seed's count allows for (it counts two handles a layout
// where the tables and blocks take three).
TEST(DxfWriterRules, HandlesAreUniqueAndBelowTheSeed) {
  test::TempDir out_dir;
  const UString folder = platform::PathToU16(out_dir.path().string()) + u"/";
  AuditFiles files;
  for (int32_t ltn : {2, 9, 10, 40}) {
    for (int32_t v : test::kVersions) {
      TDXFmodel m;
      m.SetDXFVer(v, 0);
      test::AddSmallTables(m);
      test::AddOneOfEach(m);
      AddImages(m, folder);
      m.AddFList(u"D:\\b.jpg", folder, 10, 10, 1, 1, 0);
      m.AddImage(3, 0, 0, 0, 10, 10, 1, 1, 0, u"D:\\b.jpg");
      m.Ltn = ltn;
      const std::string out = Save(m);
      const std::vector<unsigned long> h = test::HandlesOf(out);
      ASSERT_FALSE(h.empty());
      EXPECT_EQ(std::set<unsigned long>(h.begin(), h.end()).size(), h.size())
          << VersionName(v) << " Ltn " << ltn;
      EXPECT_GT(test::HandSeedOf(out), *std::max_element(h.begin(), h.end()))
          << VersionName(v) << " Ltn " << ltn;
      if (ltn == 2 || ltn == 40)
        files.Add(std::string(VersionName(v)) + "-" + std::to_string(ltn) + ".dxf", out);
    }
  }
  EXPECT_EZDXF_CLEAN_ALL(files);
}

// ---------------------------------------------------------------- records that cannot be written

// A record with a number that is not finite is left out ("nan" cannot be read)
// and uses up its handles like any skipped record, so the next one keeps its
// handle.
TEST(DxfWriterRules, NonFiniteRecordsAreLeftOut) {
  const double nan = std::nan(""), inf = INFINITY;
  const TDXF_PLinePoint good[] = {{0, 0, 0}, {1, 1, 0}};
  const TDXF_PLinePoint bad[] = {{0, 0, 0}, {nan, 1, 0}};
  struct Case {
    const char* what;
    void (*add)(TDXFmodel& m, bool broken);
  } cases[] = {
      {"line", [](TDXFmodel& m, bool b) { m.AddLine(0, 0, 1, 1, 0, 0, 0, b ? NAN : 1, 1); }},
      {"circle",
       [](TDXFmodel& m, bool b) { m.AddArc(0, 0, 1, 1, 0, 0, 0, b ? INFINITY : 1, 1, 0, 360, 0); }},
      {"arc",
       [](TDXFmodel& m, bool b) { m.AddArc(0, 0, 1, 1, 0, 0, 0, 1, 1, b ? NAN : 0, 90, 0); }},
      {"ellipse",
       [](TDXFmodel& m, bool b) { m.AddArc(0, 0, 1, 1, 0, 0, 0, 1, 0.5, 0, 90, b ? NAN : 0); }},
      {"point", [](TDXFmodel& m, bool b) { m.AddTen(0, 0, 1, 0, 0, 0, 0, 0, b ? NAN : 1); }},
      {"solid",
       [](TDXFmodel& m, bool b) { m.AddSolid4(0, 0, 1, 0, 0, 1, 0, 1, 1, 0, b ? -INFINITY : 1); }},
      {"text",
       [](TDXFmodel& m, bool b) {
         m.AddMojiA(0, 0, 1, 0, 0, 0, 0, 0, b ? NAN : 1, 0, 1, 1, 0, 0, u"f", u"t");
       }},
      {"viewport",
       [](TDXFmodel& m, bool b) { m.AddVPort(1, 1, 0, 0, 0, 0, 10, b ? NAN : 10, 0, 0, 10); }},
      {"insert",
       [](TDXFmodel& m, bool b) { m.AddBlock(0, 0, 1, 1, 0, 0, 0, 0, 0, b ? NAN : 1, 1); }},
      {"dimension",
       [](TDXFmodel& m, bool b) {
         m.AddDim(0, 0, 1, 1, 0, 0, 0, 0, true, false, false, false, 0, 0, 0, 0, b ? NAN : 0, 0, 0,
                  0, 0, 0, 0, 0, -1, 0, 0, 0, u"", u"");
       }},
  };
  for (int32_t v : test::kVersions) {
    for (const Case& c : cases) {
      std::string outs[2];
      for (int broken = 0; broken < 2; ++broken) {
        TDXFmodel m;
        m.SetDXFVer(v, 0);
        m.AddLayer(u"0", 7, 1, 0, true, true);
        m.AddBlockDef(u"B", 1);
        c.add(m, broken != 0);
        m.AddLine(0, 0, 5, 1, 0, 0, 0, 2, 2);
        outs[broken] = SectionOf(Save(m), "ENTITIES");
      }
      // The broken one is gone; the line after it has the same handle.
      const size_t line = outs[0].rfind("0|LINE\n");
      EXPECT_EQ(outs[1], "0|SECTION\n2|ENTITIES\n" + outs[0].substr(line)) << c.what;
      EXPECT_EQ(outs[1].find("nan"), std::string::npos);
    }
    // A polyline uses up its vertices' handles and its end's.
    std::string outs[2];
    for (int broken = 0; broken < 2; ++broken) {
      TDXFmodel m;
      m.SetDXFVer(v, 0);
      m.AddLayer(u"0", 7, 1, 0, true, true);
      m.AddPLine(0, 0, 1, 1, 0, 0, 0, false, 2, broken ? bad : good);
      m.AddLine(0, 0, 5, 1, 0, 0, 0, 2, 2);
      outs[broken] = SectionOf(Save(m), "ENTITIES");
    }
    EXPECT_EQ(outs[1], "0|SECTION\n2|ENTITIES\n" + outs[0].substr(outs[0].rfind("0|LINE\n")));
  }
  (void)inf;
}

// A line-type row past the end of the table (a converter can ask for row 49 of a
// table of 48) is written as Continuous, in layers and in entities.
TEST(DxfWriterRules, LineTypeRowPastTheTable) {
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    const double dot[] = {0, -1};
    for (int i = 0; i < 48; ++i)
      m.AddLtype(u"T", u"", 2, dot);
    m.AddLayer(u"0", 7, 49, 0, true, true);
    m.AddLine(0, 0, 1, 49, 0, 0, 0, 1, 1);  // by layer: no group 6
    m.AddLine(0, 0, 1, 50, 0, 0, 0, 1, 1);
    m.AddLine(0, 0, 1, 48, 0, 0, 0, 1, 1);
    const std::string out = Save(m);
    const std::string continuous = v == kDxfAC1009 ? "CONTINUOUS" : "Continuous";
    const std::string last = v == kDxfAC1009 ? "T_47" : "T_47";
    EXPECT_NE(TableOf(out, "LAYER").find("6|" + continuous + "\n"), std::string::npos);
    const std::string entities = SectionOf(out, "ENTITIES");
    std::string types;
    for (size_t p = entities.find("\n6|"); p != std::string::npos; p = entities.find("\n6|", p + 1))
      types += entities.substr(p + 3, entities.find('\n', p + 1) - p - 3) + " ";
    EXPECT_EQ(types, continuous + " " + last + " ") << VersionName(v);
  }
}

// ---------------------------------------------------------------- points, texts, dimensions

// Marker codes name blocks; other points follow the model's point conversion.
TEST(DxfWriterRules, PointForms) {
  struct Case {
    int32_t cod, tentyp;
    bool with_ten;
    const char* groups;  // what follows the layer ("" when nothing is written)
  } cases[] = {
      {3, 0, false,
       "100|AcDbBlockReference\n2|_TRANS_TMARKER3\n6|Continuous\n62|     "
       "2\n10|1.0\n20|2.0\n30|0.0\n41|0.5\n42|0.5\n50|30.0\n"},
      {-1, 1, false,
       "100|AcDbBlockReference\n2|_trans_tmarker_1\n6|Continuous\n62|     "
       "2\n10|1.0\n20|2.0\n30|0.0\n41|0.5\n42|0.5\n50|30.0\n"},
      {5, 0, false, ""},  // no such block: nothing
      {-3, 0, false, "100|AcDbPoint\n62|     2\n10|1.0\n20|2.0\n30|0.0\n"},  // -3 is no marker
      {0, 0, false, "100|AcDbPoint\n62|     2\n10|1.0\n20|2.0\n30|0.0\n"},
      {0, 1, false, "100|AcDbCircle\n6|Continuous\n62|     2\n10|1.0\n20|2.0\n30|0.0\n40|0.75\n"},
      {0, 4, true,
       "100|AcDbBlockReference\n2|_TRANS_TEN\n6|Continuous\n62|     "
       "2\n10|1.0\n20|2.0\n30|0.0\n41|0.5\n42|0.5\n50|30.0\n"},
      {0, 4, false, ""},  // no "_TRANS_TEN" block
  };
  for (const Case& c : cases) {
    TDXFmodel m;
    m.SetDXFVer(kDxfAC1015, 0);
    m.SetTenTransType(c.tentyp, 1.5);
    m.AddLtype(u"Continuous", u"", 0, {});
    m.AddLayer(u"0", 7, 1, 0, true, true);
    m.AddBlockDef(u"_TRANS_TMARKER3", 1);
    m.AddBlockDef(u"_trans_tmarker_1", 2);  // found ignoring case, written as named
    if (c.with_ten) m.tenidx = m.AddBlockDef(u"_TRANS_TEN", 3);
    m.AddTen(0, 0, 2, 0, c.cod, 1, 2, 30, 0.5);
    m.AddLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
    const std::string entities = SectionOf(Save(m), "ENTITIES");
    const size_t layer = entities.find("8|0\n");
    const size_t line = entities.find("0|LINE\n");
    if (*c.groups == 0) {
      EXPECT_EQ(entities.substr(0, line), "0|SECTION\n2|ENTITIES\n") << c.cod << " " << c.tentyp;
    } else {
      EXPECT_EQ(entities.substr(layer + 4, line - layer - 4), c.groups) << c.cod << " " << c.tentyp;
    }
    // The point used up one handle either way (a third block takes three more).
    EXPECT_NE(entities.find("0|LINE\n5|" + test::Hex(0x2F + (c.with_ten ? 3 : 0)) + "\n"),
              std::string::npos)
        << entities;
  }
}

// Scale 1 (or 0) and angle 0 of an insert are left out.
TEST(DxfWriterRules, InsertScalesAndAngle) {
  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 0);
  m.AddLayer(u"0", 7, 1, 0, true, true);
  m.AddBlockDef(u"B", 1);
  m.AddBlock(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
  m.AddBlock(0, 0, 0, 0, 0, 0, 0, 0, 1.0E-15, 0, 1 + 1.0E-15);
  m.AddBlock(0, 0, 0, 0, 0, 0, 0, 0, -90, -1, 0.5);
  m.AddBlock(0, 0, 0, 0, 0, -1, 0, 0, 0, 1, 1);  // no block: nothing, one handle
  m.AddBlock(0, 0, 0, 0, 0, 7, 0, 0, 0, 1, 1);   // no block 7 either
  const std::string entities = SectionOf(Save(m), "ENTITIES");
  std::string tails;
  for (size_t p = entities.find("30|0.0\n"); p != std::string::npos;
       p = entities.find("30|0.0\n", p + 1)) {
    const size_t end = entities.find("\n0|", p + 6);
    tails += "[" + entities.substr(p + 7, end - p - 6) + "]";
  }
  EXPECT_EQ(tails, "[][][41|-1.0\n42|0.5\n50|-90.0\n]");
}

// The style of a text: its type as the row (selection 0), 3 for odd and 2 for
// even types (1), the first style whose font file is the font + ".ttf" (2); a
// row that does not exist falls back to the first.
TEST(DxfWriterRules, TextStyleSelection) {
  struct Case {
    int32_t selection, typ;
    const char* font;
    const char* style;
  } cases[] =
      {
          {0, 2, "x", "S2"},           {0, 9, "x", "Standard"}, {0, -1, "x", "Standard"},
          {1, 7, "x", "S3"},           {1, 4, "x", "S2"},       {2, 3, "Arial", "S2"},
          {2, 3, "arial", "Standard"},  // the font file is compared exactly
      };
  for (const Case& c : cases) {
    TDXFmodel m;
    m.SetDXFVer(kDxfAC1015, 0);
    m.SetMojiStyle(c.selection);
    m.AddLayer(u"0", 7, 1, 0, true, true);
    m.AddStyle(u"Standard", u"txt", u"", 0, 1, 0, 0, false);
    m.AddStyle(u"S1", u"Mincho.ttf", u"", 0, 1, 0, 0, false);
    m.AddStyle(u"S2", u"Arial.ttf", u"", 0, 1, 0, 0, false);
    m.AddStyle(u"S3", u"Arial.ttf", u"", 0, 1, 0, 0, false);
    const UString font(c.font, c.font + std::char_traits<char>::length(c.font));
    m.AddMojiA(0, 0, 1, c.typ, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, font, u"t");
    const std::string text = ObjectOf(Save(m), "TEXT");
    EXPECT_NE(text.find(std::string("\n7|") + c.style + "\n"), std::string::npos)
        << c.selection << " " << c.typ << "\n"
        << text;
  }
}

// The dimension's subclass follows its type modulo 8; type 0 also has its
// rotation and the rotated subclass. AC1009 has group 52 instead of subclasses.
TEST(DxfWriterRules, DimensionKinds) {
  struct Case {
    int32_t v, stp;
    const char* tail;  // from the text on
  } cases[] = {
      {kDxfAC1015, 0, "1|t\n100|AcDbAlignedDimension\n53|0.0\n50|12.5\n100|AcDbRotatedDimension\n"},
      {kDxfAC1015, 1, "1|t\n100|AcDbAlignedDimension\n53|0.0\n"},
      {kDxfAC1015, 34, "1|t\n100|AcDb2LineAngularDimension\n53|0.0\n"},
      {kDxfAC1015, 3, "1|t\n100|AcDbDiametricDimension\n53|0.0\n"},
      {kDxfAC1015, 4, "1|t\n100|AcDbRadialDimension\n53|0.0\n"},
      {kDxfAC1015, 5, "1|t\n100|AcDb3PointAngularDimension\n53|0.0\n"},
      {kDxfAC1015, 6, "1|t\n100|AcDbOrdinateDimension\n53|0.0\n"},
      {kDxfAC1015, 7, "1|t\n53|0.0\n"},
      {kDxfAC1009, 0, "1|t\n52|0.0\n53|0.0\n50|12.5\n"},
  };
  for (const Case& c : cases) {
    TDXFmodel m;
    m.SetDXFVer(c.v, 0);
    m.AddLayer(u"0", 7, 1, 0, true, true);
    m.AddBlockDef(u"*D1", 1);
    m.AddDim(0, 0, 1, 1, 0, 0, c.stp, 0, false, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
             0, 0, -1, 12.5, 0, 0, u" ", u"t");
    const std::string dim = ObjectOf(Save(m), "DIMENSION");
    EXPECT_EQ(dim.substr(dim.find("1|t\n")), c.tail) << c.stp;
  }
}

// ---------------------------------------------------------------- texts

// The text as Python's json.dumps writes it (ASCII, \uXXXX for the rest).
std::string Json(UStringView s) {
  std::string out = "\"";
  for (char16_t c : s) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\t') {
      out += "\\t";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out + "\"";
}

// No text loses a character: AC1021 writes UTF-8, the others code page 932 with
// \U+XXXX escapes for what it lacks and for control characters; a DXF reader
// gives back the same text.
TEST(DxfWriterRules, TextsKeepEveryCharacter) {
  const UString texts[] = {
      u"\u56F3\u9762 ABC \uFF71",              // in code page 932
      u"caf\u00E9 \u20AC5 \U0001F600 \u4E02",  // not in it
      u"line 1\r\nline 2\tend",                // control characters
      u"C:\\dir\\U+0041 \u00A5",               // a backslash that looks like an escape
  };
  test::TempDir dir;
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    m.AddLayer(u"0", 7, 1, 0, true, true);
    for (const UString& t : texts)
      m.AddMojiA(0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"f", t);
    const std::string out = Save(m);
    const std::string entities = SectionOf(out, "ENTITIES");
    if (v != kDxfAC1021) {
      EXPECT_NE(entities.find("1|caf\\U+00E9 \\U+20AC5 \\U+D83D\\U+DE00 \\U+4E02\n"),
                std::string::npos);
    } else {
      EXPECT_NE(entities.find("1|caf\xC3\xA9 \xE2\x82\xAC"
                              "5 \xF0\x9F\x98\x80 \xE4\xB8\x82\n"),
                std::string::npos);
    }
    const test::fs::path file = dir / (std::string(VersionName(v)) + ".dxf");
    test::WriteFile(file, out);
    std::vector<std::string> read;
    const test::EzdxfResult r = test::EzdxfTexts(file, &read);
    if (r == test::EzdxfResult::kMissing) GTEST_SKIP() << "no ezdxf to read the texts back";
    ASSERT_EQ(r, test::EzdxfResult::kClean);
    ASSERT_EQ(read.size(), std::size(texts)) << VersionName(v);
    for (size_t i = 0; i < read.size(); ++i)
      EXPECT_EQ(read[i], Json(texts[i])) << VersionName(v);
  }
}

// ---------------------------------------------------------------- image files

// Listed images are copied beside the DXF file, only to a plain name in its
// folder, never over the DXF file; a copy that fails leaves nothing behind and
// the export still succeeds.
TEST(DxfWriterRules, ImageFilesAreCopiedSafely) {
  test::TempDir dir;
  const test::fs::path src = dir / "src", out = dir / "out";
  test::fs::create_directories(src);
  test::fs::create_directories(out / "sub");
  test::WriteFile(src / "a.PNG", "image a");
  test::WriteFile(src / "b.png", "image b");
  test::WriteFile(src / "c.png", "image c");
  auto u = [](const test::fs::path& p) { return platform::PathToU16(p.string()); };
  const UString folder = u(out) + u"/";

  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 0);
  m.AddFList(u(src / "a.PNG"), folder, 1, 1, 1, 1, 0);
  m.AddFList(u(src / "missing.png"), folder, 1, 1, 1, 1, 0);
  m.AddFList(u(src / "b.png"), folder, 1, 1, 1, 1, 0);
  m.AddFList(u(src / "c.png"), folder, 1, 1, 1, 1, 0);
  m.AddFList(u(src / "b.png") + u"x", folder, 1, 1, 1, 1, 0);
  // Destinations that are not a plain name in the DXF file's folder.
  m.deFList[2].dst = folder + u"../escaped.png";
  m.deFList[3].dst = folder + u"sub/c.png";
  m.deFList[4].src = u(src / "b.png");
  m.deFList[4].dst = folder + u"plan.dxf";
  const UString dxf = folder + u"plan.dxf";
  ASSERT_TRUE(m.SaveDXF(u"", dxf));

  EXPECT_EQ(test::ReadFile(out / "a.png"), "image a");
  EXPECT_FALSE(test::fs::exists(out / "missing.png"));
  EXPECT_FALSE(test::fs::exists(dir / "escaped.png"));
  EXPECT_FALSE(test::fs::exists(out / "sub" / "c.png"));
  EXPECT_EQ(test::ReadFile(out / "plan.dxf").substr(0, 5), "999\r\n");
  size_t files = 0;
  for (const auto& e : test::fs::directory_iterator(out))
    files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u);  // the DXF file and a.png
}

}  // namespace
}  // namespace jwwkit
