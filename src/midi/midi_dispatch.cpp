// The audio thread's side of MidiInput: turning the output's sample clock into MIDI time and handing
// due events to their machines.
#include <algorithm>
#include <cstring>

#include "audio/audio_driver.h"
#include "engine/song/machine_type.h"
#include "engine/song/pattern_entry.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"
#include "plugins/native/plugin_machine.h"

namespace vantor {

namespace {
constexpr double ONE_127TH = static_cast<double>(1.0f / 127.0f);  // the single-precision 1/127
constexpr int64_t MOST_TWEAK_OFFSET = 65535;  // two bytes of the tweak entry
} // namespace

// Matches the exact driver names, so renaming either output would stop event dispatch for it.
bool MidiInput::clockFollowed(AudioDriver* driver) const {
    if (!driver) return false;
    const char* name = driver->GetDriverInfo();
    return std::strcmp(name, "ALSA Output") == 0 || std::strcmp(name, "JACK Output") == 0;
}

// Returns true once at least one event was dispatched, after running the master machine for the n
// samples itself; otherwise false, with no machine worked here.
bool MidiInput::injectChunk(int32_t n) {
    AudioDriver* driver = driver_.load(std::memory_order_acquire);
    if (!clockFollowed(driver) || !song_) {
        status.fetch_and(~uint32_t(MIDI_ACTIVE), std::memory_order_relaxed);
        return false;
    }
    status.fetch_or(MIDI_ACTIVE, std::memory_order_relaxed);
    const double r = std::max(1, driver->samplesPerSec.load());
    bufferUsed = eventCount_.load(std::memory_order_acquire);

    if (anchorPending) {
        status.fetch_or(MIDI_SYNCHRONISING, std::memory_order_relaxed);
        const int32_t v = driver->GetBufferSize() / 4 * driver->GetNumBuffers() + anchorSample - driver->GetWritePos();
        syncAdjust = v;
        // Moves the anchor back by the time v samples last: v = 4410 at 44100 Hz gives -100 ms.
        // The cast through int32_t keeps a negative value defined before the unsigned sum wraps.
        anchorTime = anchorTime + static_cast<uint32_t>(static_cast<int32_t>(v / r * -1000.0));
        renderedSamples_ = 0;
        anchorPending = false;
    }
    // The headroom delays events: with anchor 5000, offset 0 and headroom 200 the base is 4800, so
    // an event stamped 5000 falls due once 200 ms are rendered.
    const uint32_t b = anchorTime - static_cast<uint32_t>(syncOffset.load()) - static_cast<uint32_t>(headroomMs.load());
    renderedSamples_ += n;
    // Derived from the running total, so per-chunk rounding does not add up. The total already
    // includes this chunk, so events falling inside it are dispatched before it is rendered.
    renderedMs_ = static_cast<int64_t>(static_cast<double>(renderedSamples_) / r * 1000.0);
    const int64_t rendered = renderedMs_;
    // How far an event lies after the render base, taken as a signed distance so that an event in the
    // first headroomMs after the start (or across the wrap of the ms counter) is not taken as late.
    const auto after = [b](const MidiEvent& e) { return static_cast<int32_t>(e.timestamp - b); };

    int32_t count = eventCount_.load(std::memory_order_acquire);
    if (count == 0) return false;
    // Events stamped before the base are dropped and counted as lost. The count is lowered only
    // after the slot has been read, since that frees it for the producer.
    while (count > 0 && after(events_[readIndex_]) < 0) {
        readIndex_ = (readIndex_ + 1) % CAPACITY;
        count = eventCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        eventsLost = eventsLost + 1;
        status.fetch_or(MIDI_LATE, std::memory_order_relaxed);
    }
    if (count == 0 || rendered < after(events_[readIndex_])) return false;

    status.fetch_or(MIDI_DISPATCHED, std::memory_order_relaxed);
    while (count > 0 && rendered >= after(events_[readIndex_])) {
        dispatch(events_[readIndex_]);
        readIndex_ = (readIndex_ + 1) % CAPACITY;
        count = eventCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    if (Machine* master = song_->machine(0)) master->Work(n);
    return true;
}

void MidiInput::dispatch(MidiEvent& e) {
    // A tick addresses no single machine, so it is handled before the slot lookup.
    if (e.note == MIDI_NOTE_TICK) {
        song_->forEachActiveMachine([](Machine& m) { m.LineTick(); });
        status.fetch_or(MIDI_TRACKER_TICK, std::memory_order_relaxed);
        return;
    }
    Machine* machine = song_->machine(e.machine);
    if (!machine) return;
    PatternEntry entry{e.note, e.instrument, e.machine, e.command, e.parameter};
    if (e.note == NOTE_TWEAK) {
        int64_t low = 0, high = 65535;
        if (machine->type == MACHINE_PLUGIN) {
            const auto* plugin = dynamic_cast<const PluginMachine*>(machine);
            if (!plugin || plugin->description().parameterCount() <= e.command) return;
            const PluginParameterDescription& p = plugin->description().parameters[e.command];
            low = p.minValue;
            high = p.maxValue;
        }
        // The value is an offset from the minimum; low is not added. Over 0..65535 a parameter of
        // 64 gives 33025, sent as command 129 and parameter 1 (129 * 256 + 1), while the
        // instrument field carries the parameter number.
        const int64_t v = std::clamp<int64_t>(static_cast<int64_t>(e.parameter * ONE_127TH * double(high - low)), 0,
                                              MOST_TWEAK_OFFSET);
        entry.instrument = e.command;
        entry.command = static_cast<uint8_t>(v / 256);
        entry.parameter = static_cast<uint8_t>(v % 256);
    }
    machine->Tick(e.channel, entry);
}

} // namespace vantor
