/*
 * Drives the filter through tweak rows or direct field writes, then checks either the cutoff in
 * use for the block or the samples that come out. A tweak takes effect by itself, while a field
 * written directly needs recompute() before blockCutoff() reflects it. Inputs of 999 reach the
 * filter as 1000 because of the +1.0 offset. Each case builds its own rig, since filter memory and
 * LFO phase carry over from block to block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "machines/effect_math.h"
#include "machines/effect_rig.h"
#include "machines/filter_2p.h"

namespace vantor {
namespace {

using test::EffectRig;

TEST(Filter2p, CutoffIsLimitedToAHundredthFromEitherEnd) {
    struct Case {
        uint8_t cutoff;
        float f;
    };
    // The cutoff is the byte over 256: 192 gives 0.75, while 1 gives about 0.004 and 255 about
    // 0.996, which are pulled to 0.01 and 0.99.
    for (const Case c : {Case{0, 0.01f}, Case{1, 0.01f}, Case{128, 0.5f}, Case{192, 0.75f}, Case{255, 0.99f}}) {
        EffectRig<Filter2p> rig;
        rig.tweak(Filter2p::PARAM_CUTOFF, 0, c.cutoff);
        EXPECT_EQ(rig.fx.blockCutoff(0), c.f) << int{c.cutoff};
        EXPECT_EQ(rig.fx.blockCutoff(1), c.f) << int{c.cutoff};
    }
    EffectRig<Filter2p> rig;
    rig.fx.filterCutoff = 256;  // the dialog's top
    rig.fx.recompute();
    EXPECT_EQ(rig.fx.blockCutoff(0), 0.99f);
}

TEST(Filter2p, FirstSamplesPerResponseType) {
    // Cutoff 128 and resonance 128 after Init: f = g = 0.5, k = 0.5 × (1 + 1/0.5) = 1.5; x = 999 + 1.
    struct Case {
        uint8_t response;
        float first, second;
    };
    // The numbers fit two chained stages: the first goes to 500 and then 937.5, the second to 250
    // and then 593.75. Response 1 is the input less that result, 1000 − 250 = 750 and 1000 −
    // 593.75 = 406.25.
    for (const Case c : {Case{0, 250.0f, 593.75f}, Case{1, 750.0f, 406.25f}, Case{2, 0.0f, 0.0f}}) {
        EffectRig<Filter2p> rig;
        rig.tweak(Filter2p::PARAM_RESPONSE, 0, c.response);
        const auto [l, r] = rig.run(test::constant(2, 999.0f), test::constant(2, 999.0f));
        EXPECT_EQ(l[0], c.first) << int{c.response};
        EXPECT_EQ(l[1], c.second) << int{c.response};
        EXPECT_EQ(r[1], c.second) << int{c.response};
    }
}

TEST(Filter2p, ConstantInputSettles) {
    struct Case {
        uint8_t response;
        float settled;
    };
    for (const Case c : {Case{0, 1000.0f}, Case{1, 0.0f}}) {
        for (uint8_t cutoff : {uint8_t{20}, uint8_t{128}, uint8_t{250}}) {
            EffectRig<Filter2p> rig;
            rig.tweak(Filter2p::PARAM_RESPONSE, 0, c.response);
            rig.tweak(Filter2p::PARAM_CUTOFF, 0, cutoff);
            rig.tweak(Filter2p::PARAM_RESONANCE, 0, 64);
            std::vector<float> l;
            // Only the last of the 40 blocks is kept, after 10240 samples in which the start-up
            // swing dies away.
            for (int block = 0; block < 40; ++block) l = rig.run(test::constant(256, 999.0f));
            EXPECT_NEAR(l[255], c.settled, 0.01f) << int{c.response} << " cutoff " << int{cutoff};
        }
    }
}

TEST(Filter2p, LfoMovesTheCutoffOncePerBlockAndTheRightChannelIsShifted) {
    EffectRig<Filter2p> rig;
    rig.tweak(Filter2p::PARAM_LFO_SPEED, 0x80, 0x00);  // 32768
    // 64/256 swings the cutoff by 0.25 around 0.5, so the left channel starts at 0.5 with sin 0
    // and the right at 0.75.
    rig.tweak(Filter2p::PARAM_LFO_AMPLITUDE, 0, 64);
    rig.tweak(Filter2p::PARAM_LFO_PHASE, 0, 128);     // ≈ π/2
    EXPECT_EQ(rig.fx.blockCutoff(0), 0.5f);
    EXPECT_EQ(rig.fx.blockCutoff(1), 0.75f);
    float lowest = 1.0f, highest = 0.0f;
    for (int block = 0; block < 300; ++block) {
        rig.run(test::constant(256, 0.0f));
        lowest = std::min(lowest, rig.fx.blockCutoff(0));
        highest = std::max(highest, rig.fx.blockCutoff(0));
        ASSERT_LE(rig.fx.lfoPhaseNow(), TWO_PI);
    }
    // The LFO is sampled once a block and can step over its exact peak, hence the tolerance.
    EXPECT_NEAR(lowest, 0.25f, 0.003f);
    EXPECT_NEAR(highest, 0.75f, 0.003f);
}

TEST(Filter2p, ResponseTweakOfTwoSilences) {
    EffectRig<Filter2p> rig;
    rig.tweak(Filter2p::PARAM_RESPONSE, 0, 2);
    EXPECT_EQ(rig.fx.responseType, 2);
    const auto l = rig.run(test::constant(64, 12345.0f));
    for (float v : l) ASSERT_EQ(v, 0.0f);
}

} // namespace
} // namespace vantor
