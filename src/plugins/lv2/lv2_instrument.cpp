/*
 * Plays pattern notes on an LV2 instrument. Tick and Stop turn notes into queued MIDI messages,
 * and Work runs the plug-in without audio inputs to fill the machine's buffers. trackNotes_
 * remembers what each track has sounding, so that its note-off carries the right pitch.
 */
#include "plugins/lv2/lv2_instrument.h"

#include <cstring>

namespace vantor {

Lv2Instrument::Lv2Instrument(Song& song, Lv2World& world)
    : Lv2Machine(song, world, MACHINE_LV2_INSTRUMENT, MODE_GENERATOR, "LV2 Instr.") {
    // Zero is a playable note, so silent tracks need a mark of their own.
    trackNotes_.fill(NO_NOTE);
}

void Lv2Instrument::Init() {
    Lv2Machine::Init();
    trackNotes_.fill(NO_NOTE);
}

void Lv2Instrument::noteOff(int32_t track) {
    if (trackNotes_[track] == NO_NOTE) return;
    plugin().queueMidi(0x80, trackNotes_[track], 0);
    trackNotes_[track] = NO_NOTE;
}

void Lv2Instrument::Tick(int32_t track, PatternEntry& entry) {
    if (!isLoaded() || track < 0 || track >= TRACKS) return;
    if (entry.note <= 119) {
        // The old note ends first; queued after the new one, its note-off would cut a repeat of
        // the same pitch. With 60 sounding, an entry of 64 queues off 60, then on 64.
        noteOff(track);
        plugin().queueMidi(0x90, entry.note, entry.noteVelocity());
        trackNotes_[track] = entry.note;
    } else if (entry.note == NOTE_OFF) {
        noteOff(track);
    } else {
        Lv2Machine::Tick(track, entry);
    }
}

void Lv2Instrument::Work(int32_t count) {
    const uint64_t start = cpuClock();
    if (!mute && isLoaded()) {
        sendTransport();
        Lv2Plugin& p = plugin();
        p.run(count, nullptr, nullptr, left.get(), right.get());
        if (p.audioOutputs() == 1) std::memcpy(right.get(), left.get(), sizeof(float) * static_cast<size_t>(count));
        meterLevel(count);
    }
    worked = true;
    cpu = 0;
    addCpu(start, count);
}

void Lv2Instrument::Stop() {
    for (int32_t track = 0; track < TRACKS; ++track) noteOff(track);
}

} // namespace vantor
