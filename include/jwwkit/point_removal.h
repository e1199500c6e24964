// Removing points from a drawing or figure.
#pragma once

#include "jww/point_removal.h"  // IWYU pragma: export
