// The eight-wide kernels for processors with AVX2 and BMI2, chosen at run time; the build itself assumes
// only SSE2. Each computes what the scalar code computes, in the same order of operations.
#include "engine/dsp/simd.h"
#include "sampler/kernel_parts.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <cstring>
#endif

namespace vantor::kernels {

#if defined(__x86_64__)

namespace {

// A sample's frames and weight entry from its 32.32 position: the table index is the fraction's top 11
// bits, bits 21..31 of the position, which a shift and one mask turn into a byte offset. The shift counts
// come from `Shifts`, whose values the compiler cannot see, so that it takes BMI2's shifts into any
// register rather than a copy and a shift.
struct Shifts {
    uint64_t frame = 32, row = 17;
    VANTOR_AVX2 Shifts() { asm("" : "+r"(frame), "+r"(row)); }
};
VANTOR_AVX2 inline const int16_t* frameAt(const int16_t* wave, uint64_t p, const Shifts& s) {
    return wave + (p >> s.frame);
}
VANTOR_AVX2 inline const float* splineRow(const float* rows, uint64_t p, const Shifts& s) {
    return reinterpret_cast<const float*>(reinterpret_cast<const char*>(rows) + ((p >> s.row) & 0x7FF0));
}
VANTOR_AVX2 inline int32_t pairAt(const int16_t* frames) {
    int32_t bits;
    std::memcpy(&bits, frames, sizeof bits);
    return bits;
}

// The sinks with their fields copied into locals, which the stores into the buffers cannot alias.
struct StoreEight {
    float* out;
    VANTOR_AVX2 void put(int32_t k, __m256 v) const { _mm256_storeu_ps(out + k, v); }
};

// The right buffer as a byte distance from the left one, so that one pointer walks both buffers.
struct StereoOut {
    float* left;
    uintptr_t toRight;
    StereoOut(float* l, float* r)
        : left(l), toRight(reinterpret_cast<uintptr_t>(r) - reinterpret_cast<uintptr_t>(l)) {}
    VANTOR_AVX2 void add(int32_t k, __m256 l, __m256 r) const {
        float* const atLeft = left + k;
        float* const atRight = reinterpret_cast<float*>(reinterpret_cast<uintptr_t>(atLeft) + toRight);
        _mm256_storeu_ps(atLeft, _mm256_add_ps(_mm256_loadu_ps(atLeft), l));
        _mm256_storeu_ps(atRight, _mm256_add_ps(_mm256_loadu_ps(atRight), r));
    }
};

struct MixEight {
    StereoOut out;
    __m256 gainLeft, gainRight, amp;
    VANTOR_AVX2 void put(int32_t k, __m256 v) const {
        out.add(k, _mm256_mul_ps(_mm256_mul_ps(v, gainLeft), amp), _mm256_mul_ps(_mm256_mul_ps(v, gainRight), amp));
    }
};

// At a level of exactly 1 the products with it change nothing, so they are left out.
struct MixEightUnit {
    StereoOut out;
    __m256 gainLeft, gainRight;
    VANTOR_AVX2 void put(int32_t k, __m256 v) const {
        out.add(k, _mm256_mul_ps(v, gainLeft), _mm256_mul_ps(v, gainRight));
    }
};

VANTOR_AVX2 inline StoreEight eight(const Store& s) { return {s.out}; }
VANTOR_AVX2 inline MixEight eight(const Mix& s) {
    return {{s.left, s.right}, _mm256_set1_ps(s.gainLeft), _mm256_set1_ps(s.gainRight), _mm256_set1_ps(s.amp)};
}
VANTOR_AVX2 inline MixEightUnit eight(const MixUnit& s) {
    return {{s.left, s.right}, _mm256_set1_ps(s.gainLeft), _mm256_set1_ps(s.gainRight)};
}

// The positions of the next eight samples.
VANTOR_AVX2 inline void nextEight(uint64_t& p, uint64_t speed, uint64_t (&q)[8]) {
    for (int j = 0; j < 8; ++j, p += speed) q[j] = p;
}

// The frames of a sample, f - 1 .. f + 2, as floats: read from the 16-bit wave, or from the copy that
// floatFrames made of it (the same values: every 16-bit integer is a float).
struct WaveFrames {
    const int16_t* wave;
    VANTOR_AVX2 __m256 pair(uint64_t a, uint64_t b, const Shifts& s) const {
        const __m128i fa = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frameAt(wave, a, s) - 1));
        const __m128i ab = _mm_castpd_si128(
            _mm_loadh_pd(_mm_castsi128_pd(fa), reinterpret_cast<const double*>(frameAt(wave, b, s) - 1)));
        return _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(ab));
    }
};
struct FloatFrames {
    const float* frames;
    VANTOR_AVX2 __m256 pair(uint64_t a, uint64_t b, const Shifts& s) const {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(frames + (a >> s.frame) - 1)),
                                    _mm_loadu_ps(frames + (b >> s.frame) - 1), 1);
    }
};

