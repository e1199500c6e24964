/*
 * Checks that InputFile opens only regular files, reads them in chunks from a position that
 * travels with a move, and tells end of file from a closed handle.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit::platform {
namespace {

TEST(InputFile, ReadsRegularFilesOnly) {
  test::TempDir dir;
  test::WriteFile(dir / "a.bin", "abcdef");
  fs::create_directories(dir / "sub");

  InputFile f;
  ASSERT_TRUE(f.Open(dir / "a.bin"));
  EXPECT_EQ(f.Size(), 6u);
  char buf[4];
  EXPECT_EQ(f.Read(buf, sizeof buf), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  InputFile moved = std::move(f);  // the handle goes along with its position
  EXPECT_FALSE(f.IsOpen());
  // The read goes on at offset 4, so only the last 2 of the 6 bytes are left.
  EXPECT_EQ(moved.Read(buf, sizeof buf), 2);
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(moved.Read(buf, sizeof buf), 0);

  EXPECT_FALSE(f.Open(dir / "missing"));
  // A directory opens as no file, just as a missing path does.
  EXPECT_FALSE(f.Open(dir / "sub"));
  EXPECT_FALSE(f.Open(fs::path()));
  // After failed opens the file is closed, so it reads -1 rather than the 0 given at end of file.
  EXPECT_EQ(f.Read(buf, sizeof buf), -1);
}

}  // namespace
}  // namespace jwwkit::platform
