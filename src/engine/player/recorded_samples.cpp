#include "engine/player/recorded_samples.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/dsp/fast_floor.h"
#include "engine/dsp/simd.h"

namespace vantor {

int16_t recordedSample(float x) {
    if (x > 32767.0f) return 32767;
    if (x < -32768.0f) return -32768;
    return static_cast<int16_t>(fastFloor(x));
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Sixteen at a time in single precision: within +-40000 (outside, the level is clamped anyway) x - 0.5 is
// exact in float too, so it rounds to the same integer; NaN becomes 0 first, and the pack saturates to the
// 16-bit range as the clamps do.
VANTOR_AVX2 inline __m256i recordedEight(const float* in) {
    const __m256 x = _mm256_loadu_ps(in);
    const __m256 number = _mm256_and_ps(x, _mm256_cmp_ps(x, x, _CMP_ORD_Q));
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(number, _mm256_set1_ps(-40000.0f)), _mm256_set1_ps(40000.0f));
    return _mm256_cvtps_epi32(_mm256_sub_ps(clamped, _mm256_set1_ps(0.5f)));
}
VANTOR_AVX2 int32_t recordedSamplesAvx2(const float* in, int16_t* out, int32_t n) {
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // The pack works within each half: quarters 0, 2 come from the first eight, 1, 3 from the second.
        const __m256i packed = _mm256_packs_epi32(recordedEight(in + i), recordedEight(in + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}
#endif

} // namespace

// Four at a time: x - 0.5 is exact in double and the conversion rounds to the nearest integer with ties
// to even, as fastFloor does. With AVX2, sixteen at a time first.
void recordedSamples(const float* in, int16_t* out, int32_t n) {
    int32_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (simd::useAvx2()) i = recordedSamplesAvx2(in, out, n);
#endif
#if defined(__SSE2__)
    const __m128d half = _mm_set1_pd(0.5);
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(in + i);
        const __m128i low = _mm_cvtpd_epi32(_mm_sub_pd(_mm_cvtps_pd(x), half));
        const __m128i high = _mm_cvtpd_epi32(_mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), half));
        __m128i v = _mm_unpacklo_epi64(low, high);
        const __m128i above = _mm_castps_si128(_mm_cmpgt_ps(x, _mm_set1_ps(32767.0f)));
        const __m128i below = _mm_castps_si128(_mm_cmplt_ps(x, _mm_set1_ps(-32768.0f)));
        const __m128i number = _mm_castps_si128(_mm_cmpord_ps(x, x));
        v = _mm_and_si128(_mm_andnot_si128(_mm_or_si128(above, below), v), number);
        v = _mm_or_si128(v, _mm_and_si128(above, _mm_set1_epi32(32767)));
        v = _mm_or_si128(v, _mm_and_si128(below, _mm_set1_epi32(-32768)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(v, v));
    }
#endif
    for (; i < n; ++i) out[i] = recordedSample(in[i]);
}

} // namespace vantor
