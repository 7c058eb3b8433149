#pragma once
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantor {

// The nearest integer to x - 0.5, ties to even (so 1.5 gives 1 and 2.5 gives 2).
// The subtraction is exact in double; values outside 32 bits saturate, NaN gives 0.
inline int32_t fastFloor(float x) {
    const double shifted = static_cast<double>(x) - 0.5;
    if (!(shifted > -2147483648.0)) return shifted != shifted ? 0 : INT32_MIN;
    if (!(shifted < 2147483647.0)) return INT32_MAX;
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(shifted));  // rounds as nearbyint does, without the library call
#else
    return static_cast<int32_t>(std::nearbyint(shifted));
#endif
}

} // namespace vantor
