/*
 * Polls the MIDI input's counters and flags and turns them into texts and booleans that the window
 * reads through plain accessors. Each refresh copies the state first and clears the per-update
 * flags afterwards, so a lamp shows what happened since the previous refresh. The channel list is
 * costlier and is rebuilt only when forced or when the input reports a changed mapping.
 */
#include "editor/midi/midi_monitor.h"

#include "engine/song/machine_type.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"

namespace vantor {

namespace {
// Indexed directly by Figure, so the order must match that enum; a new figure needs its label at
// the same place.
constexpr const char* FIGURE_LABELS[] = {"Buffer Used (events)",    "Buffer Capacity (events)", "Events Lost",
                                         "Internal MIDI Version",   "Sync Event Latency (ms)",  "Sync Adjust (samples)",
                                         "Sync Offset (ms)",        "MIDI headroom (ms)"};
struct LampInfo {
    const char* label;
    uint32_t bit;
    MidiMonitor::LampColour colour;
};
// Indexed by Lamp, in the enum's order. Several labels differ from the enum names, so compare the
// bits when adding an entry.
constexpr LampInfo LAMPS[] = {
    {"Vantor MIDI Active?", MIDI_ACTIVE, MidiMonitor::GREEN},
    {"Receiving MIDI data?", MIDI_RECEIVING, MidiMonitor::GREEN},
    {"Syncronising", MIDI_SYNCHRONISING, MidiMonitor::BLACK},
    {"Resync Triggered?", MIDI_RESYNC, MidiMonitor::RED},
    {"Emulated Tracker Tick?", MIDI_TRACKER_TICK, MidiMonitor::BLACK},
    {"MIDI Sync: START", MIDI_SYNC_START, MidiMonitor::BLACK},
    {"MIDI Sync: CLOCK", MIDI_SYNC_CLOCK, MidiMonitor::BLACK},
    {"MIDI Sync: STOP", MIDI_SYNC_STOP, MidiMonitor::BLACK},
    {"Emulated Sync: START", MIDI_EMULATED_START, MidiMonitor::BLACK},
    {"Emulated Sync: CLOCK", MIDI_EMULATED_CLOCK, MidiMonitor::BLACK},
    {"Emulated Sync: STOP", MIDI_EMULATED_STOP, MidiMonitor::BLACK},
};
// Catches a missing or extra lamp, but not two entries in the wrong order.
static_assert(std::size(LAMPS) == MidiMonitor::LAMP_COUNT);
// refresh counts this down: 2, 1, 0, and resetEnabled is true again at 0.
constexpr int32_t RESET_REST = 2;  // updates
const std::string DASH = "-", NOT_SAMPLER = "n/a", YES = "Yes", NO = "No";
} // namespace

MidiMonitor::MidiMonitor(MidiInput& midi, const Song& song) : midi_(&midi), song_(&song) {
    // Channels are stored from 0 and shown from 1: index 9 reads "Ch 10".
    for (int32_t c = 0; c < CHANNELS; ++c) rows_[static_cast<size_t>(c)].channel = formatMessage("Ch %d", c + 1);
    // Forced, so the list is filled even if no mapping change is pending.
    refreshChannels(true);
}

const char* MidiMonitor::figureLabel(Figure f) { return FIGURE_LABELS[f]; }
const char* MidiMonitor::lampLabel(Lamp l) { return LAMPS[l].label; }
MidiMonitor::LampColour MidiMonitor::lampColour(Lamp l) { return LAMPS[l].colour; }

void MidiMonitor::refresh() {
    figures_[BUFFER_USED] = formatMessage("%d", midi_->bufferUsed.load());
    figures_[BUFFER_CAPACITY] = formatMessage("%d", midi_->capacity);
    figures_[EVENTS_LOST] = formatMessage("%d", midi_->eventsLost.load());
    figures_[VERSION] = midi_->version;
    figures_[SYNC_LATENCY] = formatMessage("%d", midi_->syncLatency.load());
    // Read once, so the text and its colour come from the same value.
    const int32_t adjust = midi_->syncAdjust;
    figures_[SYNC_ADJUST] = formatMessage("%d", adjust);
    syncAdjustNegative_ = adjust < 0;
    figures_[SYNC_OFFSET] = formatMessage("%d", midi_->syncOffset.load());
    figures_[HEADROOM] = formatMessage("%d", midi_->headroomMs.load());

    // One snapshot serves all lamps, which therefore show the same moment.
    const uint32_t status = midi_->status.load(std::memory_order_relaxed);
    for (int32_t l = 0; l < LAMP_COUNT; ++l) lamps_[static_cast<size_t>(l)] = (status & LAMPS[l].bit) != 0;
    // Keeps one bit for each of the 16 channels; channelLit(9) tests bit 9.
    activity_ = midi_->channelActivity.load(std::memory_order_relaxed) & 0xFFFF;
    refreshChannels(false);
    // A bit set between the read and the clear is lost to the display only.
    midi_->status.fetch_and(MIDI_ACTIVE, std::memory_order_relaxed);
    // Without this a channel that once received data would stay lit.
    midi_->channelActivity.store(0, std::memory_order_relaxed);
    if (resetRest_ > 0) --resetRest_;
}

void MidiMonitor::refreshChannels(bool force) {
    if (!force && !midi_->mapChanged) return;
    for (int32_t c = 0; c < CHANNELS; ++c) {
        ChannelRow& row = rows_[static_cast<size_t>(c)];
        const int32_t slot = midi_->channelMachine[static_cast<size_t>(c)];
        const Machine* machine = song_->machine(slot);
        // The row is reset to dashes, or it would keep the texts of a machine that was since
        // removed.
        if (!machine) {
            row.machine = DASH;
            row.instrument = DASH;
            row.noteOff = DASH;
            continue;
        }
        row.machine = formatMessage("%02d: %s", slot, machine->GetName());
        const int32_t instrument = midi_->channelInstrument[static_cast<size_t>(c)];
        // The range check protects the instruments array: a sampler with an instrument number
        // outside it shows "n/a", as other machines do.
        if (machine->type == MACHINE_SAMPLER && instrument >= 0 && instrument < MAX_INSTRUMENTS)
            row.instrument = formatMessage("%03d: %s", instrument, song_->instruments[instrument].name);
        else
            row.instrument = NOT_SAMPLER;
        row.noteOff = midi_->channelNoteOff[static_cast<size_t>(c)] ? YES : NO;
    }
    midi_->mapChanged = false;
}

void MidiMonitor::resetLost() {
    midi_->eventsLost = 0;
    // The text is rewritten at once, so the old count does not stay until the next refresh.
    figures_[EVENTS_LOST] = formatMessage("%d", 0);
    resetRest_ = RESET_REST;
}

} // namespace vantor
