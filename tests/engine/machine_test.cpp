/*
 * Builds small machine graphs, renders them in single requests through Player::work and checks
 * what is left in the buffers, meters and flags. Slot 0 holds the Master, and rendering pulls from
 * there back through the wires, so a machine works only if some path leads to slot 0. Output
 * passes the Master's gain of 256 * 0.0039062, which is slightly below 1, so expected values
 * repeat that product instead of the plain level. Metering and standby depend on the fixture's
 * autoStop setting, which tests set before they render.
 */
#include <gtest/gtest.h>

#include "engine/dsp/fast_floor.h"
#include "engine/song/master.h"
#include "support/test_song.h"

namespace vantor {
namespace {

using test::SongFixture;
using test::TestEffect;
using test::TestGenerator;

// A source whose level and standby state the test sets, untouched by metering.
class FixedSource final : public Machine {
public:
    FixedSource(Song& song, float level_, bool asleep)
        : Machine(song, MACHINE_SAMPLER, MODE_GENERATOR, "Fixed"), level(level_), sleeping(asleep) {}
    // Writes standby on each render, so the flag a reader sees after the pull is the one the test
    // chose, whatever it was before.
    void Work(int32_t count) override {
        for (int n = 0; n < count; ++n) left[n] = right[n] = level;
        standby = sleeping;
    }
    const char* GetName() const override { return "Fixed"; }
    float level;
    bool sleeping;
};

TEST(Machine, FastFloorRoundsXMinusAHalfToEven) {
    // Traced: 2.5 becomes 2.0 and gives 2, while 1.0 becomes 0.5, a tie that goes to the even 0.
    // 2.0 becomes 1.5 and goes up to 2. Odd whole numbers therefore drop by one and even ones
    // stay.
    const std::pair<float, int32_t> cases[] = {{1.5f, 1},  {2.5f, 2},  {0.5f, 0},    {1.0f, 0},    {2.0f, 2},
                                               {0.7f, 0},  {3.2f, 3},  {-0.5f, -1},  {-1.2f, -2},  {32768.0f, 32768},
                                               {7.99f, 7}, {8.0f, 8}};
    for (const auto& [x, expected] : cases) EXPECT_EQ(fastFloor(x), expected) << x;
}

TEST(Machine, SetPanIsALinearBalanceWithBothSidesFullInTheCentre) {
    struct Case {
        int32_t pan, stored;
        float left, right;
    };
    // Pan is held to 0..128 with 64 as the centre. Only the side turned away from is reduced: at
    // 32 the right gain is 32 / 64 = 0.5, at 96 the left gain is (128 - 96) / 64 = 0.5.
    for (const Case c : {Case{-5, 0, 1.0f, 0.0f}, Case{200, 128, 0.0f, 1.0f}, Case{32, 32, 1.0f, 0.5f},
                         Case{96, 96, 0.5f, 1.0f}, Case{64, 64, 1.0f, 1.0f}}) {
        SongFixture f;
        Machine& m = *f.song->machines[f.addGenerator()];
        m.SetPan(c.pan);
        EXPECT_EQ(m.pan, c.stored) << c.pan;
        EXPECT_EQ(m.panLeft, c.left) << c.pan;
        EXPECT_EQ(m.panRight, c.right) << c.pan;
    }
}

TEST(Machine, SetWireVolumeScalesBetweenKinds) {
    struct Case {
        bool sourceVst, destinationVst;
        float volume;
    };
    // Volume 128 is 128 / 256 = 0.5. Samples going from a native machine to a VST one are also
    // divided by 32768, and multiplied by it the other way, because the two kinds use different
    // full-scale levels.
    for (const Case c : {Case{false, false, 0.5f}, Case{false, true, 0.5f / 32768.0f},
                         Case{true, false, 0.5f * 32768.0f}}) {
        SongFixture f;
        Song& s = *f.song;
        const int32_t src = f.addEffect(), dst = f.addEffect();
        for (auto [slot, vst] : {std::pair{src, c.sourceVst}, std::pair{dst, c.destinationVst}}) {
            if (!vst) continue;
            s.machines[slot]->type = MACHINE_VST_EFFECT;
            s.machines[slot]->wireScale = 1.0f;
        }
        ASSERT_TRUE(s.connect(src, dst));
        s.machines[src]->SetWireVolume(src, 0, 128);
        // The gain is kept at the receiving end. The first wire into a machine takes input slot
        // 11, although it is wire 0 of its source.
        EXPECT_FLOAT_EQ(s.machines[dst]->inputVolume[11], c.volume);
        s.machines[src]->SetWireVolume(src, 1, 0);  // unconnected slot: nothing
        s.machines[src]->SetWireVolume(src, 12, 0);
        EXPECT_FLOAT_EQ(s.machines[dst]->inputVolume[11], c.volume);
    }
}

TEST(Machine, AGeneratorOnTwoPathsRendersOncePerChunk) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t g = f.addGenerator(100.0f), a = f.addEffect(), b = f.addEffect();
    ASSERT_TRUE(s.connect(g, a) && s.connect(g, b) && s.connect(a, 0) && s.connect(b, 0));
    int32_t frames = 256;
    const float* out = Player::work(f.player.get(), frames);
    EXPECT_EQ(f.at<TestGenerator>(g).works, 1);
    EXPECT_EQ(f.at<TestEffect>(a).works, 1);
    // Both effects pass on the same 100, so the Master mixes 200. A second render of the generator
    // within the chunk would raise works to 2.
    EXPECT_EQ(out[0], 200.0f * (256 * 0.0039062f));
}

TEST(Machine, AMachineWithNoPathToTheMasterIsClearedButNotRendered) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    TestGenerator& gen = f.at<TestGenerator>(g);
    // Marks left behind on purpose: the buffer must be cleared and the CPU figure must change
    // although Work never runs.
    gen.left[0] = 5.0f;
    gen.cpu = 99;
    int32_t frames = 64;
    Player::work(f.player.get(), frames);
    EXPECT_EQ(gen.works, 0);
    EXPECT_EQ(gen.left[0], 0.0f);
    EXPECT_LT(gen.cpu, 99);
}

