#include <gtest/gtest.h>

#include <thread>

#include "app/core/long_lived_objects.h"
#include "engine/song/master.h"
#include "midi/midi_rig.h"
#include "plugins/native/plugin_host.h"
#include "plugins/native/plugin_machine.h"

namespace vantor {
namespace {

using test::gNowMs;
using test::MidiRig;

// Renders chunks of 10 samples (10 ms at the rig's rate) until `until` is true; returns the chunk
// number (1-based) in which it became true, or 0.
template <typename F>
int chunksUntil(MidiRig& r, F until, int most = 100) {
    for (int chunk = 1; chunk <= most; ++chunk) {
        std::lock_guard guard(r.f.song->songLock);
        r.midi.injectChunk(10);
        if (until()) return chunk;
    }
    return 0;
}

TEST(MidiInput, ChannelsMapToMachinesAndNotes) {
    MidiRig r;
    const int32_t gen = r.f.addGenerator();
    r.send(0x92, 60, 100);  // no program change on channel 2 yet
    EXPECT_EQ(r.midi.eventCount(), 0);

    r.route(2, gen);
    r.send(0xB2, 0, 7);     // instrument 7
    r.send(0x92, 127, 100);  // stored as 119
    r.send(0x82, 127, 0);    // note-offs are off for the channel
    r.send(0x92, 60, 0);
    r.send(0xB2, 125, 1);    // now they pass, velocity 0 too
    r.send(0x92, 60, 0);
    r.send(0x82, 61, 0);
    ASSERT_EQ(r.midi.eventCount(), 3);
    ASSERT_GT(chunksUntil(r, [&] { return r.midi.eventCount() == 0; }), 0);
    const auto& ticks = r.generator(gen).ticks;
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].first, 2);  // the channel is the track
    EXPECT_EQ((ticks[0].second), (PatternEntry{119, 7, static_cast<uint8_t>(gen), 0, 0}));
    EXPECT_EQ(ticks[1].second.note, NOTE_OFF);
    EXPECT_EQ(ticks[2].second.note, NOTE_OFF);
    EXPECT_TRUE(r.midi.status & MIDI_DISPATCHED);

    // Program change 70 selects effect bus 6; an empty bus clears the channel.
    const int32_t fx = r.f.addEffect();
    r.f.song->effectBus[6] = static_cast<uint8_t>(fx);
    r.send(0xC5, 70, 0);
    EXPECT_EQ(r.midi.channelMachine[5], fx);
    r.f.song->generatorBus[9] = 255;
    r.send(0xC5, 9, 0);
    EXPECT_EQ(r.midi.channelMachine[5], -1);
}

// The studio's options: a channel without a program change plays the generator selected in the main
// window with the current instrument and the note's velocity; a note-off stops the key its channel
// sounds, on the machine that note went to.
TEST(MidiInput, ChannelsWithoutAProgramPlayTheSelectedGeneratorWithVelocityAndNoteOffs) {
    MidiRig r;
    r.midi.playsSelectedGenerator = true;
    r.midi.noteOffsAlways = true;
    r.midi.velocityPlayed = true;
    const int32_t selected = r.f.addGenerator();
    const int32_t routed = r.f.addGenerator();
    const int32_t later = r.f.addGenerator();
    r.f.song->generatorBus[4] = static_cast<uint8_t>(selected);
    r.f.song->generatorBus[5] = static_cast<uint8_t>(later);
    r.f.song->selectedGeneratorBus = 4;
    r.f.song->currentInstrument = 6;
    r.route(1, routed, 9);
    r.send(0x90, 60, 100);
    r.send(0x90, 62, 127);
    r.send(0x80, 60, 0);  // released under 62: nothing
    r.f.song->selectedGeneratorBus = 5;
    r.send(0x90, 62, 0);  // stops 62 where it sounds, whatever is selected now
    r.send(0x91, 50, 1);  // a programmed channel keeps its machine
    r.send(0x81, 50, 0);
    r.f.song->generatorBus[10] = 255;
    r.send(0xC2, 10, 0);  // a program change to an empty bus silences the channel
    r.send(0x92, 70, 100);
    ASSERT_GT(chunksUntil(r, [&] { return r.midi.eventCount() == 0; }), 0);
    const uint8_t s = static_cast<uint8_t>(selected);
    EXPECT_EQ(r.generator(selected).ticks,
              (std::vector<std::pair<int32_t, PatternEntry>>{{0, {60, 6, s, 0x0C, 200}},
                                                              {0, {62, 6, s, 0x0C, 255}},
                                                              {0, {NOTE_OFF, 0, s, 0, 0}}}));
    const uint8_t p = static_cast<uint8_t>(routed);
    EXPECT_EQ(r.generator(routed).ticks,
              (std::vector<std::pair<int32_t, PatternEntry>>{{1, {50, 0, p, 0x0C, 2}}, {1, {NOTE_OFF, 0, p, 0, 0}}}));
    EXPECT_TRUE(r.generator(later).ticks.empty());
}

