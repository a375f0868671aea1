// A check that stops the fuzzer with the broken invariant named.
#pragma once

#include <cstdio>
#include <cstdlib>

// Unlike assert, this still checks under NDEBUG. It aborts rather than throws, so no catch block
// around a check can swallow the failure; the do/while keeps an unbraced `if (whole)
// FUZZ_CHECK(...);` one statement.
#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (0)
