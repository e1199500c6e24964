// A Jw_cad figure (JWS).
#pragma once

#include "formats/jws_data.h"  // IWYU pragma: export
