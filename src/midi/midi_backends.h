#pragma once
#include <memory>

#include "midi/midi_backend.h"

namespace vantor {

// A new back end of the given kind (an unknown kind gives the ALSA sequencer).
std::unique_ptr<MidiBackend> makeMidiBackend(MidiBackendKind kind);
const char* midiBackendName(MidiBackendKind kind);

} // namespace vantor
