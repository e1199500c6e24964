// The user locale's linguistic case mapping (full-width Latin letters map too).
#pragma once

#include "common/types.h"

namespace jwwkit::platform {

UString ToUpperLocale(UStringView text);
UString ToLowerLocale(UStringView text);

}  // namespace jwwkit::platform
