// The audio thread's work, watched: songs, every built-in machine and both ALSA back ends play and
// record across the wrap-around without a heap call or a lock other than the song's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/core/long_lived_objects.h"
#include "audio/alsa_direct_driver.h"
#include "audio/alsa_output_driver.h"
#include "audio/alsa_setup.h"
#include "config/memory_settings.h"
#include "engine/song/machine_type.h"
#include "engine/player/player.h"
#include "engine/system/realtime_section.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "midi/midi_input.h"
#include "plugins/catalogue/builtin_machines.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/lv2/lv2_world.h"
#include "plugins/native/plugin_host.h"
#include "realtime/realtime_watch.h"
#include "support/scripted_midi_backend.h"
#include "support/test_song.h"
#include "support/wait_until.h"

namespace vantor {
namespace {

// Before any thread and any PCM, as the programs do it.
const bool ALSA_LOCKS_OFF = (disableAlsaPcmLocking(), true);

uint32_t steadyMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string songPath(const char* name) { return std::string(VANTOR_SONGS_DIR) + "/" + name; }

struct StudioRig {
    test::RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    Song& song = studio.song();
    Player& player = studio.player();
};

void expectNoFaults(const test::RealtimeWatchScope& watch, const std::string& what) {
    const test::RealtimeFaults f = watch.faults();
    EXPECT_GT(f.sections, 0u) << what << ": the audio thread ran";
    if (!test::RealtimeWatchScope::counting()) return;
    EXPECT_EQ(f.allocations, 0u) << what << ": first fault " << f.first;
    EXPECT_EQ(f.locks, 0u) << what << ": first fault " << f.first;
}

// An audio thread of its own: renders 2048 frames a pass, at most eight times faster than real
// time so that the recorder's disk keeps up, until stopped.
class RenderThread {
public:
    explicit RenderThread(Player& player) : player_(player), thread_([this] { run(); }) {}
    ~RenderThread() { stop(); }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    uint64_t frames() const { return frames_.load(); }
    void waitForFrames(uint64_t n) const {
        while (frames_.load() < n) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

private:
    void run() {
        const auto started = std::chrono::steady_clock::now();
        while (running_) {
            {
                RealtimeSection section;
                int32_t count = 2048;
                Player::work(&player_, count);
                frames_ += uint64_t(count);
            }
            const auto due = started + std::chrono::microseconds(frames_.load() * 1000000 / (8 * 44100));
            std::this_thread::sleep_until(due);
        }
    }
    Player& player_;
    std::atomic<bool> running_{true};
    std::atomic<uint64_t> frames_{0};
    std::thread thread_;
};

// A song's file is written as it plays: the header matches what it holds.
void expectClosedRecording(const Player& player, const std::string& path) {
    EXPECT_FALSE(player.recorder.isWriting());
    EXPECT_FALSE(player.recordingFailed) << player.recorder.failureText();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + player.recorder.dataSize());
    EXPECT_GT(player.recorder.dataSize(), 0u);
}

TEST(RealtimeSafety, TheWatchCountsHeapCallsAndForeignLocksButNotTheSongLock) {
    if (!test::RealtimeWatchScope::counting()) GTEST_SKIP() << "the sanitizer watches this build";
    // Through volatile pointers, so that the compiler cannot leave the heap calls out.
    void* (*volatile allocate)(size_t) = std::malloc;
    void (*volatile release)(void*) = std::free;
    SongMutex songLock;
    std::mutex other;
    test::RealtimeWatchScope watch(songLock);
    {
        RealtimeSection section;
        { AudioThreadLock guard(songLock); }
        release(allocate(16));
        std::lock_guard guard(other);
    }
    release(allocate(16));  // outside a section: not counted
    const test::RealtimeFaults f = watch.faults();
    EXPECT_EQ(f.allocations, 2u);
    EXPECT_EQ(f.locks, 1u);
    EXPECT_EQ(f.first, "malloc");
}

// The demo song is recorded until the wrap-around stops the recording on the audio thread; playback
// goes on while the writer closes the file.
TEST(RealtimeSafety, TheDemoSongRecordsAcrossItsWrapAround) {
    StudioRig rig;
    ASSERT_TRUE(loadSong(rig.song, songPath("demo.vnt")));
    test::TempDir dir;
    const std::string take = dir.file("demo.wav");
    test::RealtimeWatchScope watch(rig.song.songLock);
    rig.player.start(0);
    ASSERT_TRUE(rig.player.startRecording(take));
    RenderThread audio(rig.player);
    const uint64_t cap = uint64_t(44100) * 600;
    while (rig.player.recording && audio.frames() < cap) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(rig.player.recording) << "the wrap-around stopped the recording";
    audio.waitForFrames(audio.frames() + 8 * 2048);
    rig.player.stopRecording();  // waits for the writer
    audio.stop();
    expectNoFaults(watch, "demo song");
    expectClosedRecording(rig.player, take);
}

// The heavy songs, and a song holding every built-in machine, record while the user-interface thread
// stops the recording under a running audio thread.
void playAndStopRecording(StudioRig& rig, const std::string& what) {
    test::TempDir dir;
    const std::string take = dir.file("take.wav");
    test::RealtimeWatchScope watch(rig.song.songLock);
    rig.player.start(0);
    ASSERT_TRUE(rig.player.startRecording(take));
    RenderThread audio(rig.player);
    audio.waitForFrames(uint64_t(44100) * 3);
    rig.player.stopRecording();
    audio.waitForFrames(audio.frames() + 4 * 2048);
    audio.stop();
    expectNoFaults(watch, what);
    expectClosedRecording(rig.player, take);
}

TEST(RealtimeSafety, TheBenchmarkSongsPlayAndRecord) {
    for (const char* name : {"bench16.vnt", "bench64.vnt", "bench64-linear.vnt"}) {
        StudioRig rig;
        ASSERT_TRUE(loadSong(rig.song, songPath(name))) << name;
        playAndStopRecording(rig, name);
    }
}

TEST(RealtimeSafety, EveryBuiltInMachineAndTheExamplePlugInsPlay) {
    StudioRig rig;
    int32_t x = 40;
    for (const BuiltinMachine& m : BUILTIN_MACHINES) {
        ASSERT_TRUE(rig.song.createMachine(m.type, x, 300, nullptr)) << m.name;
        x += 60;
        ASSERT_TRUE(rig.song.connect(rig.song.selectedMachine, 0)) << m.name;
    }
    for (const char* name : {"ember_synth.so", "hall_reverb.so", "ensemble_chorus.so"}) {
        const std::string library = std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/" + name;
        ASSERT_TRUE(rig.song.createMachine(MACHINE_PLUGIN, x, 400, library.c_str())) << library;
        x += 60;
        ASSERT_TRUE(rig.song.connect(rig.song.selectedMachine, 0)) << name;
    }
    playAndStopRecording(rig, "built-in machines and native plug-ins");
}

// VST machines: notes, note-offs and tweaks become events and parameter changes, an instrument plays
// through effects that replace, accumulate into one output, and keep chunks.
TEST(RealtimeSafety, VstInstrumentsAndEffectsPlay) {
    StudioRig rig;
    Song& song = rig.song;
    const auto add = [&](int32_t type, const char* name, int32_t destination) {
        const std::string library = std::string(VANTOR_TEST_VST_DIR) + "/" + name;
        EXPECT_TRUE(song.createMachine(type, 40, 40, library.c_str())) << library;
        EXPECT_TRUE(song.connect(song.selectedMachine, destination)) << name;
        return song.selectedMachine;
    };
    const int32_t mono = add(MACHINE_VST_EFFECT, "mono_fx_without_name.so", 0);
    const int32_t chunks = add(MACHINE_VST_EFFECT, "vst_chunks.so", mono);
    const int32_t gain = add(MACHINE_VST_EFFECT, "vst_gain.so", chunks);
    const int32_t synth = add(MACHINE_VST_INSTRUMENT, "vst_tone.so", gain);
    song.generatorBus[0] = uint8_t(synth);
    song.effectBus[0] = uint8_t(gain);
    for (int32_t line = 0; line < 64; ++line) {
        const int32_t track = line % 8;
        song.cell(0, line, track) = PatternEntry{uint8_t(36 + line), 0, 0, 0x0C, uint8_t(2 * line)};
        if (line % 3 == 0) song.cell(0, line, 8 + track) = PatternEntry{NOTE_OFF, 255, 0, 0, 0};
        if (line % 5 == 0) song.cell(0, line, 9) = PatternEntry{NOTE_TWEAK_EFFECT, 0, 0, uint8_t(4 * line), 0};
        if (line % 7 == 0) song.cell(0, line, 10) = PatternEntry{NOTE_TWEAK, 0, 0, 0x80, uint8_t(line)};
    }
    playAndStopRecording(rig, "VST machines");
}

// LV2 machines: notes become MIDI events, tweaks set controls, the song's position reaches a plug-in
// that follows it, and a plug-in's worker is asked from run and answered in the next run cycle.
TEST(RealtimeSafety, Lv2InstrumentsAndEffectsPlay) {
    StudioRig rig;
    Song& song = rig.song;
    Lv2World& world = rig.studio.pluginHost().lv2();
    for (const char* uri : {"urn:vantor:test:tone", "urn:vantor:test:gain", "urn:vantor:test:stateful"})
        world.addBundle(uri, std::string(VANTOR_TEST_LV2_DIR) + "/vantor-test.lv2");
    const auto add = [&](int32_t type, const char* uri, int32_t destination) {
        EXPECT_TRUE(song.createMachine(type, 40, 40, uri)) << uri;
        EXPECT_TRUE(song.connect(song.selectedMachine, destination)) << uri;
        return song.selectedMachine;
    };
    const int32_t gain = add(MACHINE_LV2_EFFECT, "urn:vantor:test:gain", 0);
    const int32_t tone = add(MACHINE_LV2_INSTRUMENT, "urn:vantor:test:tone", gain);
    const int32_t stateful = add(MACHINE_LV2_INSTRUMENT, "urn:vantor:test:stateful", gain);
    song.generatorBus[0] = uint8_t(tone);
    song.generatorBus[1] = uint8_t(stateful);
    song.effectBus[0] = uint8_t(gain);
    for (int32_t line = 0; line < 64; ++line) {
        const int32_t track = line % 8;
        song.cell(0, line, track) = PatternEntry{uint8_t(36 + line), 0, 0, 0x0C, uint8_t(2 * line)};
        song.cell(0, line, 8) = PatternEntry{uint8_t(60 + line % 12), 0, 1, 0, 0};
        if (line % 3 == 0) song.cell(0, line, 9 + track) = PatternEntry{NOTE_OFF, 255, 0, 0, 0};
        if (line % 5 == 0) song.cell(0, line, 20) = PatternEntry{NOTE_TWEAK_EFFECT, 0, 0, uint8_t(4 * line), 0};
        if (line % 7 == 0) song.cell(0, line, 21) = PatternEntry{NOTE_TWEAK, 1, 0, 0x80, uint8_t(line)};
    }
    // Events a UI sent, waiting for the run cycle.
    const uint8_t note[3] = {0x90, 64, 100};
    Lv2Plugin& tonePlugin = static_cast<Lv2Machine&>(*song.machine(tone)).plugin();
    for (int i = 0; i < 200; ++i) tonePlugin.queueUiEvent(0, world.urids().midiEvent, note, 3);
    playAndStopRecording(rig, "LV2 machines");
}

// Both ALSA back ends feed a PCM from their own threads, with alsa-lib's locks switched off, while
// notes played on a MIDI keyboard go through the player's chunk hook (and reach the demo song's
// first Sampler where the MIDI input follows the output's clock: ALSA Output).
template <typename Driver>
void feedThroughAlsa(const char* what, bool midiFollows) {
    const std::unique_ptr<AlsaSetup> alsa = AlsaSetup::fromText("pcm.vantor_null { type null }\n");
    ASSERT_TRUE(alsa);
    StudioRig rig;
    ASSERT_TRUE(loadSong(rig.song, songPath("demo.vnt")));
    rig.messages.messages.clear();  // the song's comment
    MemorySettings store;
    Driver driver(store, rig.messages, *alsa);
    driver.setDeviceOverride("vantor_null");
    driver.Initialize(nullptr, &Player::work, &rig.player);
    MidiInput midi(rig.messages);
    midi.setClock(&steadyMs);
    auto owned = std::make_unique<test::ScriptedMidiBackend>();
    test::ScriptedMidiBackend* keys = owned.get();
    midi.useBackend(std::move(owned));
    midi.attach(&rig.song, &rig.player);
    midi.setDriver(&driver);
    if constexpr (requires { driver.resyncRequest; }) driver.resyncRequest = midi.resyncFlag();
    midi.setDevice(0, 0);
    ASSERT_TRUE(midi.open());
    rig.player.setChunkHook(&midi);
    test::TempDir dir;
    test::RealtimeWatchScope watch(rig.song.songLock);
    rig.player.start(0);
    ASSERT_TRUE(rig.player.startRecording(dir.file("take.wav")));
    ASSERT_TRUE(driver.Enable(true)) << what;
    keys->send(0xC0, 0, 0, steadyMs());  // channel 1 plays generator bus 0
    for (int i = 0; i < 40; ++i) {
        keys->send(0x90, static_cast<uint8_t>(48 + i % 24), 100, steadyMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        keys->send(0x80, static_cast<uint8_t>(48 + i % 24), 0, steadyMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The notes reach the machine at the driver's pace, which a loaded machine slows.
    if (midiFollows) {
        EXPECT_TRUE(test::waitUntil([&] { return midi.status & MIDI_DISPATCHED; })) << what;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    rig.player.stopRecording();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(driver.Enable(false));
    rig.player.setChunkHook(nullptr);
    midi.close();
    expectNoFaults(watch, what);
    EXPECT_TRUE(rig.messages.messages.empty()) << rig.messages.messages.front().text;
    expectClosedRecording(rig.player, dir.file("take.wav"));
}

TEST(RealtimeSafety, TheAlsaOutputFeedingThread) { feedThroughAlsa<AlsaOutputDriver>("ALSA Output", true); }
TEST(RealtimeSafety, TheAlsaDirectFeedingThread) { feedThroughAlsa<AlsaDirectDriver>("ALSA Direct", false); }

} // namespace
} // namespace vantor
