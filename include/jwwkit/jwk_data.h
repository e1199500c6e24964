// A Jw_cad symbol (JWK).
#pragma once

#include "formats/jwk_data.h"  // IWYU pragma: export
