#pragma once
#include <cstdint>

namespace vantor {

// The pattern editor's layout in device-independent pixels: what the drawing and the pointer hit
// tests share.
constexpr int32_t PATTERN_TITLE_HEIGHT = 18;   // title band (0, 0, width, 18)
constexpr int32_t PATTERN_HEADER_TOP = 19;     // track headers cover y 19..37
constexpr int32_t PATTERN_GRID_TOP = 37;       // row r starts at y 37 + 13r
constexpr int32_t PATTERN_ROW_HEIGHT = 13;
constexpr int32_t PATTERN_CELL_HEIGHT = 12;    // a row's text and cursor height
constexpr int32_t PATTERN_GRID_LEFT = 44;      // track column k starts at x 44 + 111k
constexpr int32_t PATTERN_TRACK_WIDTH = 111;
constexpr int32_t PATTERN_LINE_NUMBER_WIDTH = 41;

// Header offsets inside a track column: the mute and solo buttons.
constexpr int32_t HEADER_MUTE_FIRST = 56, HEADER_MUTE_LAST = 78;
constexpr int32_t HEADER_SOLO_FIRST = 86, HEADER_SOLO_LAST = 107;

// Track columns that fit a client width: width / 111 - 1, at least 2.
int32_t visibleTracks(int32_t clientWidth);
// Rows that fit a client height: height / 13 - 3, at least 2.
int32_t visibleLines(int32_t clientHeight);
// The track shown in the first column: the cursor track centred where the tracks allow.
int32_t firstShownTrack(int32_t cursorTrack, int32_t tracks, int32_t visibleTracks);

// The cursor column (0 note .. 8 parameter low digit) under offset x inside a track column.
int32_t cursorColumnAtOffset(int32_t offset);

// Where the cursor of a column is drawn inside a track column, and how wide.
struct ColumnSpan {
    int32_t offset;
    int32_t width;
};
ColumnSpan cursorColumnSpan(int32_t column);

// The x where each hexadecimal field's two digits start inside a track column (instrument, machine,
// command, parameter), 10 pixels apart; the note text fills (0, 28).
constexpr int32_t FIELD_TEXT_OFFSET[4] = {29, 50, 71, 90};
constexpr int32_t NOTE_TEXT_WIDTH = 28;

// The pattern line under client y for a first shown line (rows above the grid give lines above it).
int32_t lineAtY(int32_t y, int32_t topLine);
// The shown track under client x (x left of the grid counts as the first column).
int32_t trackAtX(int32_t x, int32_t firstShown);
// The offset of x inside its track column, 0..110 (0 left of the grid).
int32_t offsetInTrack(int32_t x);

// The scrolling rule, applied before every pattern redraw. `cursorLine` is first kept below the
// pattern's line count. While following the player (follow song on and playing), the view scrolls
// only when the player's line leaves the top three quarters, and then asks for a full-pattern
// redraw; otherwise the cursor line is centred. `topLine` ends within 0..max(0, lines - visible).
struct ScrollState {
    int32_t cursorLine;
    int32_t topLine;
    bool fullPattern;  // the view scrolled while following: the redraw becomes a full-pattern one
};
ScrollState applyScrollingRule(int32_t cursorLine, int32_t topLine, int32_t lines, int32_t visibleLines,
                               bool following, int32_t playerLine);

} // namespace vantor
