#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/drawing/pattern_colours.h"

using namespace vantor;
using namespace vantor::pattern_colours;

TEST(PatternColours, LineNumbersShadeByBarBeatAndPlayingLine) {
    const struct { int32_t line, ticksPerBeat; bool playing; uint32_t colour; } cases[] = {
        {0, 4, false, 0xC0C0C0},                        // a bar starts
        {4, 4, false, 0xC0C0C0 - 0x110102},             // a beat starts
        {5, 4, false, 0xC0C0C0 - 0x110102 - 0x120102},  // inside a beat
        {16, 4, false, 0xC0C0C0},
        {3, 1, false, 0xC0C0C0 - 0x110102},             // every line is a beat
        {7, 0, false, 0xC0C0C0 - 0x110102},             // a damaged ticks per beat counts as 1
        {0, 4, true, 0xC0C0C0 - 0x112343},
        {5, 4, true, 0xC0C0C0 - 0x110102 - 0x120102 - 0x112343},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineNumberColour(c.line, c.ticksPerBeat, c.playing), c.colour) << c.line << " " << c.ticksPerBeat;
}

TEST(PatternColours, CellsShadeByTrackBlockBeatAndMute) {
    const struct { int32_t line, track; bool block, muted; uint32_t colour; } cases[] = {
        {0, 0, false, false, 0xCCCCCC},
        {0, 1, false, false, 0xCCCCCC - 0x111111},
        {0, 0, true, false, 0xCCCC20},
        {1, 3, true, false, 0xCCCC20 - 0x111111 - 0x110102 - 0x120102},
        {0, 2, false, true, 0xCCCCCC - 0x081828},
        // The shades come off the whole number: the red byte borrows from green here.
        {1, 1, true, true, 0xCCCC20 - 0x111111 - 0x110102 - 0x120102 - 0x081828},
    };
    for (const auto& c : cases) EXPECT_EQ(cellColour(c.line, 4, c.track, c.block, c.muted), c.colour);
    EXPECT_EQ(cellColour(1, 4, 1, true, true), 0x90A0E3u);
}

TEST(PatternTitle, ShowsPatternNumberInHexNameAndOctave) {
    EXPECT_EQ(patternTitleText(0x1F, "Intro", 4), " Pattern Editor [1F: Intro]   Octave: 4");
    EXPECT_EQ(patternTitleText(0, "", 8), " Pattern Editor [00: ]   Octave: 8");
    char unterminated[40];  // a name field read from a damaged file
    std::memset(unterminated, 'a', sizeof unterminated);
    EXPECT_EQ(patternTitleText(1, unterminated, 0), " Pattern Editor [01: " + std::string(31, 'a') + "]   Octave: 0");
}
