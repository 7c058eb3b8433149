/*
 * Checks two effects that work on each sample by itself: one multiplies it by a gain, the other
 * replaces peaks beyond a threshold with a fixed level. Parameters arrive as tweak rows, and
 * constant blocks then show the result on both channels. Neither effect adds the +1.0 offset, so
 * expected outputs follow directly from the inputs.
 */
#include <gtest/gtest.h>

#include "machines/distortion.h"
#include "machines/gainer.h"
#include "machines/effect_rig.h"

namespace vantor {
namespace {

using test::EffectRig;

TEST(Gainer, GainTable) {
    struct Case {
        uint8_t command, parameter;
        int32_t gain;
        float output;  // for an input of 1000
    };
    // The two tweak bytes form one word, 0x0400 = 1024, and each unit is worth 0.0039062, slightly
    // under 1/256. 1024 therefore gives about 3.99995 rather than 4.
    const Case cases[] = {
        {0x00, 0x00, 0, 0.0f},
        {0x01, 0x00, 256, 1000.0f * 0.9999872f},  // unity is a little below 1
        {0x04, 0x00, 1024, 1000.0f * (1024.0f * 0.0039062f)},
    };
    for (const Case& c : cases) {
        EffectRig<Gainer> rig;
        EXPECT_EQ(rig.fx.wetLevel, 64);
        rig.tweak(Gainer::PARAM_GAIN, c.command, c.parameter);
        EXPECT_EQ(rig.fx.wetLevel, c.gain);
        const auto [l, r] = rig.run(test::constant(4, 1000.0f), test::constant(4, -1000.0f));
        EXPECT_FLOAT_EQ(l[3], c.output) << c.gain;
        EXPECT_FLOAT_EQ(r[3], -c.output) << c.gain;
    }
}

TEST(Gainer, IgnoresRowsThatAreNotEffectTweaks) {
    EffectRig<Gainer> rig;
    for (uint8_t note : {uint8_t{60}, NOTE_TWEAK, NOTE_OFF, NOTE_EMPTY}) {
        // The row is built by hand because tweak() always sends the effect-tweak note. Had any of
        // these been obeyed, the gain would be 1024.
        PatternEntry e{note, Gainer::PARAM_GAIN, 0, 0x04, 0x00};
        rig.fx.Tick(0, e);
    }
    EXPECT_EQ(rig.fx.wetLevel, 64);
}

TEST(Distortion, ClipsAgainstThresholdsAndClamps) {
    struct Case {
        int32_t posThreshold, posClamp, negThreshold, negClamp;
        float in, out;
    };
    // Thresholds and clamps count in steps of 128: 128 is 16384, 64 is 8192 and a clamp of 100 is
    // 12800. The positive pair acts above zero and the negative pair below.
    const Case cases[] = {
        {128, 128, 128, 128, 20000.0f, 16384.0f},   // hard clipping at half scale
        {128, 128, 128, 128, -20000.0f, -16384.0f},
        {128, 128, 128, 128, 16384.0f, 16384.0f},   // at the threshold is not beyond it
        {128, 128, 128, 128, -16000.0f, -16000.0f},
        {128, 0, 128, 0, 20000.0f, 0.0f},           // clamp 0 turns the peaks into silence
        {128, 0, 128, 0, -16385.0f, 0.0f},
        {64, 100, 128, 128, 8193.0f, 12800.0f},     // a clamp above its threshold lifts the peak
        {0, 128, 0, 128, 0.5f, 16384.0f},
        {0, 128, 0, 128, -0.5f, -16384.0f},
    };
    for (const Case& c : cases) {
        // All four values are set for each case, so no default takes part in the result.
        EffectRig<Distortion> rig;
        rig.tweak(Distortion::PARAM_POS_THRESHOLD, 0, static_cast<uint8_t>(c.posThreshold));
        rig.tweak(Distortion::PARAM_POS_CLAMP, 0, static_cast<uint8_t>(c.posClamp));
        rig.tweak(Distortion::PARAM_NEG_THRESHOLD, 0, static_cast<uint8_t>(c.negThreshold));
        rig.tweak(Distortion::PARAM_NEG_CLAMP, 0, static_cast<uint8_t>(c.negClamp));
        const auto [l, r] = rig.run(test::constant(2, c.in), test::constant(2, c.in));
        EXPECT_EQ(l[1], c.out) << c.in;
        EXPECT_EQ(r[1], c.out) << c.in;
    }
}

TEST(Distortion, TweaksTakeTheByteValueOnly) {
    EffectRig<Distortion> rig;
    rig.tweak(Distortion::PARAM_NEG_CLAMP, 0x01, 0x20);
    // Using both bytes would have stored 0x0120 = 288 instead of 32.
    EXPECT_EQ(rig.fx.negClamp, 0x20);
}

} // namespace
} // namespace vantor
