/*
 * Reads a wave at evenly spaced fractional positions and adds voices to the output buffers with
 * pan gains and a level. An interpolation run goes through the eight-wide kernel where the
 * processor has it, then four samples at a time, then one at a time, each pass continuing at the
 * position and sample where the last stopped. A sink object decides whether the values are stored
 * or mixed at once. Stored values can be added later by addPanned, which picks its vector width
 * the same way and finishes with a scalar tail.
 */
#include "sampler/render_kernels.h"

#include <cstring>

#include "engine/dsp/simd.h"
#include "sampler/kernel_parts.h"

namespace vantor {
namespace {

using namespace kernels;

#if defined(__SSE2__)

// The four frames before and after a position (f - 1 .. f + 2), times the four spline weights.
inline __m128 splineProducts(const ResamplerTables& t, const int16_t* wave, uint64_t position) {
    // Reads 64 bits, the four frames f - 1 .. f + 2, so all of them must lie in the layer.
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wave + frameOf(position) - 1));
    // Pairing each frame with itself puts it in the upper half of a 32-bit lane, and the
    // arithmetic shift brings it down with its sign: -2 becomes 0xFFFEFFFE, then 0xFFFFFFFE, which
    // is -2 again.
    const __m128 frames = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
    // This load needs each row of spline weights to be 16-byte aligned.
    return _mm_mul_ps(frames, _mm_load_ps(splineWeights(t, position)));
}

// Frames f and f + 1 in one 32-bit lane, f in the low half. The memcpy allows a pair to start at
// any frame, without the alignment an int32_t read would need.
inline __m128i framePair(const int16_t* wave, uint64_t position) {
    int32_t bits;
    std::memcpy(&bits, wave + frameOf(position), sizeof bits);
    return _mm_cvtsi32_si128(bits);
}

// Does whole groups of four and returns the samples done, 8 for n = 11, with position moved past
// them so that the caller can go on from there. At a speed of 1.5 frames a group reads at offsets
// 0, 1.5, 3 and 4.5 and moves on by 6.
template <typename Sink>
int32_t splineVector(const ResamplerTables& t, const int16_t* wave, uint64_t& position, uint64_t speed, int32_t n,
                     const Sink& sink) {
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        // Row j holds the four products of sample k + j; after the transpose row i holds product i of
        // the four samples, summed in the scalar order.
        __m128 p0 = splineProducts(t, wave, position);
        __m128 p1 = splineProducts(t, wave, position + speed);
        __m128 p2 = splineProducts(t, wave, position + 2 * speed);
        __m128 p3 = splineProducts(t, wave, position + 3 * speed);
        position += 4 * speed;
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        sink.four(k, _mm_add_ps(_mm_add_ps(_mm_add_ps(p0, p1), p2), p3));
    }
    return k;
}

template <typename Sink>
int32_t linearVector(const int16_t* wave, uint64_t& position, uint64_t speed, int32_t n,
                     const Sink& sink) {
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const uint64_t q1 = position + speed, q2 = position + 2 * speed, q3 = position + 3 * speed;
        const __m128i ab = _mm_unpacklo_epi32(framePair(wave, position), framePair(wave, q1));
        const __m128i cd = _mm_unpacklo_epi32(framePair(wave, q2), framePair(wave, q3));
        const __m128i pairs = _mm_unpacklo_epi64(ab, cd);  // y0, y1 of each sample
        // y0 sits in the low half, so it is shifted up first to let the arithmetic shift extend
        // its sign; y1 is already in the upper half.
        const __m128 y0 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16));
        const __m128 y1 = _mm_cvtepi32_ps(_mm_srai_epi32(pairs, 16));
        // The table's weight of index i is i / 2048 exactly, computed here from the fractions.
        const __m128i fractions = _mm_setr_epi32(static_cast<int32_t>(position), static_cast<int32_t>(q1),
                                                 static_cast<int32_t>(q2), static_cast<int32_t>(q3));
        // The shift must be logical: a fraction of one half or more has its top bit set and would
        // otherwise turn negative. Index 1024 gives weight 0.5, so frames 100 and 200 give 150.
        const __m128 weight = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractions, RESAMPLER_INDEX_SHIFT)),
                                         _mm_set1_ps(0.00048828125f));
        sink.four(k, _mm_add_ps(y0, _mm_mul_ps(_mm_sub_ps(y1, y0), weight)));
        position += 4 * speed;
    }
    return k;
}

// Takes the frame at or below each position: 2.75 reads frame 2.
template <typename Sink>
int32_t nearestVector(const int16_t* wave, uint64_t& position, uint64_t speed, int32_t n, const Sink& sink) {
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        sink.four(k, _mm_setr_ps(wave[frameOf(position)], wave[frameOf(position + speed)],
                                 wave[frameOf(position + 2 * speed)], wave[frameOf(position + 3 * speed)]));
        position += 4 * speed;
    }
    return k;
}

#else

// Without SSE2 the three vector passes report no samples done and leave position alone, so the
// scalar loops of interiorRest do the whole run.
template <typename Sink>
int32_t nearestVector(const int16_t*, uint64_t&, uint64_t, int32_t, const Sink&) {
    return 0;
}
template <typename Sink>
int32_t splineVector(const ResamplerTables&, const int16_t*, uint64_t&, uint64_t, int32_t, const Sink&) {
    return 0;
}
template <typename Sink>
int32_t linearVector(const int16_t*, uint64_t&, uint64_t, int32_t, const Sink&) {
    return 0;
}

#endif

