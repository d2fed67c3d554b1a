#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run when a property of a conversion does not hold. The abort makes
// libFuzzer keep the input as a crash file, and makes a replay fail.
#define FUZZ_REQUIRE(condition)                                                                     \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "%s:%d: property violated: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)
