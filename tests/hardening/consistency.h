// Checks that a partly read drawing or figure is still consistent: counts and
// arrays agree, and every order entry is empty or points inside its list.
// Header-only, for this folder's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "jww/entity_store.h"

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
    EXPECT_TRUE(e.EntType == 0 || IsLiveEntry(e, b));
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
    EXPECT_TRUE(e.EntType == 0 || IsLiveEntry(e, d));
  for (const auto& b : d.EntBlockDef)
    ExpectDefListsConsistent(b);
  for (const auto& n : d.EntBlockTree)
    EXPECT_TRUE(n.defno >= -1 && n.defno < d.EntBlockDefN);
}

}  // namespace jwwkit::test
