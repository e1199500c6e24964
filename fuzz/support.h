// The readers take file names: each input goes through one file in memory-backed
// storage, reused for every run of a fuzzer process.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/types.h"

namespace jwwkit::fuzz {

// Writes the input to this process's scratch file and returns its path.
const UString& InputFile(const uint8_t* data, size_t size);
// A scratch folder of this process (created once), ending with a separator.
const UString& ScratchFolder();

}  // namespace jwwkit::fuzz
