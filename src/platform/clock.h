// The clock, and conversion between POSIX time and local TDateTime.
#pragma once

#include <ctime>

#include "common/types.h"

namespace jwwkit::platform {

TDateTime NowLocal();
TDateTime UnixToLocalDateTime(std::time_t t);

}  // namespace jwwkit::platform
