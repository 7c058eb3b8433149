/*
 * Exercises the pass-through machine as the studio factory builds it, as a summing point in a
 * playing song, and muted. The two signal tests place the machine directly, wire constant
 * generators through it to machine 0, render one block of 64 samples and then read the machine's
 * own buffers and flags. Switches such as bypass, mute and autoStop are set before that render,
 * because its result is what they are judged by.
 */
#include <gtest/gtest.h>

#include "app/core/long_lived_objects.h"
#include "machines/dummy.h"
#include "support/test_song.h"

namespace vantor {
namespace {

TEST(Dummy, IsTheFactorysType255) {
    test::SongFixture f;
    f.factory = studioMachineFactory();
    ASSERT_TRUE(f.song->createMachine(MACHINE_DUMMY, 10, 20, nullptr));
    const Machine& d = *f.song->machines[1];
    EXPECT_EQ(d.type, MACHINE_DUMMY);
    EXPECT_EQ(d.mode, MODE_EFFECT);
    EXPECT_STREQ(d.name, "Dummy");
    EXPECT_STREQ(d.GetName(), "DummyPlug");
}

TEST(Dummy, OutputsTheExactSumOfItsInputsWhateverBypassSays) {
    for (const bool bypass : {false, true}) {
        test::SongFixture f;
        const int32_t a = f.addGenerator(1000.25f);
        const int32_t b = f.addGenerator(-234.5f);
        const int32_t d = f.song->placeMachine(std::make_unique<Dummy>(*f.song), 0, 0);
        ASSERT_TRUE(f.song->connect(a, d) && f.song->connect(b, d) && f.song->connect(d, 0));
        Machine& dummy = *f.song->machines[d];
        dummy.bypass = bypass;
        PatternEntry tweak{NOTE_TWEAK_EFFECT, 1, 0, 4, 0};
        dummy.Tick(0, tweak);  // ignored
        f.player->render(64);
        for (int n = 0; n < 64; ++n) {
            // The sum, 765.75, and both inputs are exact in binary floating point, so equality
            // needs no tolerance.
            EXPECT_EQ(dummy.leftBuffer()[n], 1000.25f - 234.5f);
            EXPECT_EQ(dummy.rightBuffer()[n], 1000.25f - 234.5f);
        }
        EXPECT_GT(dummy.vu, 0);
    }
}

TEST(Dummy, MutedOutputsSilenceAndAutoStopSendsAQuietOneToStandby) {
    test::SongFixture f;
    const int32_t a = f.addGenerator(1000.0f);
    const int32_t d = f.song->placeMachine(std::make_unique<Dummy>(*f.song), 0, 0);
    ASSERT_TRUE(f.song->connect(a, d) && f.song->connect(d, 0));
    Machine& dummy = *f.song->machines[d];
    dummy.mute = true;
    // Standby is expected only with this on.
    f.settings.autoStop = true;
    f.player->render(64);
    EXPECT_EQ(dummy.leftBuffer()[0], 0.0f);
    EXPECT_EQ(dummy.vu, 0);
    EXPECT_TRUE(dummy.standby);
}

} // namespace
} // namespace vantor
