// Checks that a partly read drawing or figure is still consistent: counts and
// arrays agree, and every order entry is empty or points inside its list.
// Header-only, for this folder's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "jww/entity_list.h"

namespace jwwkit::test {

inline void ExpectDefListsConsistent(const TEntJwwBlockDef& b) {
  EXPECT_EQ(b.mLineN, static_cast<int32_t>(b.mLine.size()));
  EXPECT_EQ(b.mEnkoN, static_cast<int32_t>(b.mEnko.size()));
  EXPECT_EQ(b.mTenN, static_cast<int32_t>(b.mTen.size()));
  EXPECT_EQ(b.mMojiN, static_cast<int32_t>(b.mMoji.size()));
  EXPECT_EQ(b.mSunpoN, static_cast<int32_t>(b.mSunpo.size()));
  EXPECT_EQ(b.mSolidN, static_cast<int32_t>(b.mSolid.size()));
  EXPECT_EQ(b.mBlockN, static_cast<int32_t>(b.mBlock.size()));
  for (const auto& e : b.mNo)
    EXPECT_TRUE(e.EntType == 0 || ListOf(b).IsLive(e));
}

// The entity lists, the block definitions and the block tree; the images are
// the caller's to check.
inline void ExpectEntitiesConsistent(const TJwwEntities& d) {
  EXPECT_EQ(d.EntLineN, static_cast<int32_t>(d.EntLine.size()));
  EXPECT_EQ(d.EntEnkoN, static_cast<int32_t>(d.EntEnko.size()));
  EXPECT_EQ(d.EntTenN, static_cast<int32_t>(d.EntTen.size()));
  EXPECT_EQ(d.EntMojiN, static_cast<int32_t>(d.EntMoji.size()));
  EXPECT_EQ(d.EntSunpoN, static_cast<int32_t>(d.EntSunpo.size()));
  EXPECT_EQ(d.EntSolidN, static_cast<int32_t>(d.EntSolid.size()));
  EXPECT_EQ(d.EntBlockN, static_cast<int32_t>(d.EntBlock.size()));
  EXPECT_EQ(d.EntBlockDefN, static_cast<int32_t>(d.EntBlockDef.size()));
  EXPECT_EQ(d.EntBlockTreeN, static_cast<int32_t>(d.EntBlockTree.size()));
  for (const auto& e : d.EntNo)
    EXPECT_TRUE(e.EntType == 0 || ListOf(d).IsLive(e));
  for (const auto& b : d.EntBlockDef)
    ExpectDefListsConsistent(b);
  for (const auto& n : d.EntBlockTree)
    EXPECT_TRUE(n.defno >= -1 && n.defno < d.EntBlockDefN);
}

// Sets each of the first 4 KiB of bytes in turn to 0x00, to 0xFF and to itself
// with the top bit flipped, and reads after each change; stops at the first
// failure, naming the byte.
template <typename Read>
void ChangeEachOfTheFirstFourKilobytes(std::string bytes, Read read) {
  const size_t end = std::min<size_t>(4096, bytes.size());
  for (size_t i = 0; i < end; ++i) {
    const char original = bytes[i];
    for (unsigned char v : {0x00, 0xFF, 0x80}) {
      bytes[i] = static_cast<char>(v == 0x80 ? original ^ 0x80 : v);
      read(bytes);
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "byte " << i << " set to " << int(static_cast<unsigned char>(bytes[i]));
        return;
      }
    }
    bytes[i] = original;
  }
}

}  // namespace jwwkit::test
