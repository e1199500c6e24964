// Pictures rasterised by a real SVG renderer (rsvg-convert from librsvg), read
// back pixel by pixel, with positions given in the picture's millimetres.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "render/svg_render.h"
#include "support/test_support.h"

namespace jwwkit::test {

// rsvg-convert on PATH, or empty.
inline fs::path RsvgConvert() {
  // An unset PATH falls back to /usr/bin alone.
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  size_t start = 0;
  // The <= keeps the entry after the last colon. find returns npos there, and min clamps it to the
  // string's end.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path p = fs::path(dirs.substr(start, end - start)) / "rsvg-convert";
    std::error_code ec;
    // The error_code overload makes an unreadable directory count as a miss instead of throwing.
    if (!p.empty() && fs::is_regular_file(p, ec)) return p;
    start = end + 1;
  }
  return {};
}

// Rgb defaults to white, which is what Pixel returns outside the image.
struct Rgb {
  int r = 255, g = 255, b = 255;
  // Any channel below 160 counts as ink. Pure red (255, 0, 0) is ink, while a light grey like
  // (200, 200, 200) is not.
  bool Ink() const { return r < 160 || g < 160 || b < 160; }
  // Each channel must lie within tol. For example, (230, 40, 10) is near (255, 0, 0) at the
  // default 60.
  bool Near(int rr, int gg, int bb, int tol = 60) const {
    return std::abs(r - rr) <= tol && std::abs(g - gg) <= tol && std::abs(b - bb) <= tol;
  }
};

class Raster {
 public:
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  SvgStats view;  // the picture's view box in mm, y up

  Rgb Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Pixels are stored row-major, top row first, with 4 bytes each.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // With view.x = -148.5 and a width of 297 mm across 1188 px, x_mm = 0 gives 148.5 / 297 * 1188 =
  // pixel 594.
  int Px(double x_mm) const { return static_cast<int>((x_mm - view.x) / view.width * width); }
  int Py(double y_mm) const {
    // The top of the view box maps to row 0.
    return static_cast<int>((view.y + view.height - y_mm) / view.height * height);
  }
  // The +0.5 returns the pixel's centre, not its edge.
  double Mmx(int px) const { return view.x + (px + 0.5) / width * view.width; }
  double Mmy(int py) const { return view.y + view.height - (py + 0.5) / height * view.height; }
  // The pixel under a point of the drawing, in millimetres on paper.
  Rgb At(double x_mm, double y_mm) const { return Pixel(Px(x_mm), Py(y_mm)); }
  // Inked pixels in the box between two points (mm).
  int InkIn(double x1, double y1, double x2, double y2) const {
    int n = 0;
    // The box is inclusive at both ends. It runs from the row of the higher y down to the row of
    // the lower y, and pixels off the image read as white, so they add nothing.
    for (int y = Py(std::max(y1, y2)); y <= Py(std::min(y1, y2)); ++y)
      for (int x = Px(std::min(x1, x2)); x <= Px(std::max(x1, x2)); ++x)
        n += Pixel(x, y).Ink() ? 1 : 0;
    return n;
  }
};

// Decodes an 8-bit RGBA or RGB PNG without interlacing (what rsvg-convert
// writes).
inline bool DecodePng(const std::string& png, Raster& out) {
  // PNG stores lengths and sizes as big-endian 32-bit values.
  auto be32 = [&](size_t p) {
    return static_cast<uint32_t>(static_cast<uint8_t>(png[p])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(png[p + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(png[p + 2])) << 8 |
           static_cast<uint8_t>(png[p + 3]);
  };
  if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  std::string idat;
  int channels = 0;
  // Each chunk is a 4-byte length, a 4-byte type, its data, then a 4-byte CRC, hence 12 + len.
  // CRCs are not checked.
  for (size_t p = 8; p + 8 <= png.size();) {
    const uint32_t len = be32(p);
    const std::string type = png.substr(p + 4, 4);
    if (p + 12 + len > png.size()) return false;
    if (type == "IHDR") {
      out.width = static_cast<int>(be32(p + 8));
      out.height = static_cast<int>(be32(p + 12));
      const int depth = static_cast<uint8_t>(png[p + 16]),
                color = static_cast<uint8_t>(png[p + 17]);
      // The IHDR data holds depth at byte 8, colour type at byte 9 and interlace at byte 12. Only
      // 8-bit RGBA (6) or RGB (2) without interlacing is accepted.
      if (depth != 8 || (color != 6 && color != 2) || png[p + 20] != 0) return false;
      channels = color == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // All IDAT chunks together form a single zlib stream.
      idat.append(png, p + 8, len);
    }
    p += 12 + len;
  }
  // No IHDR means no known layout, so decoding fails.
  if (channels == 0) return false;
  const size_t stride = static_cast<size_t>(out.width) * channels;
  // Each row is preceded by one filter-type byte.
  std::vector<uint8_t> raw((stride + 1) * out.height);
  uLongf raw_len = raw.size();
  // The inflated size must match the expected size exactly, otherwise the image is rejected.
  if (uncompress(raw.data(), &raw_len, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) !=
          Z_OK ||
      raw_len != raw.size())
    return false;
  std::vector<uint8_t> img(stride * out.height);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* src = &raw[y * (stride + 1) + 1];
    uint8_t* row = &img[y * stride];
    const uint8_t* up = y > 0 ? &img[(y - 1) * stride] : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // a is the same channel one pixel left, b is the byte above, and c is the byte above-left.
      // Each is zero outside the image.
      const int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= static_cast<size_t>(channels) ? up[i - channels] : 0;
      int v = src[i];
      switch (filter) {
        case 1:
          v += a;
          break;
        case 2:
          v += b;
          break;
        case 3:
          v += (a + b) / 2;
          break;
        case 4: {
          // This is the Paeth predictor, where ties prefer a, then b.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        // Filter 0 and any unknown type leave the bytes unchanged.
        default:
          break;
      }
      // The uint8_t cast wraps modulo 256, as the PNG filters require.
      row[i] = static_cast<uint8_t>(v);
    }
  }
  // RGB images are widened to RGBA with alpha 255.
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (size_t i = 0, n = static_cast<size_t>(out.width) * out.height; i < n; ++i) {
    for (int k = 0; k < 3; ++k)
      out.rgba[i * 4 + k] = img[i * channels + k];
    out.rgba[i * 4 + 3] = channels == 4 ? img[i * 4 + 3] : 255;
  }
  return true;
}

// Rasterises svg at width_px pixels across; none when rsvg-convert fails.
inline std::optional<Raster> Rasterise(const std::string& svg, const SvgStats& view, int width_px) {
  TempDir dir;
  WriteFile(dir / "in.svg", svg);
  std::string err;
  // Only the width is passed, so the height follows from the SVG's proportions.
  if (RunProgram(RsvgConvert(),
                 {"-w", std::to_string(width_px), "-o", (dir / "out.png").string(),
                  (dir / "in.svg").string()},
                 {}, nullptr, &err) != 0)
    return std::nullopt;
  Raster r;
  if (!DecodePng(ReadFile(dir / "out.png"), r)) return std::nullopt;
  // view is set after decoding, so Px, Py, Mmx and Mmy map through the picture's view box.
  r.view = view;
  return r;
}

}  // namespace jwwkit::test
