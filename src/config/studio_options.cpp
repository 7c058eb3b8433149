/*
 * Gives each option its stored name; the switch has no default, and the count marker or an
 * unlisted value falls through to an empty name.
 */
#include "config/studio_options.h"

namespace vantor {

const char* studioOptionValueName(StudioOption option) {
    switch (option) {
    case RELEASE_PREVIEWS: return "ReleasePreviews";
    case PLAYING_ROW: return "PlayingRow";
    case MIDI_PLAYS_SELECTED: return "MidiPlaysSelected";
    case MIDI_NOTE_OFFS: return "MidiNoteOffs";
    case MIDI_VELOCITY: return "MidiVelocity";
    case MIDI_VELOCITY_WRITTEN: return "MidiVelocityWritten";
    case STUDIO_OPTION_COUNT: break;
    }
    return "";
}

} // namespace vantor
