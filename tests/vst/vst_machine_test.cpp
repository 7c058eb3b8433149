// VST machines: pattern entries into MIDI events and parameter changes, and their processing.
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <cstring>
#include <thread>

#include "vst_fixture.h"

namespace vantor {
namespace {

using test::VstFixture;
using test::VstLog;
using Event = std::array<int, 3>;

// Copies the waiting events without draining the queue. The casts keep a status byte such as 0x90
// at 144 even where the stored bytes are signed.
std::vector<Event> queued(const VstPlugin& p) {
    std::vector<Event> out;
    for (int32_t i = 0; i < p.queuedEvents(); ++i) {
        const auto& e = p.queuedEvent(i);
        out.push_back({uint8_t(e.midiData[0]), uint8_t(e.midiData[1]), uint8_t(e.midiData[2])});
    }
    return out;
}

void tick(Machine& m, int32_t track, PatternEntry e) { m.Tick(track, e); }

// Runs one block, with the same frame count for both steps. Tests that feed an effect call PreWork
// and Work themselves, because the input has to be written between the two.
void work(Machine& m, int32_t count = 256) {
    m.PreWork(count);
    m.Work(count);
}

// Command 0x0C gives half its parameter as velocity: 0xFF is 255 and gives 127, 0x40 is 64 and
// gives 32. With other commands the parameter is ignored and the note plays at 127. Velocity 0 is
// still queued as a note-on and still becomes the track's note.
TEST(VstInstrumentTick, NotesBecomeNoteEventsWithTheVelocityOfCommand0C) {
    const struct {
        uint8_t command, parameter;
        int velocity;
    } cases[] = {{0x0C, 0xFF, 127}, {0x0C, 0x40, 32}, {0x0C, 0x00, 0}, {0x01, 0x40, 127}, {0x00, 0x00, 127}};
    for (const auto& c : cases) {
        // A new fixture for each case, so that the queue holds this case's event alone.
        VstFixture f;
        const int32_t slot = f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so");
        ASSERT_GE(slot, 0);
        tick(f.at(slot), 3, PatternEntry{60, 0, 0, c.command, c.parameter});
        EXPECT_EQ(queued(f.vst(slot).plugin()), (std::vector<Event>{{0x90, 60, c.velocity}})) << int(c.parameter);
        EXPECT_EQ(f.vst(slot).plugin().trackNote(3), 60);
    }
}

TEST(VstInstrumentTick, OneNoteSoundsATrackAndOffEndsIt) {
    VstFixture f;
    const int32_t slot = f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so");
    Machine& m = f.at(slot);
    VstPlugin& p = f.vst(slot).plugin();
    tick(m, 0, PatternEntry{NOTE_OFF, 0, 0, 0, 0});  // nothing sounds: nothing to end
    EXPECT_TRUE(queued(p).empty());
    tick(m, 0, PatternEntry{48, 0, 0, 0, 0});
    tick(m, 1, PatternEntry{50, 0, 0, 0, 0});
    tick(m, 0, PatternEntry{52, 0, 0, 0, 0});  // ends 48 first
    tick(m, 1, PatternEntry{NOTE_OFF, 0, 0, 0, 0});
    // Track 1 lost its note to the line before, so this second off queues nothing.
    tick(m, 1, PatternEntry{NOTE_OFF, 0, 0, 0, 0});
    tick(m, 2, PatternEntry{NOTE_EMPTY, 0, 0, 0, 0});
    // On track 0 the off for 48 comes before the on for 52, while track 1 keeps its own note 50
    // until its own off.
    EXPECT_EQ(queued(p), (std::vector<Event>{{0x90, 48, 127}, {0x90, 50, 127}, {0x80, 48, 0}, {0x90, 52, 127},
                                              {0x80, 50, 0}}));
    // Stop ends what still sounds, with the next Work.
    m.Stop();
    // Note 52 on track 0 is the one left sounding, since 50 has already been ended.
    EXPECT_EQ(queued(p).back(), (Event{0x80, 52, 0}));
    EXPECT_EQ(p.trackNote(0), VstPlugin::NO_NOTE);
}

TEST(VstInstrumentTick, TheQueueHolds64EventsABlockAndWorkSendsThemInOneList) {
    VstFixture f;
    VstLog log("vst_tone.so");
    const int32_t slot = f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so");
    VstPlugin& p = f.vst(slot).plugin();
    // The first 32 ticks queue one note-on per track. From i = 32 each track already has a note,
    // so a tick queues an off and an on: 16 more ticks fill the remaining 32 places, and the last
    // 16 find the queue full.
    for (int32_t i = 0; i < 64; ++i) tick(f.at(slot), i % 32, PatternEntry{uint8_t(i), 0, 0, 0, 0});
    EXPECT_EQ(p.queuedEvents(), 64);  // 32 notes on, then 32 offs and ons that fill the queue
    tick(f.at(slot), 5, PatternEntry{100, 0, 0, 0, 0});
    EXPECT_EQ(p.queuedEvents(), 64);
    EXPECT_EQ(p.trackNote(5), 100);  // the track's note changes though its events were dropped
    // Drops what placing the machine recorded, so that the counts below belong to the blocks run
    // from here.
    log.clearCalls();
    work(f.at(slot));
    ASSERT_EQ(log->eventListCount, 1);
    EXPECT_EQ(log->eventListCounts[0], 64);
    EXPECT_EQ(p.queuedEvents(), 0);
    work(f.at(slot));
    EXPECT_EQ(log->eventListCount, 1);  // nothing queued, nothing sent
}

// Command and parameter form one 16-bit number, command as the high byte, and the factor
// 1.5259022e-05 is about 1/65535. So 0x80 and 0x00 make 32768, or roughly 0.5, and 0xFF with 0xFF
// makes 1.0. In the last two rows the note is no tweak: the parameter stays at 0.5 where a tweak
// would have made it 1.0.
TEST(VstMachineTick, TweaksSetTheParameterToASixteenBitFraction) {
    const struct {
        int32_t type;
        const char* library;
        uint8_t note, command, parameter;
        float value;
    } cases[] = {
        {MACHINE_VST_INSTRUMENT, "vst_tone.so", NOTE_TWEAK, 0xFF, 0xFF, 1.0f},
        {MACHINE_VST_INSTRUMENT, "vst_tone.so", NOTE_TWEAK_EFFECT, 0x00, 0x00, 0.0f},
        {MACHINE_VST_EFFECT, "vst_gain.so", NOTE_TWEAK_EFFECT, 0x80, 0x00, 32768 * 1.5259022e-05f},
        {MACHINE_VST_EFFECT, "vst_gain.so", NOTE_TWEAK, 0x00, 0x01, 1.5259022e-05f},
        {MACHINE_VST_EFFECT, "vst_gain.so", 60, 0xFF, 0xFF, 0.5f},  // an effect takes no notes
        {MACHINE_VST_INSTRUMENT, "vst_tone.so", 123, 0xFF, 0xFF, 0.5f},
    };
    for (const auto& c : cases) {
        VstFixture f;
        const int32_t slot = f.addVst(c.type, c.library);
        ASSERT_GE(slot, 0);
        tick(f.at(slot), 0, PatternEntry{c.note, 0, 0, c.command, c.parameter});
        EXPECT_EQ(f.vst(slot).plugin().getParameter(0), c.value) << int(c.note) << " " << int(c.command);
        // No row may leave a MIDI event behind, neither the tweaks nor the two notes that are
        // ignored.
        EXPECT_EQ(f.vst(slot).plugin().queuedEvents(), 0);
    }
}

TEST(VstInstrumentWork, RendersThePluginsSoundAndMetersItAtFullScale) {
    VstFixture f;
    // The tempo has to be set before the block is rendered, as the plug-in asks for it from inside
    // processing and the answer is compared below.
    f.song->bpm = 125;
    VstLog log("vst_tone.so");
    const int32_t slot = f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so");
    Machine& m = f.at(slot);
    tick(m, 0, PatternEntry{3, 0, 0, 0, 0});  // half period 4 frames, level 127/127 × 0.5
    work(m, 16);
    // With a half period of 4 frames, the 16 frames hold two whole periods of the square wave.
    const float expected[16] = {0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -0.5f,
                                0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -0.5f};
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(m.left[n], expected[n]) << n;
        EXPECT_EQ(m.right[n], expected[n]) << n;
    }
    EXPECT_EQ(log->accumulatingCalls, 1);  // instruments add into their cleared buffers
    EXPECT_EQ(m.vu.load(), 16384 - 16);  // the peak 0.5 × 32768, fallen by the block's length
    EXPECT_FALSE(m.standby.load());
    // The time request from inside processing answers the tempo it asks for and says so.
    EXPECT_EQ(log->timeCalls, 1);
    EXPECT_EQ(log->timeTempo, 125.0);
    EXPECT_EQ(log->timeSampleRate, 44100.0);
    EXPECT_EQ(log->timeFlags, vst::TIME_TEMPO_VALID);

