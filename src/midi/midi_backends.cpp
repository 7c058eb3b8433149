/*
 * Maps a stored choice to a new back end or its label; both functions test only for JackMidi, so
 * any other number means ALSA.
 */
#include "midi/midi_backends.h"

#include "midi/alsa_sequencer_backend.h"
#include "midi/jack_midi_backend.h"

namespace vantor {

std::unique_ptr<MidiBackend> makeMidiBackend(MidiBackendKind kind) {
    if (kind == MidiBackendKind::JackMidi) return std::make_unique<JackMidiBackend>();
    return std::make_unique<AlsaSequencerBackend>();
}

const char* midiBackendName(MidiBackendKind kind) {
    return kind == MidiBackendKind::JackMidi ? "JACK MIDI" : "ALSA sequencer";
}

} // namespace vantor
