/*
 * Tests TBindImageStore, which keeps a list of image file names under BindImageFolder. The store
 * unpacks ".gz" entries into plain files, packs plain entries into ".gz" and renames them in the
 * list, and copies or deletes the listed files. The tests also cover the name checks and the
 * stream helpers that move image bytes in and out of a drawing record. Reference gzip files are
 * written and read through zlib's own file interface. Snapshot compares whole folder trees before
 * and after each call, so a stray, temporary or half-written file shows up as a difference.
 */
#include "jww/bind_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>

#include "common/byte_io.h"
#include "common/io_error.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Bytes that do not compress to nothing and span several blocks.
std::string Pattern(size_t n, uint32_t seed = 1) {
  // Builds a deterministic pseudo-random byte string, so compressed data stays large and different
  // seeds give different contents.
  std::string s(n, '\0');
  uint32_t x = seed;
  for (size_t i = 0; i < n; ++i) {
    // Each step is a linear congruential update. For example, seed 1 gives x = 1103527590, whose
    // bits 16 to 23 are 0xC6.
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>((x >> 16) & 0xFF);
  }
  return s;
}

// On Windows a path's c_str() is wide, so the wide-character open is used there; elsewhere the
// narrow one is used.
gzFile OpenGz(const fs::path& path, const char* mode) {
#ifdef _WIN32
  return gzopen_w(path.c_str(), mode);
#else
  return gzopen(path.c_str(), mode);
#endif
}

// gzip through zlib's own file interface, independent of the code under test.
void WriteGz(const fs::path& path, std::string_view data) {
  // "wb9" writes binary at compression level 9.
  gzFile f = OpenGz(path, "wb9");
  ASSERT_NE(f, nullptr);
  // Empty data writes nothing here, and gzclose still finishes the file.
  if (!data.empty()) {
    ASSERT_EQ(gzwrite(f, data.data(), static_cast<unsigned>(data.size())),
              static_cast<int>(data.size()));
  }
  ASSERT_EQ(gzclose(f), Z_OK);
}