VANTOR_AVX2 inline void eightFloats(const int16_t* wave, float* out) {
    const __m128i frames = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wave));
    _mm256_storeu_ps(out, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(frames)));
}

// Frames first .. first + count - 1 of a wave as floats. The last eight overlap those before them rather
// than going one by one.
VANTOR_AVX2 inline void floatFrames(const int16_t* wave, uint32_t count, float* out) {
    if (count < 8) {
        for (uint32_t i = 0; i < count; ++i) out[i] = wave[i];
        return;
    }
    const int16_t* const last = wave + count - 8;
    for (; wave + 32 <= last; wave += 32, out += 32) {
        eightFloats(wave, out);
        eightFloats(wave + 8, out + 8);
        eightFloats(wave + 16, out + 16);
        eightFloats(wave + 24, out + 24);
    }
    for (; wave < last; wave += 8, out += 8) eightFloats(wave, out);
    eightFloats(last, out - (wave - last));
}

// Eight samples a group: products of samples j and j + 4 side by side ([j's four | j + 4's four]).
struct GroupProducts {
    __m256 of[4];
};
template <typename Frames>
VANTOR_AVX2 inline GroupProducts groupProducts(const float* rows, const Frames& frames, uint64_t& p, uint64_t& b,
                                               uint64_t speed, const Shifts& s) {
    GroupProducts g;
    for (int j = 0; j < 4; ++j, p += speed, b += speed) {
        const __m256 weights = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(splineRow(rows, p, s))),
                                                    _mm_load_ps(splineRow(rows, b, s)), 1);
        g.of[j] = _mm256_mul_ps(frames.pair(p, b, s), weights);
    }
    p += 4 * speed;
    b += 4 * speed;
    return g;
}
// The in-lane transpose gives products 0..3 of samples 0..3 and 4..7 in sample order, summed in the scalar
// order.
VANTOR_AVX2 inline __m256 groupSums(const GroupProducts& g) {
    const __m256 t0 = _mm256_unpacklo_ps(g.of[0], g.of[1]);
    const __m256 t1 = _mm256_unpackhi_ps(g.of[0], g.of[1]);
    const __m256 t2 = _mm256_unpacklo_ps(g.of[2], g.of[3]);
    const __m256 t3 = _mm256_unpackhi_ps(g.of[2], g.of[3]);
    const __m256 c0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 c1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 c2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 c3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    return _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(c0, c1), c2), c3);
}

// A run of groups in two stages, group g's products and sums beside group g - 1's output: the chain of
// the sink then overlaps the loads of the group after it.
template <typename Frames, typename Sink>
VANTOR_AVX2 inline uint64_t splineGroups(const float* rows, const Frames& frames, uint64_t p, uint64_t speed,
                                         int32_t groups, const Sink& sink, int32_t k) {
    if (groups <= 0) return p;
    const Shifts s;
    uint64_t b = p + 4 * speed;  // two chains of positions, which the compiler keeps in registers
    __m256 sums = groupSums(groupProducts(rows, frames, p, b, speed, s));
    const int32_t last = k + 8 * (groups - 1);  // the sample index is the loop's only counter
    for (; k < last; k += 8) {
        const __m256 next = groupSums(groupProducts(rows, frames, p, b, speed, s));
        sink.put(k, sums);
        sums = next;
    }
    sink.put(k, sums);
    return p;
}

