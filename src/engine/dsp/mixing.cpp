/*
 * Mixes one stereo buffer into another with a gain per side, and clears stereo buffers. Each
 * public function picks an eight-lane AVX2 or a four-lane version at run time, and both versions
 * share one template, so a change to the arithmetic belongs there.
 */
#include "engine/dsp/mixing.h"

#include "engine/dsp/simd.h"

namespace vantor {

namespace {

using namespace simd;

template <int W>
VANTOR_KERNEL void addScaledRun(float* dl, float* dr, const float* sl, const float* sr, float gainLeft,
                                float gainRight, int32_t count) {
    using F = typename Lanes<W>::Float;
    const F gl = splat<F>(gainLeft), gr = splat<F>(gainRight);
    int32_t n = 0;
    // Runs only while a full group of W samples is left, so nothing past count is touched: with W
    // = 8 and count = 10 it runs once and leaves two samples to the loop below. A count of 0 skips
    // both loops.
    for (; n + W <= count; n += W) {
        store(dl + n, load<F>(dl + n) + load<F>(sl + n) * gl);
        store(dr + n, load<F>(dr + n) + load<F>(sr + n) * gr);
    }
    for (; n < count; ++n) {
        dl[n] += sl[n] * gainLeft;
        dr[n] += sr[n] * gainRight;
    }
}

void addScaledPlain(float* dl, float* dr, const float* sl, const float* sr, float gl, float gr, int32_t count) {
    addScaledRun<4>(dl, dr, sl, sr, gl, gr, count);
}
VANTOR_AVX2 void addScaledWide(float* dl, float* dr, const float* sl, const float* sr, float gl, float gr,
                               int32_t count) {
    addScaledRun<8>(dl, dr, sl, sr, gl, gr, count);
}

template <int W>
VANTOR_KERNEL void clearRun(float* left, float* right, int32_t count) {
    using F = typename Lanes<W>::Float;
    int32_t n = 0;
    for (; n + W <= count; n += W) {
        store(left + n, F{});
        store(right + n, F{});
    }
    for (; n < count; ++n) left[n] = right[n] = 0.0f;
}

void clearPlain(float* left, float* right, int32_t count) { clearRun<4>(left, right, count); }
VANTOR_AVX2 void clearWide(float* left, float* right, int32_t count) { clearRun<8>(left, right, count); }

} // namespace

void clearBuffers(float* left, float* right, int32_t count) {
    // The wide version may contain AVX2 instructions, which a processor without them cannot run,
    // so it must stay behind this check.
    if (useAvx2()) clearWide(left, right, count);
    else clearPlain(left, right, count);
}

void addScaled(float* dl, float* dr, const float* sl, const float* sr, float gainLeft, float gainRight,
               int32_t count) {
    if (useAvx2()) addScaledWide(dl, dr, sl, sr, gainLeft, gainRight, count);
    else addScaledPlain(dl, dr, sl, sr, gainLeft, gainRight, count);
}

} // namespace vantor
