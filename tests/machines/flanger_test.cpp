/*
 * Checks how the flanger turns presets, tweaks and file records into a delay per channel, and what
 * its delay line then puts out. The delay for a block is the centre delay plus a sine sweep, with
 * the right channel's sine shifted by lfoPhase, where 512 stands for a full turn. Presets, tweaks
 * and loading refresh the derived values themselves; tests that write fields directly call
 * recompute() or follow with a tweak. Each run() also advances the LFO, so a block's delay has to
 * be read before running it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "machines/effect_math.h"
#include "machines/effect_rig.h"
#include "machines/flanger.h"

namespace vantor {
namespace {

using test::EffectRig;

TEST(Flanger, InitIsTheDefaultPresetAndPresetsSetEveryParameter) {
    EffectRig<Flanger> rig;
    Flanger& fx = rig.fx;
    EXPECT_EQ(fx.flangerDelay, 75);
    EXPECT_EQ(fx.amplitude, 246);
    EXPECT_EQ(fx.lfoSpeed, 3748);
    EXPECT_EQ(fx.feedbackLeft, 65);
    EXPECT_EQ(fx.lfoPhase, 32);
    EXPECT_EQ(fx.feedbackRight, 49);
    EXPECT_EQ(fx.dryLevel, 256);
    EXPECT_EQ(fx.wetLevel, 256);
    fx.applyPreset(1);
    EXPECT_STREQ(Flanger::PRESET_NAMES[1], "Chorus 1");
    EXPECT_EQ(fx.flangerDelay, 227);
    EXPECT_EQ(fx.lfoSpeed, 23543);
    EXPECT_EQ(fx.lfoPhase, 112);
    EXPECT_EQ(fx.feedbackLeft, 28);
    EXPECT_EQ(fx.feedbackRight, -24);
    EXPECT_EQ(fx.dryLevel, 236);
    fx.applyPreset(2);
    EXPECT_EQ(fx.flangerDelay, 325);
    EXPECT_EQ(fx.amplitude, 100);
    EXPECT_EQ(fx.dryLevel, 144);
    // At phase 0 the sine is 0, so the left delay equals the centre whatever the amplitude.
    EXPECT_EQ(fx.blockDelay(0), 325);  // recomputed; LFO phase 0
}

TEST(Flanger, TweakValueRules) {
    EffectRig<Flanger> rig;
    // Delay and LFO speed use both bytes, 0x0102 = 258, while amplitude, phase and feedback take
    // the low byte only: 0x0180 gives 128. Feedback is stored less 100, so 0 means −100 and 200
    // means 100. The levels are the full word less 256, so 0x01FF gives 255.
    rig.tweak(Flanger::PARAM_DELAY, 0x01, 0x02);
    rig.tweak(Flanger::PARAM_AMPLITUDE, 0x01, 0x80);
    rig.tweak(Flanger::PARAM_LFO_SPEED, 0x7F, 0xFF);
    rig.tweak(Flanger::PARAM_FEEDBACK_LEFT, 0x05, 0);
    rig.tweak(Flanger::PARAM_LFO_PHASE, 0, 200);
    rig.tweak(Flanger::PARAM_FEEDBACK_RIGHT, 0, 200);
    rig.tweak(Flanger::PARAM_WET, 0, 0);
    rig.tweak(Flanger::PARAM_DRY, 0x01, 0xFF);
    EXPECT_EQ(rig.fx.flangerDelay, 258);
    EXPECT_EQ(rig.fx.amplitude, 128);
    EXPECT_EQ(rig.fx.lfoSpeed, 32767);
    EXPECT_EQ(rig.fx.feedbackLeft, -100);
    EXPECT_EQ(rig.fx.lfoPhase, 200);
    EXPECT_EQ(rig.fx.feedbackRight, 100);
    EXPECT_EQ(rig.fx.wetLevel, -256);
    EXPECT_EQ(rig.fx.dryLevel, 255);
}

TEST(Flanger, FullAmplitudeSweepsBetweenOneAndTwiceTheDelayLessOne) {
    EffectRig<Flanger> rig;
    rig.tweak(Flanger::PARAM_DELAY, 0, 100);
    // A tweak carries one byte for the amplitude and stops at 255, so the full 256 has to be
    // written directly.
    rig.fx.amplitude = 256;  // as the dialog sets it
    struct Case {
        int32_t phase;  // right channel offset: 128 ≈ π/2, 384 ≈ 3π/2
        int32_t delay;
    };
    // The depth is the centre less one, 99 here, giving 100 + 99 = 199 at the top and 100 − 99 = 1
    // at the bottom. The delay thus never falls to 0.
    for (const Case c : {Case{0, 100}, Case{128, 199}, Case{384, 1}}) {
        rig.fx.lfoPhase = c.phase;
        rig.fx.recompute();
        EXPECT_EQ(rig.fx.blockDelay(1), c.delay) << c.phase;
    }
    // A tweak of the centre delay recomputes the depth.
    rig.fx.lfoPhase = 128;
    rig.tweak(Flanger::PARAM_DELAY, 0, 50);
    // Centre 50 has depth 49, so the peak is 99; keeping the old depth of 99 would give 149.
    EXPECT_EQ(rig.fx.blockDelay(1), 99);
}

TEST(Flanger, EchoesAtTheBlockDelay) {
    EffectRig<Flanger> rig;
    rig.tweak(Flanger::PARAM_DELAY, 0, 5);
    // Without a sweep the delay stays at exactly 5 samples.
    rig.tweak(Flanger::PARAM_AMPLITUDE, 0, 0);
    rig.tweak(Flanger::PARAM_FEEDBACK_LEFT, 0, 100);   // 0 %
    rig.tweak(Flanger::PARAM_FEEDBACK_RIGHT, 0, 150);  // 50 %
    // Stored as −256, which mutes the direct signal, so sample 0 is expected to be 0.
    rig.tweak(Flanger::PARAM_DRY, 0, 0);
    rig.tweak(Flanger::PARAM_WET, 0x02, 0x00);  // 256
    const float wet = levelGain(256);
    const auto [l, r] = rig.run(test::impulse(16, 1000.0f), test::impulse(16, 1000.0f));
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(l[n], n == 5 ? wet * 1001.0f : 0.0f) << n;
        // The impulse enters the line as 1001 with its offset; 50 % feedback halves it on each
        // pass, at samples 5, 10 and 15.
        EXPECT_EQ(r[n], n == 5 ? wet * 1001.0f : n == 10 ? wet * 500.5f : n == 15 ? wet * 250.25f : 0.0f) << n;
    }
}

TEST(Flanger, OppositePhaseSweepsTheChannelsInOppositeDirections) {
    EffectRig<Flanger> rig;
    rig.tweak(Flanger::PARAM_DELAY, 0, 100);
    rig.fx.amplitude = 256;
    rig.fx.lfoPhase = 256;  // π
    rig.fx.lfoSpeed = 32768;
    rig.fx.recompute();
    int32_t lowest = 1000, highest = 0;
    for (int block = 0; block < 300; ++block) {
        const int32_t dl = rig.fx.blockDelay(0);
        const int32_t dr = rig.fx.blockDelay(1);
        // One channel is at 100 + 99·s while the other is at 100 − 99·s, so they sum to 200 apart
        // from the conversion to whole samples.
        ASSERT_NEAR(dl + dr, 200, 2) << block;
        lowest = std::min(lowest, dl);
        highest = std::max(highest, dl);
        rig.run(test::constant(256, 0.0f));
        ASSERT_GE(rig.fx.lfoPhaseNow(), 0.0f);
        ASSERT_LE(rig.fx.lfoPhaseNow(), TWO_PI);
    }
    EXPECT_LE(lowest, 2);
    EXPECT_GE(highest, 198);
}

TEST(Flanger, CentreDelayFromAFileStaysInsideTheLine) {
    struct Case {
        int32_t stored, kept;
    };
    for (const Case c : {Case{-7, 1}, Case{0, 1}, Case{1000000000, 65535}, Case{INT32_MIN, 1}}) {
        EffectRig<Flanger> rig;
        // Patching a record the effect wrote itself keeps every other field valid, so only the two
        // altered values are under test.
        auto record = test::savedRecord(rig.fx);
        test::putI32(record, test::RECORD_TEN + 0, c.stored);
        test::putI32(record, test::RECORD_TEN + 7 * 4, INT32_MAX);  // amplitude
        EXPECT_TRUE(test::loadRecord(rig.fx, record));
        EXPECT_EQ(rig.fx.flangerDelay, c.kept) << c.stored;
        rig.run(test::constant(256, 100.0f));  // no index leaves the line
    }
}

} // namespace
} // namespace vantor
