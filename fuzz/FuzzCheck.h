#pragma once
// The one assertion of the fuzz targets. A property that does not hold prints the
// expression and aborts, which libFuzzer reports as a crash and saves the input that
// caused it. It stays active in optimised builds (unlike assert).

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)
