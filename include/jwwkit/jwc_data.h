// A drawing of the older JWC format.
#pragma once

#include "formats/jwc_data.h"  // IWYU pragma: export
