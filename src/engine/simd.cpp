/*
 * Decides whether AVX2 code paths may run: the processor is asked once, on the first call, while
 * the override is read on each call.
 */
#include "engine/simd.h"

#include <atomic>

namespace vantor::simd {

namespace {

bool processorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // Both AVX2 and BMI2 must be present.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

std::atomic<bool> baselineForced{false};

} // namespace

bool useAvx2() {
    static const bool hasAvx2 = processorHasAvx2();
    return hasAvx2 && !baselineForced.load(std::memory_order_relaxed);
}

void forceBaseline(bool on) { baselineForced.store(on, std::memory_order_relaxed); }

} // namespace vantor::simd
