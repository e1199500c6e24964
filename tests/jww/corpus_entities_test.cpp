// The entity and block-definition lists of real figure files decode completely
// and encode back to the same bytes. Definitions that no insert reaches are
// left out by the writer (and the others renumbered), so a file that holds
// such definitions is compared after that step: its second write is identical
// to its first, and every entity and referenced definition survives.
#include <gtest/gtest.h>

#include "jww/entity_codec.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

constexpr size_t kJwsHeaderSize = 452;

struct Decoded {
  TJwwEntities d;
  bool complete = false;
};

Decoded Decode(std::string_view lists, int32_t version) {
  Decoded r;
  ByteReader in(lists);
  ArchiveReader ar(in, version, nullptr);
  int32_t n1 = 0, n2 = 0;
  ReadEntityList(ar, r.d, n1);
  ReadBlockDefList(ar, r.d, n2);
  r.complete = in.AtEnd();
  r.d.MakeBlockTree();
  return r;
}

std::string Encode(const TJwwEntities& d, int32_t version) {
  ByteWriter out;
  ArchiveWriter aw(out, version, 0);
  WriteEntityList(aw, d, EntityWriteOptions{.source_version = version});
  WriteBlockDefList(aw, d, EntityWriteOptions{.source_version = version});
  return out.Take();
}

// Every definition is written, under the number it already has.
bool WrittenAsIs(const TJwwEntities& d) {
  for (int32_t i = 0; i < d.EntBlockDefN; ++i) {
    const auto& b = d.EntBlockDef[i];
    if (!b.ref_flag || b.nNumber != static_cast<uint32_t>(b.ref_no)) return false;
  }
  return true;
}

TEST(CorpusEntities, JwsListsRoundTrip) {
  const auto dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "no corpus";
  int files = 0, identical = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".jws") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = test::ReadFile(entry.path());
    ASSERT_GT(bytes.size(), kJwsHeaderSize);
    const int32_t version = ByteReader(std::string_view(bytes).substr(200, 4)).I32();
    const std::string_view lists = std::string_view(bytes).substr(kJwsHeaderSize);

    Decoded first = Decode(lists, version);
    ASSERT_TRUE(first.complete);
    const std::string written = Encode(first.d, version);
    ++files;
    if (WrittenAsIs(first.d)) {
      EXPECT_EQ(written, lists);
      identical += written == lists;
      continue;
    }
    Decoded second = Decode(written, version);
    ASSERT_TRUE(second.complete);
    EXPECT_EQ(Encode(second.d, version), written);
    EXPECT_EQ(second.d.EntNo.size(), first.d.EntNo.size());
    EXPECT_EQ(second.d.EntBlockDefN, first.d.EntBlockNum);
    int32_t k = 0;
    for (int32_t i = 0; i < first.d.EntBlockDefN; ++i) {
      const auto& b = first.d.EntBlockDef[i];
      if (!b.ref_flag) continue;
      const auto& c = second.d.EntBlockDef[k++];
      EXPECT_EQ(c.strName, b.strName);
      EXPECT_EQ(c.nNumber, static_cast<uint32_t>(b.ref_no));
      EXPECT_EQ(c.mNo.size(), b.mNo.size());
    }
  }
  EXPECT_GT(files, 0);
  RecordProperty("identical", identical);
}

}  // namespace
}  // namespace jwwkit