TEST(MidiInput, MappedControllersTweakOverTheWholeRange) {
    MidiRig r;
    const int32_t gen = r.f.addGenerator();
    r.route(0, gen);
    r.send(0xB0, 7, 127);  // not mapped yet: nothing
    r.send(0xB0, 126, 7);
    r.send(0xB0, 127, 3);  // controller 7 tweaks parameter 3
    r.send(0xB0, 126, 127);
    r.send(0xB0, 127, 5);  // 127 has no entry: nothing assigned, nothing written beyond the map
    EXPECT_EQ(r.midi.pendingController[0], -1);
    r.send(0xB0, 7, 127);
    r.send(0xB0, 7, 64);
    r.send(0xB0, 7, 0);
    chunksUntil(r, [&] { return r.midi.eventCount() == 0; });
    const auto& ticks = r.generator(gen).ticks;
    ASSERT_EQ(ticks.size(), 3u);
    const uint8_t slot = static_cast<uint8_t>(gen);
    EXPECT_EQ(ticks[0].second, (PatternEntry{NOTE_TWEAK, 3, slot, 255, 254}));  // 65534
    EXPECT_EQ(ticks[1].second, (PatternEntry{NOTE_TWEAK, 3, slot, 129, 1}));    // 33025
    EXPECT_EQ(ticks[2].second, (PatternEntry{NOTE_TWEAK, 3, slot, 0, 0}));
}

TEST(MidiInput, NativePluginTweaksCoverTheDeclaredRange) {
    const std::string library = std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/ember_synth.so";
    MidiRig r;
    PluginHost host(r.f.settings, r.f.messages);
    const MachineFactory factory = studioMachineFactory(host);
    // The fixture's factory knows no plug-ins: a song of its own.
    Song song(factory, r.f.settings, r.f.messages);
    host.attachSong(&song);
    song.newSong();
    r.midi.attach(&song, nullptr);
    ASSERT_TRUE(song.createMachine(MACHINE_PLUGIN, 0, 0, library.c_str())) << library;
    const int32_t slot = song.selectedMachine;
    auto& plugin = static_cast<PluginMachine&>(*song.machines[slot]);
    ASSERT_EQ(plugin.description().parameters[3].minValue, -100);  // "Osc 2 detune"
    song.generatorBus[0] = static_cast<uint8_t>(slot);
    r.send(0xC0, 0, 0);
    r.send(0xB0, 126, 20);
    r.send(0xB0, 127, 3);
    r.send(0xB0, 126, 21);
    r.send(0xB0, 127, 99);  // beyond the plug-in's parameters: skipped
    for (auto [value, expected] : {std::pair{0, -100}, {127, 99}}) {
        r.send(0xB0, 21, 64);
        r.send(0xB0, 20, static_cast<uint8_t>(value));
        for (int i = 0; i < 100 && r.midi.eventCount() > 0; ++i) {
            std::lock_guard guard(song.songLock);
            r.midi.injectChunk(10);
        }
        EXPECT_EQ(plugin.parameterValue(3), expected) << value;
    }
    r.midi.attach(r.f.song.get(), r.f.player.get());
}

