#include "common/image_size.h"

#include <climits>

#include "platform/file_system.h"

// Only the header readers are used; the kinds are limited to the ones drawings
// reference, so a file of another kind is never half-recognised.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb_image.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace jwwkit {

bool GetImageSize(UStringView path, int32_t& width, int32_t& height) {
  width = 0;
  height = 0;
  if (path.empty()) return false;
  // Mapped, so only the pages of the header are read, however large the image.
  platform::MappedFile file;
  if (!file.Open(platform::PathFromU16(path))) return false;
  const std::string_view bytes = file.Bytes();
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return false;
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                             static_cast<int>(bytes.size()), &w, &h, &comp))
    return false;
  // A bitmap stored top-down reports a negative height.
  if (h < 0 && h != INT_MIN) h = -h;
  if (w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace jwwkit
