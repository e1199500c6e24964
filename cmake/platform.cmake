# The operating system's side of src/platform: posix/ or win32/ beside the
# headers. Only this file chooses (src/platform/CMakeLists.txt lists the files
# of the chosen side); the code above src/platform never knows.
if(WIN32)
  set(JWWKIT_PLATFORM win32)
else()
  set(JWWKIT_PLATFORM posix)
endif()

if(JWWKIT_PLATFORM STREQUAL "posix")
  # Code pages and case mapping come from ICU.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
  set(JWWKIT_PLATFORM_LIBS PkgConfig::ICU)
else()
  # The Win32 conversion and case functions are in kernel32; the command line
  # is split by shell32.
  set(JWWKIT_PLATFORM_LIBS shell32)
endif()
