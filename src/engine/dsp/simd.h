#pragma once
// Kernels written once over vectors of W lanes (the compiler's vector extensions) and built twice: W = 4 for
// the x86-64 baseline (SSE2), W = 8 inside a function marked VANTOR_AVX2, chosen at run time with useAvx2().
// A lane computes exactly what the scalar code computes, so both builds give the same bytes; a body is an
// always-inline template so that each caller compiles it for its own instruction set.
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define VANTOR_AVX2 __attribute__((target("avx2,bmi2")))
#else
#define VANTOR_AVX2
#endif
#define VANTOR_KERNEL __attribute__((always_inline)) inline

// The kernels' vector values never cross a call between the two builds (bodies are inlined into each),
// so the compilers' note that 32-byte vectors pass differently without AVX does not concern the files
// that include this header.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vantor::simd {

template <int W>
struct Lanes {
    typedef float Float __attribute__((vector_size(4 * W)));
    typedef int32_t Int __attribute__((vector_size(4 * W)));
    typedef uint32_t Uint __attribute__((vector_size(4 * W)));
    typedef double Double __attribute__((vector_size(8 * W)));
};

template <typename V>
VANTOR_KERNEL V load(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V>
VANTOR_KERNEL void store(void* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
template <typename V, typename T>
VANTOR_KERNEL V splat(T x) {
    return V{} + x;
}
// a > b ? a : b lane by lane: IEEE max with b kept when either is NaN (MAXPS a, b).
template <typename V>
VANTOR_KERNEL V maxOf(V a, V b) {
    return a > b ? a : b;
}

// a < b ? a : b lane by lane: IEEE min with b kept when either is NaN (MINPS a, b).
template <typename V>
VANTOR_KERNEL V minOf(V a, V b) {
    return a < b ? a : b;
}

// True when any lane of a comparison's mask is set.
template <typename V>
VANTOR_KERNEL bool anyLane(V mask) {
    uint64_t parts[sizeof(V) / 8];
    std::memcpy(parts, &mask, sizeof mask);
    uint64_t any = 0;
    for (uint64_t p : parts) any |= p;
    return any != 0;
}

// Stores a[0], b[0], a[1], b[1], ... (2W values).
template <typename V>
VANTOR_KERNEL void storeInterleaved(float* out, V a, V b) {
    if constexpr (sizeof(V) == 16) {
        store(out, __builtin_shufflevector(a, b, 0, 4, 1, 5));
        store(out + 4, __builtin_shufflevector(a, b, 2, 6, 3, 7));
    } else {
        static_assert(sizeof(V) == 32);
        store(out, __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11));
        store(out + 8, __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15));
    }
}

namespace detail {
// 1 when kernels take their AVX2 build, 0 when not, -1 until first asked.
extern std::atomic<int> avx2Choice;
int chooseAvx2();
} // namespace detail

// Whether kernels take their AVX2 build: the processor has AVX2 and BMI2 (on x86) and no test has asked for
// the baseline. `forceBaseline` lets tests run the baseline kernels on any processor; any thread. Asked
// once a kernel call, so the answer is kept where a load reads it.
inline bool useAvx2() {
    const int choice = detail::avx2Choice.load(std::memory_order_relaxed);
    return (choice < 0 ? detail::chooseAvx2() : choice) > 0;
}
void forceBaseline(bool on);

} // namespace vantor::simd
