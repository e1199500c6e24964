// The graphic attribute table: pens, colours, line types, layers.
#pragma once

#include "attributes/gra_attribute.h"  // IWYU pragma: export
