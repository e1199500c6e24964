// A civil date and time of day as TDateTime (days since 1899-12-30, the day's
// fraction after the point). Shared by both sides of src/platform.
#pragma once

#include "common/types.h"

namespace jwwkit::platform {

// month 1..12, day 1..31; seconds of the day, fractions allowed.
TDateTime DateTimeFromCivil(long year, unsigned month, unsigned day, double seconds);

}  // namespace jwwkit::platform
