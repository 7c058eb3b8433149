/*
 * Checks an oscillator that multiplies its input by a sine whose amplitude is also its current
 * frequency. That frequency is the phase step per sample and glides from 1.0 towards a target, so
 * pitch and loudness fall together. Phase and frequency persist between blocks, which lets the
 * tests run many blocks to reach the end of a glide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "machines/effect_rig.h"
#include "machines/vantosc.h"

namespace vantor {
namespace {

using test::EffectRig;

// Largest magnitude of either sign; an empty block gives 0.
float peakOf(const std::vector<float>& v) {
    float peak = 0.0f;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    return peak;
}

TEST(VantOsc, ModulatesByTheCurrentPhaseStep) {
    EffectRig<VantOsc> rig;
    EXPECT_EQ(rig.fx.currentFrequency, 1.0f);
    const auto l = rig.run(test::constant(3, 1000.0f));
    // Sample 0 at phase 0; sample 1 at phase 1.0 with the frequency one glide step lower.
    const float f1 = 1.0f - 50 * 5e-6f;
    EXPECT_EQ(l[0], 0.0f);
    EXPECT_EQ(l[1], 1000.0f * (std::sin(1.0f) * f1));
}

TEST(VantOsc, AmplitudeShrinksFromOneToAnEighthAsThePitchGlides) {
    EffectRig<VantOsc> rig;
    EXPECT_GT(peakOf(rig.run(test::constant(16, 1000.0f))), 900.0f);
    // The way from 1.0 to 0.125 takes 0.875 / 0.00025 = 3500 steps, and 16 + 14 × 256 = 3600
    // samples have now run.
    for (int block = 0; block < 14; ++block) rig.run(test::constant(256, 1000.0f));  // 3500 steps of glide
    EXPECT_EQ(rig.fx.currentFrequency, 50 * 0.0025f);
    const float late = peakOf(rig.run(test::constant(256, 1000.0f)));
    EXPECT_LE(late, 125.0f);
    EXPECT_GT(late, 120.0f);
    EXPECT_EQ(rig.fx.currentFrequency, 50 * 0.0025f);
}

TEST(VantOsc, GlideSpeedZeroHoldsTheFrequency) {
    EffectRig<VantOsc> rig;
    rig.tweak(VantOsc::PARAM_GLIDE_SPEED, 0, 0);
    for (int block = 0; block < 20; ++block) rig.run(test::constant(256, 1000.0f));
    EXPECT_EQ(rig.fx.currentFrequency, 1.0f);
    // 5120 samples at a step of 1.0 would exceed 5000 radians, so this holds only if the phase is
    // wrapped at 2π.
    EXPECT_LE(rig.fx.oscillatorPhase(), 6.2831854820251465f);
}

TEST(VantOsc, GlidesUpToAHigherTarget) {
    EffectRig<VantOsc> rig;
    rig.tweak(VantOsc::PARAM_OSC_FREQUENCY, 0x03, 0xFF);  // byte value 255: target 0.6375
    rig.tweak(VantOsc::PARAM_GLIDE_SPEED, 0, 129);
    // Starting below the target makes the glide rise; it must stop exactly on 0.6375 and not step
    // past it.
    rig.fx.currentFrequency = 0.5f;
    rig.run(test::constant(256, 1000.0f));
    EXPECT_EQ(rig.fx.currentFrequency, 255 * 0.0025f);
}

} // namespace
} // namespace vantor
