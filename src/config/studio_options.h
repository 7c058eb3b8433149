#pragma once
#include <cstdint>

namespace vantor {

// Switches for the studio's behaviours that a musician may want back as they first were. Each is
// stored under its own value name and is on unless the settings say otherwise.
enum StudioOption : int32_t {
    RELEASE_PREVIEWS,       // a note key's release stops the note it previewed
    PLAYING_ROW,            // the playing line is drawn across the whole row
    MIDI_PLAYS_SELECTED,    // a channel without a program change plays the selected generator
    MIDI_NOTE_OFFS,         // note-offs pass without controller 125
    MIDI_VELOCITY,          // a note-on's velocity reaches the machine (command 0x0C)
    MIDI_VELOCITY_WRITTEN,  // and is written with the note when entering notes from MIDI
    STUDIO_OPTION_COUNT
};

// The value name an option is stored under.
const char* studioOptionValueName(StudioOption option);

} // namespace vantor
