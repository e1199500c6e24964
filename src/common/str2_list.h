// A pair of texts; the reference text list is an array of them ("%%name" and
// its value).
#pragma once

#include "common/types.h"

namespace jwwkit {

struct TStr2List {
  UString s1;
  UString s2;
};

}  // namespace jwwkit
