#include "engine/dsp/peaks.h"

#include "engine/dsp/simd.h"

namespace vantor {

namespace {

using namespace simd;

constexpr float FULL_SCALE = 32768.0f;

// std::max(a, b) is (a < b) ? b : a, that is maxOf(b, a).
inline float stdMax(float a, float b) { return (a < b) ? b : a; }

// Every partial peak starts at +0 and only grows, so folding the lanes in any order gives the same value.
template <bool Absolute, int W>
VANTOR_KERNEL float blockPeak(const float* left, const float* right, int32_t count) {
    using F = typename Lanes<W>::Float;
    using I = typename Lanes<W>::Int;
    const I magnitude = splat<I>(Absolute ? 0x7FFFFFFF : -1);
    F acc{};
    int32_t n = 0;
    for (; n + W <= count; n += W) {
        const F l = (F)((I)load<F>(left + n) & magnitude), r = (F)((I)load<F>(right + n) & magnitude);
        acc = maxOf(maxOf(r, l), acc);
    }
    float peak = 0.0f;
    for (int i = 0; i < W; ++i) peak = stdMax(peak, acc[i]);
    for (; n < count; ++n) {
        const float l = Absolute ? __builtin_fabsf(left[n]) : left[n];
        const float r = Absolute ? __builtin_fabsf(right[n]) : right[n];
        peak = stdMax(peak, stdMax(l, r));
    }
    return peak;
}

template <bool Absolute>
float blockPeakPlain(const float* left, const float* right, int32_t count) {
    return blockPeak<Absolute, 4>(left, right, count);
}
template <bool Absolute>
VANTOR_AVX2 float blockPeakWide(const float* left, const float* right, int32_t count) {
    return blockPeak<Absolute, 8>(left, right, count);
}

template <bool Absolute>
float blockPeakOf(const float* left, const float* right, int32_t count) {
    return useAvx2() ? blockPeakWide<Absolute>(left, right, count) : blockPeakPlain<Absolute>(left, right, count);
}

// max(v - 8m, 1) for the samples from..count-1 (m = count - n), at least `floor`, and whether one of them
// lies above full scale.
float largestDecayed(const float* x, float gain, int32_t from, int32_t count, float floor, bool& above) {
    float best = floor;
    above = false;
    for (int32_t n = from; n < count; ++n) {
        const float v = x[n] * gain;
        const float d = v - 8.0f * static_cast<float>(count - n);
        if (d > best) best = d;  // a NaN counts for nothing
        if (v > FULL_SCALE) above = true;
    }
    return best;
}

// What one pass over the Master's buffers finds per channel: the largest v - 8m (at least 1; NaN samples
// count for nothing) and the largest value, which tells whether anything clipped.
struct PassResult {
    float best[2];
    float largest[2];
};

template <bool Write, int W>
VANTOR_KERNEL PassResult outputPass(const float* left, const float* right, float gain, int32_t count, float* out) {
    using F = typename Lanes<W>::Float;
    using I = typename Lanes<W>::Int;
    const F g = splat<F>(gain);
    I lane;
    for (int i = 0; i < W; ++i) lane[i] = i;
    // 8m of each lane: integers of at most 2048, exact as floats however they are counted.
    F falls = __builtin_convertvector(splat<I>(8 * count) - 8 * lane, F);
    const F stride = splat<F>(8.0f * W);
    F bestL = splat<F>(1.0f), bestR = bestL, largestL{}, largestR{};
    int32_t n = 0;
    for (; n + W <= count; n += W) {
        const F l = load<F>(left + n) * g;
        const F r = load<F>(right + n) * g;
        if (Write) storeInterleaved(out + 2 * n, l, r);
        bestL = maxOf(l - falls, bestL);
        bestR = maxOf(r - falls, bestR);
        largestL = maxOf(l, largestL);
        largestR = maxOf(r, largestR);
        falls -= stride;
    }
    PassResult result{{1.0f, 1.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < W; ++i) {
        result.best[0] = bestL[i] > result.best[0] ? bestL[i] : result.best[0];
        result.best[1] = bestR[i] > result.best[1] ? bestR[i] : result.best[1];
        result.largest[0] = largestL[i] > result.largest[0] ? largestL[i] : result.largest[0];
        result.largest[1] = largestR[i] > result.largest[1] ? largestR[i] : result.largest[1];
    }
    for (; n < count; ++n) {
        const float l = left[n] * gain, r = right[n] * gain;
        if (Write) {
            out[2 * n] = l;
            out[2 * n + 1] = r;
        }
        const float fall = 8.0f * static_cast<float>(count - n);
        if (l - fall > result.best[0]) result.best[0] = l - fall;
        if (r - fall > result.best[1]) result.best[1] = r - fall;
        if (l > result.largest[0]) result.largest[0] = l;
        if (r > result.largest[1]) result.largest[1] = r;
    }
    return result;
}

template <bool Write>
PassResult outputPassPlain(const float* left, const float* right, float gain, int32_t count, float* out) {
    return outputPass<Write, 4>(left, right, gain, count, out);
}
template <bool Write>
VANTOR_AVX2 PassResult outputPassWide(const float* left, const float* right, float gain, int32_t count, float* out) {
    return outputPass<Write, 8>(left, right, gain, count, out);
}

template <bool Write>
PassResult outputPassOf(const float* left, const float* right, float gain, int32_t count, float* out) {
    return useAvx2() ? outputPassWide<Write>(left, right, gain, count, out)
                     : outputPassPlain<Write>(left, right, gain, count, out);
}

} // namespace

float absolutePeak(const float* left, const float* right, int32_t count) {
    return blockPeakOf<true>(left, right, count);
}

float signedPeak(const float* left, const float* right, int32_t count) {
    return blockPeakOf<false>(left, right, count);
}

float fallingPeakStep(float peak, float sample, bool& clipped) {
    if (sample > peak) peak = sample;
    if (peak > FULL_SCALE) {
        clipped = true;
        return FULL_SCALE;
    }
    return peak > 9.0f ? peak - 8.0f : 1.0f;
}

float fallingPeak(const float* x, float gain, int32_t count, float peak, bool& clipped) {
    if (count <= 0) return peak;
    int32_t from = 0;
    if (!(peak <= FULL_SCALE)) {  // above full scale or NaN: the first sample settles it
        peak = fallingPeakStep(peak, x[0] * gain, clipped);
        from = 1;
    }
    if (from == count) return peak;
    // The peak's own fall over the block is the floor of the largest decayed value.
    const auto fallen = [&](float p, int32_t start) {
        const float d = p - 8.0f * static_cast<float>(count - start);
        return d > 1.0f ? d : 1.0f;
    };
    bool above = false;
    float result = largestDecayed(x, gain, from, count, fallen(peak, from), above);
    if (above) {
        // The last sample above full scale clips the peak to 32768; what came before it no longer counts.
        int32_t last = count - 1;
        while (!(x[last] * gain > FULL_SCALE)) --last;
        clipped = true;
        if (last + 1 == count) return FULL_SCALE;
        result = largestDecayed(x, gain, last + 1, count, fallen(FULL_SCALE, last + 1), above);
    }
    return result;
}

void scaleToOutput(const float* left, const float* right, float gain, int32_t count, float* out, FallingPeaks& peaks) {
    if (count <= 0) return;
    const PassResult pass = out ? outputPassOf<true>(left, right, gain, count, out)
                                : outputPassOf<false>(left, right, gain, count, out);
    const float* channels[2] = {left, right};
    float* meters[2] = {&peaks.left, &peaks.right};
    for (int c = 0; c < 2; ++c) {
        float& peak = *meters[c];
        if (pass.largest[c] > FULL_SCALE || !(peak <= FULL_SCALE)) {
            peak = fallingPeak(channels[c], gain, count, peak, peaks.clipped);  // clipping: the full rules
            continue;
        }
        const float fallen = peak - 8.0f * static_cast<float>(count);
        peak = fallen > pass.best[c] ? fallen : pass.best[c];
    }
}

} // namespace vantor
