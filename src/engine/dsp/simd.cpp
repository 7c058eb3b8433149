/*
 * Decides whether kernels run their AVX2 build and keeps the answer in one atomic, which useAvx2
 * reads and forceBaseline overwrites.
 */
#include "engine/dsp/simd.h"

#include <atomic>

namespace vantor::simd {

namespace {

bool processorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

bool hasAvx2() {
    static const bool has = processorHasAvx2();
    return has;
}

} // namespace

namespace detail {

std::atomic<int> avx2Choice{-1};

// The first answer, unless forceBaseline gave one before.
int chooseAvx2() {
    int choice = -1;
    // The exchange succeeds only while the value is still -1, so a concurrent forceBaseline(true)
    // is kept and the reload returns 0.
    avx2Choice.compare_exchange_strong(choice, hasAvx2() ? 1 : 0, std::memory_order_relaxed);
    return avx2Choice.load(std::memory_order_relaxed);
}

} // namespace detail

void forceBaseline(bool on) { detail::avx2Choice.store(!on && hasAvx2() ? 1 : 0, std::memory_order_relaxed); }

} // namespace vantor::simd