// With the output's clock at 1000 Hz and no ring, an event is due `headroomMs` after its timestamp
// relative to the anchor: the chunk whose rendered time first reaches it.
TEST(MidiInput, EventsAreDispatchedHeadroomAfterTheirTimestamp) {
    MidiRig r;
    r.midi.headroomMs = 50;
    const int32_t gen = r.f.addGenerator();
    r.route(0, gen);
    r.send(0x90, 60, 100, 0);   // anchors at 0
    r.send(0x90, 62, 100, 25);
    const auto& ticks = r.generator(gen).ticks;
    EXPECT_EQ(chunksUntil(r, [&] { return ticks.size() == 1; }), 5);  // 50 ms
    EXPECT_EQ(chunksUntil(r, [&] { return ticks.size() == 2; }), 3);  // 80 ms >= 75
    EXPECT_TRUE(r.midi.status & MIDI_SYNCHRONISING);

    // An event stamped before the anchor's render time is dropped and counted.
    r.send(0x90, 64, 100, static_cast<uint32_t>(-60));
    chunksUntil(r, [&] { return r.midi.eventCount() == 0; });
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(r.midi.eventsLost, 1);
    EXPECT_TRUE(r.midi.status & MIDI_LATE);
}

TEST(MidiInput, TheRingDropsThe1025thEventAndOtherOutputsLeaveEventsQueued) {
    MidiRig r("ALSA Direct Output");
    const int32_t gen = r.f.addGenerator();
    r.route(0, gen);
    for (int i = 0; i < 1025; ++i) r.send(0x90, 60, 100);
    EXPECT_EQ(r.midi.eventCount(), 1024);
    EXPECT_TRUE(r.midi.status & MIDI_RING_FULL);
    r.midi.status |= MIDI_ACTIVE;
    EXPECT_FALSE(r.midi.injectChunk(10));
    EXPECT_FALSE(r.midi.status & MIDI_ACTIVE);
    EXPECT_EQ(r.midi.eventCount(), 1024);
}

TEST(MidiInput, SyncMessagesAnchorAdjustTickAndStop) {
    MidiRig r;
    const int32_t gen = r.f.addGenerator();
    const int32_t other = r.f.addGenerator();
    r.f.player->start(0);
    gNowMs = 5000 + 40;
    r.driver.playPos = 1000;
    r.send(0xFA, 0, 0, 30);  // start: the anchor lies 10 ms before the play position
    EXPECT_EQ(r.midi.anchorSample, 990);
    EXPECT_EQ(r.midi.syncLatency, 10);
    r.driver.playPos = 1100;
    gNowMs = 5000 + 140;
    r.send(0xF8, 0, 0, 130);  // a clock 100 ms later, 100 samples later: no drift
    EXPECT_EQ(r.midi.syncOffset, 0);
    r.driver.playPos = 1150;  // the output fell 50 ms behind the MIDI time
    gNowMs = 5000 + 240;
    r.send(0xB0, 122, 0, 240);
    EXPECT_EQ(r.midi.syncOffset, -50);
    r.midi.requestResync();
    r.send(0xF8, 0, 0, 240);  // the first clock after a restart re-anchors
    EXPECT_EQ(r.midi.syncOffset, 0);
    EXPECT_TRUE(r.midi.status & MIDI_RESYNC);

    r.send(0xB3, 123, 1, 240);  // a tracker tick needs no machine
    chunksUntil(r, [&] { return r.midi.eventCount() == 0; }, 1000);
    EXPECT_EQ(r.generator(gen).lineTicks, 1);
    EXPECT_EQ(r.generator(other).lineTicks, 1);
    EXPECT_TRUE(r.midi.status & MIDI_TRACKER_TICK);

    for (uint8_t stop : {0xFC, 0xB0}) {
        r.f.player->start(0);
        r.send(stop, 124, 0);
        EXPECT_FALSE(r.f.player->playing) << int(stop);
    }
    const uint32_t flags = MIDI_SYNC_START | MIDI_SYNC_CLOCK | MIDI_SYNC_STOP | MIDI_EMULATED_CLOCK |
                           MIDI_EMULATED_STOP | MIDI_RECEIVING;
    EXPECT_EQ(r.midi.status & flags, flags);
}

