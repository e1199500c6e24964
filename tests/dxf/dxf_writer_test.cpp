/*
 * Tests that the DXF writer produces the expected text, section by section, for each version in
 * test::kVersions. Each test builds a TDXFmodel, saves it to a string and cuts sections out with
 * SectionOf. The expected text is written as raw "code|value" listings, passed through Groups,
 * with braced names such as {VER} or {LAYOUTS} replaced by Fill for each version. The header
 * expectation is built from kHeader rows, keeping or dropping each row by its tag. The two
 * whole-model tests also write each saved file to a temporary directory and check all three with
 * EXPECT_EZDXF_CLEAN.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/paths.h"
#include "dxf/dxf_model.h"
#include "dxf/dxf_models.h"
#include "dxf/dxf_test_util.h"
#include "platform/file_system.h"
#include "support/test_support.h"

// The writer's text, section by section, for an empty model and for one entity of
// each kind, in the three versions. Listings are "code|value", one group a line.

namespace jwwkit {
namespace {

using test::Compact;
using test::Fill;
using test::Groups;
using test::SectionOf;
using test::VersionName;

// Saves with an empty source path and returns out as the call left it. EXPECT_TRUE does not stop
// the test, so a failed save logs LastError().detail and the section comparisons that follow still
// run against whatever text came back.
std::string Save(TDXFmodel& m) {
  std::string out;
  EXPECT_TRUE(m.SaveDXFToBuffer(u"", out)) << m.LastError().detail;
  return out;
}

// Every header variable in file order: A every version, M AC1015 and AC1021, N
// AC1021 only, R AC1009 only.
enum Tag { A, M, N, R };
// One header variable: name is written after group 9, tag selects the versions that carry the row,
// and groups is one or more "code|value" lines joined by newlines.
struct HeaderRow {
  const char* name;
  Tag tag;
  // Copied verbatim into the expected text, except for braced names that the Header test fills per
  // version. Integer values keep the writer's right-aligned width of six, as in "70|     0", "70|
  // 3020" or "70| -8000".
  const char* groups;
};
// Rows must stay in the writer's output order. The Header test joins the rows and compares the
// whole section as one string, so a row in the wrong place fails every version that keeps it.
// Multi-line groups such as "10|0.0\n20|0.0\n30|0.0" stand for a point and add three lines.
const HeaderRow kHeader[] = {
    {"$ACADVER", A, "1|{VER}"},
    {"$ACADMAINTVER", M, "70|{MAINT}"},
    {"$DWGCODEPAGE", A, "3|ANSI_932"},
    {"$LASTSAVEDBY", N, "1|Tarvex"},
    {"$INSBASE", A, "10|0.0\n20|0.0\n30|0.0"},
    {"$EXTMIN", A, "10|0.0\n20|0.0\n30|0.0"},
    {"$EXTMAX", A, "10|10.0\n20|10.0\n30|0.0"},
    {"$LIMMIN", A, "10|0.0\n20|0.0"},
    {"$LIMMAX", A, "10|297.0\n20|210.0"},
    {"$ORTHOMODE", A, "70|     0"},
    {"$REGENMODE", A, "70|     1"},
    {"$FILLMODE", A, "70|     1"},
    {"$QTEXTMODE", A, "70|     0"},
    {"$MIRRTEXT", A, "70|     0"},
    {"$DRAGMODE", R, "70|     2"},
    {"$LTSCALE", A, "40|1.0"},
    {"$OSMODE", R, "70|    37"},
    {"$ATTMODE", A, "70|     1"},
    {"$TEXTSIZE", A, "40|2.5"},
    {"$TRACEWID", A, "40|1.0"},
    {"$TEXTSTYLE", A, "7|{Standard}"},
    {"$CLAYER", A, "8|0"},
    {"$CELTYPE", A, "6|{ByLayer}"},
    {"$CECOLOR", A, "62|   256"},
    {"$CELTSCALE", M, "40|1.0"},
    {"$DISPSILH", M, "70|     0"},
    {"$DIMSCALE", A, "40|1.0"},
    {"$DIMASZ", A, "40|2.5"},
    {"$DIMEXO", A, "40|0.625"},
    {"$DIMDLI", A, "40|3.75"},
    {"$DIMRND", A, "40|0.0"},
    {"$DIMDLE", A, "40|0.0"},
    {"$DIMEXE", A, "40|1.25"},
    {"$DIMTP", A, "40|0.0"},
    {"$DIMTM", A, "40|0.0"},
    {"$DIMTXT", A, "40|2.5"},
    {"$DIMCEN", A, "40|2.5"},
    {"$DIMTSZ", A, "40|0.0"},
    {"$DIMTOL", A, "70|     0"},
    {"$DIMLIM", A, "70|     0"},
    {"$DIMTIH", A, "70|     0"},
    {"$DIMTOH", A, "70|     0"},
    {"$DIMSE1", A, "70|     0"},
    {"$DIMSE2", A, "70|     0"},
    {"$DIMTAD", A, "70|     1"},
    {"$DIMZIN", A, "70|     8"},
    {"$DIMBLK", A, "1|"},
    {"$DIMASO", A, "70|     1"},
    {"$DIMSHO", A, "70|     1"},
    {"$DIMPOST", A, "1|"},
    {"$DIMAPOST", A, "1|"},
    {"$DIMALT", A, "70|     0"},
    {"$DIMALTD", A, "70|     3"},
    {"$DIMALTF", A, "40|0.03937007874016"},
    {"$DIMLFAC", A, "40|1.0"},
    {"$DIMTOFL", A, "70|     1"},
    {"$DIMTVP", A, "40|0.0"},
    {"$DIMTIX", A, "70|     0"},
    {"$DIMSOXD", A, "70|     0"},
    {"$DIMSAH", A, "70|     0"},
    {"$DIMBLK1", A, "1|"},
    {"$DIMBLK2", A, "1|"},
    {"$DIMSTYLE", A, "2|ISO-25"},
    {"$DIMCLRD", A, "70|     0"},
    {"$DIMCLRE", A, "70|     0"},
    {"$DIMCLRT", A, "70|     0"},
    {"$DIMTFAC", A, "40|1.0"},
    {"$DIMGAP", A, "40|0.625"},
    {"$DIMJUST", M, "70|     0"},
    {"$DIMSD1", M, "70|     0"},
    {"$DIMSD2", M, "70|     0"},
    {"$DIMTOLJ", M, "70|     0"},
    {"$DIMTZIN", M, "70|     8"},
    {"$DIMALTZ", M, "70|     0"},
    {"$DIMALTTZ", M, "70|     0"},
    {"$DIMUPT", M, "70|     0"},
    {"$DIMDEC", M, "70|     2"},
    {"$DIMTDEC", M, "70|     2"},
    {"$DIMALTU", M, "70|     2"},
    {"$DIMALTTD", M, "70|     3"},
    {"$DIMTXSTY", M, "7|Standard"},
    {"$DIMAUNIT", M, "70|     0"},
    {"$DIMADEC", M, "70|     0"},
    {"$DIMALTRND", M, "40|0.0"},
    {"$DIMAZIN", M, "70|     0"},
    {"$DIMDSEP", M, "70|    44"},
    {"$DIMATFIT", M, "70|     3"},
    {"$DIMFRAC", M, "70|     0"},
    {"$DIMLDRBLK", M, "1|"},
    {"$DIMLUNIT", M, "70|     2"},
    {"$DIMLWD", M, "70|    -2"},
    {"$DIMLWE", M, "70|    -2"},
    {"$DIMTMOVE", M, "70|     0"},
    {"$DIMFXL", N, "40|1.0"},
    {"$DIMFXLON", N, "70|     0"},
    {"$DIMJOGANG", N, "40|0.78539816339745"},
    {"$DIMTFILL", N, "70|     0"},
    {"$DIMTFILLCLR", N, "70|     0"},
    {"$DIMARCSYM", N, "70|     0"},
    {"$DIMLTYPE", N, "6|"},
    {"$DIMLTEX1", N, "6|"},
    {"$DIMLTEX2", N, "6|"},
    {"$LUNITS", A, "70|     2"},
    {"$LUPREC", A, "70|     4"},
    {"$SKETCHINC", A, "40|1.0"},
    {"$FILLETRAD", A, "40|0.0"},
    {"$AUNITS", A, "70|     0"},
    {"$AUPREC", A, "70|     0"},
    {"$MENU", A, "1|."},
    {"$ELEVATION", A, "40|0.0"},
    {"$PELEVATION", A, "40|0.0"},
    {"$THICKNESS", A, "40|0.0"},
    {"$LIMCHECK", A, "70|     0"},
    {"$BLIPMODE", R, "70|     0"},
    {"$CHAMFERA", A, "40|0.0"},
    {"$CHAMFERB", A, "40|0.0"},
    {"$CHAMFERC", M, "40|0.0"},
    {"$CHAMFERD", M, "40|0.0"},
    {"$SKPOLY", A, "70|     0"},
    {"$TDCREATE", A, "40|2444240.0"},
    {"$TDUCREATE", M, "40|2444239.625"},
    {"$TDUPDATE", A, "40|2444240.0"},
    {"$TDUUPDATE", M, "40|2444239.625"},
    {"$TDINDWG", A, "40|0.0"},
    {"$TDUSRTIMER", A, "40|0.0"},
    {"$USRTIMER", A, "70|     1"},
    {"$ANGBASE", A, "50|0.0"},
    {"$ANGDIR", A, "70|     0"},
    {"$PDMODE", A, "70|     0"},
    {"$PDSIZE", A, "40|0.0"},
    {"$PLINEWID", A, "40|0.0"},
    {"$COORDS", R, "70|     1"},
    {"$SPLFRAME", A, "70|     0"},
    {"$SPLINETYPE", A, "70|     6"},
    {"$SPLINESEGS", A, "70|     8"},
    {"$ATTDIA", R, "70|     0"},
    {"$ATTREQ", R, "70|     1"},
    {"$HANDLING", R, "70|     1"},
    {"$HANDSEED", A, "5|{SEED}"},
    {"$SURFTAB1", A, "70|     6"},
    {"$SURFTAB2", A, "70|     6"},
    {"$SURFTYPE", A, "70|     6"},
    {"$SURFU", A, "70|     6"},
    {"$SURFV", A, "70|     6"},
    {"$UCSBASE", M, "2|"},
    {"$UCSNAME", A, "2|"},
    {"$UCSORG", A, "10|0.0\n20|0.0\n30|0.0"},
    {"$UCSXDIR", A, "10|1.0\n20|0.0\n30|0.0"},
    {"$UCSYDIR", A, "10|0.0\n20|1.0\n30|0.0"},
    {"$UCSORTHOREF", M, "2|"},
    {"$UCSORTHOVIEW", M, "70|     0"},
    {"$UCSORGTOP", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$UCSORGBOTTOM", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$UCSORGLEFT", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$UCSORGRIGHT", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$UCSORGFRONT", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$UCSORGBACK", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$PUCSBASE", M, "2|"},
    {"$PUCSNAME", A, "2|"},
    {"$PUCSORG", A, "10|0.0\n20|0.0\n30|0.0"},
    {"$PUCSXDIR", A, "10|1.0\n20|0.0\n30|0.0"},
    {"$PUCSYDIR", A, "10|0.0\n20|1.0\n30|0.0"},
    {"$PUCSORTHOREF", M, "2|"},
    {"$PUCSORTHOVIEW", M, "70|     0"},
    {"$PUCSORGTOP", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$PUCSORGBOTTOM", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$PUCSORGLEFT", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$PUCSORGRIGHT", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$PUCSORGFRONT", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$PUCSORGBACK", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$USERI1", A, "70|     0"},
    {"$USERI2", A, "70|     0"},
    {"$USERI3", A, "70|     0"},
    {"$USERI4", A, "70|     0"},
    {"$USERI5", A, "70|     0"},
    {"$USERR1", A, "40|0.0"},
    {"$USERR2", A, "40|0.0"},
    {"$USERR3", A, "40|0.0"},
    {"$USERR4", A, "40|0.0"},
    {"$USERR5", A, "40|0.0"},
    {"$WORLDVIEW", A, "70|     1"},
    {"$SHADEDGE", A, "70|     3"},
    {"$SHADEDIF", A, "70|    70"},
    {"$TILEMODE", A, "70|     1"},
    {"$MAXACTVP", A, "70|    64"},
    {"$PINSBASE", M, "10|0.0\n20|0.0\n30|0.0"},
    {"$PLIMCHECK", A, "70|     0"},
    {"$PEXTMIN", A, "10|0.0\n20|0.0\n30|0.0"},
    {"$PEXTMAX", A, "10|0.0\n20|0.0\n30|0.0"},
    {"$PLIMMIN", A, "10|0.0\n20|0.0"},
    {"$PLIMMAX", A, "10|12.0\n20|9.0"},
    {"$UNITMODE", A, "70|     0"},
    {"$VISRETAIN", A, "70|     1"},
    {"$PLINEGEN", A, "70|     0"},
    {"$PSLTSCALE", A, "70|     1"},
    {"$TREEDEPTH", M, "70|  3020"},
    {"$CMLSTYLE", M, "2|Standard"},
    {"$CMLJUST", M, "70|     0"},
    {"$CMLSCALE", M, "40|20.0"},
    {"$PROXYGRAPHICS", M, "70|     1"},
    {"$MEASUREMENT", M, "70|     1"},
    {"$CELWEIGHT", M, "370|    -1"},
    {"$ENDCAPS", M, "280|     0"},
    {"$JOINSTYLE", M, "280|     0"},
    {"$LWDISPLAY", M, "290|     0"},
    {"$INSUNITS", M, "70|     4"},
    {"$HYPERLINKBASE", M, "1|"},
    {"$STYLESHEET", M, "1|"},
    {"$XEDIT", M, "290|     1"},
    {"$CEPSNTYPE", M, "380|     0"},
    {"$PSTYLEMODE", M, "290|     1"},
    {"$FINGERPRINTGUID", M, "2|{6019E739-C788-4E54-93F8-ECD6D3CB3CA4}"},
    {"$VERSIONGUID", M, "2|{B40E65E2-8CF7-4087-AAED-9AA55CE0143C}"},
    {"$EXTNAMES", M, "290|     1"},
    {"$PSVPSCALE", M, "40|0.0"},
    {"$OLESTARTUP", M, "290|     0"},
    {"$SORTENTS", N, "280|   127"},
    {"$INDEXCTL", N, "280|     0"},
    {"$HIDETEXT", N, "280|     1"},
    {"$XCLIPFRAME", N, "290|     0"},
    {"$HALOGAP", N, "280|     0"},
    {"$OBSCOLOR", N, "70|   257"},
    {"$OBSLTYPE", N, "280|     0"},
    {"$INTERSECTIONDISPLAY", N, "280|     0"},
    {"$INTERSECTIONCOLOR", N, "70|   257"},
    {"$DIMASSOC", N, "280|     2"},
    {"$PROJECTNAME", N, "1|"},
    {"$CAMERADISPLAY", N, "290|     0"},
    {"$LENSLENGTH", N, "40|50.0"},
    {"$CAMERAHEIGHT", N, "40|0.0"},
    {"$STEPSPERSEC", N, "40|2.0"},
    {"$STEPSIZE", N, "40|6.0"},
    {"$3DDWFPREC", N, "40|2.0"},
    {"$PSOLWIDTH", N, "40|5.0"},
    {"$PSOLHEIGHT", N, "40|80.0"},
    {"$LOFTANG1", N, "40|1.5707963267949"},
    {"$LOFTANG2", N, "40|1.5707963267949"},
    {"$LOFTMAG1", N, "40|0.0"},
    {"$LOFTMAG2", N, "40|0.0"},
    {"$LOFTPARAM", N, "70|     7"},
    {"$LOFTNORMALS", N, "280|     1"},
    {"$LATITUDE", N, "40|37.795"},
    {"$LONGITUDE", N, "40|-122.394"},
    {"$NORTHDIRECTION", N, "40|0.0"},
    {"$TIMEZONE", N, "70| -8000"},
    {"$LIGHTGLYPHDISPLAY", N, "280|     1"},
    {"$TILEMODELIGHTSYNCH", N, "280|     1"},
    {"$CMATERIAL", N, "347|EC"},
    {"$SOLIDHIST", N, "280|     1"},
    {"$SHOWHIST", N, "280|     1"},
    {"$DWFFRAME", N, "280|     2"},
    {"$DGNFRAME", N, "280|     0"},
    {"$REALWORLDSCALE", N, "290|     1"},
    {"$INTERFERECOLOR", N, "62|     1"},
    {"$INTERFEREOBJVS", N, "345|F9"},
    {"$INTERFEREVPVS", N, "346|F6"},
    {"$CSHADOW", N, "280|     0"},
    {"$SHADOWPLANELOCATION", N, "40|0.0"},
};

// Builds the expected HEADER section for each version from kHeader and compares it with the
// section saved from a fresh model that has only its version set.
TEST(DxfWriterSections, Header) {
  for (int32_t v : test::kVersions) {
    // AC1015 is the case where both flags are false.
    const bool r12 = v == kDxfAC1009, r2007 = v == kDxfAC1021;
    std::string expected = "0|SECTION\n2|HEADER\n";
    for (const HeaderRow& row : kHeader) {
      // M rows are dropped for AC1009, N rows for every version but AC1021, and R rows for every
      // version but AC1009. So AC1009 keeps A and R rows, AC1015 keeps A and M rows, and AC1021
      // keeps A, M and N rows.
      if ((row.tag == M && r12) || (row.tag == N && !r2007) || (row.tag == R && !r12)) continue;
      // Each kept row adds a "9|name" line and then its groups, each line ending in a newline.
      // This matches the layout SectionOf returns, which starts with "0|SECTION\n2|HEADER\n".
      expected += "9|" + std::string(row.name) + "\n" + row.groups + "\n";
    }
    // Fill runs once, over the finished text. {Standard} and {ByLayer} become upper case only for
    // AC1009. $DIMTXSTY can keep an unbraced Standard because its M tag keeps it out of AC1009.
    // MAINT is already padded to the six-character integer width.
    expected += "0|ENDSEC\n";
    // The seed of an empty model: AC1009 counts 8 + 2 + 5 + 6; the others add
    // the three tables' rows (none), 2 * 2 + 27 and 3 for the objects.
    expected = Fill(expected, {{"VER", VersionName(v)},
                               {"MAINT", r2007 ? "    25" : "    20"},
                               {"SEED", r12 ? "16" : "31"},
                               {"Standard", r12 ? "STANDARD" : "Standard"},
                               {"ByLayer", r12 ? "BYLAYER" : "ByLayer"}});
    // The second argument 0 is the same choice as spa 0 in the next test.
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    // The version name is streamed so that a failure shows which of the three iterations broke.
    EXPECT_EQ(SectionOf(Save(m), "HEADER"), expected) << VersionName(v);
  }
}

// Extents and limits at the drawing scale: pscale in model space, the first
// layer group's scale otherwise.
TEST(DxfWriterSections, HeaderValuesFromTheModel) {
  // The two passes use otherwise identical models, so only the scale chosen by spa changes the
  // output.
  for (int32_t spa : {0, 1}) {
    TDXFmodel m;
    m.SetDXFVer(kDxfAC1015, spa);
    // As the expected text shows, the first four values give the extents (-1,-2) to (30,40) and
    // the last two give the limits 420 by 297, all before scaling.
    m.SetPap(-1, -2, 30, 40, 420, 297);
    // The model gets both scales, 2 through SetScale and 0.5 in the first layer group. Each branch
    // therefore shows that it uses one scale and ignores the other.
    m.SetScale(2);
    m.deLgp[0].sc = 0.5;
    const std::string header = SectionOf(Save(m), "HEADER");
    // For spa 0 every value is doubled: EXTMIN (-1,-2)*2 = (-2,-4), EXTMAX (30,40)*2 = (60,80),
    // LIMMAX (420,297)*2 = (840,594). For spa 1 every value is halved: EXTMIN (-0.5,-1.0), EXTMAX
    // (15,20), LIMMAX (210,148.5). LIMMIN stays at (0,0) in both.
    const std::string expected =
        spa == 0 ? "9|$EXTMIN\n10|-2.0\n20|-4.0\n30|0.0\n9|$EXTMAX\n10|60.0\n20|80.0\n30|0.0\n"
                   "9|$LIMMIN\n10|0.0\n20|0.0\n9|$LIMMAX\n10|840.0\n20|594.0\n"
                 : "9|$EXTMIN\n10|-0.5\n20|-1.0\n30|0.0\n9|$EXTMAX\n10|15.0\n20|20.0\n30|0.0\n"
                   "9|$LIMMIN\n10|0.0\n20|0.0\n9|$LIMMAX\n10|210.0\n20|148.5\n";
    // find rather than equality: the four variables must be adjacent and in this order, but the
    // rest of the header is not checked here. The whole header is streamed on failure.
    EXPECT_NE(header.find(expected), std::string::npos) << header;
    // $LTSCALE follows the same scale, 2.0 or 0.5, where the empty model's kHeader row has 1.0.
    EXPECT_NE(header.find(spa == 0 ? "9|$LTSCALE\n40|2.0\n" : "9|$LTSCALE\n40|0.5\n"),
              std::string::npos);
  }
}

// The dates of the source drawing: days since 1899-12-30 plus 2444240, and nine
// hours less for the universal-time variants.
TEST(DxfWriterSections, HeaderDatesOfTheSource) {
  // The source file only has to exist; the test reads back only its file times.
  test::TempDir dir;
  test::WriteFile(dir / "plan.jww", "x");
  // Converted to the UTF-16 string type that SaveDXFToBuffer takes as the source path.
  const UString src = platform::PathToU16((dir / "plan.jww").string());
  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 0);
  std::string out;
  // ASSERT instead of Save's EXPECT: without a saved header, every value below would come back as
  // -1 and the checks would only repeat this failure.
  ASSERT_TRUE(m.SaveDXFToBuffer(src, out));
  const std::string header = SectionOf(out, "HEADER");
  // Finds the "9|name" line that is directly followed by group 40 and parses its value. p +
  // name.size() + 6 skips "9|" (2 characters), the newline (1) and "40|" (3); stod stops at the
  // next newline. A missing variable gives -1.0, which is far from any expected day count, so the
  // EXPECT_NEAR fails instead of throwing.
  auto value = [&](const std::string& name) {
    const size_t p = header.find("9|" + name + "\n40|");
    return p == std::string::npos ? -1.0 : std::stod(header.substr(p + name.size() + 6));
  };
  // c and u are day counts on the scale the header stores before the 2444240 offset.
  const double c = FileCreateTime(src), u = FileWriteTime(src);
  // Requires a real day count. A zero write time would leave the expected $TDUPDATE at 2444240.0,
  // the empty model's fixed value, and the dates would not be tested.
  EXPECT_GT(u, 40000.0);
  EXPECT_NEAR(value("$TDCREATE"), c + 2444240.0, 1e-6);
  EXPECT_NEAR(value("$TDUPDATE"), u + 2444240.0, 1e-6);
  // 0.375 of a day is the nine hours: 9 / 24 = 0.375. kHeader's fixed rows show the same gap,
  // 2444240.0 against 2444239.625.
  EXPECT_NEAR(value("$TDUUPDATE"), u + 2444240.0 - 0.375, 1e-6);
  // $TDINDWG is the plain difference of the two day counts, with no offset. $TDUCREATE is not
  // checked here.
  EXPECT_NEAR(value("$TDINDWG"), u - c, 1e-6);
}

// Expected CLASSES section for AC1015: ten CLASS records, each holding groups 1, 2, 3, 90, 280 and
// 281 in that order.
const char kClassesAC1015[] = R"(
0|SECTION
2|CLASSES
0|CLASS
1|ACDBDICTIONARYWDFLT
2|AcDbDictionaryWithDefault
3|ObjectDBX Classes
90|        0
280|     0
281|     0
0|CLASS
1|ACDBPLACEHOLDER
2|AcDbPlaceHolder
3|ObjectDBX Classes
90|        0
280|     0
281|     0
0|CLASS
1|LAYOUT
2|AcDbLayout
3|ObjectDBX Classes
90|        0
280|     0
281|     0
0|CLASS
1|DICTIONARYVAR
2|AcDbDictionaryVar
3|ObjectDBX Classes
90|        0
280|     0
281|     0
0|CLASS
1|TABLESTYLE
2|AcDbTableStyle
3|ObjectDBX Classes
90|     4095
280|     0
281|     0
0|CLASS
1|MATERIAL
2|AcDbMaterial
3|ObjectDBX Classes
90|     1153
280|     0
281|     0
0|CLASS
1|VISUALSTYLE
2|AcDbVisualStyle
3|ObjectDBX Classes
90|     4095
280|     0
281|     0
0|CLASS
1|SCALE
2|AcDbScale
3|ObjectDBX Classes
90|     1153
280|     0
281|     0
0|CLASS
1|MLEADERSTYLE
2|AcDbMLeaderStyle
3|ObjectDBX Classes
90|     4095
280|     0
281|     0
0|CLASS
1|CELLSTYLEMAP
2|AcDbCellStyleMap
3|ObjectDBX Classes
90|     1152
280|     0
281|     0
0|ENDSEC
)";

// Differs from AC1015 in two ways. Every record has an extra group 91 right after 90. There is no
// ACDBPLACEHOLDER and no LAYOUT record, which leaves eight records.
const char kClassesAC1021[] = R"(
0|SECTION
2|CLASSES
0|CLASS
1|ACDBDICTIONARYWDFLT
2|AcDbDictionaryWithDefault
3|ObjectDBX Classes
90|        0
91|        1
280|     0
281|     0
0|CLASS
1|DICTIONARYVAR
2|AcDbDictionaryVar
3|ObjectDBX Classes
90|        0
91|        5
280|     0
281|     0
0|CLASS
1|TABLESTYLE
2|AcDbTableStyle
3|ObjectDBX Classes
90|     4095
91|        1
280|     0
281|     0
0|CLASS
1|MATERIAL
2|AcDbMaterial
3|ObjectDBX Classes
90|     1153
91|        3
280|     0
281|     0
0|CLASS
1|VISUALSTYLE
2|AcDbVisualStyle
3|ObjectDBX Classes
90|     4095
91|       16
280|     0
281|     0
0|CLASS
1|SCALE
2|AcDbScale
3|ObjectDBX Classes
90|     1153
91|       33
280|     0
281|     0
0|CLASS
1|MLEADERSTYLE
2|AcDbMLeaderStyle
3|ObjectDBX Classes
90|     4095
91|        2
280|     0
281|     0
0|CLASS
1|CELLSTYLEMAP
2|AcDbCellStyleMap
3|ObjectDBX Classes
90|     1152
91|        5
280|     0
281|     0
0|ENDSEC
)";

// AC1009 TABLES for the empty model: no handles, no owner or subclass groups and no BLOCK_RECORD
// table. The *Active viewport is centred at (148.5, 105.0), half of 297 by 210. Its height is
// 210.0 and its aspect is 297 / 210 = 1.41428571428571. Names are upper case here, such as
// ACADANNOPO and ANNOTATIVE, where the later listing has AcadAnnoPO and Annotative.
const char kTablesAC1009[] = R"(
0|SECTION
2|TABLES
0|TABLE
2|VPORT
70|     1
0|VPORT
2|*Active
70|     0
10|0.0
20|0.0
11|1.0
21|1.0
12|148.5
22|105.0
13|0.0
23|0.0
14|10.0
24|10.0
15|10.0
25|10.0
16|0.0
26|0.0
36|1.0
17|0.0
27|0.0
37|0.0
40|210.0
41|1.41428571428571
42|50.0
43|0.0
44|0.0
50|0.0
51|0.0
71|     0
72|  1000
73|     1
74|     3
75|     0
76|     0
77|     0
78|     0
0|ENDTAB
0|TABLE
2|LTYPE
70|     0
0|ENDTAB
0|TABLE
2|LAYER
70|     0
0|ENDTAB
0|TABLE
2|STYLE
70|     0
0|ENDTAB
0|TABLE
2|VIEW
70|     0
0|ENDTAB
0|TABLE
2|UCS
70|     0
0|ENDTAB
0|TABLE
2|APPID
70|     7
0|APPID
2|ACAD
70|     0
0|APPID
2|ACAD_PSEXT
70|     0
0|APPID
2|ACADANNOPO
70|     0
0|APPID
2|ACADANNOTATIVE
70|     0
0|APPID
2|ACAD_DSTYLE_DIMJAG
70|     0
0|APPID
2|ACAD_DSTYLE_DIMTALN
70|     0
0|APPID
2|ACAD_MLEADERVER
70|     0
0|ENDTAB
0|TABLE
2|DIMSTYLE
70|     2
0|DIMSTYLE
2|ISO-25
70|     0
3|
4|
5|
6|
7|
40|1.0
41|2.5
42|0.625
43|3.75
44|1.25
45|0.0
46|0.0
47|0.0
48|0.0
140|2.5
141|2.5
142|0.03937007874016
143|2.5
144|1.0
145|0.0
146|1.0
147|0.625
71|     0
72|     0
73|     0
74|     0
75|     0
76|     0
77|     1
78|     8
170|     0
171|     3
172|     1
173|     0
174|     0
175|     0
176|     0
177|     0
178|     0
0|DIMSTYLE
2|ANNOTATIVE
70|     0
3|
4|
5|
6|
7|
40|0.0
41|2.5
42|0.625
43|3.75
44|1.25
45|0.0
46|0.0
47|0.0
48|0.0
140|2.5
141|2.5
142|2.5
143|0.03937007874016
144|1.0
145|0.0
146|1.0
147|0.625
71|     0
72|     0
73|     0
74|     0
75|     0
76|     0
77|     1
78|     8
170|     0
171|     3
172|     1
173|     0
174|     0
175|     0
176|     0
177|     0
178|     0
0|ENDTAB
0|ENDSEC
)";

// TABLES for AC1015 and AC1021. Handles run in hex from 8 (the VPORT table) to 1F (the last block
// record). Each table has owner 330|0, and each record has 330 set to its table's handle; for
// example, APPID records 12 to 18 are owned by 11. {VPORT21} and {RECORD21} sit directly before a
// "0|" group, so whatever fills them must end in a newline, or be empty.
const char kTables2000[] = R"(
0|SECTION
2|TABLES
0|TABLE
2|VPORT
5|8
330|0
100|AcDbSymbolTable
70|     1
0|VPORT
5|9
330|8
100|AcDbSymbolTableRecord
100|AcDbViewportTableRecord
2|*Active
70|     0
10|0.0
20|0.0
11|1.0
21|1.0
12|148.5
22|105.0
13|0.0
23|0.0
14|10.0
24|10.0
15|10.0
25|10.0
16|0.0
26|0.0
36|1.0
17|0.0
27|0.0
37|0.0
40|210.0
41|1.41428571428571
42|50.0
43|0.0
44|0.0
50|0.0
51|0.0
71|     0
72|  1000
73|     1
74|     3
75|     0
76|     0
77|     0
78|     0
281|     0
65|     1
110|0.0
120|0.0
130|0.0
111|1.0
121|0.0
131|0.0
112|0.0
122|1.0
132|0.0
79|     0
146|0.0
{VPORT21}0|ENDTAB
0|TABLE
2|LTYPE
5|A
330|0
100|AcDbSymbolTable
70|     0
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
0|ENDTAB
0|TABLE
2|LAYER
5|D
330|0
100|AcDbSymbolTable
70|     0
0|ENDTAB
0|TABLE
2|STYLE
5|E
330|0
100|AcDbSymbolTable
70|     0
0|ENDTAB
0|TABLE
2|VIEW
5|F
330|0
100|AcDbSymbolTable
70|     0
0|ENDTAB
0|TABLE
2|UCS
5|10
330|0
100|AcDbSymbolTable
70|     0
0|ENDTAB
0|TABLE
2|APPID
5|11
330|0
100|AcDbSymbolTable
70|     7
0|APPID
5|12
330|11
100|AcDbSymbolTableRecord
100|AcDbRegAppTableRecord
2|ACAD
70|     0
0|APPID
5|13
330|11
100|AcDbSymbolTableRecord
100|AcDbRegAppTableRecord
2|ACAD_PSEXT
70|     0
0|APPID
5|14
330|11
100|AcDbSymbolTableRecord
100|AcDbRegAppTableRecord
2|AcadAnnoPO
70|     0
0|APPID
5|15
330|11
100|AcDbSymbolTableRecord
100|AcDbRegAppTableRecord
2|AcadAnnotative
70|     0
0|APPID
5|16
330|11
100|AcDbSymbolTableRecord
100|AcDbRegAppTableRecord
2|ACAD_DSTYLE_DIMJAG
70|     0
0|APPID
5|17
330|11
100|AcDbSymbolTableRecord
100|AcDbRegAppTableRecord
2|ACAD_DSTYLE_DIMTALN
70|     0
0|APPID
5|18
330|11
100|AcDbSymbolTableRecord
100|AcDbRegAppTableRecord
2|ACAD_MLEADERVER
70|     0
0|ENDTAB
0|TABLE
2|DIMSTYLE
5|19
330|0
100|AcDbSymbolTable
70|     2
100|AcDbDimStyleTable
71|     2
340|1A
340|1B
0|DIMSTYLE
105|1A
330|19
100|AcDbSymbolTableRecord
100|AcDbDimStyleTableRecord
2|ISO-25
70|     0
41|2.5
42|0.625
43|3.75
44|1.25
73|     0
74|     0
77|     1
78|     8
140|2.5
141|2.5
143|2.5
147|0.625
171|     3
172|     1
271|     2
272|     2
274|     3
278|    44
283|     0
284|     8
340|E
0|DIMSTYLE
105|1B
330|19
100|AcDbSymbolTableRecord
100|AcDbDimStyleTableRecord
2|Annotative
70|     0
40|0.0
41|2.5
42|0.625
43|3.75
44|1.25
73|     0
74|     0
77|     1
78|     8
140|2.5
141|2.5
143|0.03937007874016
147|0.625
171|     3
172|     1
271|     2
272|     2
274|     3
278|    44
283|     0
284|     8
340|E
1001|AcadAnnotative
1000|AnnotativeData
1002|{
1070|     1
1070|     1
1002|}
1001|ACAD_DSTYLE_DIMJAG
1070|   388
1040|1.5
1001|ACAD_DSTYLE_DIMTALN
1070|   392
1070|     0
0|ENDTAB
0|TABLE
2|BLOCK_RECORD
5|1C
330|0
100|AcDbSymbolTable
70|     2
0|BLOCK_RECORD
5|1D
330|1C
100|AcDbSymbolTableRecord
100|AcDbBlockTableRecord
2|*Model_Space
340|2
{RECORD21}0|BLOCK_RECORD
5|1E
330|1C
100|AcDbSymbolTableRecord
100|AcDbBlockTableRecord
2|*Paper_Space
340|3
{RECORD21}0|BLOCK_RECORD
5|1F
330|1C
100|AcDbSymbolTableRecord
100|AcDbBlockTableRecord
2|*Paper_Space0
340|4
{RECORD21}0|ENDTAB
0|ENDSEC
)";

// AC1009 BLOCKS for the empty model: three blocks, each BLOCK followed by its ENDBLK, using
// handles 8 to D in turn. Only the paper-space block and its ENDBLK carry 67|1.
const char kBlocksAC1009[] = R"(
0|SECTION
2|BLOCKS
0|BLOCK
5|8
8|0
2|*Model_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Model_Space
1|
0|ENDBLK
5|9
8|0
0|BLOCK
5|A
67|     1
8|0
2|*Paper_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space
1|
0|ENDBLK
5|B
67|     1
8|0
0|BLOCK
5|C
8|0
2|*Paper_Space0
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space0
1|
0|ENDBLK
5|D
8|0
0|ENDSEC
)";

// The same three blocks for the later versions. The handles run from 20 to 25, continuing after
// the tables' 1F. Each BLOCK and ENDBLK is owned by its block record: 1D for model space, 1E for
// *Paper_Space and 1F for *Paper_Space0.
const char kBlocks2000[] = R"(
0|SECTION
2|BLOCKS
0|BLOCK
5|20
330|1D
100|AcDbEntity
8|0
100|AcDbBlockBegin
2|*Model_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Model_Space
1|
0|ENDBLK
5|21
330|1D
100|AcDbEntity
8|0
100|AcDbBlockEnd
0|BLOCK
5|22
330|1E
100|AcDbEntity
67|     1
8|0
100|AcDbBlockBegin
2|*Paper_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space
1|
0|ENDBLK
5|23
330|1E
100|AcDbEntity
67|     1
8|0
100|AcDbBlockEnd
0|BLOCK
5|24
330|1F
100|AcDbEntity
8|0
100|AcDbBlockBegin
2|*Paper_Space0
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space0
1|
0|ENDBLK
5|25
330|1F
100|AcDbEntity
8|0
100|AcDbBlockEnd
0|ENDSEC
)";

// A LAYOUT object: its plot settings and layout part, with the values that
// differ from layout to layout.
std::string LayoutGroups(const char* handle, const char* name, const char* flags, const char* type,
                         const char* tab, const char* record) {
  // Fills the template for one LAYOUT object. The caller supplies the handle, name, flags, type,
  // tab order and owning block record. Width and height are fixed at 297.0 by 210.0, matching the
  // 11/21 pair further down. Flags, type and tab are inserted verbatim, so callers pass them
  // already padded to the six-character integer width. Every layout names 28, the ACAD_LAYOUT
  // dictionary in kObjects2000, as both reactor and owner.
  return Fill(Groups(R"(
0|LAYOUT
5|{HANDLE}
102|{ACAD_REACTORS
330|28
102|}
330|28
100|AcDbPlotSettings
1|
2|none_device
4|
6|
40|0.0
41|0.0
42|0.0
43|0.0
44|{W}
45|{H}
46|0.0
47|0.0
48|0.0
49|0.0
140|0.0
141|0.0
142|1.0
143|1.0
70|{FLAGS}
72|     1
73|     0
74|{TYPE}
7|
75|    16
147|1.0
148|0.0
149|0.0
100|AcDbLayout
1|{NAME}
70|     1
71|{TAB}
10|0.0
20|0.0
11|297.0
21|210.0
12|0.0
22|0.0
32|0.0
14|0.0
24|0.0
34|0.0
15|10.0
25|10.0
35|0.0
146|0.0
13|0.0
23|0.0
33|0.0
16|1.0
26|0.0
36|0.0
17|0.0
27|1.0
37|0.0
76|     0
330|{RECORD}
)"),
              {{"HANDLE", handle},
               {"NAME", name},
               {"FLAGS", flags},
               {"TYPE", type},
               {"TAB", tab},
               {"RECORD", record},
               {"W", "297.0"},
               {"H", "210.0"}});
}

// OBJECTS for the later versions. Root dictionary 5 names dictionaries 26 to 29. Dictionary 28
// maps Model to layout 2 and the two paper layouts to 3 and 4; these are the handles that block
// records 1D to 1F point at with 340. Dictionary 29 names object 1 as its Normal entry and its
// default. {LAYOUTS} receives the three LAYOUT objects, and {LAYOUT} receives the encoded layout
// name.
const char kObjects2000[] = R"(
0|SECTION
2|OBJECTS
0|DICTIONARY
5|5
330|0
100|AcDbDictionary
281|     1
3|ACAD_COLOR
350|26
3|ACAD_GROUP
350|27
3|ACAD_LAYOUT
350|28
3|ACAD_PLOTSTYLENAME
350|29
0|DICTIONARY
5|26
102|{ACAD_REACTORS
330|5
102|}
330|5
100|AcDbDictionary
281|     1
0|DICTIONARY
5|27
102|{ACAD_REACTORS
330|5
102|}
330|5
100|AcDbDictionary
281|     1
0|DICTIONARY
5|28
102|{ACAD_REACTORS
330|5
102|}
330|5
100|AcDbDictionary
281|     1
3|Model
350|2
3|{LAYOUT}1
350|3
3|{LAYOUT}2
350|4
0|ACDBDICTIONARYWDFLT
5|29
102|{ACAD_REACTORS
330|5
102|}
330|5
100|AcDbDictionary
281|     1
3|Normal
350|1
100|AcDbDictionaryWithDefault
340|1
0|ACDBPLACEHOLDER
5|1
102|{ACAD_REACTORS
330|29
102|}
330|29
{LAYOUTS}0|ENDSEC
)";

// AC1009 BLOCKS followed by ENTITIES. Block *D1 (handles E to 10) holds a BYBLOCK line and is
// referenced by the DIMENSION and both INSERTs. The two ellipses appear as POLYLINEs of
// handle-less VERTEX records: a closed one of 72 vertices at 5-degree steps and an open half of 73
// at 2.5-degree steps. With centre (5,5), axes 4 and 2 and a rotation of 30 degrees, parameter 30
// gives x = 5 + 4·cos30·cos30 − 2·sin30·sin30 = 7.5.
const char kOneOfEachAC1009[] = R"(
0|SECTION
2|BLOCKS
0|BLOCK
5|8
8|0
2|*Model_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Model_Space
1|
0|ENDBLK
5|9
8|0
0|BLOCK
5|A
67|     1
8|0
2|*Paper_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space
1|
0|ENDBLK
5|B
67|     1
8|0
0|BLOCK
5|C
8|0
2|*Paper_Space0
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space0
1|
0|ENDBLK
5|D
8|0
0|BLOCK
5|E
8|0
2|*D1
70|     0
10|0.0
20|0.0
30|0.0
3|*D1
1|
0|LINE
5|F
8|0
6|BYBLOCK
62|     0
10|0.0
20|0.0
30|0.0
11|1.0
21|0.0
31|0.0
0|ENDBLK
5|10
8|0
0|ENDSEC
0|SECTION
2|ENTITIES
0|LINE
5|11
8|L1
6|CONTINUOUS
62|     3
10|0.0
20|0.0
30|0.0
11|10.0
21|5.0
31|0.0
0|CIRCLE
5|12
8|0
6|DASHED
62|     2
10|5.0
20|5.0
30|0.0
40|3.0
0|ARC
5|13
8|L1
10|5.0
20|5.0
30|0.0
40|3.0
50|350.0
51|10.0
0|ARC
5|14
8|L1
6|BYBLOCK
62|     0
10|5.0
20|5.0
30|0.0
40|3.0
50|330.0
51|350.0
0|POLYLINE
5|15
8|0
62|     4
66|     1
10|0.0
20|0.0
30|0.0
70|     1
0|VERTEX
8|0
10|8.46410161513776
20|7.0
30|0.0
0|VERTEX
8|0
10|8.36376391990363
20|7.14334757079384
30|0.0
0|VERTEX
8|0
10|8.23782595014284
20|7.27038297238529
30|0.0
0|VERTEX
8|0
10|8.08724616984871
20|7.38013938866216
30|0.0
0|VERTEX
8|0
10|7.91317058207183
20|7.47178150702386
30|0.0
0|VERTEX
8|0
10|7.71692400714488
20|7.54461187561463
30|0.0
0|VERTEX
8|0
10|7.5
20|7.59807621135332
30|0.0
0|VERTEX
8|0
10|7.26404948331384
20|7.63176761836229
30|0.0
0|VERTEX
8|0
10|7.01086818298921
20|7.64542968469079
30|0.0
0|VERTEX
8|0
10|6.74238296159663
20|7.63895843376468
30|0.0
0|VERTEX
8|0
10|6.4606371537867
20|7.61240311571096
30|0.0
0|VERTEX
8|0
10|6.16777501527962
20|7.56596583253454
30|0.0
0|VERTEX
8|0
10|5.86602540378444
20|7.5
30|0.0
0|VERTEX
8|0
10|5.55768481604602
20|7.41500765792419
30|0.0
0|VERTEX
8|0
10|5.24509991011819
20|7.31163564935009
30|0.0
0|VERTEX
8|0
10|4.93064964587898
20|7.19067069768066
30|0.0
0|VERTEX
8|0
10|4.61672717970953
20|7.05303341923875
30|0.0
0|VERTEX
8|0
10|4.30572165112895
20|6.89977131682096
30|0.0
0|VERTEX
8|0
10|4.0
20|6.73205080756888
30|0.0
0|VERTEX
8|0
10|3.70188895268756
20|6.55114834583033
30|0.0
0|VERTEX
8|0
10|3.41365731426605
20|6.35844070857103
30|0.0
0|VERTEX
8|0
10|3.13749870154288
20|6.15539451727057
30|0.0
0|VERTEX
8|0
10|2.87551484831
20|5.94355507604741
30|0.0
0|VERTEX
8|0
10|2.62969960988068
20|5.72453461096139
30|0.0
0|VERTEX
8|0
10|2.40192378864668
20|5.5
30|0.0
0|VERTEX
8|0
10|2.19392089614239
20|5.27166008713035
30|0.0
0|VERTEX
8|0
10|2.00727395997534
20|5.0412526769648
30|0.0
0|VERTEX
8|0
10|1.84340347603027
20|4.81053130901849
30|0.0
0|VERTEX
8|0
10|1.70355659763771
20|4.58125191221488
30|0.0
0|VERTEX
8|0
10|1.58879764398406
20|4.35515944120632
30|0.0
0|VERTEX
8|0
10|1.5
20|4.13397459621556
30|0.0
0|VERTEX
8|0
10|1.43783946937372
20|3.91938072746803
30|0.0
0|VERTEX
8|0
10|1.40278913127684
20|3.71301102388023
30|0.0
0|VERTEX
8|0
10|1.39511573994625
20|3.51643608350589
30|0.0
0|VERTEX
8|0
10|1.4148776945233
20|3.33115196033645
30|0.0
0|VERTEX
8|0
10|1.46192459460106
20|3.15856877842686
30|0.0
0|VERTEX
8|0
10|1.53589838486224
20|3.0
30|0.0
0|VERTEX
8|0
10|1.63623608009637
20|2.85665242920616
30|0.0
0|VERTEX
8|0
10|1.76217404985716
20|2.72961702761471
30|0.0
0|VERTEX
8|0
10|1.91275383015129
20|2.61986061133784
30|0.0
0|VERTEX
8|0
10|2.08682941792817
20|2.52821849297614
30|0.0
0|VERTEX
8|0
10|2.28307599285512
20|2.45538812438537
30|0.0
0|VERTEX
8|0
10|2.5
20|2.40192378864668
30|0.0
0|VERTEX
8|0
10|2.73595051668616
20|2.36823238163771
30|0.0
0|VERTEX
8|0
10|2.98913181701079
20|2.35457031530921
30|0.0
0|VERTEX
8|0
10|3.25761703840337
20|2.36104156623532
30|0.0
0|VERTEX
8|0
10|3.5393628462133
20|2.38759688428904
30|0.0
0|VERTEX
8|0
10|3.83222498472037
20|2.43403416746546
30|0.0
0|VERTEX
8|0
10|4.13397459621556
20|2.5
30|0.0
0|VERTEX
8|0
10|4.44231518395398
20|2.58499234207581
30|0.0
0|VERTEX
8|0
10|4.75490008988181
20|2.68836435064992
30|0.0
0|VERTEX
8|0
10|5.06935035412102
20|2.80932930231934
30|0.0
0|VERTEX
8|0
10|5.38327282029047
20|2.94696658076125
30|0.0
0|VERTEX
8|0
10|5.69427834887105
20|3.10022868317904
30|0.0
0|VERTEX
8|0
10|6.0
20|3.26794919243112
30|0.0
0|VERTEX
8|0
10|6.29811104731244
20|3.44885165416967
30|0.0
0|VERTEX
8|0
10|6.58634268573395
20|3.64155929142897
30|0.0
0|VERTEX
8|0
10|6.86250129845712
20|3.84460548272942
30|0.0
0|VERTEX
8|0
10|7.12448515169
20|4.05644492395259
30|0.0
0|VERTEX
8|0
10|7.37030039011932
20|4.27546538903861
30|0.0
0|VERTEX
8|0
10|7.59807621135332
20|4.5
30|0.0
0|VERTEX
8|0
10|7.80607910385761
20|4.72833991286965
30|0.0
0|VERTEX
8|0
10|7.99272604002466
20|4.9587473230352
30|0.0
0|VERTEX
8|0
10|8.15659652396972
20|5.1894686909815
30|0.0
0|VERTEX
8|0
10|8.29644340236229
20|5.41874808778512
30|0.0
0|VERTEX
8|0
10|8.41120235601594
20|5.64484055879367
30|0.0
0|VERTEX
8|0
10|8.5
20|5.86602540378444
30|0.0
0|VERTEX
8|0
10|8.56216053062628
20|6.08061927253197
30|0.0
0|VERTEX
8|0
10|8.59721086872316
20|6.28698897611977
30|0.0
0|VERTEX
8|0
10|8.60488426005375
20|6.48356391649411
30|0.0
0|VERTEX
8|0
10|8.5851223054767
20|6.66884803966355
30|0.0
0|VERTEX
8|0
10|8.53807540539894
20|6.84143122157314
30|0.0
0|SEQEND
8|0
0|POLYLINE
5|16
8|0
62|     4
66|     1
10|0.0
20|0.0
30|0.0
0|VERTEX
8|0
10|9.0
20|5.0
30|0.0
0|VERTEX
8|0
10|8.99619288632743
20|5.08723877473067
30|0.0
0|VERTEX
8|0
10|8.98477879236698
20|5.17431148549532
30|0.0
0|VERTEX
8|0
10|8.96577944549524
20|5.2610523844401
30|0.0
0|VERTEX
8|0
10|8.93923101204883
20|5.34729635533386
30|0.0
0|VERTEX
8|0
10|8.90518402847973
20|5.43287922787621
30|0.0
0|VERTEX
8|0
10|8.86370330515627
20|5.51763809020504
30|0.0
0|VERTEX
8|0
10|8.81486780299291
20|5.60141159900855
30|0.0
0|VERTEX
8|0
10|8.75877048314363
20|5.68404028665134
30|0.0
0|VERTEX
8|0
10|8.69551813004515
20|5.76536686473018
30|0.0
0|VERTEX
8|0
10|8.6252311481466
20|5.8452365234814
30|0.0
0|VERTEX
8|0
10|8.54804333271289
20|5.92349722647007
30|0.0
0|VERTEX
8|0
10|8.46410161513776
20|6.0
30|0.0
0|VERTEX
8|0
10|8.37356578325154
20|6.07459921669365
30|0.0
0|VERTEX
8|0
10|8.27660817715597
20|6.14715287270209
30|0.0
0|VERTEX
8|0
10|8.17341336116494
20|6.21752285801744
30|0.0
0|VERTEX
8|0
10|8.06417777247591
20|6.28557521937308
30|0.0
0|VERTEX
8|0
10|7.9491093472405
20|6.35118041523132
30|0.0
0|VERTEX
8|0
10|7.82842712474619
20|6.41421356237309
30|0.0
0|VERTEX
8|0
10|7.70236083046264
20|6.47455467362025
30|0.0
0|VERTEX
8|0
10|7.57115043874616
20|6.53208888623796
30|0.0
0|VERTEX
8|0
10|7.43504571603488
20|6.58670668058247
30|0.0
0|VERTEX
8|0
10|7.29430574540418
20|6.63830408857798
30|0.0
0|VERTEX
8|0
10|7.1491984333873
20|6.68678289162577
30|0.0
0|VERTEX
8|0
10|7.0
20|6.73205080756888
30|0.0
0|VERTEX
8|0
10|6.84699445294014
20|6.77402166635644
30|0.0
0|VERTEX
8|0
10|6.6904730469628
20|6.8126155740733
30|0.0
0|VERTEX
8|0
10|6.53073372946036
20|6.84775906502257
30|0.0
0|VERTEX
8|0
10|6.36808057330268
20|6.87938524157182
30|0.0
0|VERTEX
8|0
10|6.20282319801709
20|6.90743390149645
30|0.0
0|VERTEX
8|0
10|6.03527618041008
20|6.93185165257814
30|0.0
0|VERTEX
8|0
10|5.86575845575241
20|6.95259201423987
30|0.0
0|VERTEX
8|0
10|5.69459271066772
20|6.96961550602442
30|0.0
0|VERTEX
8|0
10|5.52210476888021
20|6.98288972274762
30|0.0
0|VERTEX
8|0
10|5.34862297099063
20|6.99238939618349
30|0.0
0|VERTEX
8|0
10|5.17447754946134
20|6.99809644316372
30|0.0
0|VERTEX
8|0
10|5.0
20|7.0
30|0.0
0|VERTEX
8|0
10|4.82552245053866
20|6.99809644316372
30|0.0
0|VERTEX
8|0
10|4.65137702900937
20|6.99238939618349
30|0.0
0|VERTEX
8|0
10|4.47789523111979
20|6.98288972274762
30|0.0
0|VERTEX
8|0
10|4.30540728933228
20|6.96961550602442
30|0.0
0|VERTEX
8|0
10|4.13424154424759
20|6.95259201423987
30|0.0
0|VERTEX
8|0
10|3.96472381958992
20|6.93185165257814
30|0.0
0|VERTEX
8|0
10|3.79717680198291
20|6.90743390149645
30|0.0
0|VERTEX
8|0
10|3.63191942669733
20|6.87938524157182
30|0.0
0|VERTEX
8|0
10|3.46926627053964
20|6.84775906502257
30|0.0
0|VERTEX
8|0
10|3.3095269530372
20|6.8126155740733
30|0.0
0|VERTEX
8|0
10|3.15300554705987
20|6.77402166635644
30|0.0
0|VERTEX
8|0
10|3.0
20|6.73205080756888
30|0.0
0|VERTEX
8|0
10|2.8508015666127
20|6.68678289162577
30|0.0
0|VERTEX
8|0
10|2.70569425459582
20|6.63830408857798
30|0.0
0|VERTEX
8|0
10|2.56495428396512
20|6.58670668058247
30|0.0
0|VERTEX
8|0
10|2.42884956125384
20|6.53208888623796
30|0.0
0|VERTEX
8|0
10|2.29763916953736
20|6.47455467362025
30|0.0
0|VERTEX
8|0
10|2.17157287525381
20|6.41421356237309
30|0.0
0|VERTEX
8|0
10|2.0508906527595
20|6.35118041523132
30|0.0
0|VERTEX
8|0
10|1.93582222752409
20|6.28557521937308
30|0.0
0|VERTEX
8|0
10|1.82658663883506
20|6.21752285801744
30|0.0
0|VERTEX
8|0
10|1.72339182284403
20|6.14715287270209
30|0.0
0|VERTEX
8|0
10|1.62643421674846
20|6.07459921669365
30|0.0
0|VERTEX
8|0
10|1.53589838486225
20|6.0
30|0.0
0|VERTEX
8|0
10|1.45195666728711
20|5.92349722647007
30|0.0
0|VERTEX
8|0
10|1.3747688518534
20|5.8452365234814
30|0.0
0|VERTEX
8|0
10|1.30448186995485
20|5.76536686473018
30|0.0
0|VERTEX
8|0
10|1.24122951685637
20|5.68404028665134
30|0.0
0|VERTEX
8|0
10|1.18513219700709
20|5.60141159900855
30|0.0
0|VERTEX
8|0
10|1.13629669484373
20|5.51763809020504
30|0.0
0|VERTEX
8|0
10|1.09481597152027
20|5.43287922787621
30|0.0
0|VERTEX
8|0
10|1.06076898795117
20|5.34729635533386
30|0.0
0|VERTEX
8|0
10|1.03422055450476
20|5.2610523844401
30|0.0
0|VERTEX
8|0
10|1.01522120763302
20|5.17431148549532
30|0.0
0|VERTEX
8|0
10|1.00380711367257
20|5.08723877473067
30|0.0
0|VERTEX
8|0
10|1.0
20|5.0
30|0.0
0|SEQEND
8|0
0|POINT
5|17
8|0
62|     3
10|1.0
20|2.0
30|0.0
0|SOLID
5|18
8|0
62|     4
10|0.0
20|0.0
30|0.0
11|1.0
21|0.0
31|0.0
12|1.0
22|1.0
32|0.0
13|1.0
23|1.0
33|0.0
0|SOLID
5|19
8|0
62|     4
10|0.0
20|0.0
30|0.0
11|1.0
21|0.0
31|0.0
12|0.0
22|1.0
32|0.0
13|1.0
23|1.0
33|0.0
0|TEXT
5|1A
8|0
62|     5
10|0.0
20|0.0
30|0.0
40|2.5
1|Slanted
50|0.0
41|0.8
51|28.0
7|ANNOTATIVE
72|     5
11|10.0
21|0.0
31|0.0
0|TEXT
5|1B
8|0
10|0.0
20|0.0
30|0.0
40|2.5
1|Tate
50|270.0
41|1.0
7|STANDARD
72|     3
11|0.0
21|-10.0
31|0.0
0|POLYLINE
5|1D
8|0
66|     1
6|DASHED
62|     6
10|0.0
20|0.0
30|0.0
70|     1
40|0.5
0|VERTEX
5|1E
8|0
10|0.0
20|0.0
30|0.0
0|VERTEX
5|1F
8|0
10|1.0
20|0.0
30|0.0
42|1.0
0|VERTEX
5|20
8|0
10|1.0
20|1.0
30|0.0
0|SEQEND
5|21
8|0
0|VIEWPORT
5|22
67|     1
8|VP
10|148.5
20|105.0
30|0.0
40|297.0
41|210.0
68|     1
69|     1
1001|ACAD
1000|MVIEW
1002|{
1070|    16
1010|0.0
1020|0.0
1030|0.0
1010|0.0
1020|0.0
1030|1.0
1040|0.0
1040|210.0
1040|148.5
1040|105.0
1040|50.0
1040|0.0
1040|0.0
1070|    16
1070|   100
1070|     0
1070|     3
1070|     0
1070|     0
1070|     0
1070|     0
1040|0.0
1040|0.0
1040|0.0
1040|1.0
1040|1.0
1040|0.0
1040|0.0
1070|     0
1002|{
1002|}
1002|}
0|DIMENSION
5|23
8|0
2|*D1
62|     1
10|0.0
20|0.0
30|0.0
11|5.0
21|1.0
31|0.0
70|     0
71|     1
1|10
52|0.0
53|0.0
3|ISO-25
13|0.0
23|0.0
33|0.0
14|10.0
24|0.0
34|0.0
50|0.0
0|INSERT
5|24
8|0
2|*D1
10|3.0
20|3.0
30|0.0
0|INSERT
5|25
8|L1
2|*D1
62|     2
10|3.0
20|3.0
30|0.0
41|2.0
42|3.0
50|45.0
0|ENDSEC
)";

// Shared by AC1015 and AC1021. Each entity's 330 names its owner: 23 for model-space entities, 24
// for the paper-space VIEWPORT, 26 inside *D1, and 3C for the vertices of polyline 3C. Unlike
// AC1009, names keep mixed case and 370 groups appear. The ellipses stay ELLIPSE entities with
// ratio 0.5; the major axis (3.464, 2.0) has length sqrt(12 + 4) = 4. The VIEWPORT writes
// AcDbViewport groups instead of ACAD MVIEW xdata.
const char kOneOfEach2000[] = R"(
0|SECTION
2|BLOCKS
0|BLOCK
5|27
330|23
100|AcDbEntity
8|0
100|AcDbBlockBegin
2|*Model_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Model_Space
1|
0|ENDBLK
5|28
330|23
100|AcDbEntity
8|0
100|AcDbBlockEnd
0|BLOCK
5|29
330|24
100|AcDbEntity
67|     1
8|0
100|AcDbBlockBegin
2|*Paper_Space
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space
1|
0|ENDBLK
5|2A
330|24
100|AcDbEntity
67|     1
8|0
100|AcDbBlockEnd
0|BLOCK
5|2B
330|25
100|AcDbEntity
8|0
100|AcDbBlockBegin
2|*Paper_Space0
70|     0
10|0.0
20|0.0
30|0.0
3|*Paper_Space0
1|
0|ENDBLK
5|2C
330|25
100|AcDbEntity
8|0
100|AcDbBlockEnd
0|BLOCK
5|2D
330|26
100|AcDbEntity
8|0
100|AcDbBlockBegin
2|*D1
70|     0
10|0.0
20|0.0
30|0.0
3|*D1
1|
0|LINE
5|2E
330|26
100|AcDbEntity
8|0
100|AcDbLine
6|ByBlock
62|     0
370|-2
10|0.0
20|0.0
30|0.0
11|1.0
21|0.0
31|0.0
0|ENDBLK
5|2F
330|26
100|AcDbEntity
8|0
100|AcDbBlockEnd
0|ENDSEC
0|SECTION
2|ENTITIES
0|LINE
5|30
330|23
100|AcDbEntity
8|L1
100|AcDbLine
6|Continuous
62|     3
370|13
10|0.0
20|0.0
30|0.0
11|10.0
21|5.0
31|0.0
0|CIRCLE
5|31
330|23
100|AcDbEntity
8|0
100|AcDbCircle
6|DASHED
62|     2
10|5.0
20|5.0
30|0.0
40|3.0
0|ARC
5|32
330|23
100|AcDbEntity
8|L1
100|AcDbCircle
10|5.0
20|5.0
30|0.0
40|3.0
100|AcDbArc
50|350.0
51|10.0
0|ARC
5|33
330|23
100|AcDbEntity
8|L1
100|AcDbCircle
6|ByBlock
62|     0
370|-2
10|5.0
20|5.0
30|0.0
40|3.0
100|AcDbArc
50|330.0
51|350.0
0|ELLIPSE
5|34
330|23
100|AcDbEntity
8|0
100|AcDbEllipse
62|     4
10|5.0
20|5.0
30|0.0
11|3.46410161513775
21|2.0
31|0.0
210|0.0
220|0.0
230|1.0
40|0.5
41|0.0
42|6.28318530717959
0|ELLIPSE
5|35
330|23
100|AcDbEntity
8|0
100|AcDbEllipse
62|     4
10|5.0
20|5.0
30|0.0
11|4.0
21|0.0
31|0.0
210|0.0
220|0.0
230|1.0
40|0.5
41|0.0
42|3.14159265358979
0|POINT
5|36
330|23
100|AcDbEntity
8|0
100|AcDbPoint
62|     3
10|1.0
20|2.0
30|0.0
0|SOLID
5|37
330|23
100|AcDbEntity
8|0
100|AcDbTrace
62|     4
10|0.0
20|0.0
30|0.0
11|1.0
21|0.0
31|0.0
12|1.0
22|1.0
32|0.0
13|1.0
23|1.0
33|0.0
0|SOLID
5|38
330|23
100|AcDbEntity
8|0
100|AcDbTrace
62|     4
10|0.0
20|0.0
30|0.0
11|1.0
21|0.0
31|0.0
12|0.0
22|1.0
32|0.0
13|1.0
23|1.0
33|0.0
0|TEXT
5|39
330|23
100|AcDbEntity
8|0
100|AcDbText
62|     5
10|0.0
20|0.0
30|0.0
40|2.5
1|Slanted
50|0.0
41|0.8
51|28.0
7|Annotative
72|     5
11|10.0
21|0.0
31|0.0
100|AcDbText
0|TEXT
5|3A
330|23
100|AcDbEntity
8|0
100|AcDbText
10|0.0
20|0.0
30|0.0
40|2.5
1|Tate
50|270.0
41|1.0
7|Standard
72|     3
11|0.0
21|-10.0
31|0.0
100|AcDbText
0|POLYLINE
5|3C
330|23
100|AcDbEntity
8|0
100|AcDb2dPolyline
66|     1
6|DASHED
62|     6
10|0.0
20|0.0
30|0.0
70|     1
40|0.5
0|VERTEX
5|3D
330|3C
100|AcDbEntity
8|0
100|AcDbVertex
100|AcDb2dVertex
10|0.0
20|0.0
30|0.0
0|VERTEX
5|3E
330|3C
100|AcDbEntity
8|0
100|AcDbVertex
100|AcDb2dVertex
10|1.0
20|0.0
30|0.0
42|1.0
0|VERTEX
5|3F
330|3C
100|AcDbEntity
8|0
100|AcDbVertex
100|AcDb2dVertex
10|1.0
20|1.0
30|0.0
0|SEQEND
5|40
330|3C
100|AcDbEntity
8|0
0|VIEWPORT
5|41
330|24
100|AcDbEntity
67|     1
8|VP
100|AcDbViewport
10|148.5
20|105.0
30|0.0
40|297.0
41|210.0
68|     1
69|     1
12|148.5
22|105.0
13|0.0
23|0.0
14|1.0
24|1.0
15|0.0
25|0.0
16|0.0
26|0.0
36|1.0
17|0.0
27|0.0
37|0.0
42|50.0
43|0.0
44|0.0
45|210.0
50|0.0
51|0.0
72|   100
90|    33120
1|
71|     1
74|     0
110|0.0
120|0.0
130|0.0
111|1.0
121|0.0
131|0.0
112|0.0
122|1.0
132|0.0
79|     0
146|0.0
0|DIMENSION
5|42
330|23
100|AcDbEntity
8|0
100|AcDbDimension
2|*D1
62|     1
10|0.0
20|0.0
30|0.0
11|5.0
21|1.0
31|0.0
70|     0
71|     1
1|10
100|AcDbAlignedDimension
53|0.0
3|ISO-25
13|0.0
23|0.0
33|0.0
14|10.0
24|0.0
34|0.0
50|0.0
100|AcDbRotatedDimension
0|INSERT
5|43
330|23
100|AcDbEntity
8|0
100|AcDbBlockReference
2|*D1
10|3.0
20|3.0
30|0.0
0|INSERT
5|44
330|23
100|AcDbEntity
8|L1
100|AcDbBlockReference
2|*D1
62|     2
370|50
10|3.0
20|3.0
30|0.0
41|2.0
42|3.0
50|45.0
0|ENDSEC
)";

// The empty model: AC1009 has no CLASSES and no OBJECTS, no handles in its
// tables and no BLOCK_RECORD table.
TEST(DxfWriterSections, EmptyModel) {
  // Checks the overall section order, the start and end of the file, and each section of an empty
  // model in every version.
  test::TempDir dir;
  // Saved files are collected here so that all three can be checked together after the loop.
  std::vector<test::fs::path> files;
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    // Expected back as the 999 comment that opens the file.
    m.SetAppName(u"jwwkit test");
    const std::string out = Save(m);
    const bool r12 = v == kDxfAC1009, r2007 = v == kDxfAC1021;
    // The compact text is used only for the whole-file checks below; section comparisons use the
    // raw output through SectionOf.
    const std::string all = Compact(out);
    // rfind from position 0 can match only at the start, so this requires the file to open with
    // the 999 comment immediately followed by the HEADER section.
    EXPECT_EQ(all.rfind("999|jwwkit test\n0|SECTION\n2|HEADER\n", 0), 0u);
    std::string sections;
    // Collects section names in order. p + 12 skips "0|SECTION\n2|" (10 + 2 characters), and the
    // name runs to the next newline. Searching again from p + 1 moves past the current match.
    for (size_t p = all.find("0|SECTION\n2|"); p != std::string::npos;
         p = all.find("0|SECTION\n2|", p + 1))
      sections += all.substr(p + 12, all.find('\n', p + 12) - p - 12) + " ";
    // AC1009 has four sections. The later versions add CLASSES after HEADER and OBJECTS after
    // ENTITIES.
    EXPECT_EQ(sections, r12 ? "HEADER TABLES BLOCKS ENTITIES "
                            : "HEADER CLASSES TABLES BLOCKS ENTITIES OBJECTS ");
    // The last 15 characters are the 9 of "0|ENDSEC\n" plus the 6 of "0|EOF\n".
    EXPECT_EQ(all.substr(all.size() - 15), "0|ENDSEC\n0|EOF\n");
    EXPECT_EQ(all.find("BAD LINE"), std::string::npos);

    if (r12) {
      EXPECT_EQ(SectionOf(out, "TABLES"), Groups(kTablesAC1009));
      EXPECT_EQ(SectionOf(out, "BLOCKS"), Groups(kBlocksAC1009));
    } else {
      // AC1021 gets its own CLASSES listing; AC1015 uses the other.
      EXPECT_EQ(SectionOf(out, "CLASSES"), Groups(r2007 ? kClassesAC1021 : kClassesAC1015));
      // Groups written only for AC1021, in the *Active VPORT record and in each block record. Both
      // strings end in a newline, which the placeholders in kTables2000 require.
      const char* vport21 =
          "348|F5\n60|     2\n61|     5\n292|     1\n282|     1\n141|0.0\n142|0.0\n"
          "63|   250\n421|  3355443\n";
      const char* record21 = "70|     0\n280|     1\n281|     0\n";
      // The version name is streamed because this one template serves both AC1015 and AC1021.
      EXPECT_EQ(SectionOf(out, "TABLES"),
                Fill(Groups(kTables2000),
                     {{"VPORT21", r2007 ? vport21 : ""}, {"RECORD21", r2007 ? record21 : ""}}))
          << VersionName(v);
      EXPECT_EQ(SectionOf(out, "BLOCKS"), Groups(kBlocks2000));
      // "レイアウト" in the version's encoding.
      const char* layout = r2007 ? "\xE3\x83\xAC\xE3\x82\xA4\xE3\x82\xA2\xE3\x82\xA6\xE3\x83\x88"
                                 : "\x83\x8C\x83\x43\x83\x41\x83\x45\x83\x67";
      // Model layout: handle 2, type 0, tab 0, record 1D. The two paper layouts: handles 3 and 4,
      // type 5, tabs 1 and 2, records 1E and 1F. Their names are the encoded layout name followed
      // by 1 and 2.
      const std::string layouts =
          LayoutGroups("2", "Model", " 11952", "     0", "     0", "1D") +
          LayoutGroups("3", "{LAYOUT}1", "   688", "     5", "     1", "1E") +
          LayoutGroups("4", "{LAYOUT}2", "   688", "     5", "     2", "1F");
      // Fill runs twice, in this order. First {LAYOUTS} becomes the three layouts, whose names
      // still hold {LAYOUT}. Then {LAYOUT} is replaced everywhere, in the dictionary entries and
      // in the layout names alike. With the calls swapped, the layout names would stay unfilled.
      EXPECT_EQ(SectionOf(out, "OBJECTS"),
                Fill(Fill(Groups(kObjects2000), {{"LAYOUTS", layouts}}), {{"LAYOUT", layout}}));
    }
    // Checked for every version: an empty model writes an ENTITIES section with nothing between
    // its start and ENDSEC.
    EXPECT_EQ(SectionOf(out, "ENTITIES"), "0|SECTION\n2|ENTITIES\n0|ENDSEC\n");
    // Each file is named after its version inside the temporary directory.
    files.push_back(dir / (std::string(VersionName(v)) + ".dxf"));
    test::WriteFile(files.back(), out);
  }
  // Runs after the loop, so failed section checks above do not stop it. files[0] to files[2]
  // assume test::kVersions holds three versions.
  EXPECT_EZDXF_CLEAN(files[0], files[1], files[2]);
}

// Saves a model holding the small tables and one entity of each kind in every version. BLOCKS and
// ENTITIES are compared together, and the files are written for the same ezdxf check.
TEST(DxfWriterSections, OneEntityOfEachKind) {
  test::TempDir dir;
  std::vector<test::fs::path> files;
  for (int32_t v : test::kVersions) {
    TDXFmodel m;
    m.SetDXFVer(v, 0);
    // The names the expected listings refer to, such as L1, DASHED, VP and *D1, come from these
    // two helpers.
    test::AddSmallTables(m);
    test::AddOneOfEach(m);
    const std::string out = Save(m);
    // The two sections are joined because each listing constant holds BLOCKS followed by ENTITIES.
    // Every version but AC1009 uses kOneOfEach2000.
    EXPECT_EQ(SectionOf(out, "BLOCKS") + SectionOf(out, "ENTITIES"),
              Groups(v == kDxfAC1009 ? kOneOfEachAC1009 : kOneOfEach2000))
        << VersionName(v);
    files.push_back(dir / (std::string(VersionName(v)) + ".dxf"));
    test::WriteFile(files.back(), out);
  }
  // Same check as in EmptyModel, again assuming three versions in test::kVersions.
  EXPECT_EZDXF_CLEAN(files[0], files[1], files[2]);
}

}  // namespace
}  // namespace jwwkit