// Up to this speed the frames a piece reads are first made floats: converting them costs less than
// converting the four frames of every sample.
constexpr uint64_t FLOAT_FRAMES_SPEED = uint64_t{3} << 32;
constexpr int32_t FLOAT_PIECE = 256;                  // samples of a piece
constexpr int32_t FLOAT_FRAMES = 3 * FLOAT_PIECE + 8;  // the frames such a piece reads, f - 1 .. f + 2

template <typename Sink>
VANTOR_AVX2 VANTOR_KERNEL int32_t splineRun(const ResamplerTables& t, const int16_t* wave, uint64_t& position, uint64_t speed,
                              int32_t n, const Sink& to) {
    const auto sink = eight(to);
    const float* rows = t.spline[0];
    const int32_t groups = n / 8;
    uint64_t p = position;
    if (speed > FLOAT_FRAMES_SPEED) {
        position = splineGroups(rows, WaveFrames{wave}, p, speed, groups, sink, 0);
        return groups * 8;
    }
    alignas(32) float frames[FLOAT_FRAMES];
    for (int32_t done = 0; done < groups;) {
        const int32_t piece = std::min(groups - done, FLOAT_PIECE / 8);
        // Positions of the piece relative to its first frame read, so that they index the copy.
        const uint32_t first = static_cast<uint32_t>(p >> 32) - 1;
        const uint32_t last = static_cast<uint32_t>((p + uint64_t(piece * 8 - 1) * speed) >> 32) + 2;
        floatFrames(wave + first, last - first + 1, frames);
        const uint64_t base = uint64_t{first} << 32;
        p = splineGroups(rows, FloatFrames{frames}, p - base, speed, piece, sink, done * 8) + base;
        done += piece;
    }
    position = p;
    return groups * 8;
}

// Frames y0, y1 of four samples as 32-bit pairs, read at p, p + speed, ... (p advances past them).
VANTOR_AVX2 inline __m128i linearPairs(const int16_t* wave, uint64_t& p, uint64_t speed, const Shifts& s) {
    __m128i x = _mm_cvtsi32_si128(pairAt(frameAt(wave, p, s)));
    x = _mm_insert_epi32(x, pairAt(frameAt(wave, p + speed, s)), 1);
    x = _mm_insert_epi32(x, pairAt(frameAt(wave, p + 2 * speed, s)), 2);
    x = _mm_insert_epi32(x, pairAt(frameAt(wave, p + 3 * speed, s)), 3);
    p += 8 * speed;
    return x;
}
// Eight samples' frame y0 and difference y1 - y0 as floats, from two chains of positions four samples
// apart. The difference of two 16-bit frames is exact both as an integer and as floats, so taking it from
// the pair (one multiply-add of its halves) gives what y1 - y0 of the floats gives.
struct LinearFrames {
    __m256 y0, slope;
};
VANTOR_AVX2 inline LinearFrames linearFrames(const int16_t* wave, uint64_t& p, uint64_t& b, uint64_t speed,
                                             const Shifts& s) {
    const __m128i low = linearPairs(wave, p, speed, s);
    const __m256i pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(low), linearPairs(wave, b, speed, s), 1);
    return {_mm256_cvtepi32_ps(_mm256_madd_epi16(pairs, _mm256_set1_epi32(1))),
            _mm256_cvtepi32_ps(_mm256_madd_epi16(pairs, _mm256_set1_epi32(0x0001FFFF)))};
}

// The weight of table index i is i / 2048 exactly (the table's own value), so the lanes compute it from
// the fractions, which step by eight speeds (modulo 2^32, as the positions' low halves do).
struct LinearWeights {
    __m256i fractions, stride;
    VANTOR_AVX2 LinearWeights(uint64_t position, uint64_t speed) {
        const auto fraction = static_cast<int32_t>(static_cast<uint32_t>(position));
        const auto step = static_cast<int32_t>(static_cast<uint32_t>(speed));
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        fractions = _mm256_add_epi32(_mm256_set1_epi32(fraction), _mm256_mullo_epi32(_mm256_set1_epi32(step), lanes));
        stride = _mm256_set1_epi32(static_cast<int32_t>(8 * static_cast<uint32_t>(step)));
    }
    VANTOR_AVX2 __m256 next() {
        const __m256 w = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fractions, RESAMPLER_INDEX_SHIFT)),
                                       _mm256_set1_ps(0.00048828125f));
        fractions = _mm256_add_epi32(fractions, stride);
        return w;
    }
};
VANTOR_AVX2 inline __m256 linearValues(const LinearFrames& f, __m256 w) {
    return _mm256_add_ps(f.y0, _mm256_mul_ps(f.slope, w));
}

