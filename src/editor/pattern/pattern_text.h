#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/song/pattern_entry.h"

namespace vantor {

class Song;

// A pattern as plain text, one line of the pattern a line of text, in the pattern editor's
// notation: the line number, then each track's cell after " | ":
//
//     0 | C-4 01 00 0C 40 | --- .. .. 00 00
//
// A cell is its note ("C-0".."B-9", "off", "twk", "twf", "---"), instrument and machine (two
// hexadecimal digits, ".." for none), command and parameter (two digits each). Note values the
// editor has no name for (123..254) are written "?" and two digits, so every cell reads back as
// the bytes it holds. Reading takes upper- and lower-case letters.

// One cell, as above.
std::string cellText(const PatternEntry& cell);

// Lines 0..patternLines-1 and tracks 0..tracks-1 of `pattern`, each line ending in a newline.
std::string patternText(const Song& song, int32_t pattern);

// Where and why a text does not read: `line` and `column` count from 1.
struct PatternTextError {
    int32_t line = 0;
    int32_t column = 0;
    std::string message;
    std::string text() const;  // "line L, column C: message"
};

// What a text holds: `lines` rows of `tracks` cells (a row that gives fewer cells has the rest empty).
struct PatternRows {
    int32_t tracks = 0;
    int32_t lines = 0;
    std::vector<PatternEntry> cells;  // lines x tracks, row-major
    const PatternEntry& at(int32_t line, int32_t track) const {
        return cells[size_t(line) * size_t(tracks) + size_t(track)];
    }
};

// Reads a text for a song of `tracks` tracks (4..32). Every row must carry its own line number,
// 0 upward; an empty line ends the text only when nothing but empty lines follows. False with the
// first error; `out` is then unspecified.
bool readPatternText(std::string_view text, int32_t tracks, PatternRows& out, PatternTextError& error);

// Writes the rows into `pattern` under the song's lock and makes the pattern `length` lines long
// (at least rows.lines, at most MAX_LINES): lines past the rows become empty. Tracks past rows.tracks
// and lines past `length` keep what they hold.
void writePatternRows(Song& song, int32_t pattern, const PatternRows& rows, int32_t length);

} // namespace vantor
