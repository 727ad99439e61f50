# libFuzzer targets (fuzz/). Only clang has libFuzzer: the `fuzz` preset sets
# clang++-14. Every translation unit, the core library included, gets the fuzzer's
# coverage instrumentation and AddressSanitizer + UndefinedBehaviorSanitizer; only the
# fuzz programs link libFuzzer's own main (-fsanitize=fuzzer, see fuzz/CMakeLists.txt).
option(KEYBURN_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(KEYBURN_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KEYBURN_BUILD_FUZZ needs clang (use the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
