// The pixel size of an image file (BMP, JPEG, PNG, GIF), read from its header.
#pragma once

#include <cstdint>

#include "common/types.h"

namespace jwwkit {

// True with the width and height in pixels (both positive) when path names a
// readable image of a known kind; false (width and height 0) otherwise.
bool GetImageSize(UStringView path, int32_t& width, int32_t& height);

}  // namespace jwwkit
