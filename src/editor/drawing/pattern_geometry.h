#pragma once
#include <cstdint>

#include "editor/drawing/atlas_layout.h"

namespace vantor {

// The pattern editor's drawing layout in view pixels. Track column k starts at
// GRID_LEFT + TRACK_WIDTH * k; row r at ROWS_TOP + ROW_HEIGHT * r.
namespace pattern_geometry {
constexpr int32_t GRID_LEFT = 44;
constexpr int32_t TRACK_WIDTH = 111;
constexpr int32_t ROWS_TOP = 37;
constexpr int32_t ROW_HEIGHT = 13;
constexpr int32_t TEXT_HEIGHT = 12;  // a row's boxes; the 13th pixel shows the background
constexpr int32_t CHAR_ADVANCE = 8;  // every text has this fixed advance
constexpr int32_t TEXT_INDENT = 2;   // from a text box's left edge

constexpr int32_t TITLE_HEIGHT = 18;
constexpr int32_t HEADER_TOP = 19;
constexpr int32_t HEADER_HEIGHT = 16;
constexpr int32_t FRAME_LINES_Y[] = {18, 35, 36};
constexpr int32_t LINE_LABEL_LEFT_LINE = 42;  // the vertical line left of the first track
constexpr PixelRect LINE_LABEL{0, 19, 42, 16};
constexpr int32_t LINE_NUMBER_WIDTH = 41;

// Offsets inside a track column.
constexpr int32_t CELL_WIDTH = 110;  // the column less its separating line
constexpr int32_t NOTE_WIDTH = 28;
constexpr int32_t HEADER_DIGIT_X[] = {34, 41};  // tens, units
constexpr int32_t HEADER_DIGIT_Y = 21;
constexpr int32_t HEADER_MUTE_LAMP_X = 70;
constexpr int32_t HEADER_SOLO_LAMP_X = 95;
constexpr int32_t HEADER_LAMP_Y = 23;

// Cursor columns 0..8: left offset and width. Columns 1..8 are the hexadecimal digits of the
// instrument, machine, command and parameter, each digit in its own 10-pixel box.
constexpr int32_t CURSOR_X[9] = {0, 29, 39, 50, 60, 71, 81, 90, 100};
constexpr int32_t CURSOR_WIDTH[9] = {28, 10, 10, 10, 10, 10, 10, 10, 10};

// x of the vertical line right of track column k (k = -1 gives the line left of the grid).
constexpr int32_t trackLineX(int32_t k) { return GRID_LEFT - 1 + TRACK_WIDTH * k; }
constexpr int32_t trackLeft(int32_t k) { return GRID_LEFT + TRACK_WIDTH * k; }
constexpr int32_t rowTop(int32_t r) { return ROWS_TOP + ROW_HEIGHT * r; }

// The cursor's rectangle for a cursor at track column k, row r, cursor column c (0..8).
constexpr PixelRect cursorRect(int32_t k, int32_t r, int32_t c) {
    return {trackLeft(k) + CURSOR_X[c], rowTop(r), CURSOR_WIDTH[c], TEXT_HEIGHT};
}
} // namespace pattern_geometry

} // namespace vantor
