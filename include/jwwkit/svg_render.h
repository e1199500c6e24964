// The SVG picture of a document.
#pragma once

#include "render/svg_render.h"  // IWYU pragma: export
