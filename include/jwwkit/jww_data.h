// A Jw_cad drawing (JWW): read, build, edit and write it.
#pragma once

#include "jww/jww_data.h"  // IWYU pragma: export
