// projectsub on a real drawing, in each of the four removal settings: exactly
// the points the settings name are gone, and every other entity is written
// unchanged and in order.
#include <gtest/gtest.h>

#include <string>

#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

std::string Settings(int rg1, int rg2) {
  return "50\n50\n480\n480\nTRUE\n\n\n\n\n\n\n\n1\nWindows\n" + std::to_string(rg1) + "\n" +
         std::to_string(rg2) + "\n0\n";
}

bool Removed(const TEntJwwTen& t, int rg1) {
  return rg1 == 1 || (rg1 == 0 && t.bKariten != 0);
}

// The entries a list keeps after removal, as (kind, index) in order.
template <typename Ten>
std::vector<TEntJwwNo> Kept(const std::vector<TEntJwwNo>& no, const std::vector<Ten>& ten, int rg1,
                            bool treated) {
  std::vector<TEntJwwNo> out;
  for (const auto& e : no) {
    if (e.EntType == kEntTen && treated && Removed(ten[static_cast<size_t>(e.EntNo)], rg1))
      continue;
    out.push_back(e);
  }
  return out;
}

// Same entities in the same order: kinds, and the coordinates that identify
// each one (the written file renumbers indices).
void ExpectSameList(const std::vector<TEntJwwNo>& want, const TJwwEntities& in,
                    const std::vector<TEntJwwNo>& got, const TJwwEntities& out) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got[i].EntType, want[i].EntType) << i;
    const size_t a = static_cast<size_t>(want[i].EntNo), b = static_cast<size_t>(got[i].EntNo);
    switch (want[i].EntType) {
      case kEntLine:
        EXPECT_EQ(out.EntLine[b].end_x, in.EntLine[a].end_x) << i;
        break;
      case kEntTen:
        EXPECT_EQ(out.EntTen[b].start_x, in.EntTen[a].start_x) << i;
        break;
      case kEntMoji:
        EXPECT_EQ(out.EntMoji[b].str, in.EntMoji[a].str) << i;
        break;
      case kEntBlock:
        EXPECT_EQ(out.EntBlock[b].DPKijunTen_x, in.EntBlock[a].DPKijunTen_x);
        break;
      default:
        break;
    }
  }
}

TEST(ProjectsubCorpus, FourRemovalSettings) {
  const auto corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  TJwwData in;
  ASSERT_TRUE(in.FileIn(platform::PathToU16(corpus / "sample.jww")));
  for (int rg1 : {0, 1}) {
    for (int rg2 : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "rg1 " << rg1 << " rg2 " << rg2);
      test::TempDir dir;
      const fs::path program = test::CopyProjectsub(dir.path());
      test::WriteFile(dir / "Pelmora.dat", Settings(rg1, rg2));
      const auto out_path = dir / "out.jww";
      ASSERT_EQ(test::RunProgram(program,
                                 {"a", "b", (corpus / "sample.jww").string(), out_path.string()}),
                0);
      TJwwData out;
      ASSERT_TRUE(out.FileIn(platform::PathToU16(out_path)));
      ExpectSameList(Kept(in.EntNo, in.EntTen, rg1, rg2 == 1), in, out.EntNo, out);
      ASSERT_EQ(out.EntBlockDefN, in.EntBlockNum);
      int32_t k = 0;
      for (const auto& b : in.EntBlockDef) {
        if (!b.ref_flag) continue;
        const auto& c = out.EntBlockDef[static_cast<size_t>(k++)];
        EXPECT_EQ(c.strName, b.strName);
        std::vector<TEntJwwNo> kept = Kept(b.mNo, b.mTen, rg1, true);
        ASSERT_EQ(c.mNo.size(), kept.size()) << "definition " << k - 1;
        for (size_t i = 0; i < kept.size(); ++i)
          EXPECT_EQ(c.mNo[i].EntType, kept[i].EntType);
      }
      EXPECT_FALSE(fs::exists(dir / "TEMP"));
    }
  }
}

}  // namespace
}  // namespace jwwkit
