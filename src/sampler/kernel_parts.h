#pragma once
// Pieces shared by the renderer's kernels (render_kernels.cpp and the AVX2 variants); internal.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "sampler/resampler.h"

namespace vantor::kernels {

inline uint32_t frameOf(uint64_t position) { return static_cast<uint32_t>(position >> 32); }
inline const float* splineWeights(const ResamplerTables& t, uint64_t position) {
    return t.spline[tableIndex(static_cast<uint32_t>(position))];
}
inline float linearWeight(const ResamplerTables& t, uint64_t position) {
    return t.linear[tableIndex(static_cast<uint32_t>(position))];
}

inline float splineAt(const ResamplerTables& t, const int16_t* wave, uint64_t position) {
    const int16_t* p = wave + frameOf(position);
    const float* w = splineWeights(t, position);
    return static_cast<float>(p[-1]) * w[0] + static_cast<float>(p[0]) * w[1] + static_cast<float>(p[1]) * w[2] +
           static_cast<float>(p[2]) * w[3];
}

inline float linearAt(const ResamplerTables& t, const int16_t* wave, uint64_t position) {
    const uint32_t f = frameOf(position);
    const float y0 = wave[f];
    const float y1 = wave[f + 1];
    return y0 + (y1 - y0) * linearWeight(t, position);
}

// Where a kernel puts its values: stored for the later passes, or added to the buffers at once with the
// voice's pan gains and a level held for the run.
struct Store {
    float* out;
    Store from(int32_t k) const { return {out + k}; }
    void one(int32_t k, float v) const { out[k] = v; }
#if defined(__SSE2__)
    void four(int32_t k, __m128 v) const { _mm_storeu_ps(out + k, v); }
#endif
};

struct Mix {
    float* left;
    float* right;
    float gainLeft;
    float gainRight;
    float amp;
    Mix from(int32_t k) const { return {left + k, right + k, gainLeft, gainRight, amp}; }
    void one(int32_t k, float v) const {
        left[k] += v * gainLeft * amp;
        right[k] += v * gainRight * amp;
    }
#if defined(__SSE2__)
    void four(int32_t k, __m128 v) const {
        const __m128 a = _mm_set1_ps(amp);
        const __m128 l = _mm_mul_ps(_mm_mul_ps(v, _mm_set1_ps(gainLeft)), a);
        const __m128 r = _mm_mul_ps(_mm_mul_ps(v, _mm_set1_ps(gainRight)), a);
        _mm_storeu_ps(left + k, _mm_add_ps(_mm_loadu_ps(left + k), l));
        _mm_storeu_ps(right + k, _mm_add_ps(_mm_loadu_ps(right + k), r));
    }
#endif
};

// A Mix at a level of 1, for the eight-wide kernels.
struct MixUnit {
    float* left;
    float* right;
    float gainLeft;
    float gainRight;
};

// The eight-wide kernels, for processors with AVX2 and BMI2 (simd::useAvx2()): the values of samples
// 0..n/8*8 of a run (what the four-wide and scalar kernels compute, in the same order of operations).
// Return the samples done and advance `position` past them.
int32_t interpolateEight(InterpolationMode mode, const ResamplerTables& t, const int16_t* wave, uint64_t& position,
                         uint64_t speed, int32_t n, const Store& sink);
int32_t interpolateEight(InterpolationMode mode, const ResamplerTables& t, const int16_t* wave, uint64_t& position,
                         uint64_t speed, int32_t n, const Mix& sink);

} // namespace vantor::kernels
