if(JWWKIT_SANITIZE)
  set(JWWKIT_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${JWWKIT_SAN_FLAGS})
  add_link_options(${JWWKIT_SAN_FLAGS})
endif()

# Fuzzing: the whole library carries coverage instrumentation and both
# sanitizers; the fuzz targets add the libFuzzer driver.
if(JWWKIT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
