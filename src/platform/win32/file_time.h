// File times in local time. Internal to the Win32 side of src/platform.
#pragma once

#include <windows.h>

#include <optional>

#include "common/types.h"

namespace jwwkit::platform::win32 {

std::optional<TDateTime> FileTimeToLocalDateTime(const FILETIME& utc);

}  // namespace jwwkit::platform::win32
