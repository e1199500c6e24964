// Basic types shared by every part of the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jwwkit {

// Texts are UTF-16 code units: the file formats measure positions and widths in them.
using UString = std::u16string;
using UStringView = std::u16string_view;

// Days since 1899-12-30 00:00 local time, fraction = time of day (the drawing
// files' date values use this form).
using TDateTime = double;

}  // namespace jwwkit
