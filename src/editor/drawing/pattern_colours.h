#pragma once
#include <cstdint>
#include <string>

namespace vantor {

// The pattern editor's colours as 0x00BBGGRR numbers. Shades are subtracted from the whole number,
// as the stored colour settings expect.
namespace pattern_colours {
constexpr uint32_t TITLE = 0xCCCCCC;
constexpr uint32_t LINE_LABEL = 0xDDDDDD;
constexpr uint32_t HEADER = 0xBCBDC4;
constexpr uint32_t LINE_NUMBER = 0xC0C0C0;
constexpr uint32_t CELL = 0xCCCCCC;
constexpr uint32_t CELL_IN_BLOCK = 0xCCCC20;

constexpr uint32_t OFF_BAR = 0x110102;      // a line that does not start a bar of four beats
constexpr uint32_t OFF_BEAT = 0x120102;     // a line that does not start a beat
constexpr uint32_t PLAYING = 0x112343;      // the line the player is on
constexpr uint32_t ODD_TRACK = 0x111111;
constexpr uint32_t MUTED_TRACK = 0x081828;

// The shade of a line by its place in the beat; a ticks-per-beat below 1 counts as 1.
uint32_t beatShade(int32_t line, int32_t ticksPerBeat);

uint32_t lineNumberColour(int32_t line, int32_t ticksPerBeat, bool playing);
uint32_t cellColour(int32_t line, int32_t ticksPerBeat, int32_t track, bool inBlock, bool muted);
// A cell of the playing row: the configured colour, an eighth darker on odd tracks.
uint32_t playingCellColour(uint32_t playingLine, int32_t track);
} // namespace pattern_colours

// " Pattern Editor [%.2X: %s]   Octave: %d" with the pattern's number and name and the octave.
std::string patternTitleText(int32_t pattern, const char* name, int32_t octave);

} // namespace vantor
