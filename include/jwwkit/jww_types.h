// The records of a drawing: entities, attributes, block definitions.
#pragma once

#include "jww/jww_types.h"  // IWYU pragma: export
