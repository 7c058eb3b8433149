#pragma once
#include <cstdint>

#include "editor/drawing/atlas_layout.h"
#include "editor/pattern/pattern_layout.h"

namespace vantor {

// The parts of the pattern editor's drawing layout that only the drawing needs, in view pixels
// (editor/pattern/pattern_layout.h has what the pointer shares). Track column k starts at
// PATTERN_GRID_LEFT + PATTERN_TRACK_WIDTH * k, row r at PATTERN_GRID_TOP + PATTERN_ROW_HEIGHT * r.
namespace pattern_geometry {
constexpr int32_t CHAR_ADVANCE = 8;  // every text has this fixed advance
constexpr int32_t TEXT_INDENT = 2;   // from a text box's left edge
constexpr int32_t TEXT_HEIGHT = PATTERN_CELL_HEIGHT;

constexpr int32_t HEADER_HEIGHT = 16;
constexpr int32_t FRAME_LINES_Y[] = {18, 35, 36};
constexpr int32_t LINE_LABEL_RIGHT_LINE = 42;  // the vertical line beside the line numbers
constexpr PixelRect LINE_LABEL{0, 19, 42, 16};

// Offsets inside a track column.
constexpr int32_t CELL_WIDTH = PATTERN_TRACK_WIDTH - 1;  // the column less its separating line
constexpr int32_t HEX_DIGIT_WIDTH = 10;
constexpr int32_t HEADER_DIGIT_X[] = {34, 41};  // tens, units
constexpr int32_t HEADER_DIGIT_Y = 21;
constexpr int32_t HEADER_MUTE_LAMP_X = 70;
constexpr int32_t HEADER_SOLO_LAMP_X = 95;
constexpr int32_t HEADER_LAMP_Y = 23;

// x of the vertical line left of track column k (column visibleTracks gives the last line).
constexpr int32_t trackLineX(int32_t k) { return PATTERN_GRID_LEFT - 1 + PATTERN_TRACK_WIDTH * k; }
constexpr int32_t trackLeft(int32_t k) { return PATTERN_GRID_LEFT + PATTERN_TRACK_WIDTH * k; }
constexpr int32_t rowTop(int32_t r) { return PATTERN_GRID_TOP + PATTERN_ROW_HEIGHT * r; }
} // namespace pattern_geometry

} // namespace vantor
