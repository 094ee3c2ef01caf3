#pragma once

#include <gtest/gtest.h>

#include "settle_pass.h"

namespace vellantorium::testing {

inline bool ProcessorHasAvx2() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

}  // namespace vellantorium::testing

// A test of the eight-wide pass skips only where nothing could run it: a build
// without intrinsics or a processor without AVX2. A processor that has it but
// a tracker that will not take it is a failure, not a skip.
#ifdef VELLANTORIUM_SCALAR
#define REQUIRE_WIDE_PASS() GTEST_SKIP() << "built without intrinsics"
#else
#define REQUIRE_WIDE_PASS()                                                                             \
    do {                                                                                                \
        if (!::vellantorium::WidePassAvailable()) {                                                     \
            if (::vellantorium::testing::ProcessorHasAvx2()) FAIL() << "AVX2 here, no eight-wide pass"; \
            GTEST_SKIP() << "no AVX2 on this processor";                                                \
        }                                                                                               \
    } while (false)
#endif
