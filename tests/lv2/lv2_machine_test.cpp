// The LV2 machines with the test plug-ins: notes, tweaks, audio mapping, the worker, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "lv2_fixture.h"

namespace vantor {
namespace {

using test::Lv2Fixture;
using test::GAIN;
using test::STATEFUL;
using test::TONE;

// Renders in chunks of 1000 frames that do not line up with the lines, then compares single frames
// on both sides of a line's start, so a note that sounds one frame late fails. The velocity is
// half of command 0C's parameter, rounded down: 0x80 is 128 and gives 64, 0xFF is 255 and gives
// 127.
TEST(Lv2Machine, NotesSoundFromTheFrameOfTheirLineWithTheVelocityOfCommand0C) {
    Lv2Fixture f;
    Song& song = *f.song;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_GT(tone, 0);
    ASSERT_TRUE(song.connect(tone, 0));
    // The third field of the entries below is 0, which selects generator bus 0 and so this
    // machine.
    song.generatorBus[0] = uint8_t(tone);
    song.cell(0, 0, 0) = PatternEntry{60, 0, 0, 0x0C, 0x80};  // velocity 64
    song.cell(0, 2, 0) = PatternEntry{NOTE_OFF, 255, 0, 0, 0};
    song.cell(0, 3, 1) = PatternEntry{62, 0, 0, 0, 0};        // velocity 127
    song.cell(0, 4, 1) = PatternEntry{64, 0, 0, 0x0C, 0xFF};  // a second note on the track: 127 again
    const int32_t line = song.samplesPerTick;

    f.player->start(0);
    std::vector<float> left, right;
    for (int32_t done = 0; done < 7 * line; done += 1000) {
        const float* out = f.player->render(1000);
        for (int32_t i = 0; i < 1000; ++i) {
            left.push_back(out[2 * i]);
            right.push_back(out[2 * i + 1]);
        }
    }
    // Note 64 replaced 62 with no note-off between them. Nothing in the pattern ends it, so it is
    // the stop that has to release it and clear the track.
    EXPECT_EQ(dynamic_cast<Lv2Instrument&>(f.lv2(tone)).trackNote(1), 64);
    f.player->stop();
    EXPECT_EQ(dynamic_cast<Lv2Instrument&>(f.lv2(tone)).trackNote(1), Lv2Instrument::NO_NOTE);
    // The player starts with one line of silence; line n then starts at frame (n + 1) × line.
    const auto at = [line](int32_t n, int32_t frame) { return size_t((n + 1) * line + frame); };
    EXPECT_EQ(left[at(0, -1)], 0.0f);
    const float soft = left[at(0, 0)];
    ASSERT_GT(soft, 0.0f);
    EXPECT_EQ(right[at(0, 0)], -soft);
    EXPECT_EQ(left[at(2, -1)], soft);
    EXPECT_EQ(left[at(2, 0)], 0.0f);
    EXPECT_EQ(left[at(3, -1)], 0.0f);
    // The test plug-in's level is proportional to velocity, so 127 against 64 gives a ratio of
    // about 1.984.
    EXPECT_NEAR(left[at(3, 0)] / soft, 127.0f / 64.0f, 1e-5f);
    EXPECT_EQ(left[at(4, 7)], left[at(3, 0)]);
}

TEST(Lv2Machine, APluginThatFollowsTheSongHearsItsTempoAsItPlays) {
    Lv2Fixture f;
    Song& song = *f.song;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_GT(tone, 0);
    ASSERT_TRUE(f.plugin(tone).followsTime());
    ASSERT_TRUE(song.connect(tone, 0));
    song.setTempo(140, 4);
    f.player->start(0);
    f.player->render(2048);
    EXPECT_EQ(f.plugin(tone).portValue(6), 140.0f);  // the plug-in's tempo output
    song.cell(0, 2, 0) = PatternEntry{255, 255, 255, CMD_SET_BPM, 90};
    f.player->render(4 * song.samplesPerTick);
    EXPECT_EQ(f.plugin(tone).portValue(6), 90.0f);
    f.player->stop();
}

TEST(Lv2Machine, ControlsAreParametersWithTheirRangesUnitsAndScalePoints) {
    Lv2Fixture f;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_GT(tone, 0);
    const Lv2Plugin& p = f.plugin(tone);
    ASSERT_EQ(p.controlCount(), 3);  // the output control is not a parameter
    EXPECT_EQ(p.control(0).symbol, "level");
    EXPECT_EQ(p.controlValue(0), 1.0f);
    const Lv2ControlPort& cutoff = p.control(1);
    EXPECT_EQ(cutoff.unit, "Hz");
    EXPECT_TRUE(cutoff.logarithmic);
    const Lv2ControlPort& shape = p.control(2);
    EXPECT_TRUE(shape.integer && shape.enumeration);
    ASSERT_EQ(shape.scalePoints.size(), 4u);
    EXPECT_EQ(shape.scalePoints[0].second, "Sine");
    EXPECT_EQ(shape.scalePoints[3].second, "Noise");
    // The machine's own name keeps 15 characters, here "Vantor Test Ton", while GetName gives the
    // plug-in's whole name.
    EXPECT_EQ(f.lv2(tone).name, std::string("Vantor Test Tone").substr(0, 15));
    EXPECT_STREQ(f.lv2(tone).GetName(), "Vantor Test Tone");
}

// Command and parameter form one 16-bit number, command first, that is taken as a fraction of
// 65535 across the control's range. For the level, 0 to 2, 0x8000 gives 2 × 32768 / 65535, just
// over 1. The logarithmic cutoff multiplies instead of adding, so the same number gives about
// 632.5 Hz between 20 and 20000. For the shape, 0x5555 is exactly a third of 65535 and gives 1 of
// 3.
TEST(Lv2Machine, TweakRowsSetControlsAcrossTheirRange) {
    Lv2Fixture f;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_GT(tone, 0);
    struct Case {
        uint8_t note, control, command, parameter;
        float expected;
    };
    const Case cases[] = {
        {NOTE_TWEAK, 0, 0xFF, 0xFF, 2.0f},
        {NOTE_TWEAK, 0, 0x00, 0x00, 0.0f},
        {NOTE_TWEAK_EFFECT, 0, 0x80, 0x00, 2.0f * 32768.0f / 65535.0f},
        {NOTE_TWEAK, 1, 0x00, 0x00, 20.0f},
        {NOTE_TWEAK, 1, 0xFF, 0xFF, 20000.0f},
        {NOTE_TWEAK, 1, 0x80, 0x00, 20.0f * std::pow(1000.0f, 32768.0f / 65535.0f)},  // logarithmic
        {NOTE_TWEAK, 2, 0x55, 0x55, 1.0f},                                            // integer: rounded
        {NOTE_TWEAK, 2, 0xFF, 0xFF, 3.0f},
    };
    for (const Case& c : cases) {
        PatternEntry entry{c.note, c.control, 0, c.command, c.parameter};
        f.lv2(tone).Tick(0, entry);
        // The tolerance is relative to the expected value, so the row that expects 0 has to match
        // exactly.
        EXPECT_NEAR(f.plugin(tone).controlValue(c.control), c.expected, c.expected * 1e-5f)
            << int(c.control) << " " << int(c.command) << " " << int(c.parameter);
    }
    // Controls 0 to 2 exist. Had index 3 been clamped to the last control, 0x1234 would have moved
    // the shape from 3 to 0 and the check below would fail.
    PatternEntry beyond{NOTE_TWEAK, 3, 0, 0x12, 0x34};
    f.lv2(tone).Tick(0, beyond);  // no fourth control: nothing changes
    EXPECT_EQ(f.plugin(tone).controlValue(2), 3.0f);
}

// The wire into the effect multiplies by 1/32768 and the wire out of it by 32768, so the plug-in
// works near ±1 while the rest of the song keeps its 16-bit scale. A source of 1000 arrives as
// about 0.0305; halved and offset by 0.25 it is about 0.2653 in the machine's buffer, before the
// outgoing wire scales it up.
TEST(Lv2Machine, AnEffectProcessesItsMixedInputsAtTheFloatScaleOfVstMachines) {
    Lv2Fixture f;
    Song& song = *f.song;
    const int32_t source = f.addGenerator(1000.0f);
    const int32_t gain = f.add(MACHINE_LV2_EFFECT, GAIN);
    ASSERT_GT(gain, 0);
    ASSERT_TRUE(song.connect(source, gain) && song.connect(gain, 0));
    EXPECT_EQ(f.wireVolume(source, gain), 3.0517578125e-05f);
    EXPECT_EQ(f.wireVolume(gain, 0), 32768.0f);
    f.set(gain, "level", 0.5f);
    f.set(gain, "offset", 0.25f);
    f.player->start(0);
    f.player->render(64);
    f.player->stop();
    const float expected = 1000.0f * 3.0517578125e-05f * 0.5f + 0.25f;
    EXPECT_EQ(f.lv2(gain).leftBuffer()[63], expected);
    EXPECT_EQ(f.lv2(gain).rightBuffer()[0], expected);
}

TEST(Lv2Machine, AMonoInstrumentSoundsOnBothChannelsAndItsWorkerAnswersBeforeTheNextChunk) {
    Lv2Fixture f(VANTOR_TEST_LV2_DIR, true);
    const int32_t s = f.add(MACHINE_LV2_INSTRUMENT, STATEFUL);
    ASSERT_GT(s, 0);
    ASSERT_TRUE(f.plugin(s).hasWorker());
    PatternEntry note{10, 0, 0, 0, 0};
    f.lv2(s).Tick(0, note);
    f.work(s, 64);
    EXPECT_EQ(f.lv2(s).leftBuffer()[0], 0.0f);  // asked in this run; the answer comes with the next
    // The worker has a thread of its own here, so without this wait the second chunk could run
    // before the answer exists. The answer is twice the note, 10 giving 20, and the plug-in puts
    // out a 256th of it.
    ASSERT_TRUE(f.plugin(s).worker().waitWorked(std::chrono::seconds(10)));
    f.work(s, 64);
    EXPECT_EQ(f.lv2(s).leftBuffer()[0], 20.0f / 256.0f);
    EXPECT_EQ(f.lv2(s).rightBuffer()[63], 20.0f / 256.0f);
}

// The worker's thread, the audio thread and the user-interface thread at once: notes ask the worker
// while the song renders on a thread of its own, and the window changes controls and saves state.
TEST(Lv2Machine, TheWorkerAndTheInterfaceThreadMeetTheAudioThreadOnlyThroughItsRingsAndTheSongLock) {
    Lv2Fixture f(VANTOR_TEST_LV2_DIR, true);
    Song& song = *f.song;
    const int32_t s = f.add(MACHINE_LV2_INSTRUMENT, STATEFUL);
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_TRUE(s > 0 && tone > 0 && song.connect(s, 0) && song.connect(tone, 0));
    song.generatorBus[0] = uint8_t(s);
    song.generatorBus[1] = uint8_t(tone);
    // The cells are filled before the audio thread starts, so the pattern itself is not written
    // while it is being played.
    for (int32_t line = 0; line < 64; ++line) {
        song.cell(0, line, 0) = PatternEntry{uint8_t(line % 100), 0, 0, 0, 0};
        song.cell(0, line, 1) = PatternEntry{uint8_t(30 + line % 12), 0, 1, 0, 0};
    }
    song.setTempo(125, 32);  // short lines: many notes, many requests
    f.player->start(0);
    std::thread audio([&] {
        for (int pass = 0; pass < 400; ++pass) f.player->render(512);
    });
    std::vector<uint8_t> state;
    // Overlap with the render thread is the point of this loop, so the values matter little; they
    // run from 0 to 1.9 and stay inside the level's range. Each save replaces the one before it in
    // the same vector.
    for (int i = 0; i < 200; ++i) {
        f.plugin(tone).setControl(0, float(i % 20) * 0.1f);
        f.plugin(s).saveState(state);
    }
    // The player is stopped after the join, so two threads do not drive it at once.
    audio.join();
    f.player->stop();
    EXPECT_TRUE(f.plugin(s).worker().waitWorked(std::chrono::seconds(10)));
    EXPECT_FALSE(state.empty());
}

TEST(Lv2Machine, PlugInsThatCannotRunAreRefusedWithTheirReason) {
    Lv2Fixture f;
    // One object takes the three loads in turn, so a failed load also has to leave it fit for the
    // next one.
    Lv2Plugin p(f.world);
    struct Case {
        const char* uri;
        int result;
        const char* reason;
    };
    for (const Case& c : {Case{"urn:vantor:test:null", Lv2Plugin::NOT_INSTANTIATED, "instantiate"},
                          Case{"urn:vantor:test:refused", Lv2Plugin::REFUSED, "urn:vantor:test:missing-feature"},
                          Case{"urn:vantor:test:absent", Lv2Plugin::NOT_FOUND, ""}}) {
        EXPECT_EQ(p.load(c.uri, 44100), c.result) << c.uri;
        EXPECT_NE(p.refusal().find(c.reason), std::string::npos) << p.refusal();
        EXPECT_FALSE(p.isLoaded());
        // The same plug-in is refused again by way of the song, where the reason is not returned
        // and the caller sees just a failure.
        EXPECT_FALSE(f.song->createMachine(MACHINE_LV2_EFFECT, 0, 0, c.uri));
    }
    // An instrument is not made into an effect machine, nor an effect into an instrument.
    EXPECT_FALSE(f.song->createMachine(MACHINE_LV2_EFFECT, 0, 0, TONE.c_str()));
    EXPECT_FALSE(f.song->createMachine(MACHINE_LV2_INSTRUMENT, 0, 0, GAIN.c_str()));
}

} // namespace
} // namespace vantor
