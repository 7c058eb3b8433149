/*
 * Works out the pattern editor's text colours by subtracting shades for beat, track, block, mute
 * and playing line from base colours, and formats its title.
 */
#include "editor/drawing/pattern_colours.h"

#include <cstdio>

namespace vantor {
namespace pattern_colours {

uint32_t beatShade(int32_t line, int32_t ticksPerBeat) {
    const int32_t beat = ticksPerBeat < 1 ? 1 : ticksPerBeat;
    uint32_t shade = 0;
    if (line % (4 * beat) != 0) shade += OFF_BAR;
    if (line % beat != 0) shade += OFF_BEAT;
    return shade;
}

uint32_t lineNumberColour(int32_t line, int32_t ticksPerBeat, bool playing) {
    return LINE_NUMBER - beatShade(line, ticksPerBeat) - (playing ? PLAYING : 0);
}

uint32_t cellColour(int32_t line, int32_t ticksPerBeat, int32_t track, bool inBlock, bool muted) {
    uint32_t colour = inBlock ? CELL_IN_BLOCK : CELL;
    if (track % 2 != 0) colour -= ODD_TRACK;
    colour -= beatShade(line, ticksPerBeat);
    if (muted) colour -= MUTED_TRACK;
    return colour;
}

uint32_t playingCellColour(uint32_t playingLine, int32_t track) {
    if (track % 2 == 0) return playingLine & 0xFFFFFF;
    uint32_t darker = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = playingLine >> shift & 0xFF;
        // Each channel is darkened by itself, so nothing is borrowed: 0x80 becomes 0x70, and
        // values below 8 stay.
        darker |= (channel - channel / 8) << shift;
    }
    return darker;
}

} // namespace pattern_colours

std::string patternTitleText(int32_t pattern, const char* name, int32_t octave) {
    char text[128];
    // Pattern 10 shows as 0A; the name is cut at 31 bytes, which keeps the whole title within the
    // buffer.
    std::snprintf(text, sizeof text, " Pattern Editor [%.2X: %.31s]   Octave: %d", static_cast<unsigned>(pattern),
                  name, octave);
    return text;
}

} // namespace vantor
