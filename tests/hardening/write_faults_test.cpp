// Failed writes: the result is false, no output file appears (not even in
// part), nothing is left beside it, and an earlier file of that name survives.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "dxf/dxf_model.h"
#include "formats/jwc_data.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;

// A drawing of a few hundred kilobytes, so that writing it takes several flushes.
TJwwData LargeDrawing() {
  TJwwData d;
  d.DataDefaultSet();
  TEntJwwLine l;
  l.att.nPenStyle = 1;
  l.att.nPenColor = 1;
  for (int i = 0; i < 10000; ++i) {
    l.end_x = i;
    d.EntLine.push_back(l);
    d.EntNo.push_back({kEntLine, d.EntLineN++});
  }
  d.Enthd.n1 = d.EntLineN;
  d.MakeBlockTree();
  return d;
}

#ifndef _WIN32
// Files may grow to `limit` bytes while alive (the disk is "full" beyond it).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit r = saved_;
    r.rlim_cur = static_cast<rlim_t>(limit);
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  sighandler_t old_handler_;
};
#else
// No file-size limit on Windows: the tests that need one skip.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t) {}
};
#endif

size_t FilesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(WriteFaults, DiskFullLeavesNoFileAndKeepsTheOldOne) {
  JWWKIT_POSIX_ONLY("a full disk is made with a file-size limit");
  test::TempDir dir;
  TJwwData d = LargeDrawing();
  const UString out = platform::PathToU16(dir / "out.jww");
  {
    FileSizeLimit full(100 * 1024);
    EXPECT_FALSE(d.FileOut(out, 700));
  }
  EXPECT_TRUE(d.LastError().Failed());
  EXPECT_EQ(FilesIn(dir.path()), 0u);

  test::WriteFile(dir / "out.jww", "old");
  {
    FileSizeLimit full(100 * 1024);
    EXPECT_FALSE(d.FileOut(out, 700));
  }
  EXPECT_EQ(test::ReadFile(dir / "out.jww"), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  EXPECT_TRUE(d.FileOut(out, 700));  // and with room it works
  TJwwData back;
  EXPECT_TRUE(back.FileIn(out));
  EXPECT_EQ(back.EntLineN, 10000);
}

// A DXF export that fails half-way leaves no file and an earlier one untouched
// (rather than deleting it), the same as the drawing writers.
TEST(WriteFaults, DxfDiskFullKeepsTheOldFile) {
  JWWKIT_POSIX_ONLY("a full disk is made with a file-size limit");
  test::TempDir dir;
  TDXFmodel m;
  m.SetDXFVer(kDxfAC1015, 0);
  m.AddLayer(u"0", 7, 1, 0, true, true);
  for (int i = 0; i < 10000; ++i)
    m.AddLine(0, 0, 1, 1, 0, i, 0, i, 1);
  const UString out = platform::PathToU16(dir / "out.dxf");
  test::WriteFile(dir / "out.dxf", "old");
  {
    FileSizeLimit full(100 * 1024);
    EXPECT_FALSE(m.SaveDXF(u"", out));
  }
  EXPECT_TRUE(m.LastError().Failed());
  EXPECT_EQ(test::ReadFile(dir / "out.dxf"), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  const fs::path places[] = {dir / "missing" / "out.dxf", dir / "out.dxf" / "x.dxf", dir.path()};
  for (const auto& p : places)
    EXPECT_FALSE(m.SaveDXF(u"", platform::PathToU16(p))) << p;
  EXPECT_EQ(FilesIn(dir.path()), 1u);

  EXPECT_TRUE(m.SaveDXF(u"", out));  // and with room it works
  EXPECT_GT(test::ReadFile(dir / "out.dxf").size(), 1000000u);
}

TEST(WriteFaults, UnwritablePlaces) {
  test::TempDir dir;
  TJwwData d = LargeDrawing();
  test::WriteFile(dir / "file", "x");
  const fs::path places[] = {
      dir / "missing" / "out.jww",  // no such folder
      dir / "file" / "out.jww",     // a file where a folder should be
      dir.path(),                   // a folder where the file should be
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.string());
    EXPECT_FALSE(d.FileOut(platform::PathToU16(p), 700));
  }
  EXPECT_EQ(test::ReadFile(dir / "file"), "x");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(WriteFaults, ReadOnlyFolder) {
  JWWKIT_POSIX_ONLY("Windows ignores the read-only mark of a folder");
#ifndef _WIN32
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
#endif
  test::TempDir dir;
  fs::create_directory(dir / "ro");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  TJwwData d = LargeDrawing();
  EXPECT_FALSE(d.FileOut(platform::PathToU16(dir / "ro" / "out.jww"), 700));
  fs::permissions(dir / "ro", fs::perms::owner_all);
  EXPECT_EQ(FilesIn(dir / "ro"), 0u);
}

TEST(WriteFaults, JwcDiskFull) {
  JWWKIT_POSIX_ONLY("a full disk is made with a file-size limit");
  test::TempDir dir;
  TJwcData d;
  d.DataDefaultSet();
  d.AddEntPre();
  for (int i = 0; i < 20000; ++i)
    d.AddEntLine({.co = 1, .tp = 1, .px2 = static_cast<double>(i), .py2 = static_cast<double>(i)});
  d.AddEntPost();
  {
    FileSizeLimit full(64 * 1024);
    EXPECT_FALSE(d.FileOut(platform::PathToU16(dir / "out.jwc")));
  }
  EXPECT_EQ(FilesIn(dir.path()), 0u);
}

}  // namespace
}  // namespace jwwkit
