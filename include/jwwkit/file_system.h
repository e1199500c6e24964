// Paths between the library's UTF-16 text and the system's file names.
#pragma once

#include "platform/file_system.h"  // IWYU pragma: export
