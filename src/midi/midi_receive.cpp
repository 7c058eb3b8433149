// The back end's side of MidiInput: interpreting messages, storing events and anchoring the clocks.
#include <algorithm>

#include "audio/audio_driver.h"
#include "engine/song/pattern_entry.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"

namespace vantor {

namespace {
// 2^23: the position counts 0 to 8388607 and starts again at 0, so each wrap that adjust() counts
// stands for this many samples.
constexpr uint32_t POSITION_WRAP = 8388608;  // the output positions are 23-bit counters
// The top bit of the 23-bit position, set throughout the upper half of its range. When it goes
// from set to clear between two readings, the counter has wrapped.
constexpr uint32_t POSITION_BIT_22 = 0x400000;
} // namespace

// Without a song no slot counts as active, so storeFor() then drops everything but MIDI_NOTE_TICK.
bool MidiInput::machineActive(int32_t slot) const { return song_ && song_->isActive(slot); }

int32_t MidiInput::playPosition() const {
    AudioDriver* driver = driver_.load(std::memory_order_acquire);
    return driver ? driver->GetPlayPos() : 0;
}

void MidiInput::stopPlayer() {
    if (player_) player_->stop();
}

void MidiInput::receive(uint8_t statusByte, uint8_t data1, uint8_t data2, uint32_t timeMs) {
    if (!deviceOpen_) return;
    status.fetch_or(MIDI_RECEIVING, std::memory_order_relaxed);
    // Milliseconds since startTime. The subtraction is unsigned, so the result stays right when
    // the millisecond counter itself wraps.
    const uint32_t t = timeMs - startTime;
    const uint8_t kind = statusByte & 0xF0;
    const int32_t channel = statusByte & 0x0F;
    // In MIDI a note-on with velocity 0 means a note-off, so 0x90 is split by its velocity: 0x90
    // 60 100 plays key 60 and 0x90 60 0 releases it.
    const bool noteOn = kind == 0x90 && data2 > 0;
    const bool noteOff = kind == 0x80 || (kind == 0x90 && data2 == 0);
    // In this mode notes go only to the pattern editor's queue. The return also keeps controllers,
    // program changes and clock messages from having any effect.
    if (inputMode == 1) {
        if (noteOn) entered_.push({std::min<uint8_t>(data1, NOTE_MAX), data1, data2});
        else if (noteOff) entered_.push({NOTE_OFF, data1, 0});
        return;
    }
    if (noteOn) {
        playNote(channel, data1, data2, t);
    } else if (noteOff) {
        releaseNote(channel, data1, t);
    } else if (kind == 0xC0) {
        programChange(channel, data1);
    } else if (kind == 0xB0) {
        controller(channel, data1, data2, t);
    } else if (statusByte == 0xF8) {
        status.fetch_or(MIDI_SYNC_CLOCK, std::memory_order_relaxed);
        clock(t);
    } else if (statusByte == 0xFA) {
        status.fetch_or(MIDI_SYNC_START, std::memory_order_relaxed);
        anchor(t);
    } else if (statusByte == 0xFC) {
        status.fetch_or(MIDI_SYNC_STOP, std::memory_order_relaxed);
        stopPlayer();
    }
}

void MidiInput::playNote(int32_t channel, uint8_t key, uint8_t velocity, uint32_t t) {
    int32_t machine = channelMachine[channel];
    int32_t instrument = channelInstrument[channel];
    // A channel that has had no program change follows the machine and instrument selected in the
    // song. A bus outside 0..MAX_BUSES-1 gives machine -1 instead of reading past generatorBus.
    if (!programmed_[channel] && playsSelectedGenerator && song_) {
        const int32_t bus = song_->selectedGeneratorBus;
        machine = bus >= 0 && bus < MAX_BUSES ? song_->generatorBus[bus] : -1;
        instrument = song_->currentInstrument;
    }
    const bool withVelocity = velocityPlayed;
    storeFor(channel, machine, instrument, std::min<uint8_t>(key, NOTE_MAX), withVelocity ? VELOCITY_COMMAND : 0,
             withVelocity ? velocityParameter(velocity) : 0, t);
    // releaseNote() needs both: the key to tell which release counts, and the machine so that the
    // note-off reaches the one that got the note, even if the selection or the program changed
    // while the key was held.
    soundingKey_[channel] = key;
    soundingMachine_[channel] = machine;
}

void MidiInput::releaseNote(int32_t channel, uint8_t key, uint32_t t) {
    if (noteOffsAlways) {
        // A key released under a later one on the same channel leaves the later note sounding.
        if (soundingKey_[channel] != key) return;
        storeFor(channel, soundingMachine_[channel], channelInstrument[channel], NOTE_OFF, 0, 0, t);
        // With no key sounding, a repeated release matches nothing. Playing 60 then 64, the
        // release of 60 is ignored, that of 64 stores one NOTE_OFF, and a second release of 64
        // stores none.
        soundingKey_[channel] = -1;
    } else if (channelNoteOff[channel]) {
        store(channel, NOTE_OFF, 0, 0, t);
    }
}

void MidiInput::programChange(int32_t channel, uint8_t program) {
    int32_t slot = -1;
    if (song_) {
        // Programs below MAX_BUSES pick a generator bus and the rest an effect bus, counted from 0
        // again: program MAX_BUSES + 2 is effect bus 2. The mask keeps the program within 0..127.
        const uint8_t p = program & 0x7F;
        slot = p < MAX_BUSES ? song_->generatorBus[p] : song_->effectBus[p - MAX_BUSES];
    }
    channelMachine[channel] = machineActive(slot) ? slot : -1;
    // Set even when the program names no active machine: the channel then has machine -1 and no
    // longer follows the selected generator.
    programmed_[channel] = true;
    mapChanged = true;
}

void MidiInput::controller(int32_t channel, uint8_t number, uint8_t value, uint32_t t) {
    switch (number) {
    case 0:
        channelInstrument[channel] = value;
        mapChanged = true;
        return;
    // Controllers 121, 122 and 124 do the work of the MIDI start, clock and stop messages, for
    // senders that transmit controllers instead. Only the status bits differ.
    case 121:
        status.fetch_or(MIDI_EMULATED_START, std::memory_order_relaxed);
        anchor(t);
        return;
    case 122:
        status.fetch_or(MIDI_EMULATED_CLOCK, std::memory_order_relaxed);
        clock(t);
        return;
    case 123:
        store(channel, value > 0 ? MIDI_NOTE_TICK : NOTE_OFF, 0, 0, t);
        return;
    case 124:
        status.fetch_or(MIDI_EMULATED_STOP, std::memory_order_relaxed);
        stopPlayer();
        return;
    // Read by releaseNote() only while noteOffsAlways is off; it decides for each channel whether
    // a release stores a NOTE_OFF.
    case 125:
        channelNoteOff[channel] = value > 0;
        mapChanged = true;
        return;
    // Controllers 126 and 127 work as a pair: 126 names a controller, 127 the parameter it drives.
    // After 126 = 7 and 127 = 20, controller 7 at value 100 stores a NOTE_TWEAK with command 20
    // and parameter 100.
    case 126:
        pendingController[channel] = value;
        return;
    case 127: {
        // Controller 126 may name 127, which has no entry: the pair then assigns nothing.
        const int32_t pending = pendingController[channel];
        if (pending >= 0) {
            if (pending < CONTROLLERS) controllerMap[channel][pending] = value;
            // Each 126 is good for one assignment; a further 127 on its own changes nothing.
            pendingController[channel] = -1;
        }
        return;
    }
    default:
        if (number < CONTROLLERS) {
            const int32_t parameter = controllerMap[channel][number];
            // A negative map entry means that the controller is unassigned, and its message is
            // dropped.
            if (parameter >= 0) store(channel, NOTE_TWEAK, static_cast<uint8_t>(parameter), value, t);
        }
    }
}

void MidiInput::store(int32_t channel, uint8_t note, uint8_t command, uint8_t parameter, uint32_t t) {
    storeFor(channel, channelMachine[channel], channelInstrument[channel], note, command, parameter, t);
}

void MidiInput::storeFor(int32_t channel, int32_t machine, int32_t instrument, uint8_t note, uint8_t command,
                         uint8_t parameter, uint32_t t) {
    // Tested before anything is written, so a full ring drops the new event and keeps the waiting
    // ones. The acquire pairs with whoever lowers the count after reading an event.
    if (eventCount_.load(std::memory_order_acquire) >= CAPACITY) {
        status.fetch_or(MIDI_RING_FULL, std::memory_order_relaxed);
        return;
    }
    // A tick is stored even without an active machine; machine -1 then becomes 255 in the event's
    // byte.
    if (!machineActive(machine) && note != MIDI_NOTE_TICK) return;
    MidiEvent& e = events_[writeIndex_];
    e.note = note;
    e.instrument = static_cast<uint8_t>(instrument);
    e.machine = static_cast<uint8_t>(machine);
    e.command = command;
    e.parameter = parameter;
    e.timestamp = t;
    e.channel = channel;
    channelActivity.fetch_or(1u << channel, std::memory_order_relaxed);
    // The release publishes the event, so its fields must be filled in before this; raising the
    // count earlier would let a reader see a half-written event.
    eventCount_.fetch_add(1, std::memory_order_release);
    writeIndex_ = (writeIndex_ + 1) % CAPACITY;
    status.fetch_or(MIDI_STORED, std::memory_order_relaxed);
    // The first stored event anchors the clocks when no start message has done so, which gives its
    // timestamp an audio position to relate to.
    if (!synchronising) anchor(t);
}

void MidiInput::clock(uint32_t t) {
    // The exchange uses up the request, so one request causes one new anchor, at the next clock
    // message.
    if (resyncRequested.exchange(false)) {
        status.fetch_or(MIDI_RESYNC, std::memory_order_relaxed);
        anchor(t);
    } else {
        adjust(t);
    }
}

void MidiInput::anchor(uint32_t t) {
    AudioDriver* driver = driver_.load(std::memory_order_acquire);
    const int32_t p = playPosition();
    const double r = driver ? driver->samplesPerSec.load() : 0;
    // How many milliseconds ago the message was stamped. The anchor lies that far behind the
    // current play position: 10 ms at 44100 samples per second puts anchorSample 441 samples back.
    const int32_t e = static_cast<int32_t>(now() - startTime - t);
    syncLatency = e;
    anchorSample = p - static_cast<int32_t>(e * 0.001 * r);
    anchorTime = t;
    anchorTimeRaw = t;
    wrapCount_ = 0;
    syncOffset = 0;
    synchronising = true;
    anchorPending = true;
}

void MidiInput::adjust(uint32_t t) {
    AudioDriver* driver = driver_.load(std::memory_order_acquire);
    const float r = driver ? static_cast<float>(driver->samplesPerSec.load()) : 0.0f;
    // Without a driver or a rate the division below has no meaning, so syncOffset keeps its last
    // value.
    if (r <= 0.0f) return;
    const int32_t elapsed = static_cast<int32_t>(now() - startTime - t);
    int32_t p = playPosition() - static_cast<int32_t>(elapsed * 0.001 * r);
    // Just after position 0 the latency can reach below it: position 200 less 441 samples gives
    // -241. A negative number also has bit 22 set, which would upset the wrap test.
    if (p < 0) p = 0;
    // Finds a wrap only if some earlier call saw the upper half and this one sees the lower. Calls
    // must therefore come more often than every 4194304 samples, about 95 seconds at 44100.
    if ((lastPlayPosition_ & POSITION_BIT_22) && !(p & POSITION_BIT_22)) wrapCount_ = wrapCount_ + 1;
    const int64_t d = int64_t(wrapCount_) * POSITION_WRAP + p - anchorSample;
    const int32_t a = static_cast<int32_t>(static_cast<double>(d) / r * -1000.0);
    // Audio time less MIDI time since the anchor. With the anchor at 1000 ms and 44100 samples
    // played at 44100, a is -1000, so a message stamped 2003 gives 1000 + 1000 - 2003 = -3: the
    // audio is 3 ms behind.
    syncOffset = static_cast<int32_t>(anchorTimeRaw - static_cast<uint32_t>(a) - t);
    lastPlayPosition_ = p;
}

} // namespace vantor