    // Muting gives silence without running the plug-in: the call count stays at the 1 left by the
    // block before.
    m.mute = true;
    work(m, 16);
    EXPECT_EQ(m.left[0], 0.0f);
    EXPECT_EQ(log->accumulatingCalls, 1);
}

// The gain row comes out as it went in, because 2 × 0.5 is 1. The mono row gives (0.25 - 0.75) / 2
// = -0.25, and its single output must appear on both sides.
TEST(VstEffectWork, TheOutputsBecomeTheBuffersAndAOneOutputPluginFillsBoth) {
    const struct {
        const char* library;
        float left, right;  // inputs
        float outLeft, outRight;
    } cases[] = {
        {"vst_gain.so", 0.25f, -0.5f, 0.25f, -0.5f},                    // in × 2 × 0.5, replacing
        {"mono_fx_without_name.so", 0.25f, -0.75f, -0.25f, -0.25f},  // (l + r) / 2, accumulating
    };
    for (const auto& c : cases) {
        VstFixture f;
        const int32_t slot = f.addVst(MACHINE_VST_EFFECT, c.library);
        ASSERT_GE(slot, 0);
        Machine& m = f.at(slot);
        // One block would not show a buffer left uncleared: the accumulating plug-in would give
        // -0.25 in the first block and add to that in the next.
        for (int block = 0; block < 3; ++block) {  // the accumulating one starts from silence each block
            m.PreWork(8);
            // Taken before Work, which changes the buffer that m.left refers to; the pointer is
            // kept for comparison only.
            float* in = m.left.get();
            for (int n = 0; n < 8; ++n) {
                m.left[n] = c.left;
                m.right[n] = c.right;
            }
            m.Work(8);
            EXPECT_NE(m.left.get(), in) << c.library;  // the buffers alternate
            for (int n = 0; n < 8; ++n) {
                EXPECT_EQ(m.left[n], c.outLeft) << c.library << " " << n;
                EXPECT_EQ(m.right[n], c.outRight) << c.library << " " << n;
            }
        }
    }
}

TEST(VstEffectWork, APluginStatingMoreChannelsThanTheHostHoldsIsNotRunAndPassesItsInputThrough) {
    VstFixture f;
    const int32_t slot = f.addVst(MACHINE_VST_EFFECT, "vst_wide.so");
    ASSERT_GE(slot, 0);
    Machine& m = f.at(slot);
    m.PreWork(8);
    for (int n = 0; n < 8; ++n) m.left[n] = m.right[n] = 0.25f;
    m.Work(8);
    for (int n = 0; n < 8; ++n) EXPECT_EQ(m.left[n], 0.25f) << n;
}

// The gain is 1 at the default parameter, so whatever differs at the output was changed on the way
// in. 1e-30 is small but still a normal float, and has to come through unchanged.
TEST(VstEffectWork, DenormalInputsReachThePluginAsZero) {
    VstFixture f;
    const int32_t slot = f.addVst(MACHINE_VST_EFFECT, "vst_gain.so");
    Machine& m = f.at(slot);
    m.PreWork(4);
    const float denormal = std::numeric_limits<float>::denorm_min() * 7;
    const float values[4] = {denormal, -denormal, 1e-30f, -0.0f};
    std::memcpy(m.left.get(), values, sizeof values);
    std::memcpy(m.right.get(), values, sizeof values);
    m.Work(4);
    EXPECT_EQ(m.left[0], 0.0f);
    // The sign is checked because -0.0f compares equal to 0.0f: a negative denormal must become
    // positive zero, not merely something that equals zero.
    EXPECT_FALSE(std::signbit(m.left[1]));
    EXPECT_EQ(m.left[2], 1e-30f);
    EXPECT_EQ(m.right[3], 0.0f);
}

TEST(VstEffectWork, BypassMuteAndStandbyPassNothingThroughThePlugin) {
    VstFixture f;
    VstLog log("vst_gain.so");
    const int32_t slot = f.addVst(MACHINE_VST_EFFECT, "vst_gain.so");
    Machine& m = f.at(slot);
    for (Relaxed<bool>* flag : {&m.bypass, &m.mute, &m.standby}) {
        *flag = true;
        // clearCalls does not touch this counter, so it is reset by hand for each flag.
        log->replacingCalls = 0;
        work(m, 8);
        EXPECT_EQ(log->replacingCalls, 0);
        // The block must count as worked even though the plug-in was left out.
        EXPECT_TRUE(m.worked);
        *flag = false;
    }
}

// Placing a machine opens its plug-in twice, once in load and once in Init, and the call record
// shows both passes in order.
TEST(VstMachine, InitOpensThePluginAgainAndGivesInputsTheScaleOfNativeMachines) {
    VstFixture f;
    VstLog log("vst_gain.so");
    const int32_t slot = f.addVst(MACHINE_VST_EFFECT, "vst_gain.so");
    // load opened it, Init (by placing) switched it off and opened it again
    EXPECT_EQ(log.opcodes(), (std::vector<int32_t>{0, 2, 10, 11, 12, 48, 47, 12, 0, 2, 10, 11, 12}));
    EXPECT_EQ(log->configuredWhileOn, 0);
    Machine& m = f.at(slot);
    // This is 1/32768, the step between samples at 16-bit scale and samples at ±1.
    EXPECT_EQ(m.inputVolume[0].load(), 3.0517578125e-05f);
    EXPECT_STREQ(m.name, "Test Effect");
    EXPECT_STREQ(m.GetName(), "Test Effect");
    EXPECT_EQ(m.wireScale, 1.0f);
    EXPECT_EQ(m.mode, MODE_PLUGIN_EFFECT);
    const int32_t synth = f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so");
    EXPECT_EQ(f.at(synth).mode, MODE_GENERATOR);
    // An entry that returns no effect makes the placing itself fail, so no machine is created.
    EXPECT_FALSE(f.song->createMachine(MACHINE_VST_EFFECT, 0, 0, test::testVst("vst_null_entry.so").c_str()));
}

// A new output rate reaches the plug-in as hosts give it: off, rate and block size, on again; the
// rate it already has changes nothing.
TEST(VstMachine, ANewOutputRateSwitchesThePluginOffSetsItAndSwitchesItOn) {
    VstFixture f;
    VstLog log("vst_gain.so");
    ASSERT_GE(f.addVst(MACHINE_VST_EFFECT, "vst_gain.so"), 0);
    // Forgets the opcodes of placing the machine, leaving just those caused by the rate change.
    log.clearCalls();
    f.settings.samplesPerSec = 48000;
    f.player->outputStarting(48000);
    EXPECT_EQ(log.opcodes(), (std::vector<int32_t>{12, 10, 11, 12}));
    EXPECT_EQ(log->sampleRate, 48000.0f);
    EXPECT_EQ(log->configuredWhileOn, 0);
    log.clearCalls();
    f.player->outputStarting(48000);
    EXPECT_EQ(log.opcodes(), std::vector<int32_t>{});
}

// One thread renders while this one calls into both plug-ins. The values read depend on timing, so
// they are not compared; the test is that the calls and the rendering get along.
TEST(VstMachine, ParameterAndProgramCallsFromTheInterfaceThreadWaitForTheChunkBeingRendered) {
    VstFixture f;
    const int32_t synth = f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so");
    const int32_t fx = f.addVst(MACHINE_VST_EFFECT, "vst_gain.so");
    ASSERT_TRUE(f.song->connect(synth, fx) && f.song->connect(fx, 0));
    f.song->generatorBus[0] = uint8_t(synth);
    for (int32_t line = 0; line < 16; ++line) f.song->cell(0, line, line % 4) = PatternEntry{uint8_t(40 + line), 0, 0, 0, 0};
    // A tweak of parameter 0 from the pattern, in a column the notes do not use, so that the audio
    // thread sets parameters as well.
    f.song->cell(0, 3, 5) = PatternEntry{NOTE_TWEAK, 0, 0, 0x40, 0};
    f.player->start(0);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int i = 0; i < 200; ++i) f.player->render(512);
        // Set after the last block, so the loop below keeps calling for as long as rendering goes
        // on.
        done = true;
    });
    std::string text;
    // At least one round, however soon the audio thread is through.
    for (int32_t i = 0; i == 0 || !done; ++i) {
        for (int32_t slot : {synth, fx}) {
            VstPlugin& p = f.vst(slot).plugin();
            // The indices stay in range: parameters 0 to 3 and programs 0 to 2, with values from 0
            // to 0.99.
            p.setParameter(i % 4, static_cast<float>(i % 100) * 0.01f);
            p.getParameter(0);
            p.parameterText(i % 4, text);
            p.setProgram(i % 3);
            p.programName(i % 3);
        }
    }
    // The join comes before stop, so that the player is not stopped while the other thread is
    // still inside render.
    audio.join();
    f.player->stop();
    EXPECT_FALSE(text.empty());
}

} // namespace
} // namespace vantor
