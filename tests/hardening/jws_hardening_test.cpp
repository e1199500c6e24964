// Every prefix of small figures, and every single-byte change of their first
// bytes, reads without a crash: the reader answers false or holds a partial
// figure whose counts match its arrays. A cut figure is never reported whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/jws_data.h"
#include "hardening/consistency.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

// A figure has no images; its definitions also keep N equal to their order list.
void ExpectConsistent(const TJwsData& d) {
  test::ExpectEntitiesConsistent(d);
  EXPECT_EQ(d.BindImageN, 0);
  for (const auto& b : d.EntBlockDef)
    EXPECT_EQ(b.N, static_cast<int32_t>(b.mNo.size()));
}

// A figure whose last bytes are the last entity of its last block definition:
// a cut there leaves nothing unread after it, so only the cut entity shows it.
std::string FigureEndingInADefinition() {
  TJwsData d;
  d.DataDefaultSet();
  d.AddEntLine({.co = 1, .tp = 1, .px2 = 10, .py2 = 10});
  d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"A"});
  d.AddBlkLine(0, {.co = 1, .tp = 1, .px2 = 5, .py2 = 5});
  d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"B"});
  d.AddBlkLine(1, {.co = 1, .tp = 1, .px1 = 1, .py1 = 1, .px2 = 2, .py2 = 2});
  d.AddBlkTen(1, {.co = 1, .px = 3, .py = 3, .pb = 1});
  d.AddEntBlock({.co = 1, .tp = 1, .bn = 1, .px = 20, .py = 20, .pbx = 1, .pby = 1});
  d.AddEntPost();
  std::string out;
  EXPECT_TRUE(d.FileOutToBuffer(out, 600));
  return out;
}

struct Figure {
  std::string name;
  std::string bytes;
};

class JwsHardening : public ::testing::Test {
 protected:
  void SetUp() override {
    figures_.push_back({"built figure ending in a definition", FigureEndingInADefinition()});
    const auto corpus = test::CorpusDir();
    if (corpus.empty()) return;  // the built figure alone then
    // The three smallest figures keep the test fast and still reach every part.
    std::vector<std::pair<uintmax_t, fs::path>> files;
    for (const auto& e : fs::directory_iterator(corpus))
      if (e.path().extension() == ".jws") files.emplace_back(e.file_size(), e.path());
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < std::min<size_t>(3, files.size()); ++i)
      figures_.push_back({files[i].second.filename().string(), test::ReadFile(files[i].second)});
  }

  // Reads bytes as a file; true if the reader accepted them.
  bool Read(std::string_view bytes) {
    const bool ok = doc_.FileInBytes(bytes, path_);
    ExpectConsistent(doc_);
    return ok;
  }

  std::vector<Figure> figures_;
  TJwsData doc_;
  UString path_ = u"in.jws";
};

TEST_F(JwsHardening, EveryPrefix) {
  for (const Figure& f : figures_) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(Read(f.bytes));
    const int32_t entities = doc_.Enthd.n1;
    const int32_t definitions = doc_.Enthd.n2;
    for (size_t n = 0; n < f.bytes.size(); ++n) {
      if (Read(std::string_view(f.bytes).substr(0, n))) {
        ADD_FAILURE() << "a prefix of " << n << " of " << f.bytes.size()
                      << " bytes was reported whole";
        return;
      }
      if (HasFailure()) {
        ADD_FAILURE() << "prefix of " << n << " bytes";
        return;
      }
    }
    // And the whole figure again, after all the cut ones.
    EXPECT_TRUE(Read(f.bytes));
    EXPECT_EQ(doc_.Enthd.n1, entities);
    EXPECT_EQ(doc_.Enthd.n2, definitions);
  }
}

TEST_F(JwsHardening, EverySingleByteChangeOfTheFirstFourKilobytes) {
  for (const Figure& f : figures_) {
    SCOPED_TRACE(f.name);
    test::ChangeEachOfTheFirstFourKilobytes(f.bytes, [&](const std::string& b) { Read(b); });
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace jwwkit
