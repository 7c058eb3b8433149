/*
 * Plays pattern notes through a plug-in. Tick only queues MIDI events; the next Work that finds a
 * plug-in and is not muted delivers them and then renders. Stop goes through the same queue, so
 * its note-offs also wait for that Work.
 */
#include "plugins/vst/vst_instrument.h"

#include <cstring>

namespace vantor {

VstInstrument::VstInstrument(Song& song, VstHost& host)
    : VstMachine(song, host, MACHINE_VST_INSTRUMENT, MODE_GENERATOR, "Vst2 Instr.") {}

void VstInstrument::Init() {
    VstMachine::Init();
    // The plug-in has just been reopened, so notes recorded as sounding are forgotten without
    // queuing note-offs.
    plugin().clearTrackNotes();
}

void VstInstrument::Tick(int32_t track, PatternEntry& entry) {
    if (!isLoaded()) return;
    if (entry.note <= 119) {
        plugin().queueNoteOn(track, entry.note, entry.noteVelocity());
    } else if (entry.note == NOTE_OFF) {
        plugin().queueNoteOff(track);
    } else {
        VstMachine::Tick(track, entry);
    }
}

void VstInstrument::Work(int32_t count) {
    const uint64_t start = cpuClock();
    if (!mute && isLoaded()) {
        VstPlugin& p = plugin();
        p.sendEvents();
        p.outputList()[0] = left.get();
        p.outputList()[1] = right.get();
        p.process(count, false);
        // A mono instrument (many are) sounds on both channels.
        if (p.outputCount() == 1) std::memcpy(right.get(), left.get(), sizeof(float) * static_cast<size_t>(count));
        meterLevel(count);
    }
    worked = true;
    cpu = 0;
    addCpu(start, count);
}

void VstInstrument::Stop() {
    // Tracks without a sounding note queue nothing.
    for (int32_t track = 0; track < VstPlugin::TRACKS; ++track) plugin().queueNoteOff(track);
}

} // namespace vantor
