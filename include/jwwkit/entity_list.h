// One view of an entity list, its live entries and the definitions by number.
#pragma once

#include "jww/entity_list.h"  // IWYU pragma: export
