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
// Eight at a time, with the same steps as the four-wide loop below on twice the lanes.
VANTOR_AVX2 int32_t recordedSamplesAvx2(const float* in, int16_t* out, int32_t n) {
    const __m256d half = _mm256_set1_pd(0.5);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        const __m128i low = _mm256_cvtpd_epi32(_mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(x)), half));
        const __m128i high = _mm256_cvtpd_epi32(_mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)), half));
        __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        const __m256i above = _mm256_castps_si256(_mm256_cmp_ps(x, _mm256_set1_ps(32767.0f), _CMP_GT_OQ));
        const __m256i below = _mm256_castps_si256(_mm256_cmp_ps(x, _mm256_set1_ps(-32768.0f), _CMP_LT_OQ));
        const __m256i number = _mm256_castps_si256(_mm256_cmp_ps(x, x, _CMP_ORD_Q));
        v = _mm256_and_si256(_mm256_andnot_si256(_mm256_or_si256(above, below), v), number);
        v = _mm256_or_si256(v, _mm256_and_si256(above, _mm256_set1_epi32(32767)));
        v = _mm256_or_si256(v, _mm256_and_si256(below, _mm256_set1_epi32(-32768)));
        // The pack works within each half; the first and third quarters hold the eight results.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
    }
    return i;
}
#endif

} // namespace

// Four at a time: x - 0.5 is exact in double and the conversion rounds to the nearest integer with ties
// to even, as fastFloor does. With AVX2, eight at a time first.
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
