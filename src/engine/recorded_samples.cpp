#include "engine/recorded_samples.h"

#include "engine/fast_floor.h"
#include "engine/simd.h"

namespace vantor {

namespace {

using namespace simd;

constexpr double ROUNDING = 6755399441055744.0;  // 1.5 * 2^52: adding and taking it away rounds to an integer

// Half of the lanes in double: x - 0.5 is exact there, rounding to even is fastFloor's, and the clamp to
// the 16-bit range after it gives what the bounds give before it.
template <int W>
VANTOR_KERNEL typename Lanes<W>::Int convertHalf(typename Lanes<W>::Float x) {
    using D = typename Lanes<W>::Double;
    D d = __builtin_convertvector(x, D) - 0.5;
    d = d != d ? splat<D>(0.0) : d;
    d = minOf(maxOf(d, splat<D>(-40000.0)), splat<D>(40000.0));
    d = (d + ROUNDING) - ROUNDING;
    d = minOf(maxOf(d, splat<D>(-32768.0)), splat<D>(32767.0));
    return __builtin_convertvector(d, typename Lanes<W>::Int);
}

template <int W>
VANTOR_KERNEL void convertRun(const float* in, int16_t* out, int32_t n) {
    using F = typename Lanes<W>::Float;
    using FH = typename Lanes<W / 2>::Float;
    int32_t i = 0;
    for (; i + W <= n; i += W) {
        const F x = load<F>(in + i);
        FH low, high;
        std::memcpy(&low, &x, sizeof low);
        std::memcpy(&high, reinterpret_cast<const char*>(&x) + sizeof low, sizeof high);
        const auto a = convertHalf<W / 2>(low), b = convertHalf<W / 2>(high);
        typename Lanes<W>::Int both;
        if constexpr (W == 4) both = __builtin_shufflevector(a, b, 0, 1, 2, 3);
        else both = __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
        store(out + i, __builtin_convertvector(both, typename Lanes<W>::Short));
    }
    for (; i < n; ++i) out[i] = recordedSample(in[i]);
}

void convertPlain(const float* in, int16_t* out, int32_t n) { convertRun<4>(in, out, n); }
VANTOR_AVX2 void convertWide(const float* in, int16_t* out, int32_t n) { convertRun<8>(in, out, n); }

} // namespace

int16_t recordedSample(float x) {
    if (x > 32767.0f) return 32767;
    if (x < -32768.0f) return -32768;
    return static_cast<int16_t>(fastFloor(x));
}

void recordedSamples(const float* in, int16_t* out, int32_t n) {
    if (useAvx2()) convertWide(in, out, n);
    else convertPlain(in, out, n);
}

} // namespace vantor