std::string ReadGz(const fs::path& path) {
  gzFile f = OpenGz(path, "rb");
  // A marker string, rather than a failed assertion, lets the caller's comparison report the
  // problem.
  if (!f) return "<unreadable>";
  std::string out;
  char buf[4096];
  int n;
  // gzread returns 0 at the end and a negative value on error, and either stops the loop with the
  // bytes gathered so far.
  while ((n = gzread(f, buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  gzclose(f);
  return out;
}

// Every file below root with its bytes, to see exactly what an operation touched.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Only regular files are recorded, keyed by their path relative to root, so empty folders such
    // as "out" do not count.
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadFile(e.path());
  }
  return files;
}

// A store over <temp>/img/ with the given names listed.
struct Fixture {
  TempDir root;
  // root is declared first, so it is built before folder, which is derived from it.
  fs::path folder = root / "img";
  TBindImageStore store;

  explicit Fixture(std::initializer_list<const char16_t*> names) {
    fs::create_directories(folder);
    // The folder string ends with "/" so the store can join entry names to it directly.
    store.BindImageFolder = platform::PathToU16(folder) + u"/";
    for (const char16_t* n : names)
      store.BindImage.push_back({n, 0, false});
    // The count is kept equal to the list here; some tests later raise it beyond the array on
    // purpose.
    store.BindImageN = static_cast<int32_t>(store.BindImage.size());
  }
  fs::path operator/(const std::string& name) const { return folder / name; }
};

TEST(BindImageName, SafeNames) {
  struct Case {
    UString name;
    bool safe;
  } cases[] = {
      {u"photo.jpg.gz", true}, {u"図面 1.png", true}, {u"a..b.gz", true},
      {u".hidden", true},      {u"", false},          {u".", false},
      {u"..", false},          {u"...", false},       {u". .", false},
      {u"..\\x.gz", false},    {u"a/b.gz", false},    {u"/abs.gz", false},
      {u"C:x.gz", false},      {u"x.gz:s", false},    {u"\\\\h\\s", false},
      {u"a\0b"s, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    // Empty names, names made only of dots, any separator, drive or stream colons, and embedded
    // NUL are rejected. Inner dots and a leading dot are accepted.
    EXPECT_EQ(IsSafeImageName(c.name), c.safe);
  }
}

TEST(BindImageName, CompressedAndPlainName) {
  struct Case {
    const char16_t* name;
    bool compressed;
    UString plain;
  } cases[] = {
      {u"Photo.JPG.GZ", true, u"Photo.JPG"},
      {u"plan.png", false, u"plan.png"},
      {u"x.Gz", true, u"x"},
      {u"a.gz.png", false, u"a.gz.png"},
      {u"gz", false, u"gz"},
      {u"a.gzip", false, u"a.gzip"},
      {u".gz", true, u""},
  };
  TBindImageStore store;
  for (const auto& c : cases)
    store.BindImage.push_back({c.name, 0, false});
  store.BindImageN = static_cast<int32_t>(store.BindImage.size());
  for (int32_t i = 0; i < store.BindImageN; ++i) {
    // The ".gz" suffix is matched in any letter case and only at the very end; ".gz" alone is
    // compressed, with an empty plain name.
    EXPECT_EQ(store.BindImageIsCompressed(i), cases[i].compressed) << i;
    EXPECT_EQ(store.BindImagePlainName(i), cases[i].plain) << i;
  }
  // Outside the list, or beyond what the array holds.
  store.BindImageN = 100;
  EXPECT_FALSE(store.BindImageIsCompressed(-1));
  EXPECT_FALSE(store.BindImageIsCompressed(50));
  EXPECT_EQ(store.BindImagePlainName(50), u"");
}

TEST(BindImageStore, ExplodeDecompressesOnlyGzEntries) {
  // "missing.gz" has no file and is skipped, while "empty.gz" unpacks to an empty file named
  // "empty".
  Fixture f{u"Photo.JPG.GZ", u"plan.png", u"missing.gz", u"empty.gz"};
  std::string photo = Pattern(40000);
  WriteGz(f / "Photo.JPG.GZ", photo);
  WriteFile(f / "plan.png", "PNG");
  WriteGz(f / "empty.gz", "");

  f.store.BindImageExplode();

  EXPECT_EQ(ReadFile(f / "Photo.JPG"), photo);
  EXPECT_TRUE(fs::exists(f / "Photo.JPG.GZ"));  // the source stays
  EXPECT_TRUE(fs::exists(f / "empty"));
  EXPECT_EQ(ReadFile(f / "empty"), "");
  // Five files: the two sources, "plan.png", and the unpacked "Photo.JPG" and "empty".
  EXPECT_EQ(Snapshot(f.folder).size(), 5u);  // nothing else, no temporary files
  EXPECT_EQ(ReadFile(f / "plan.png"), "PNG");
}

TEST(BindImageStore, PackCompressesPlainEntriesAndRenamesThem) {
  Fixture f{u"plan.png", u"Photo.JPG.GZ", u"missing.png"};
  std::string plan = Pattern(100000, 7);
  WriteFile(f / "plan.png", plan);
  WriteGz(f / "Photo.JPG.GZ", "jpg");

  f.store.BindImagePack();

  // Only the existing plain entry is renamed; the compressed entry and the missing one keep their
  // names.
  EXPECT_EQ(f.store.BindImage[0].Fname, u"plan.png.gz");
  EXPECT_EQ(f.store.BindImage[1].Fname, u"Photo.JPG.GZ");
  EXPECT_EQ(f.store.BindImage[2].Fname, u"missing.png");
  EXPECT_EQ(ReadGz(f / "plan.png.gz"), plan);
  EXPECT_EQ(ReadFile(f / "plan.png"), plan);  // the source stays
  EXPECT_FALSE(fs::exists(f / "missing.png.gz"));

  // The packed header: gzip magic, deflate, and maximum compression.
  std::string gz = ReadFile(f / "plan.png.gz");
  ASSERT_GE(gz.size(), 10u);
  EXPECT_EQ(gz.substr(0, 3), "\x1f\x8b\x08");
  // Byte 8 of a gzip header is XFL, and 2 marks maximum compression.
  EXPECT_EQ(static_cast<uint8_t>(gz[8]), 2);  // XFL: slowest, best compression

  // Pack then explode restores identical bytes.
  fs::remove(f / "plan.png");
  f.store.BindImageExplode();
  EXPECT_EQ(ReadFile(f / "plan.png"), plan);
}

TEST(BindImageStore, DamagedGzipLeavesNoHalfFile) {
  TempDir t;
  WriteGz(t / "x.gz", Pattern(60000, 3));
  std::string gz = ReadFile(t / "x.gz");
  {
    struct Case {
      const char* what;
      std::string bytes;
    } cases[] = {
        {"truncated", gz.substr(0, gz.size() / 2)},
        {"trailer missing", gz.substr(0, gz.size() - 4)},
        {"bad checksum",
         gz.substr(0, gz.size() - 8) + "\xde\xad\xbe\xef" + gz.substr(gz.size() - 4)},
        {"not gzip", "plain bytes, not gzip"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Fixture f{u"bad.png.gz", u"good.png.gz"};
      WriteFile(f / "bad.png.gz", c.bytes);
      // A stale plain file from an earlier drawing must be gone afterwards, not kept in place of
      // the damaged archive.
      WriteFile(f / "bad.png", "stale image of an earlier drawing");
      WriteGz(f / "good.png.gz", "good");

      f.store.BindImageExplode();

      EXPECT_FALSE(fs::exists(f / "bad.png"));
      EXPECT_EQ(ReadFile(f / "good.png"), "good");  // the next entry is still done
      // Three files: the two archives and "good.png".
      EXPECT_EQ(Snapshot(f.folder).size(), 3u);     // no temporary file left over
    }
  }
}

TEST(BindImageStore, CopyWithAndWithoutTrailingSeparator) {
  // The destination is given both with and without a trailing separator, and both must work alike.
  for (const char* suffix : {"", "/"}) {
    SCOPED_TRACE(suffix);
    Fixture f{u"a.png.gz", u"b.png", u"missing.png", u"c.bmp.gz"};
    WriteGz(f / "a.png.gz", "A");
    WriteFile(f / "a.png", "A");
    WriteFile(f / "b.png", Pattern(5000));
    // A compressed entry is copied under its plain name, and only if that plain file exists in the
    // folder.
    WriteGz(f / "c.bmp.gz", "C");  // not exploded: no plain file to copy
    fs::path out = f.root / "out";
    fs::create_directories(out);
    WriteFile(out / "b.png", "old");

    f.store.BindImageCopy(platform::PathToU16(out) + platform::PathToU16(suffix));

    // "b.png" overwrites the older destination file, and the missing entry is skipped.
    std::map<std::string, std::string> expected = {{"a.png", "A"}, {"b.png", Pattern(5000)}};
    EXPECT_EQ(Snapshot(out), expected);
  }
}

TEST(BindImageStore, CopyToItsOwnFolderOrNowhereKeepsFiles) {
  Fixture f{u"b.png"};
  WriteFile(f / "b.png", "B");
  auto before = Snapshot(f.root.path());
  // Copying onto the source folder itself, or to an empty destination, must change nothing.
  f.store.BindImageCopy(f.store.BindImageFolder);
  f.store.BindImageCopy(u"");  // would otherwise be the root folder
  EXPECT_EQ(Snapshot(f.root.path()), before);
}

TEST(BindImageStore, ExplodeThenDeleteLeavesNoListedFile) {
  Fixture f{u"a.png.gz", u"b.PNG.GZ", u"c.png", u"missing.gz"};
  WriteGz(f / "a.png.gz", "A");
  WriteGz(f / "b.PNG.GZ", "B");
  WriteFile(f / "c.png", "C");
  WriteFile(f / "other.png", "of another run");

  f.store.BindImageExplode();
  // Six files: the four originals plus the unpacked "a.png" and "b.PNG".
  EXPECT_EQ(Snapshot(f.folder).size(), 6u);
  f.store.BindImageDeleteGzFile();
  EXPECT_EQ(Snapshot(f.folder).size(), 4u);  // a.png, b.PNG, c.png, other.png
  // Removes every listed plain entry and the plain forms of the ".gz" entries, so only the
  // unlisted file is left.
  f.store.BindImageDeleteNonGzFile();

  std::map<std::string, std::string> expected = {{"other.png", "of another run"}};
  EXPECT_EQ(Snapshot(f.folder), expected);
  EXPECT_EQ(f.store.BindImageN, 4);  // deleting leaves the list alone
}

TEST(BindImageStore, DeleteFileRemovesListedNamesOnly) {
  Fixture f{u"a.png.gz", u"c.png"};
  WriteGz(f / "a.png.gz", "A");
  WriteFile(f / "a.png", "A");
  WriteFile(f / "c.png", "C");
  // Deletes only the names exactly as listed, so the plain form of a ".gz" entry stays.
  f.store.BindImageDeleteFile();
  std::map<std::string, std::string> expected = {{"a.png", "A"}};
  EXPECT_EQ(Snapshot(f.folder), expected);
}

void RunEveryOperation(TBindImageStore& store, const fs::path& copy_to) {
  store.BindImageExplode();
  store.BindImagePack();
  store.BindImageCopy(platform::PathToU16(copy_to));
  store.BindImageDeleteFile();
  store.BindImageDeleteGzFile();
  store.BindImageDeleteNonGzFile();
}

TEST(BindImageStore, EmptyListIsNoOp) {
  Fixture f{};
  WriteGz(f / "a.png.gz", "A");
  WriteFile(f / "b.png", "B");
  fs::create_directories(f.root / "out");
  auto before = Snapshot(f.root.path());
  RunEveryOperation(f.store, f.root / "out");
  // The count claims two entries while the array is empty, and every operation must still do
  // nothing.
  f.store.BindImageN = 2;  // a count the array does not hold
  RunEveryOperation(f.store, f.root / "out");
  EXPECT_EQ(Snapshot(f.root.path()), before);
}

TEST(BindImageStore, HostileNamesNeverTouched) {
  // Each name would escape the folder, reach into a subfolder, or carry a drive, colon or NUL.
  // None of these files may be read, written, renamed or deleted.
  const UString names[] = {u"..\\x.gz", u"../x.gz", u"../y.png", u"a/b.gz",  u"C:x.gz",
                           u"..",       u"...gz",   u".gz",      u"/abs.gz", u"x.gz\0"s};
  for (const UString& name : names) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    Fixture f{};
    f.store.BindImage.push_back({name, 0, false});
    f.store.BindImageN = 1;
    // Files each name could reach, inside the folder and beside it.
    WriteGz(f.root / "x.gz", "outside");
    WriteFile(f.root / "y.png", "outside");
    fs::create_directories(f / "a");
    WriteGz(f / "a" / "b.gz", "nested");
    WriteGz(f / "C:x.gz", "drive");
    WriteGz(f / "..\\x.gz", "backslash");
    WriteGz(f / "x.gz", "inside");
    fs::create_directories(f.root / "out");
    auto before = Snapshot(f.root.path());

    RunEveryOperation(f.store, f.root / "out");

    EXPECT_EQ(Snapshot(f.root.path()), before);
    // Packing must not rename a rejected entry in the list.
    EXPECT_EQ(f.store.BindImage[0].Fname, name);
  }
}

// With no folder set, the working directory is moved to the temporary folder, so a relative path
// would land on "a.png" there.
TEST(BindImageStore, NoFolderTouchesNothing) {
  TempDir t;
  TBindImageStore store;
  store.BindImage.push_back({u"a.png", 0, false});
  store.BindImageN = 1;
  fs::path cwd = fs::current_path();
  fs::current_path(t.path());
  WriteFile(t / "a.png", "A");
  RunEveryOperation(store, t / "out");
  fs::current_path(cwd);
  EXPECT_EQ(ReadFile(t / "a.png"), "A");
  EXPECT_FALSE(fs::exists(t / "a.png.gz"));
  // An empty folder gives an empty path for every name.
  EXPECT_TRUE(store.BindImagePath(u"a.png").empty());
}

TEST(BindImageStreams, CopyBytesToFile) {
  TempDir t;
  std::string image = Pattern(5000);  // two whole blocks and a partial one
  std::string input = image + "NEXT";

  {  // Replaces an existing file and leaves the reader after the image.
    WriteFile(t / "a.gz", "old and longer than nothing");
    ByteReader in(input);
    // Copies exactly image.size() bytes and leaves "NEXT" unread.
    EXPECT_TRUE(CopyBytesToFile(in, image.size(), t / "a.gz"));
    EXPECT_EQ(ReadFile(t / "a.gz"), image);
    EXPECT_EQ(in.Bytes(4), "NEXT");
  }
  {  // A file that cannot be created: false, and the reader still moves on.
    ByteReader in(input);
    // Even when the destination cannot be created, the image bytes are consumed so the next record
    // stays aligned.
    EXPECT_FALSE(CopyBytesToFile(in, image.size(), t / "no-such-folder" / "a.gz"));
    EXPECT_EQ(in.Bytes(4), "NEXT");
  }
  {  // Fewer bytes than promised: the reader's error, and no file left.
    WriteFile(t / "b.gz", "stale");
    ByteReader in(std::string_view(input).substr(0, 3000));
    // Only 3000 bytes are available for a 5000-byte image, and the stale "b.gz" must also be gone.
    EXPECT_THROW(CopyBytesToFile(in, image.size(), t / "b.gz"), IoError);
    EXPECT_FALSE(fs::exists(t / "b.gz"));
  }
  // Only "a.gz" is left.
  EXPECT_EQ(Snapshot(t.path()).size(), 1u);  // no temporary files left over
}

TEST(BindImageStreams, AppendFileBytes) {
  TempDir t;
  std::string image = Pattern(5000);
  WriteFile(t / "a.gz", image);
  // A folder with a ".gz" name is not a readable file, so appending from it must fail.
  fs::create_directories(t / "folder.gz");

  ByteWriter out;
  out.U8(0xAA);
  EXPECT_TRUE(AppendFileBytes(t / "a.gz", out));
  EXPECT_EQ(out.Buffer(), "\xAA" + image);

  ByteWriter none;
  EXPECT_FALSE(AppendFileBytes(t / "missing.gz", none));
  EXPECT_FALSE(AppendFileBytes(t / "folder.gz", none));
  // Neither failed append added any bytes.
  EXPECT_EQ(none.Size(), 0u);
}

TEST(BindImageStreams, SourceOpenedBeforeItsRecord) {
  TempDir t;
  std::string image = Pattern(5000);
  WriteFile(t / "a.gz", image);

  // The source is opened before its record is written, so its size is fixed up front.
  BindImageSource source;
  ASSERT_TRUE(source.Open(t / "a.gz"));
  EXPECT_EQ(source.Size(), 5000u);
  // The file grows after opening: exactly the announced size is written.
  WriteFile(t / "a.gz", image + "more");
  ByteWriter out;
  // Exactly the 5000 bytes known at open time are written, and the four bytes added later are left
  // out.
  EXPECT_TRUE(source.AppendTo(out));
  EXPECT_EQ(out.Buffer(), image);
  EXPECT_FALSE(source.IsOpen());
  // One append closes the source, and a second append fails.
  EXPECT_FALSE(source.AppendTo(out));  // used up

  // The file shrinks after opening: the record cannot be completed.
  ASSERT_TRUE(source.Open(t / "a.gz"));
  // Shrinking the file to 100 bytes leaves too few bytes for the announced size.
  fs::resize_file(t / "a.gz", 100);
  ByteWriter short_out;
  EXPECT_FALSE(source.AppendTo(short_out));
}

}  // namespace
}  // namespace jwwkit
