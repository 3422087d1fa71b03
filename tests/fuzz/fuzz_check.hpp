// What a fuzz target does when a property fails: name it on standard error and abort, so
// that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace brelko::fuzzing {

inline void require(bool holds, const char* property)
{
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

}  // namespace brelko::fuzzing
