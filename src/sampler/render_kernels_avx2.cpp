// The AVX2 variant of the spline kernel, chosen at run time; the build itself assumes only SSE2.
#include "sampler/kernel_parts.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vantor::kernels {

#if defined(__x86_64__)

namespace {

// Products of two samples a and b side by side: [a's four | b's four].
__attribute__((target("avx2"))) inline __m256 splinePair(const ResamplerTables& t, const int16_t* wave,
                                                          uint64_t a, uint64_t b) {
    const __m128i fa = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wave + frameOf(a) - 1));
    const __m128i fb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wave + frameOf(b) - 1));
    const __m256 frames = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_unpacklo_epi64(fa, fb)));
    const __m128 wa = _mm_load_ps(splineWeights(t, a));
    const __m256 weights = _mm256_insertf128_ps(_mm256_castps128_ps256(wa), _mm_load_ps(splineWeights(t, b)), 1);
    return _mm256_mul_ps(frames, weights);
}

__attribute__((target("avx2"))) inline void put(const Store& s, int32_t k, __m256 v) { _mm256_storeu_ps(s.out + k, v); }

__attribute__((target("avx2"))) inline void put(const Mix& s, int32_t k, __m256 v) {
    const __m256 a = _mm256_set1_ps(s.amp);
    const __m256 l = _mm256_mul_ps(_mm256_mul_ps(v, _mm256_set1_ps(s.gainLeft)), a);
    const __m256 r = _mm256_mul_ps(_mm256_mul_ps(v, _mm256_set1_ps(s.gainRight)), a);
    _mm256_storeu_ps(s.left + k, _mm256_add_ps(_mm256_loadu_ps(s.left + k), l));
    _mm256_storeu_ps(s.right + k, _mm256_add_ps(_mm256_loadu_ps(s.right + k), r));
}

template <typename Sink>
__attribute__((target("avx2"))) int32_t splineRun(const ResamplerTables& t, const int16_t* wave, uint64_t& position,
                                                   uint64_t speed, int32_t n, const Sink& sink) {
    int32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        // Lane halves hold samples j and j + 4; the in-lane transpose gives products 0..3 of samples
        // 0..3 and 4..7, summed in the scalar order.
        const __m256 p0 = splinePair(t, wave, position, position + 4 * speed);
        const __m256 p1 = splinePair(t, wave, position + speed, position + 5 * speed);
        const __m256 p2 = splinePair(t, wave, position + 2 * speed, position + 6 * speed);
        const __m256 p3 = splinePair(t, wave, position + 3 * speed, position + 7 * speed);
        position += 8 * speed;
        const __m256 t0 = _mm256_unpacklo_ps(p0, p1), t1 = _mm256_unpackhi_ps(p0, p1);
        const __m256 t2 = _mm256_unpacklo_ps(p2, p3), t3 = _mm256_unpackhi_ps(p2, p3);
        const __m256 c0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 c1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 c2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 c3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
        put(sink, k, _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(c0, c1), c2), c3));
    }
    return k;
}

} // namespace

int32_t splineEight(const ResamplerTables& t, const int16_t* wave, uint64_t& position, uint64_t speed, int32_t n,
                    const Store& sink) {
    return splineRun(t, wave, position, speed, n, sink);
}

int32_t splineEight(const ResamplerTables& t, const int16_t* wave, uint64_t& position, uint64_t speed, int32_t n,
                    const Mix& sink) {
    return splineRun(t, wave, position, speed, n, sink);
}

bool hasAvx2() { return __builtin_cpu_supports("avx2"); }

#else

int32_t splineEight(const ResamplerTables&, const int16_t*, uint64_t&, uint64_t, int32_t, const Store&) { return 0; }
int32_t splineEight(const ResamplerTables&, const int16_t*, uint64_t&, uint64_t, int32_t, const Mix&) { return 0; }
bool hasAvx2() { return false; }

#endif

} // namespace vantor::kernels
