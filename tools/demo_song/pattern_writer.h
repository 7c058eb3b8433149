#pragma once
#include <cstdint>

#include "engine/song/pattern_entry.h"

namespace vantor {
class Song;
}

namespace vantor::demo {

// Note numbers as the pattern editor names them: pitch('A', 2) is "A-2" (33), pitch('C', 4, 1) "C#4".
constexpr int pitch(char letter, int octave, int sharp = 0) {
    constexpr int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return octave * 12 + offsets[letter - 'A'] + sharp;
}

// Writes cells into one pattern of a song.
class PatternWriter {
public:
    PatternWriter(Song& song, int pattern, const char* name, int lines = 64);

    int lines() const { return lines_; }
    // A note for the Sampler on generator bus `bus`, with an optional command.
    void note(int line, int track, int note, int instrument, int bus, uint8_t command = 0, uint8_t parameter = 0);
    void off(int line, int track, int bus);
    // A tweak row for the effect on effect bus `bus`: parameter `number` takes `value`, which the
    // effect reads as a byte (value 0..255) or a word (value 0..65535).
    void tweak(int line, int track, int bus, int number, int value);

private:
    PatternEntry& cell(int line, int track);
    Song& song_;
    int pattern_;
    int lines_;
};

} // namespace vantor::demo
