/*
 * Converts float samples to 16-bit integers with saturation, in blocks of four where SSE2 is
 * compiled in and one by one for the remainder, so both paths must agree on every value.
 */
#include "engine/recorded_samples.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/fast_floor.h"

namespace vantor {

int16_t recordedSample(float x) {
    if (x > 32767.0f) return 32767;
    if (x < -32768.0f) return -32768;
    return static_cast<int16_t>(fastFloor(x));
}

// Four at a time: x - 0.5 is exact in double and the conversion rounds to the nearest integer with ties
// to even, as fastFloor does.
void recordedSamples(const float* in, int16_t* out, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128d half = _mm_set1_pd(0.5);
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(in + i);
        // Two doubles fit a register, so each half of the four converts separately: 5.7 becomes
        // 5.2 and rounds to 5.
        const __m128i low = _mm_cvtpd_epi32(_mm_sub_pd(_mm_cvtps_pd(x), half));
        const __m128i high = _mm_cvtpd_epi32(_mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), half));
        __m128i v = _mm_unpacklo_epi64(low, high);
        const __m128i above = _mm_castps_si128(_mm_cmpgt_ps(x, _mm_set1_ps(32767.0f)));
        const __m128i below = _mm_castps_si128(_mm_cmplt_ps(x, _mm_set1_ps(-32768.0f)));
        // False only for NaN, so the mask below turns that lane into 0.
        const __m128i number = _mm_castps_si128(_mm_cmpord_ps(x, x));
        // Out-of-range lanes are cleared first, because the limits are then merged in with OR.
        v = _mm_and_si128(_mm_andnot_si128(_mm_or_si128(above, below), v), number);
        v = _mm_or_si128(v, _mm_and_si128(above, _mm_set1_epi32(32767)));
        v = _mm_or_si128(v, _mm_and_si128(below, _mm_set1_epi32(-32768)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(v, v));
    }
#endif
    for (; i < n; ++i) out[i] = recordedSample(in[i]);
}

} // namespace vantor