template <typename Sink>
VANTOR_AVX2 VANTOR_KERNEL int32_t linearRun(const int16_t* wave, uint64_t& position, uint64_t speed, int32_t n, const Sink& to) {
    const int32_t groups = n / 8;
    const auto sink = eight(to);
    const Shifts s;
    LinearWeights weights(position, speed);
    uint64_t p = position, b = position + 4 * speed;
    for (int32_t k = 0; k < groups * 8; k += 8)
        sink.put(k, linearValues(linearFrames(wave, p, b, speed, s), weights.next()));
    position = p;
    return groups * 8;
}

// Reads exactly the frame of each sample, so that a run may reach the last frame of the layer.
template <typename Sink>
VANTOR_AVX2 VANTOR_KERNEL int32_t nearestRun(const int16_t* wave, uint64_t& position, uint64_t speed, int32_t n, const Sink& to) {
    const auto sink = eight(to);
    const Shifts s;
    uint64_t p = position, q[8];
    int32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        nextEight(p, speed, q);
        __m128i x = _mm_cvtsi32_si128(static_cast<uint16_t>(*frameAt(wave, q[0], s)));
        x = _mm_insert_epi16(x, *frameAt(wave, q[1], s), 1);
        x = _mm_insert_epi16(x, *frameAt(wave, q[2], s), 2);
        x = _mm_insert_epi16(x, *frameAt(wave, q[3], s), 3);
        x = _mm_insert_epi16(x, *frameAt(wave, q[4], s), 4);
        x = _mm_insert_epi16(x, *frameAt(wave, q[5], s), 5);
        x = _mm_insert_epi16(x, *frameAt(wave, q[6], s), 6);
        x = _mm_insert_epi16(x, *frameAt(wave, q[7], s), 7);
        sink.put(k, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(x)));
    }
    position = p;
    return k;
}

template <typename Sink>
VANTOR_AVX2 VANTOR_KERNEL int32_t eightWide(InterpolationMode mode, const ResamplerTables& t, const int16_t* wave, uint64_t& position,
                  uint64_t speed, int32_t n, const Sink& sink) {
    switch (mode) {
    case INTERPOLATION_SPLINE: return splineRun(t, wave, position, speed, n, sink);
    case INTERPOLATION_LINEAR: return linearRun(wave, position, speed, n, sink);
    default: return nearestRun(wave, position, speed, n, sink);
    }
}

} // namespace

VANTOR_AVX2 int32_t interpolateEight(InterpolationMode mode, const ResamplerTables& t, const int16_t* wave,
                                     uint64_t& position, uint64_t speed, int32_t n, const Store& sink) {
    return eightWide(mode, t, wave, position, speed, n, sink);
}

VANTOR_AVX2 int32_t interpolateEight(InterpolationMode mode, const ResamplerTables& t, const int16_t* wave,
                                     uint64_t& position, uint64_t speed, int32_t n, const Mix& sink) {
    if (sink.amp == 1.0f) {
        const MixUnit unit{sink.left, sink.right, sink.gainLeft, sink.gainRight};
        return eightWide(mode, t, wave, position, speed, n, unit);
    }
    return eightWide(mode, t, wave, position, speed, n, sink);
}

#else

int32_t interpolateEight(InterpolationMode, const ResamplerTables&, const int16_t*, uint64_t&, uint64_t, int32_t,
                         const Store&) {
    return 0;
}
int32_t interpolateEight(InterpolationMode, const ResamplerTables&, const int16_t*, uint64_t&, uint64_t, int32_t,
                         const Mix&) {
    return 0;
}

#endif

} // namespace vantor::kernels
