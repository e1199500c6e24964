// All the common helpers in one include: strings, numbers, colours, dates, image
// references, paths and files, geometry and clipping.
#pragma once

#include "common/clip.h"
#include "common/colors.h"
#include "common/dates.h"
#include "common/geometry.h"
#include "common/image_ref.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/strings.h"
#include "common/types.h"
