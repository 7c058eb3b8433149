#pragma once

namespace vantor {
class Song;
}

namespace vantor::demo {

// Instrument slots of the demo song.
enum DemoInstrument : int {
    KICK = 0,
    SNARE = 1,
    CLOSED_HAT = 2,
    OPEN_HAT = 3,
    BASS = 4,
    LEAD = 5,
    PAD = 6,
    PLUCK = 7,
};

// Synthesises every instrument's wave into the song's bank and sets its envelopes.
void addInstruments(Song& song);

} // namespace vantor::demo
