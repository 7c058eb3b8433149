/*
 * Checks the Delay effect sample by sample, mostly with the dry level at zero so that the output
 * is the echo alone. Settings arrive either as tweak rows, two bytes forming one word, or through
 * setTimes; the rig then runs blocks through the effect and returns its output. Positions and line
 * contents carry over from one run to the next, and several tests build on that to follow an echo
 * across blocks. An input of -1 stands for silence, because the effect adds 1 before storing.
 */
#include <gtest/gtest.h>

#include "machines/delay.h"
#include "machines/effect_math.h"
#include "machines/effect_rig.h"

namespace vantor {
namespace {

using test::EffectRig;

// A Delay with only its wet output at unity, so the output is exactly wet × the delayed sample.
struct WetDelay : EffectRig<Delay> {
    WetDelay() {
        tweak(Delay::PARAM_DRY, 0x00, 100);  // word − 100 = 0
        tweak(Delay::PARAM_WET, 0x01, 100);  // 356 − 100 = 256
    }
    const float wet = levelGain(256);
};

// The write position starts on the last index, so the first sample wraps round and lands on
// position 0. The read position trails it by the delay: 65535 - 11050 = 54485.
TEST(Delay, InitDefaults) {
    EffectRig<Delay> rig;
    EXPECT_EQ(rig.fx.delayLeft, 11050);
    EXPECT_EQ(rig.fx.delayRight, 11050);
    EXPECT_EQ(rig.fx.feedbackLeft, 50);
    EXPECT_EQ(rig.fx.feedbackRight, 50);
    EXPECT_EQ(rig.fx.dryLevel, 256);
    EXPECT_EQ(rig.fx.wetLevel, 64);
    EXPECT_EQ(rig.fx.writeIndex(0), 65535);
    EXPECT_EQ(rig.fx.readIndex(0), 65535 - 11050);
}

TEST(Delay, EchoesOneSampleLater) {
    WetDelay rig;
    rig.tweak(Delay::PARAM_DELAY_LEFT, 0, 1);
    const auto [l, r] = rig.run(test::impulse(4, 1000.0f), test::constant(4, 999.0f));
    // The line takes x = input + 1; each sample echoes the one before, plus half of its own echo.
    EXPECT_EQ(l[0], 0.0f);
    EXPECT_EQ(l[1], rig.wet * 1001.0f);
    EXPECT_EQ(l[2], rig.wet * 500.5f);
    EXPECT_EQ(l[3], rig.wet * 250.25f);
    EXPECT_EQ(r[3], 0.0f);  // the right channel still waits 11050 samples
}

// 257 blocks of 256 make 65792 samples, just enough to pass the echo at 65535 and see the silence
// after it.
TEST(Delay, EchoesAfterTheLongestTime) {
    WetDelay rig;
    rig.tweak(Delay::PARAM_DELAY_LEFT, 0xFF, 0xFF);
    EXPECT_EQ(rig.fx.delayLeft, 65535);
    std::vector<float> out;
    for (int block = 0; block < 257; ++block) {
        const auto l = rig.run(block == 0 ? test::impulse(256, 1000.0f) : test::constant(256, -1.0f));
        out.insert(out.end(), l.begin(), l.end());
    }
    for (int n = 0; n < 65535; ++n) ASSERT_EQ(out[n], 0.0f) << n;
    EXPECT_EQ(out[65535], rig.wet * 1001.0f);
    EXPECT_EQ(out[65536], 0.0f);
}

TEST(Delay, FeedbackOfAHundredSustains) {
    // At 100 each echo returns at full strength; at -100 it also changes sign, so the echoes at
    // 10, 20 and 30 are plus, minus, plus.
    for (int32_t feedback : {100, -100}) {
        WetDelay rig;
        rig.fx.setTimes(10, 0, feedback, 0);
        std::vector<float> out;
        for (int block = 0; block < 3; ++block) {
            const auto l = rig.run(block == 0 ? test::impulse(256, 1000.0f) : test::constant(256, -1.0f));
            out.insert(out.end(), l.begin(), l.end());
        }
        float sign = 1.0f;
        for (int n = 10; n < 768; n += 10) {
            ASSERT_EQ(out[n], sign * rig.wet * 1001.0f) << feedback << " at " << n;
            ASSERT_EQ(out[n - 1], 0.0f);
            if (feedback < 0) sign = -sign;
        }
    }
}

// Zero means "keep the current value" for times and feedback, in setTimes as well as in tweak
// rows.
TEST(Delay, ZeroArgumentsLeaveValuesUnchanged) {
    EffectRig<Delay> rig;
    rig.fx.setTimes(300, 400, -20, 30);
    rig.fx.setTimes(0, 0, 0, 0);
    rig.tweak(Delay::PARAM_FEEDBACK_LEFT, 0, 0);
    rig.tweak(Delay::PARAM_DELAY_RIGHT, 0, 0);
    EXPECT_EQ(rig.fx.delayLeft, 300);
    EXPECT_EQ(rig.fx.delayRight, 400);
    EXPECT_EQ(rig.fx.feedbackLeft, -20);
    EXPECT_EQ(rig.fx.feedbackRight, 30);
}

TEST(Delay, OnlyAChangedTimeRestartsThePositionsAndTheLineKeepsItsContents) {
    WetDelay rig;
    rig.tweak(Delay::PARAM_DELAY_LEFT, 0, 100);
    rig.run(test::constant(256, 999.0f));  // positions 0..255 hold 1000, from 100 on plus half the echo
    const int32_t write = rig.fx.writeIndex(0);
    const int32_t read = rig.fx.readIndex(0);
    EXPECT_EQ(write, 255);

    rig.fx.setTimes(100, 0, 0, 0);
    EXPECT_EQ(rig.fx.writeIndex(0), write);
    EXPECT_EQ(rig.fx.readIndex(0), read);

    // The position restarts at 99 and moves on before reading. Position 100 holds 1000 plus half
    // of the 1000 stored at position 0, hence 1500; a cleared line would give 0.
    rig.fx.setTimes(65436, 0, 0, 0);  // the next read lands on position 100
    EXPECT_EQ(rig.fx.writeIndex(0), 65535);
    EXPECT_EQ(rig.fx.readIndex(0), 65535 - 65436);
    const auto l = rig.run(test::constant(2, -1.0f));
    EXPECT_EQ(l[0], rig.wet * 1500.0f);
    EXPECT_EQ(l[1], rig.wet * 1500.0f);
}

TEST(Delay, TimesAreLimitedToTheLine) {
    struct Case {
        int32_t requested, kept;
    };
    // Zero is absent here because it leaves the time unchanged instead of being limited.
    for (const Case c : {Case{66150, 65535}, Case{-5, 1}, Case{INT32_MIN, 1}, Case{INT32_MAX, 65535}}) {
        EffectRig<Delay> rig;
        rig.fx.setTimes(c.requested, c.requested, 0, 0);
        EXPECT_EQ(rig.fx.delayLeft, c.kept) << c.requested;
        EXPECT_EQ(rig.fx.readIndex(1), 65535 - c.kept) << c.requested;
        // Runs a block with the limited times, so the line is also read and written at both
        // extremes.
        rig.run(test::constant(256, 100.0f));
    }
}

TEST(Delay, LevelsTakeWordValueMinusAHundred) {
    EffectRig<Delay> rig;
    rig.tweak(Delay::PARAM_DRY, 0x00, 0x00);
    // 0x012C is 300, which gives 200; the zero word above gives -100, the lowest level a word can
    // express.
    rig.tweak(Delay::PARAM_WET, 0x01, 0x2C);
    EXPECT_EQ(rig.fx.dryLevel, -100);
    EXPECT_EQ(rig.fx.wetLevel, 200);
}

TEST(Delay, BypassFreezesAPendingEcho) {
    WetDelay rig;
    rig.tweak(Delay::PARAM_DELAY_LEFT, 0, 10);
    rig.run(test::impulse(5, 1000.0f));
    rig.fx.bypass = true;
    // A bypassed block neither moves the positions nor writes to the line. Samples 0 to 4 ran
    // before it and 5 to 10 run after it.
    rig.run(test::constant(256, -1.0f));
    rig.fx.bypass = false;
    const auto l = rig.run(test::constant(6, -1.0f));
    EXPECT_EQ(l[4], 0.0f);
    EXPECT_EQ(l[5], rig.wet * 1001.0f);  // sample 10, counting only processed samples
}

} // namespace
} // namespace vantor
