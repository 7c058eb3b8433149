/*
 * Checks the weight tables, the three interpolation functions and the quality switch of the
 * resampler. The edge test takes its spline weights from the same tables the first test verifies,
 * so a wrong table shows up there first. Apart from the weight sum, results are compared exactly,
 * because the arithmetic itself is the contract.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sampler/resampler.h"

namespace vantor {
namespace {

TEST(ResamplerTables, SplineWeightsSumToOneAndLinearIsTheFraction) {
    const ResamplerTables& t = resamplerTables();
    for (int i = 0; i < RESAMPLER_TABLE_LENGTH; ++i) {
        const float* w = t.spline[i];
        EXPECT_NEAR(double(w[0]) + w[1] + w[2] + w[3], 1.0, 1e-6) << i;
        EXPECT_EQ(t.linear[i], float(i / 2048.0)) << i;  // exactly: the linear kernels compute it so
    }
    EXPECT_EQ(t.spline[0][1], 1.0f);
    EXPECT_EQ(t.spline[0][0], 0.0f);
    EXPECT_EQ(t.spline[1024][0], float(-0.5 * 0.125 + 0.25 - 0.25));  // x = 0.5
}

TEST(Resampler, EdgeRules) {
    // The top 11 bits select the entry and the low 21 are dropped: 0x80000000 >> 21 is 1024, and
    // 0xFFFFFFFF gives 2047, never 2048.
    const uint32_t half = 0x80000000u;  // table index 1024
    const float* w = resamplerTables().spline[1024];
    struct Case {
        const char* what;
        float (*f)(float, float, float, float, uint32_t, uint64_t, uint64_t);
        uint32_t fraction;
        uint64_t position, length;
        float expected;
    };
    // Neighbours outside the length count as 0: linear at position 9 of 10 gives 20 + (0 - 20) *
    // 0.5 = 10.
    const Case cases[] = {
        {"none returns y0", interpolateNone, half, 5, 10, 20.0f},
        {"linear, fraction 0 is y0", interpolateLinear, 0, 5, 10, 20.0f},
        {"linear, top fraction bits", interpolateLinear, 0xFFFFFFFFu, 5, 10, 20.0f + 10.0f * (2047.0f / 2048.0f)},
        {"linear, last frame has no next", interpolateLinear, half, 9, 10, 20.0f + (0.0f - 20.0f) * 0.5f},
        {"spline inside", interpolateSpline, half, 5, 10, 10.0f * w[0] + 20.0f * w[1] + 30.0f * w[2] + 40.0f * w[3]},
        {"spline at 0 ignores the frame before", interpolateSpline, half, 0, 10,
         0.0f * w[0] + 20.0f * w[1] + 30.0f * w[2] + 40.0f * w[3]},
        {"spline one before the end", interpolateSpline, half, 8, 10,
         10.0f * w[0] + 20.0f * w[1] + 30.0f * w[2] + 0.0f * w[3]},
        {"spline at the last frame", interpolateSpline, half, 9, 10,
         10.0f * w[0] + 20.0f * w[1] + 0.0f * w[2] + 0.0f * w[3]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f(10.0f, 20.0f, 30.0f, 40.0f, c.fraction, c.position, c.length), c.expected) << c.what;
}

TEST(Resampler, SetQualityOutOfRangeKeepsTheFunction) {
    Resampler r;
    EXPECT_EQ(r.mode(), INTERPOLATION_NONE);
    r.setQuality(INTERPOLATION_LINEAR);
    // 7 is stored as the quality but selects no function, so linear stays active and halfway
    // between 20 and 30 is 25.
    r.setQuality(7);
    EXPECT_EQ(r.quality(), 7);
    EXPECT_EQ(r.mode(), INTERPOLATION_LINEAR);
    EXPECT_EQ(r.interpolate(0.0f, 20.0f, 30.0f, 0.0f, 0x80000000u, 5, 10), 25.0f);
}

} // namespace
} // namespace vantor
