/*
 * Checks that GetImageSize takes a picture's pixel width and height from the file's content,
 * whatever the file is named. Helpers use test::Bytes to build the smallest PNG, BMP, GIF and JPEG
 * headers the reader needs. Each case is written into a test::TempDir, and its path is passed as
 * UTF-16. A readable file gives true with both sizes; each failing file in the loop gives false
 * and sets both outputs to zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/image_size.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace jwwkit {
namespace {

using test::Bytes;

// PNG and JPEG store sizes high byte first, so Be16 appends the high byte and then the low one:
// 640 (0x0280) becomes 0x02, 0x80.
Bytes& Be16(Bytes& b, uint16_t v) {
  return b.u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v));
}
Bytes& Be32(Bytes& b, uint32_t v) {
  Be16(b, static_cast<uint16_t>(v >> 16));
  return Be16(b, static_cast<uint16_t>(v));
}

// The headers of the four kinds, just as far as a size reader needs them.
std::string Png(uint32_t w, uint32_t h) {
  Bytes b;
  b.raw("\x89PNG\r\n\x1a\n");
  // The IHDR data length, 13, comes before the type, and the width and then the height follow it,
  // so the width sits at bytes 16 to 19 and the height at 20 to 23.
  Be32(b, 13).raw("IHDR");
  Be32(b, w);
  Be32(b, h);
  b.u8(8).u8(2).u8(0).u8(0).u8(0).u32(0);  // 8-bit RGB, CRC
  return b.str();
}
std::string Bmp(int32_t w, int32_t h) {
  Bytes b;
  b.raw("BM").u32(54 + 4).u32(0).u32(54);
  b.u32(40).i32(w).i32(h).u16(1).u16(24).u32(0).u32(4).u32(2835).u32(2835).u32(0).u32(0);
  b.fill(4, 0);
  return b.str();
}
std::string Gif(uint16_t w, uint16_t h) {
  Bytes b;
  b.raw("GIF89a").u16(w).u16(h).u8(0).u8(0).u8(0);
  return b.str();
}
std::string Jpeg(uint16_t w, uint16_t h) {
  Bytes b;
  b.u8(0xFF).u8(0xD8).u8(0xFF).u8(0xC0);
  // The length 17 counts itself: 2 length bytes, 1 precision byte, 2 for the height, 2 for the
  // width, 1 component count and three 3-byte components.
  Be16(b, 17).u8(8);
  // JPEG puts the height before the width; swapping these two calls would report 1080 by 1920.
  Be16(b, h);
  Be16(b, w);
  b.u8(3);
  for (uint8_t id = 1; id <= 3; ++id)
    b.u8(id).u8(0x11).u8(0);
  return b.str();
}

TEST(ImageSize, KnownKindsGiveTheirPixelSize) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    int32_t w, h;
  } cases[] = {
      {"a.png", Png(640, 480), 640, 480}, {"b.bmp", Bmp(3, 2), 3, 2},
      {"c.bmp", Bmp(3, -2), 3, 2},  // stored top-down
      {"d.gif", Gif(17, 1), 17, 1},       {"e.jpg", Jpeg(1920, 1080), 1920, 1080},
      {"png-named.jpg", Png(5, 6), 5, 6},  // the content decides, not the name
  };
  for (const Case& c : cases) {
    test::WriteFile(dir / c.name, c.bytes);
    // The outputs start at -1, so a reader that reports success without writing them fails the
    // check.
    int32_t w = -1, h = -1;
    EXPECT_TRUE(GetImageSize(platform::PathToU16(dir / c.name), w, h)) << c.name;
    EXPECT_EQ(w, c.w) << c.name;
    EXPECT_EQ(h, c.h) << c.name;
  }
}

TEST(ImageSize, OtherFilesGiveNoSize) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut.png", Png(640, 480).substr(0, 20)},
      {"text.png", "not an image at all"},
      {"empty.png", ""},
      {"zero.png", Png(0, 480)},
      {"tiff.tif", "II*\0\x08\0\0\0"},
  };
  // The cut PNG keeps 20 bytes, so it ends after the width and before the height; a zero width
  // also counts as no size.
  for (const Case& c : cases) {
    test::WriteFile(dir / c.name, c.bytes);
    int32_t w = -1, h = -1;
    EXPECT_FALSE(GetImageSize(platform::PathToU16(dir / c.name), w, h)) << c.name;
    EXPECT_EQ(w, 0) << c.name;
    EXPECT_EQ(h, 0) << c.name;
  }
  int32_t w = -1, h = -1;
  EXPECT_FALSE(GetImageSize(platform::PathToU16(dir / "missing.png"), w, h));
  EXPECT_FALSE(GetImageSize(platform::PathToU16(dir.path()), w, h));  // a folder
  EXPECT_FALSE(GetImageSize(u"", w, h));
}

}  // namespace
}  // namespace jwwkit