TEST(Machine, CpuFiguresAreMeasuredOnlyWhileMetering) {
    SongFixture f;
    const int32_t g = f.addGenerator(100.0f);
    ASSERT_TRUE(f.song->connect(g, 0));
    for (const bool metering : {false, true}) {
        f.song->cpuMetering = metering;
        // No measurement gives -1, so a total that is still negative shows that nothing was
        // stored.
        f.song->cpuTotal = -1;
        f.song->machines[0]->cpu = -1;
        int32_t frames = 64;
        Player::work(f.player.get(), frames);
        EXPECT_EQ(f.song->cpuTotal >= 0, metering);
        EXPECT_GE(f.song->machines[0]->cpu, 0);  // PreWork stores, whether it measures or not
    }
}

TEST(Machine, QuietMachinesEnterStandbyWithAutoStop) {
    SongFixture f;
    f.settings.autoStop = true;
    Song& s = *f.song;
    // The two levels lie on either side of the quiet limit. With auto-stop on, the meter shows the
    // level itself, 8, with no deduction for the 32 frames of the chunk.
    const int32_t quiet = f.addGenerator(7.0f), loud = f.addGenerator(8.0f);
    ASSERT_TRUE(s.connect(quiet, 0) && s.connect(loud, 0));
    int32_t frames = 32;
    Player::work(f.player.get(), frames);
    EXPECT_TRUE(s.machines[quiet]->standby);
    EXPECT_EQ(s.machines[quiet]->vu, 0);
    EXPECT_FALSE(s.machines[loud]->standby);
    EXPECT_EQ(s.machines[loud]->vu, 8) << "fastFloor(8.0) rounds 7.5 to even";
    f.at<TestGenerator>(quiet).level = 1000.0f;
    Player::work(f.player.get(), frames);
    EXPECT_FALSE(s.machines[quiet]->standby) << "a generator wakes itself when loud";

    // Put to sleep by hand, since the loud chunk has just woken it and setAutoStop needs something
    // to undo.
    s.machines[quiet]->standby = true;
    s.setAutoStop(false);
    EXPECT_FALSE(f.settings.autoStop);
    EXPECT_FALSE(s.machines[quiet]->standby) << "switching auto-stop off wakes every machine";
}

