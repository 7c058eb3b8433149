/*
 * Stateless arithmetic between client pixels and pattern lines, tracks and columns, plus the rule
 * that picks the top line. The visible counts feed firstShownTrack and applyScrollingRule, whose
 * results in turn feed trackAtX and lineAtY. Hit-test results may lie outside the pattern or the
 * track count, so callers must limit them.
 */
#include "editor/pattern/pattern_layout.h"

#include <algorithm>

namespace vantor {

int32_t visibleTracks(int32_t clientWidth) {
    const int32_t fit = clientWidth / PATTERN_TRACK_WIDTH;
    return fit < 3 ? 2 : fit - 1;
}

int32_t visibleLines(int32_t clientHeight) {
    return std::max(2, clientHeight / PATTERN_ROW_HEIGHT - 3);
}

int32_t firstShownTrack(int32_t cursorTrack, int32_t tracks, int32_t visible) {
    // With 16 tracks and 5 visible, cursor track 10 gives 8 and track 15 gives 11. The outer max
    // covers fewer tracks than columns, where tracks - visible is negative.
    return std::max(0, std::min(cursorTrack - visible / 2, tracks - visible));
}

int32_t cursorColumnAtOffset(int32_t offset) {
    // The last offset of each column 0..7; everything further right is column 8.
    static constexpr int32_t LAST[8] = {27, 39, 47, 59, 69, 82, 90, 99};
    for (int32_t column = 0; column < 8; ++column)
        if (offset <= LAST[column]) return column;
    return 8;
}

ColumnSpan cursorColumnSpan(int32_t column) {
    static constexpr int32_t OFFSET[9] = {0, 29, 39, 50, 60, 71, 81, 90, 100};
    const int32_t c = std::clamp(column, 0, 8);
    return {OFFSET[c], c == 0 ? NOTE_TEXT_WIDTH : 10};
}

namespace {
// Division rounding toward minus infinity, so that positions above or left of the grid land before it.
int32_t floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
} // namespace

int32_t lineAtY(int32_t y, int32_t topLine) {
    // One pixel above the grid, y 36, gives topLine - 1; plain division would round to topLine.
    return topLine + floorDiv(y - PATTERN_GRID_TOP, PATTERN_ROW_HEIGHT);
}

int32_t trackAtX(int32_t x, int32_t firstShown) {
    return firstShown + std::max(0, x - PATTERN_GRID_LEFT) / PATTERN_TRACK_WIDTH;
}

int32_t offsetInTrack(int32_t x) {
    return std::max(0, x - PATTERN_GRID_LEFT) % PATTERN_TRACK_WIDTH;
}

ScrollState applyScrollingRule(int32_t cursorLine, int32_t topLine, int32_t lines, int32_t visible,
                               bool following, int32_t playerLine) {
    ScrollState s{cursorLine, topLine, false};
    if (s.cursorLine >= lines) s.cursorLine = lines - 1;
    const int32_t largest = std::max(0, lines - visible);
    if (following) {
        const int32_t u = playerLine;
        const bool pastThreeQuarters = double(u - s.topLine) > 0.75 * double(visible) && s.topLine < largest;
        if (u < s.topLine || pastThreeQuarters) {
            s.topLine = u - visible / 4;
            s.fullPattern = true;
        }
    } else {
        s.topLine = s.cursorLine - visible / 2;
    }
    s.topLine = std::clamp(s.topLine, 0, largest);
    return s;
}

} // namespace vantor
