// What every built-in effect shares: the Work frame, tweak-row parsing and the stored record.
#include <gtest/gtest.h>

#include <functional>

#include "app/core/long_lived_objects.h"
#include "machines/builtin_effects.h"
#include "machines/effect_rig.h"

namespace vantor {
namespace {

// The tests below loop over this list. A type added here also needs its parameter count in `known`
// and a case in setEveryParameter; without the case, the round trip would still pass while
// checking just the two levels.
const int32_t EFFECT_TYPES[] = {MACHINE_VANTOSC, MACHINE_DISTORTION, MACHINE_DELAY,
                                MACHINE_FILTER_2P, MACHINE_GAINER, MACHINE_FLANGER};

// A song with the studio's machine types: a generator of constant level wired into one effect.
struct EffectInSong {
    // The factory is set before createMachine, which needs it to build the type. The new machine's
    // slot is read from selectedMachine. The effect is not connected to machine 0, since render()
    // drives it without the player.
    explicit EffectInSong(int32_t type) {
        f.factory = studioMachineFactory();
        generator = f.addGenerator(1000.0f);
        EXPECT_TRUE(f.song->createMachine(type, 0, 0, nullptr));
        slot = f.song->selectedMachine;
        EXPECT_TRUE(f.song->connect(generator, slot));
    }
    BuiltinEffect& fx() { return f.at<BuiltinEffect>(slot); }
    // Runs one block by hand. The generator's Work is not called here: the effect pulls its input
    // itself, which the mute test confirms through the generator's `works` count.
    void render(int32_t count) {
        f.song->machines[generator]->PreWork(count);
        fx().PreWork(count);
        fx().Work(count);
    }
    test::SongFixture f;
    int32_t generator;
    int32_t slot;
};

TEST(BuiltinEffects, NamesAndModes) {
    struct Case {
        int32_t type;
        const char* instance;
        const char* name;
    };
    const Case cases[] = {{MACHINE_VANTOSC, "Vantosc", "VantOsc AM"}, {MACHINE_DISTORTION, "Distortion", "Distortion"},
                          {MACHINE_DELAY, "Delay", "Ruviv Delay"},    {MACHINE_FILTER_2P, "2p Filter", "2p Filter"},
                          {MACHINE_GAINER, "Gainer", "Gainer"},       {MACHINE_FLANGER, "Flanger", "Flanger"}};
    for (const Case& c : cases) {
        EffectInSong s(c.type);
        EXPECT_EQ(s.fx().type, c.type);
        EXPECT_EQ(s.fx().mode, MODE_EFFECT);
        EXPECT_STREQ(s.fx().name, c.instance);
        EXPECT_STREQ(s.fx().GetName(), c.name);
    }
}

TEST(BuiltinEffects, BypassPassesTheInputAndLeavesTheMeter) {
    for (int32_t type : EFFECT_TYPES) {
        EffectInSong s(type);
        s.fx().bypass = true;
        // An arbitrary marker: if bypass updated the meter, 77 would be overwritten.
        s.fx().vu = 77;
        s.render(64);
        for (int n = 0; n < 64; ++n) {
            ASSERT_EQ(s.fx().left[n], 1000.0f) << type;
            ASSERT_EQ(s.fx().right[n], 1000.0f) << type;
        }
        EXPECT_EQ(s.fx().vu, 77) << type;
    }
}

TEST(BuiltinEffects, MuteGivesSilenceAndStillPullsTheInputs) {
    for (int32_t type : EFFECT_TYPES) {
        EffectInSong s(type);
        s.fx().mute = true;
        s.render(64);
        for (int n = 0; n < 64; ++n) ASSERT_EQ(s.fx().left[n], 0.0f) << type;
        // One block must pull the generator exactly once, even though the muted output discards
        // what it made.
        EXPECT_EQ(s.f.at<test::TestGenerator>(s.generator).works, 1) << type;
    }
}

TEST(BuiltinEffects, QuietOutputEntersStandbyAndOnlyAnAwakeInputLeavesIt) {
    for (int32_t type : EFFECT_TYPES) {
        EffectInSong s(type);
        s.f.settings.autoStop = true;
        auto& generator = s.f.at<test::TestGenerator>(s.generator);
        generator.level = 0.0f;
        s.render(64);
        EXPECT_TRUE(s.fx().standby) << type;
        EXPECT_EQ(s.fx().vu, 0) << type;
        // This second block starts in standby with the input still silent, so it must neither wake
        // the effect nor write anything but zeros.
        s.render(64);
        EXPECT_TRUE(s.fx().standby) << type;
        for (int n = 0; n < 64; ++n) ASSERT_EQ(s.fx().left[n], 0.0f) << type;  // not even the +1 offset
        generator.level = 1000.0f;
        s.render(64);
        EXPECT_FALSE(s.fx().standby) << type;
        EXPECT_GE(s.fx().vu, 8) << type;
    }
}

TEST(BuiltinEffects, UnknownParameterNumbersAndOtherNotesChangeNothing) {
    for (int32_t type : EFFECT_TYPES) {
        EffectInSong s(type);
        // The saved record serves as a snapshot, so a change to state that is not stored would go
        // unnoticed here.
        const auto before = test::savedRecord(s.fx());
        // The highest parameter number of each type: 8 for the flanger, 6 for the delay and the 2p
        // filter, 1 for the gainer, 4 for the other two. Numbers start at 1, so the flanger is
        // tried with 0, 9, 100 and 255.
        const int32_t known = type == MACHINE_FLANGER ? 8 : type == MACHINE_DELAY || type == MACHINE_FILTER_2P ? 6
                              : type == MACHINE_GAINER ? 1 : 4;
        for (int number : {0, known + 1, 100, 255}) {
            PatternEntry e{NOTE_TWEAK_EFFECT, static_cast<uint8_t>(number), 0, 0x12, 0x34};
            s.fx().Tick(0, e);
        }
        // Here the parameter numbers are valid but the note is wrong: a plain note, the other
        // tweak kind and a note-off must all be ignored.
        for (uint8_t note : {uint8_t{48}, NOTE_TWEAK, NOTE_OFF}) {
            for (int number = 1; number <= known; ++number) {
                PatternEntry e{note, static_cast<uint8_t>(number), 0, 0x12, 0x34};
                s.fx().Tick(0, e);
            }
        }
        EXPECT_EQ(test::savedRecord(s.fx()), before) << type;
    }
}

// Sets every parameter of an effect to a value other than its default.
void setEveryParameter(Machine& m) {
    // The two levels are common to the effects, and for the gainer, which falls to the default
    // case, they are all that is set. The negative value shows that the sign survives storage.
    m.dryLevel = -37;
    m.wetLevel = 300;
    switch (m.type) {
    case MACHINE_VANTOSC: {
        auto& v = static_cast<VantOsc&>(m);
        v.oscFrequency = 11;
        v.glideSpeed = 22;
        v.reservedByte = 33;
        v.lfoFrequency = 44;
        v.lfoAmplitude = 55;
        break;
    }
    case MACHINE_DISTORTION: {
        auto& d = static_cast<Distortion&>(m);
        d.posThreshold = 1;
        d.posClamp = 2;
        d.negThreshold = 3;
        d.negClamp = 4;
        break;
    }
    // The arguments are left time, right time, left feedback and right feedback, in the order in
    // which the record stores them.
    case MACHINE_DELAY: static_cast<Delay&>(m).setTimes(123, 4567, -80, 90); break;
    case MACHINE_FILTER_2P: {
        auto& p = static_cast<Filter2p&>(m);
        p.filterCutoff = 11;
        p.filterResonance = 222;
        p.lfoSpeed = 30000;
        p.lfoAmplitude = 44;
        p.lfoPhase = 55;
        p.responseType = 1;
        break;
    }
    case MACHINE_FLANGER: {
        auto& fl = static_cast<Flanger&>(m);
        fl.flangerDelay = 500;
        fl.amplitude = 17;
        fl.lfoSpeed = 9999;
        fl.feedbackLeft = -33;
        fl.lfoPhase = 200;
        fl.feedbackRight = 44;
        break;
    }
    default: break;
    }
}

TEST(BuiltinEffects, RecordRoundTripCarriesEveryParameter) {
    for (int32_t type : EFFECT_TYPES) {
        EffectInSong s(type);
        const auto defaults = test::savedRecord(s.fx());
        setEveryParameter(s.fx());
        const auto saved = test::savedRecord(s.fx());
        ASSERT_EQ(saved.size(), test::RECORD_SIZE);
        // Guards the test itself: if setEveryParameter changed nothing, the comparison after
        // loading would prove nothing.
        EXPECT_NE(saved, defaults) << type;

        // A fresh effect still has its defaults, so the values found after loading can come only
        // from the record.
        EffectInSong t(type);
        EXPECT_TRUE(test::loadRecord(t.fx(), saved)) << type;
        EXPECT_EQ(test::savedRecord(t.fx()), saved) << type;
        EXPECT_EQ(t.fx().dryLevel, -37);
        EXPECT_EQ(t.fx().wetLevel, 300);
    }
}

// Pins the stored layout, which a round trip cannot do: moving a field in both save and load would
// still pass there. Rows with value 0 check places that the effect leaves empty. For example, the
// filter's cutoff of 11 must sit at 361 + 16 = 377.
TEST(BuiltinEffects, ParametersSitInTheirReservedFields) {
    struct Field {
        int32_t type;
        size_t offset;
        int32_t value;
    };
    const Field fields[] = {
        {MACHINE_GAINER, test::RECORD_WET, 300},
        {MACHINE_DISTORTION, test::RECORD_QUAD + 0, 1},
        {MACHINE_DISTORTION, test::RECORD_QUAD + 12, 4},
        {MACHINE_DELAY, test::RECORD_TEN + 0, 123},
        {MACHINE_DELAY, test::RECORD_TEN + 4, 4567},
        {MACHINE_DELAY, test::RECORD_TEN + 8, -80},
        {MACHINE_DELAY, test::RECORD_TEN + 12, 90},
        {MACHINE_DELAY, test::RECORD_TEN + 16, 0},
        {MACHINE_FLANGER, test::RECORD_TEN + 0, 500},
        {MACHINE_FLANGER, test::RECORD_TEN + 4, 0},
        {MACHINE_FLANGER, test::RECORD_TEN + 8, -33},
        {MACHINE_FLANGER, test::RECORD_TEN + 12, 44},
        {MACHINE_FLANGER, test::RECORD_TEN + 24, 9999},
        {MACHINE_FLANGER, test::RECORD_TEN + 28, 17},
        {MACHINE_FLANGER, test::RECORD_TEN + 32, 200},
        {MACHINE_FILTER_2P, test::RECORD_TEN + 12, 0},
        {MACHINE_FILTER_2P, test::RECORD_TEN + 16, 11},
        {MACHINE_FILTER_2P, test::RECORD_TEN + 20, 222},
        {MACHINE_FILTER_2P, test::RECORD_TEN + 24, 30000},
        {MACHINE_FILTER_2P, test::RECORD_TEN + 28, 44},
        {MACHINE_FILTER_2P, test::RECORD_TEN + 32, 55},
        {MACHINE_FILTER_2P, test::RECORD_TEN + 36, 1},
    };
    for (const Field& f : fields) {
        EffectInSong s(f.type);
        setEveryParameter(s.fx());
        EXPECT_EQ(test::getI32(test::savedRecord(s.fx()), f.offset), f.value) << f.type << " @" << f.offset;
    }
    EffectInSong s(MACHINE_VANTOSC);
    setEveryParameter(s.fx());
    const auto record = test::savedRecord(s.fx());
    // The five single bytes fill offsets 356 to 360, right up to the ten integers at 361.
    const std::vector<uint8_t> bytes(record.begin() + test::RECORD_BYTES, record.begin() + test::RECORD_BYTES + 5);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{11, 22, 33, 44, 55}));
}