// What the eight-wide pass left of a run, from sample k on.
template <typename Sink>
[[gnu::noinline]] void interiorRest(InterpolationMode mode, const ResamplerTables& t, const int16_t* wave,
                                    uint64_t position, uint64_t speed, int32_t k, int32_t n, const Sink& sink) {
    // On entry position already belongs to sample k. The vector passes count from 0 and so get a
    // sink moved on by k, while the scalar loops index the original sink. With n = 15 after an
    // eight-wide pass, k is 8, the four-wide pass brings it to 12 and the scalar loop does the
    // last three.
    switch (mode) {
    case INTERPOLATION_SPLINE:
        k += splineVector(t, wave, position, speed, n - k, sink.from(k));
        for (; k < n; ++k, position += speed) sink.one(k, splineAt(t, wave, position));
        break;
    case INTERPOLATION_LINEAR:
        k += linearVector(wave, position, speed, n - k, sink.from(k));
        for (; k < n; ++k, position += speed) sink.one(k, linearAt(t, wave, position));
        break;
    default:
        k += nearestVector(wave, position, speed, n - k, sink.from(k));
        for (; k < n; ++k, position += speed) sink.one(k, wave[frameOf(position)]);
        break;
    }
}

// position is a copy that interpolateEight advances together with the count it returns; the two
// must stay in step for the rest of the run.
template <typename Sink>
void interior(InterpolationMode mode, const int16_t* wave, uint64_t position, uint64_t speed, int32_t n,
              const Sink& sink) {
    const ResamplerTables& t = resamplerTables();
    const int32_t k = simd::useAvx2() ? interpolateEight(mode, t, wave, position, speed, n, sink) : 0;
    if (k < n) interiorRest(mode, t, wave, position, speed, k, n, sink);
}

} // namespace

void interpolateInterior(InterpolationMode mode, const int16_t* wave, uint64_t position, uint64_t speed, int32_t n,
                         float* out) {
    interior(mode, wave, position, speed, n, Store{out});
}

// Mix multiplies by the gain and then by the level, the order addPanned uses, so both routes do
// the same arithmetic.
void mixInterior(InterpolationMode mode, const int16_t* wave, uint64_t position, uint64_t speed, int32_t n,
                 float* outLeft, float* outRight, float gainLeft, float gainRight, float amp) {
    interior(mode, wave, position, speed, n, Mix{outLeft, outRight, gainLeft, gainRight, amp});
}

namespace {

// The level of sample k: one per sample, or one for the run.
struct LevelPerSample {
    // One level for each of the n samples; lanes(k) loads those from k on, matching at(k) in the
    // scalar tail.
    const float* amp;
    float at(int32_t k) const { return amp[k]; }
    template <typename F>
    VANTOR_KERNEL F lanes(int32_t k) const {
        return simd::load<F>(amp + k);
    }
};

struct LevelHeld {
    float amp;
    float at(int32_t) const { return amp; }
    template <typename F>
    VANTOR_KERNEL F lanes(int32_t) const {
        return simd::splat<F>(amp);
    }
};

// Adds W samples per step and the remaining n % W singly: for n = 11 and W = 8, one vector step
// and three scalar ones. Both loops multiply sample, gain and level in that order, because
// regrouping the floats could change the rounding.
template <int W, typename Level>
VANTOR_KERNEL void addPannedRun(float* outLeft, float* outRight, const float* left, const float* right,
                                float gainLeft, float gainRight, Level level, int32_t n) {
    using F = typename simd::Lanes<W>::Float;
    const F gl = simd::splat<F>(gainLeft), gr = simd::splat<F>(gainRight);
    int32_t k = 0;
    for (; k + W <= n; k += W) {
        const F a = level.template lanes<F>(k);
        simd::store(outLeft + k, simd::load<F>(outLeft + k) + simd::load<F>(left + k) * gl * a);
        simd::store(outRight + k, simd::load<F>(outRight + k) + simd::load<F>(right + k) * gr * a);
    }
    for (; k < n; ++k) {
        outLeft[k] += left[k] * gainLeft * level.at(k);
        outRight[k] += right[k] * gainRight * level.at(k);
    }
}

template <typename Level>
void addPannedPlain(float* outLeft, float* outRight, const float* left, const float* right, float gainLeft,
                    float gainRight, Level level, int32_t n) {
    addPannedRun<4>(outLeft, outRight, left, right, gainLeft, gainRight, level, n);
}
// Call only where simd::useAvx2() is true.
template <typename Level>
VANTOR_AVX2 void addPannedWide(float* outLeft, float* outRight, const float* left, const float* right,
                               float gainLeft, float gainRight, Level level, int32_t n) {
    addPannedRun<8>(outLeft, outRight, left, right, gainLeft, gainRight, level, n);
}

// Calls that give no explicit width land here, since W cannot be deduced from the arguments of the
// overload above.
template <typename Level>
void addPannedRun(float* outLeft, float* outRight, const float* left, const float* right, float gainLeft,
                  float gainRight, Level level, int32_t n) {
    if (simd::useAvx2()) addPannedWide(outLeft, outRight, left, right, gainLeft, gainRight, level, n);
    else addPannedPlain(outLeft, outRight, left, right, gainLeft, gainRight, level, n);
}

} // namespace

void addPanned(float* outLeft, float* outRight, const float* left, const float* right, float gainLeft,
               float gainRight, const float* amp, int32_t n) {
    addPannedRun(outLeft, outRight, left, right, gainLeft, gainRight, LevelPerSample{amp}, n);
}

void addPanned(float* outLeft, float* outRight, const float* left, const float* right, float gainLeft,
               float gainRight, float amp, int32_t n) {
    addPannedRun(outLeft, outRight, left, right, gainLeft, gainRight, LevelHeld{amp}, n);
}

} // namespace vantor
