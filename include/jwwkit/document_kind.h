// The kind of a Jw_cad file, told by its content.
#pragma once

#include "formats/document_kind.h"  // IWYU pragma: export
