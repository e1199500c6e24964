// Every prefix of a real drawing, and every single-byte change of its first
// bytes, reads without a crash: the reader answers false or holds a partial
// drawing whose counts match its arrays.
#include <gtest/gtest.h>

#include "hardening/consistency.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

void ExpectConsistent(const TJwwData& d) {
  test::ExpectEntitiesConsistent(d);
  EXPECT_EQ(d.BindImageN, static_cast<int32_t>(d.BindImage.size()));
}

class ReaderHardening : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    sample_ = test::ReadFile(corpus / "sample.jww");
    TJwwData probe;
    ASSERT_TRUE(probe.FileHeaderIn(platform::PathToU16(corpus / "sample.jww")));
    header_end_ = probe.LastReadEnd();
    ASSERT_GT(header_end_, 0u);
    doc_.BindImageFolder = platform::PathToU16(dir_.path()) + u"/";
    doc_.BindImageExr = true;
    path_ = platform::PathToU16(dir_ / "in.jww");
  }

  // Reads bytes as a file; true if the reader accepted them.
  bool Read(std::string_view bytes) {
    const bool ok = doc_.FileInBytes(bytes, path_);
    ExpectConsistent(doc_);
    return ok;
  }

  std::string sample_;
  size_t header_end_ = 0;
  test::TempDir dir_;
  TJwwData doc_;
  UString path_;
};

TEST_F(ReaderHardening, EveryPrefixOfTheHeaderAndTwentyKilobytesOfEntities) {
  const size_t end = std::min(sample_.size(), header_end_ + 20000);
  size_t accepted = 0;
  for (size_t n = 0; n <= end; ++n) {
    accepted += Read(std::string_view(sample_).substr(0, n));
    if (HasFailure()) {
      ADD_FAILURE() << "prefix of " << n << " bytes";
      return;
    }
  }
  EXPECT_EQ(accepted, 0u);  // a cut drawing is never reported as whole
  EXPECT_TRUE(Read(sample_));
}

TEST_F(ReaderHardening, EverySingleByteChangeOfTheFirstFourKilobytes) {
  test::ChangeEachOfTheFirstFourKilobytes(sample_, [&](const std::string& b) { Read(b); });
}

TEST_F(ReaderHardening, ChangesInTheEntityListKeepCountsConsistent) {
  std::string bytes = sample_;
  const size_t begin = header_end_;
  const size_t end = std::min(bytes.size(), header_end_ + 4096);
  for (size_t i = begin; i < end; ++i) {
    const char original = bytes[i];
    bytes[i] = static_cast<char>(original ^ 0xFF);
    Read(bytes);
    if (HasFailure()) {
      ADD_FAILURE() << "byte " << i;
      return;
    }
    bytes[i] = original;
  }
}

}  // namespace
}  // namespace jwwkit