TEST(MidiInput, PatternEntryModeHandsNotesToTheEditor) {
    MidiRig r;
    r.midi.setMode(1);
    r.send(0x90, 127, 90);
    r.send(0x90, 40, 0);
    r.send(0x83, 40, 0);
    r.send(0xB0, 7, 1);
    // Note, key and velocity of each: the key tells the editor which note a release stops.
    std::vector<std::array<int, 3>> notes;
    for (EnteredNote n; r.midi.takeEnteredNote(n);) notes.push_back({n.note, n.key, n.velocity});
    EXPECT_EQ(notes, (std::vector<std::array<int, 3>>{{119, 127, 90}, {NOTE_OFF, 40, 0}, {NOTE_OFF, 40, 0}}));
    EXPECT_EQ(r.midi.eventCount(), 0);
}

TEST(MidiInput, OpenFailuresWarnOnceUntilClose) {
    struct Case {
        int32_t input, sync, failing;
        const char* text;
    };
    const Case cases[] = {
        {0, -1, 0, "ERROR: Could not open the MIDI input device?"},
        {0, 1, 1, "ERROR: Could not open the MIDI sync device?"},
        {0, 1, -2, "ERROR: Could not open the MIDI input device and MIDI sync device?"},
        {0, 0, -1, nullptr},  // one device for both: opened once
    };
    for (const Case& c : cases) {
        test::RecordedMessages messages;
        MidiInput midi(messages);
        auto b = std::make_unique<test::ScriptedMidiBackend>(std::vector<std::string>{"A", "B"});
        test::ScriptedMidiBackend* backend = b.get();
        backend->failing = c.failing == -2 ? 5 : c.failing;
        midi.useBackend(std::move(b));
        midi.setDevice(0, c.failing == -2 ? 7 : c.input);
        midi.setDevice(1, c.failing == -2 ? 8 : c.sync);
        EXPECT_EQ(midi.open(), c.text == nullptr);
        midi.open();
        ASSERT_EQ(messages.messages.size(), c.text ? 1u : 0u) << c.input << c.sync;
        if (c.text) {
            EXPECT_EQ(messages.messages[0].text, c.text);
        }
        midi.close();
        midi.open();
        EXPECT_EQ(messages.messages.size(), c.text ? 2u : 0u);
        if (!c.text) {
            EXPECT_EQ(backend->opens, 2);
        }
    }
}

TEST(MidiInput, ListsNoneFirst) {
    MidiRig r;
    std::vector<std::string> items;
    EXPECT_EQ(r.midi.listDevices(items), 2);
    EXPECT_EQ(items, (std::vector<std::string>{"None", "Keys", "Clock"}));
}

// A producer thread fills the ring while the audio thread drains it (meant for ThreadSanitizer):
// every note arrives once, in order.
TEST(MidiInput, RingCarriesEventsBetweenTwoThreads) {
    MidiRig r;
    r.midi.headroomMs = 0;
    const int32_t gen = r.f.addGenerator();
    r.route(0, gen);
    constexpr int NOTES = 5000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < NOTES; ++i) {
            while (r.midi.eventCount() >= MidiInput::CAPACITY) std::this_thread::yield();
            r.send(0x90, static_cast<uint8_t>(i % 100), 100);
        }
        done = true;
    });
    const auto& ticks = r.generator(gen).ticks;
    while (!done || r.midi.eventCount() > 0) {
        std::lock_guard guard(r.f.song->songLock);
        r.midi.injectChunk(10);
    }
    producer.join();
    ASSERT_EQ(ticks.size(), size_t(NOTES));
    for (int i = 0; i < NOTES; ++i) ASSERT_EQ(ticks[size_t(i)].second.note, i % 100) << i;
    EXPECT_FALSE(r.midi.status & MIDI_RING_FULL);
}

} // namespace
} // namespace vantor
