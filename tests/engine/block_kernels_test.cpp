/*
 * Holds the block kernels to plain sample-by-sample loops over the same signals: output scaling
 * with falling peaks, absolute and signed block peaks, and the conversion of floats to 16-bit
 * samples. Each test runs twice, once with the kernel chosen for the processor and once with the
 * baseline forced, and both must give the reference result exactly. The signals are generated
 * afresh from a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/dsp/peaks.h"
#include "engine/player/recorded_samples.h"
#include "engine/dsp/fast_floor.h"
#include "engine/dsp/simd.h"

namespace vantor {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Signals that reach every rule of the falling peak: full-scale clipping, the floor at 9, NaN and infinity.
std::vector<std::vector<float>> signals(int32_t count) {
    std::vector<std::vector<float>> out;
    uint32_t seed = 12345;
    const auto random = [&seed](float range) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence well defined.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 up to 2, so after
        // subtracting 1 the result runs from -range up to just below range.
        return (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f) * range;
    };
    for (const float range : {40000.0f, 20000.0f, 12.0f}) {
        std::vector<float> s(count);
        for (float& v : s) v = random(range);
        out.push_back(s);
    }
    std::vector<float> special(count, 0.0f);
    // Mostly cycles through 9, 10 and 11, at and just above the floor. Where both conditions hold,
    // as at n = 38, NaN wins.
    for (int32_t n = 0; n < count; ++n) special[n] = (n % 7 == 3) ? NaN : (n % 11 == 5) ? INF : 9.0f + n % 3;
    out.push_back(special);
    out.push_back(std::vector<float>(count, 500.0f));
    std::vector<float> lateClip(count, 100.0f);
    // A single clip in the last sample, so a kernel that drops the end of a block is caught.
    lateClip[count - 1] = 33000.0f;
    out.push_back(lateClip);
    return out;
}

// Both builds of the kernels: the baseline and, on a processor that has it, the AVX2 one.
class BothKernels : public ::testing::TestWithParam<bool> {
protected:
    // The switch outlasts a test, so TearDown has to turn it off again for whatever runs next.
    void SetUp() override { simd::forceBaseline(GetParam()); }
    void TearDown() override { simd::forceBaseline(false); }
};

TEST_P(BothKernels, FallingPeaksMatchTheSampleBySampleMeter) {
    const float gain = 256 * 0.0039062f;
    // Small and odd counts leave remainders for kernels that take several samples at a time.
    for (const int32_t count : {1, 3, 4, 7, 9, 16, 100, 256})
        for (const std::vector<float>& left : signals(count))
            for (const std::vector<float>& right : signals(count))
                for (const float start : {1.0f, 9.0f, 9.5f, 700.0f, 32768.0f, 40000.0f, NaN}) {
                    bool clipRef = false;
                    // Only the left peak varies its start. The clip flag is shared, so a clip on
                    // either side sets it.
                    float refL = start, refR = 200.0f;
                    for (int32_t n = 0; n < count; ++n) {
                        refL = fallingPeakStep(refL, left[n] * gain, clipRef);
                        refR = fallingPeakStep(refR, right[n] * gain, clipRef);
                    }
                    FallingPeaks peaks{start, 200.0f, false};
                    std::vector<float> out(2 * count);
                    scaleToOutput(left.data(), right.data(), gain, count, out.data(), peaks);
                    // Compares bits, because NaN never equals itself and == would not tell -0.0
                    // from 0.0.
                    EXPECT_EQ(std::memcmp(&peaks.left, &refL, sizeof refL), 0) << count << " " << start;
                    EXPECT_EQ(std::memcmp(&peaks.right, &refR, sizeof refR), 0) << count << " " << start;
                    EXPECT_EQ(peaks.clipped, clipRef) << count << " " << start;
                    for (int32_t n = 0; n < count; ++n) {
                        const float l = left[n] * gain, r = right[n] * gain;
                        // The output is interleaved: left at 2n, right at 2n + 1.
                        ASSERT_EQ(std::memcmp(&out[2 * n], &l, sizeof l), 0);
                        ASSERT_EQ(std::memcmp(&out[2 * n + 1], &r, sizeof r), 0);
                    }
                }
}

TEST_P(BothKernels, BlockPeaksMatchTheStdMaxFold) {
    for (const int32_t count : {1, 5, 8, 13, 256})
        for (const std::vector<float>& left : signals(count))
            for (std::vector<float> right : signals(count)) {
                // Larger in magnitude than any finite sample in the signals, but negative: it must
                // count for the absolute peak and not for the signed one. The loop takes right by
                // value so that it can be changed.
                right[count / 2] = -50000.0f;
                float absolute = 0.0f, plain = 0.0f;
                for (int32_t n = 0; n < count; ++n) {
                    // The argument order decides what NaN does. std::max keeps its first argument
                    // unless the second is greater, so a NaN on the left hides the right sample as
                    // well, while a NaN on the right leaves the left one counting. Starting from 0
                    // also keeps the signed peak from going negative.
                    absolute = std::max(absolute, std::max(std::fabs(left[n]), std::fabs(right[n])));
                    plain = std::max(plain, std::max(left[n], right[n]));
                }
                EXPECT_EQ(absolutePeak(left.data(), right.data(), count), absolute) << count;
                EXPECT_EQ(signedPeak(left.data(), right.data(), count), plain) << count;
            }
}

TEST_P(BothKernels, RecordedSamplesMatchTheOneByOneConversion) {
    std::vector<float> in = {0.5f,    1.5f,     2.5f,      -0.5f,    -1.5f,    32766.5f, 32767.0f,  32767.2f,
                             32767.7f, 40000.0f, -32768.0f, -32768.3f, -40000.0f, NaN,      INF,       -INF,
                             1e-30f,   -1e-30f,  0.0f,      -0.0f,    12.25f,   -7.75f,   32766.49f, 3.0f,
                             3e9f,     -3e9f,    8388609.0f, -8388609.0f};
    for (const std::vector<float>& s : signals(37)) in.insert(in.end(), s.begin(), s.end());
    // Shifting the start changes the alignment of the input and which samples fall into the
    // remainder.
    for (int32_t offset : {0, 1, 3}) {
        const int32_t n = static_cast<int32_t>(in.size()) - offset;
        std::vector<int16_t> out(n);
        recordedSamples(in.data() + offset, out.data(), n);
        for (int32_t i = 0; i < n; ++i) {
            const float x = in[offset + i];
            // Limits are applied before the narrowing cast, so 40000 gives 32767 and does not
            // wrap. NaN fails both comparisons and goes through fastFloor.
            const int16_t expected = x > 32767.0f ? 32767 : x < -32768.0f ? -32768 : int16_t(fastFloor(x));
            ASSERT_EQ(out[i], expected) << x;
        }
    }
}

// The parameter is the value handed to forceBaseline, so true is named "Baseline" and false
// "Chosen".
INSTANTIATE_TEST_SUITE_P(EngineKernels, BothKernels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Baseline" : "Chosen"; });

} // namespace
} // namespace vantor