TEST(Machine, ASleepingEffectWakesAtItsFirstAwakeInputAndSkipsTheOnesBefore) {
    SongFixture f;
    f.settings.autoStop = true;
    Song& s = *f.song;
    // Input slots fill from 11 downwards and are mixed upwards, so the order of the connect calls
    // decides this test. Slot 10 finds the effect still asleep and is skipped; slot 11 wakes it
    // and is mixed. The result is 1000, not 1100. Swapping the two connects would put the sleeping
    // source after the wake-up.
    const int32_t awake = s.placeMachine(std::make_unique<FixedSource>(s, 1000.0f, false), 0, 0);
    const int32_t asleep = s.placeMachine(std::make_unique<FixedSource>(s, 100.0f, true), 0, 0);
    const int32_t fx = f.addEffect();
    ASSERT_TRUE(s.connect(awake, fx));   // input slot 11, mixed last
    ASSERT_TRUE(s.connect(asleep, fx));  // input slot 10, mixed first
    ASSERT_TRUE(s.connect(fx, 0));
    s.machines[fx]->standby = true;
    int32_t frames = 16;
    Player::work(f.player.get(), frames);
    EXPECT_FALSE(s.machines[fx]->standby);
    EXPECT_EQ(s.machines[fx]->left[0], 1000.0f);
}

TEST(Machine, MeterFallsByTheChunkLengthWithoutAutoStop) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t g = f.addGenerator(1000.0f);
    ASSERT_TRUE(s.connect(g, 0));
    int32_t frames = 100;
    Player::work(f.player.get(), frames);
    // The fall is one unit per frame: 1000 - 100 = 900, then a silent chunk takes it to 800.
    // Silence alone does not cause standby while auto-stop is off.
    EXPECT_EQ(s.machines[g]->vu, 1000 - 100);
    f.at<TestGenerator>(g).level = 0.0f;
    Player::work(f.player.get(), frames);
    EXPECT_EQ(s.machines[g]->vu, 800);
    EXPECT_FALSE(s.machines[g]->standby);
}

TEST(Machine, MutedMachinesPullTheirInputsButStaySilent) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t g = f.addGenerator(), fx = f.addEffect();
    ASSERT_TRUE(s.connect(g, fx) && s.connect(fx, 0));
    s.machines[fx]->mute = true;
    int32_t frames = 8;
    const float* out = Player::work(f.player.get(), frames);
    // The generator behind the mute still renders, so its state moves on while nothing is heard.
    EXPECT_EQ(f.at<TestGenerator>(g).works, 1);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(Master, PeaksFollowPositiveOutputAndFallByEight) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t g = f.addGenerator(1000.0f);
    ASSERT_TRUE(s.connect(g, 0));
    int32_t frames = 50;
    const float* out = Player::work(f.player.get(), frames);
    // About 999.987. The peak takes this value and then falls by 8 within the same chunk. The step
    // is 8 per chunk whatever its length, unlike the machine meter, which falls by the number of
    // frames.
    const float v = 1000.0f * (256 * 0.0039062f);
    EXPECT_EQ(out[0], v);
    EXPECT_LT(out[0], 1000.0f);
    const Master& m = f.at<Master>(0);
    EXPECT_EQ(m.peakLeft, v - 8.0f);
    EXPECT_EQ(m.vuLeft, fastFloor(v - 8.0f));
    EXPECT_FALSE(m.clipped);
    s.machines[0]->dryLevel = 128;
    out = Player::work(f.player.get(), frames);
    EXPECT_EQ(out[1], 1000.0f * (128 * 0.0039062f));
}

TEST(Master, AboveFullScaleClipsThePeakAndSetsTheFlag) {
    SongFixture f;
    Song& s = *f.song;
    const int32_t g = f.addGenerator(40000.0f);
    ASSERT_TRUE(s.connect(g, 0));
    int32_t frames = 1;
    const float* out = Player::work(f.player.get(), frames);
    EXPECT_GT(out[0], 32768.0f) << "the Master does not limit";
    const Master& m = f.at<Master>(0);
    EXPECT_TRUE(m.clipped);
    // A clipped chunk leaves the peak at exactly 32768, without the fall of 8. The next, silent
    // chunk brings it to 32760, even though it is one frame long.
    EXPECT_EQ(m.peakLeft, 32768.0f);
    f.at<TestGenerator>(g).level = 0.0f;
    Player::work(f.player.get(), frames);
    EXPECT_EQ(m.peakLeft, 32760.0f);
    EXPECT_TRUE(m.clipped) << "stays until the user clears it";
}

} // namespace
} // namespace vantor
