// Converting a document file: read, remove points, write.
#pragma once

#include "formats/conversion.h"  // IWYU pragma: export
