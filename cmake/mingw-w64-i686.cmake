# Cross-build for 32-bit Windows with Debian's MinGW-w64 (posix thread model),
# linked statically so that each program is one .exe. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(JWWKIT_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${JWWKIT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JWWKIT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${JWWKIT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${JWWKIT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static zlib, not the import library of zlib1.dll.
set(ZLIB_LIBRARY /usr/${JWWKIT_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR /usr/${JWWKIT_MINGW_TRIPLE}/include CACHE PATH "")
# stb is header-only source: the host's headers serve any target.
set(STB_IMAGE_INCLUDE_DIR /usr/include/stb CACHE PATH "")

# Doubles in SSE2 registers, not in the x87 unit's 80 bits: the arithmetic
# then rounds as on 64-bit Linux, so both programs write the same numbers.
# Windows keeps the stack at 4 bytes; SSE code realigns it where it needs 16.
# GCC 12 warns falsely about overlapping copies when it inlines a string
# concatenation at -O2 (its bug 105651).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign -Wno-restrict")

# libgcc, libstdc++ and winpthread go inside each program; no symbols (the
# static runtime's debug sections would add a third to the size).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")

find_program(JWWKIT_WINE wine)
if(JWWKIT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${JWWKIT_WINE})
endif()
