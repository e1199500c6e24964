// Image references in texts: "^@BM" + path + "," + comma-separated numbers.
#pragma once

#include <cstdint>

#include "common/types.h"

namespace jwwkit {

// Outputs start as: path empty, d1..d4 = 0, d5 = 1, d6 = 0, i1..i3 = -1. For a
// reference the fields after the path fill d1..d6 (StrToFloatZ) and i1..i3
// (StrToIntZ) in order; one field sets d1 = d2; once i1 is set, i2 and i3 become 0
// if still unset. Returns true for texts that are no reference and for references
// with at most two numbers, false for three or more.
bool ImageRefParse(UStringView s, UString& path, double& d1, double& d2, double& d3, double& d4,
                   double& d5, double& d6, int32_t& i1, int32_t& i2, int32_t& i3);

}  // namespace jwwkit
