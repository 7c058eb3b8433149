/*
 * Checks what the MIDI monitor shows after messages pass through a MidiRig. A message sent through
 * the rig changes the MIDI input's status and channel map, and the monitor picks that up when
 * refresh() runs, so each check follows a refresh or a reset. Lamps tell what happened since the
 * refresh before, while the channel rows tell the current mapping.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "editor/midi/midi_monitor.h"
#include "midi/midi_rig.h"
#include "sampler/sampler.h"

namespace vantor {
namespace {

using test::MidiRig;

TEST(MidiMonitor, WithoutMessagesOnlyTheActiveLampFollowsTheOutput) {
    for (const char* output : {"ALSA Output", "JACK Output", "ALSA Direct Output"}) {
        MidiRig r(output);
        MidiMonitor monitor(r.midi, *r.f.song);
        {
            // The chunk runs under the song lock, and the inner block releases it before the
            // monitor refreshes.
            std::lock_guard guard(r.f.song->songLock);
            r.midi.injectChunk(10);
        }
        monitor.refresh();
        const bool follows = std::strcmp(output, "ALSA Direct Output") != 0;
        for (int l = 0; l < MidiMonitor::LAMP_COUNT; ++l)
            EXPECT_EQ(monitor.lampLit(MidiMonitor::Lamp(l)), l == MidiMonitor::ACTIVE && follows)
                << output << " " << MidiMonitor::lampLabel(MidiMonitor::Lamp(l));
        for (int c = 0; c < MidiMonitor::CHANNELS; ++c) {
            EXPECT_EQ(monitor.row(c).machine, "-");
            EXPECT_EQ(monitor.row(c).noteOff, "-");
        }
        EXPECT_EQ(monitor.row(15).channel, "Ch 16");
        EXPECT_EQ(monitor.figure(MidiMonitor::BUFFER_CAPACITY), "1024");
        EXPECT_EQ(monitor.figure(MidiMonitor::VERSION), "v2.2b");
    }
}

TEST(MidiMonitor, ShowsWhatHappenedSinceTheLastUpdateAndTheChannelMap) {
    MidiRig r;
    MidiMonitor monitor(r.midi, *r.f.song);
    const int32_t slot = r.f.song->placeMachine(buildSampler(*r.f.song, nullptr), 0, 0);
    std::strcpy(r.f.song->instruments[4].name, "Bass");
    r.route(2, slot);  // channel 3
    // Controller 0 picks the channel's instrument, here 4, which the row shows as "004: Bass";
    // controller 125 with value 1 turns its note-offs on.
    r.send(0xB2, 0, 4);
    r.send(0xB2, 125, 1);
    r.send(0x92, 60, 100);
    r.send(0xFA, 0, 0);
    monitor.refresh();
    EXPECT_TRUE(monitor.lampLit(MidiMonitor::RECEIVING));
    EXPECT_TRUE(monitor.lampLit(MidiMonitor::SYNC_START));
    EXPECT_TRUE(monitor.channelLit(2));
    EXPECT_FALSE(monitor.channelLit(1));
    EXPECT_EQ(monitor.row(2).machine, formatMessage("%02d: %s", slot, r.f.song->machines[slot]->GetName()));
    EXPECT_EQ(monitor.row(2).instrument, "004: Bass");
    EXPECT_EQ(monitor.row(2).noteOff, "Yes");
    EXPECT_EQ(monitor.figure(MidiMonitor::BUFFER_USED), "0");  // no chunk ran yet

    monitor.refresh();  // the flags were cleared by the update before
    EXPECT_FALSE(monitor.lampLit(MidiMonitor::RECEIVING));
    EXPECT_FALSE(monitor.channelLit(2));

    r.midi.syncAdjust = -3;
    monitor.refresh();
    EXPECT_EQ(monitor.figure(MidiMonitor::SYNC_ADJUST), "-3");
    EXPECT_EQ(monitor.syncAdjustColour(), MidiMonitor::RED_TEXT);

    r.midi.eventsLost = 9;
    // A reset shows at once, without a refresh, and clears the input's own counter too. The button
    // then stays disabled through one refresh and comes back with the second.
    monitor.resetLost();
    EXPECT_EQ(monitor.figure(MidiMonitor::EVENTS_LOST), "0");
    EXPECT_EQ(r.midi.eventsLost, 0);
    EXPECT_FALSE(monitor.resetEnabled());
    monitor.refresh();
    EXPECT_FALSE(monitor.resetEnabled());
    monitor.refresh();
    EXPECT_TRUE(monitor.resetEnabled());

    // A machine that is not a Sampler has no instrument to show.
    const int32_t fx = r.f.addEffect();
    r.f.song->effectBus[0] = static_cast<uint8_t>(fx);
    // Programs from 64 up select effect buses, so 64 is effect bus 0 and channel 3 moves from the
    // Sampler to the effect.
    r.send(0xC2, 64, 0);
    monitor.refresh();
    EXPECT_EQ(monitor.row(2).instrument, "n/a");
}

} // namespace
} // namespace vantor
