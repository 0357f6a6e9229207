// What the fuzz targets share: a check that stops the run with the failing case on record.
#pragma once

#include <cstdio>
#include <cstdlib>

// abort() rather than assert(): the targets are built with NDEBUG in release builds too.
#define FUZZ_CHECK(condition, ...)                                    \
    do {                                                              \
        if (!(condition)) {                                           \
            std::fprintf(stderr, "check failed: %s\n  ", #condition); \
            std::fprintf(stderr, __VA_ARGS__);                        \
            std::fprintf(stderr, "\n");                               \
            std::abort();                                             \
        }                                                             \
    } while (false)
