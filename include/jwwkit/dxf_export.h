// DXF export of JWW, JWS, JWC and JWK documents.
#pragma once

#include "dxf/dxf_export.h"  // IWYU pragma: export