TEST(BuiltinEffects, LoadingRecomputesDerivedValues) {
    EffectInSong s(MACHINE_FILTER_2P);
    auto record = test::savedRecord(s.fx());
    // Patches the stored cutoff alone. The block cutoff is not a plain copy of it, since 0 has to
    // give 0.01, so loading must work it out again rather than keep the one from construction.
    test::putI32(record, test::RECORD_TEN + 16, 0);  // cutoff 0
    EXPECT_TRUE(test::loadRecord(s.fx(), record));
    EXPECT_EQ(static_cast<Filter2p&>(s.fx()).blockCutoff(0), 0.01f);
}

// Out-of-range times are clamped, not rejected, so loading still succeeds: -5 and INT32_MIN become
// 1, while 70000 and INT32_MAX become 65535.
TEST(BuiltinEffects, DamagedDelayTimesStayInsideTheLine) {
    for (int32_t stored : {-5, INT32_MIN, 70000, INT32_MAX}) {
        EffectInSong s(MACHINE_DELAY);
        auto record = test::savedRecord(s.fx());
        test::putI32(record, test::RECORD_TEN + 0, stored);
        test::putI32(record, test::RECORD_TEN + 4, stored);
        EXPECT_TRUE(test::loadRecord(s.fx(), record));
        auto& delay = static_cast<Delay&>(s.fx());
        EXPECT_EQ(delay.delayLeft, stored < 0 ? 1 : 65535);
        // The read index is 65534 for a delay of 1 and 0 for 65535, the two ends of the clamped
        // range.
        EXPECT_EQ(delay.readIndex(0), 65535 - delay.delayLeft);
        // Nothing is asserted about the sound; the block makes the delay really run with the
        // clamped times.
        s.render(256);
    }
}

} // namespace
} // namespace vantor
