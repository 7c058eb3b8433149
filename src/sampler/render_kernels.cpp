#include "sampler/render_kernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace vantor {
namespace {

float splineAt(const int16_t* wave, uint32_t frame, uint32_t fraction) {
    const int16_t* p = wave + frame;
    const float* w = resamplerTables().spline[tableIndex(fraction)];
    return static_cast<float>(p[-1]) * w[0] + static_cast<float>(p[0]) * w[1] + static_cast<float>(p[1]) * w[2] +
           static_cast<float>(p[2]) * w[3];
}

float linearAt(const int16_t* wave, uint32_t frame, uint32_t fraction) {
    const float y0 = wave[frame];
    const float y1 = wave[frame + 1];
    return y0 + (y1 - y0) * resamplerTables().linear[tableIndex(fraction)];
}

#if defined(__SSE2__)

// Four consecutive frames as floats.
inline __m128 fourFrames(const int16_t* p) {
    __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
}

inline __m128i framePair(const int16_t* p) {
    int32_t bits;
    std::memcpy(&bits, p, sizeof bits);
    return _mm_cvtsi32_si128(bits);
}

int32_t splineVector(const int16_t* wave, const uint32_t* frame, const uint32_t* fraction, int32_t n, float* out) {
    const ResamplerTables& t = resamplerTables();
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        // Row j holds the four products of sample k + j; after the transpose row i holds product i of
        // the four samples, summed in the scalar order.
        __m128 p0 = _mm_mul_ps(fourFrames(wave + frame[k] - 1), _mm_load_ps(t.spline[tableIndex(fraction[k])]));
        __m128 p1 = _mm_mul_ps(fourFrames(wave + frame[k + 1] - 1), _mm_load_ps(t.spline[tableIndex(fraction[k + 1])]));
        __m128 p2 = _mm_mul_ps(fourFrames(wave + frame[k + 2] - 1), _mm_load_ps(t.spline[tableIndex(fraction[k + 2])]));
        __m128 p3 = _mm_mul_ps(fourFrames(wave + frame[k + 3] - 1), _mm_load_ps(t.spline[tableIndex(fraction[k + 3])]));
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        _mm_storeu_ps(out + k, _mm_add_ps(_mm_add_ps(_mm_add_ps(p0, p1), p2), p3));
    }
    return k;
}

int32_t linearVector(const int16_t* wave, const uint32_t* frame, const uint32_t* fraction, int32_t n, float* out) {
    const ResamplerTables& t = resamplerTables();
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128i ab = _mm_unpacklo_epi32(framePair(wave + frame[k]), framePair(wave + frame[k + 1]));
        const __m128i cd = _mm_unpacklo_epi32(framePair(wave + frame[k + 2]), framePair(wave + frame[k + 3]));
        const __m128i pairs = _mm_unpacklo_epi64(ab, cd);  // y0, y1 of each sample
        const __m128 y0 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16));
        const __m128 y1 = _mm_cvtepi32_ps(_mm_srai_epi32(pairs, 16));
        const __m128 weight = _mm_setr_ps(t.linear[tableIndex(fraction[k])], t.linear[tableIndex(fraction[k + 1])],
                                          t.linear[tableIndex(fraction[k + 2])], t.linear[tableIndex(fraction[k + 3])]);
        _mm_storeu_ps(out + k, _mm_add_ps(y0, _mm_mul_ps(_mm_sub_ps(y1, y0), weight)));
    }
    return k;
}

#else

int32_t splineVector(const int16_t*, const uint32_t*, const uint32_t*, int32_t, float*) { return 0; }
int32_t linearVector(const int16_t*, const uint32_t*, const uint32_t*, int32_t, float*) { return 0; }

#endif

} // namespace

void interpolateInterior(InterpolationMode mode, const int16_t* wave, const uint32_t* frame,
                         const uint32_t* fraction, int32_t n, float* out) {
    switch (mode) {
    case INTERPOLATION_SPLINE:
        for (int32_t k = splineVector(wave, frame, fraction, n, out); k < n; ++k)
            out[k] = splineAt(wave, frame[k], fraction[k]);
        break;
    case INTERPOLATION_LINEAR:
        for (int32_t k = linearVector(wave, frame, fraction, n, out); k < n; ++k)
            out[k] = linearAt(wave, frame[k], fraction[k]);
        break;
    default:
        for (int32_t k = 0; k < n; ++k) out[k] = wave[frame[k]];
        break;
    }
}

void addScaled(float* out, const float* signal, float gain, const float* amp, int32_t n) {
    int32_t k = 0;
#if defined(__SSE2__)
    const __m128 g = _mm_set1_ps(gain);
    for (; k + 4 <= n; k += 4) {
        const __m128 v = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(signal + k), g), _mm_loadu_ps(amp + k));
        _mm_storeu_ps(out + k, _mm_add_ps(_mm_loadu_ps(out + k), v));
    }
#endif
    for (; k < n; ++k) out[k] += signal[k] * gain * amp[k];
}

} // namespace vantor
