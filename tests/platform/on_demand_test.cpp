// Files read on demand through a ByteReader: the bytes come in window by
// window as the cursor reaches them, and must be exactly the file's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "common/byte_io.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit::platform {
namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kWindow = 2 * kMiB;  // as the POSIX reader's windows

// Bytes that differ from window to window, so a window read to the wrong place
// or a reused page holding old data shows.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 131) ^ (i >> 16));
  return s;
}

TEST(OnDemandFile, ReadsAcrossWindowEdges) {
  test::TempDir dir;
  const fs::path p = dir / "d.bin";
  const std::string content = Pattern(5 * kMiB + 123);
  test::WriteFile(p, content);

  struct Case {
    const char* name;
    size_t at;   // where the cursor goes first (by Seek)
    size_t len;  // bytes read from there
  };
  const Case cases[] = {
      {"start", 0, 8},
      {"across the first edge", kWindow - 3, 8},
      {"ending on an edge", kWindow - 8, 8},
      {"starting on an edge", kWindow, 4},
      {"spanning a whole window", kWindow - 10, kWindow + 20},
      {"seek past unread windows", 4 * kMiB + 5, 16},
      {"the last bytes", content.size() - 5, 5},
      {"the whole file", 0, content.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MappedFile f;
    ASSERT_TRUE(f.OpenOnDemand(p));
    ByteReader in(f);
    // Sizes and counts see the whole file before any of it is read.
    EXPECT_EQ(in.Size(), content.size());
    EXPECT_NO_THROW(in.Need(content.size()));
    in.Seek(c.at);
    if (c.len == 8) {
      uint64_t want = 0;
      for (size_t i = 0; i < 8; ++i)
        want |= uint64_t{static_cast<uint8_t>(content[c.at + i])} << (8 * i);
      EXPECT_EQ(in.U64(), want);
    } else {
      EXPECT_TRUE(in.Bytes(c.len) == std::string_view(content).substr(c.at, c.len));
    }
    EXPECT_EQ(in.Position(), c.at + c.len);
    EXPECT_THROW(in.Skip(content.size() - in.Position() + 1), IoError);
    EXPECT_EQ(f.Filled() >= c.at + c.len, true);
  }

  // Skips cross windows too, and reading on after them gives the right bytes.
  MappedFile f;
  ASSERT_TRUE(f.OpenOnDemand(p));
  ByteReader in(f);
  in.Skip(3 * kMiB - 1);
  EXPECT_EQ(in.U16(), static_cast<uint8_t>(content[3 * kMiB - 1]) |
                          static_cast<uint8_t>(content[3 * kMiB]) << 8);
  in.Seek(1);  // back into a window read before
  EXPECT_EQ(in.U8(), static_cast<uint8_t>(content[1]));
}

// Another process may shrink, grow or rewrite the file between two windows:
// the reader refuses the rest instead of mixing versions or crashing (a
// mapping of the file would raise SIGBUS), and what it read stays readable.
TEST(OnDemandFile, RefusesAFileChangedWhileRead) {
  test::TempDir dir;
  const std::string content = Pattern(6 * kMiB);
  enum class Change { kShrink, kGrow, kRewrite };
  for (Change change : {Change::kShrink, Change::kGrow, Change::kRewrite}) {
    SCOPED_TRACE(static_cast<int>(change));
    const fs::path p = dir / "c.bin";
    test::WriteFile(p, content);
    MappedFile f;
    ASSERT_TRUE(f.OpenOnDemand(p));
    ByteReader in(f);
    const std::string_view first = in.Bytes(100);
    switch (change) {
      case Change::kShrink:
        fs::resize_file(p, 3 * kMiB);
        break;
      case Change::kGrow:
        fs::resize_file(p, content.size() + 1);
        break;
      case Change::kRewrite:
        test::WriteFile(p, Pattern(content.size() + 7).substr(7));
        fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2));
        break;
    }
    bool refused = false;
    try {
      // Never a mix: the rest is either refused or the version first opened.
      EXPECT_TRUE(in.Bytes(content.size() - 100) == std::string_view(content).substr(100));
    } catch (const IoError&) {
      refused = true;
      EXPECT_THROW(in.Seek(content.size()), IoError);  // refused for good
      EXPECT_EQ(in.Position(), 100u);
    }
#ifndef _WIN32
    EXPECT_TRUE(refused);  // Windows reads the whole file on opening, so nothing changes under it
#endif
    EXPECT_TRUE(first == std::string_view(content).substr(0, 100));
  }

  // A file that grows only after it was read whole is of no concern.
  const fs::path p = dir / "g.bin";
  test::WriteFile(p, content);
  MappedFile f;
  ASSERT_TRUE(f.OpenOnDemand(p));
  ByteReader in(f);
  in.Seek(content.size());
  fs::resize_file(p, content.size() + 1);
  in.Seek(0);
  EXPECT_TRUE(in.Bytes(content.size()) == content);
}

// A reader that lets go of what it read (Checkpoint) gets the pages of old
// windows back for new ones: every byte read must still be the file's, and
// the bytes not let go of stay where they are.
TEST(OnDemandFile, ReleasedWindowsAreRefilledWithTheRightBytes) {
  test::TempDir dir;
  const fs::path p = dir / "r.bin";
  const std::string content = Pattern(17 * kMiB + 3);
  test::WriteFile(p, content);
  MappedFile f;
  ASSERT_TRUE(f.OpenOnDemand(p));
  ByteReader in(f);
  size_t mismatches = 0;
  std::string_view held;
  size_t held_at = 0;
  in.Skip(1);  // an odd start, so the reader lets go in the middle of windows
  while (in.Remaining() >= 4) {
    const size_t at = in.Position();
    if ((at - 1) % (64 * 1024) == 0) {
      // A view taken after one release must outlive the windows read until the next.
      if ((at - 1) % (4 * kMiB) == 0 && !held.empty()) {
        if (held != std::string_view(content).substr(held_at, held.size())) ++mismatches;
        held = {};
      }
      in.Checkpoint();
    }
    if ((at - 1) % (4 * kMiB) == 4096) {
      held = in.Bytes(4096);
      held_at = at;
      continue;
    }
    const uint32_t v = in.U32();
    uint32_t want = 0;
    std::memcpy(&want, content.data() + at, 4);
    if (v != want) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0u);
  const size_t rest = in.Position();
  EXPECT_EQ(in.Bytes(in.Remaining()), std::string_view(content).substr(rest));
  EXPECT_EQ(f.Filled(), content.size());
}

}  // namespace
}  // namespace jwwkit::platform
