// Pointer gestures in the pattern editor: cursor placement, block dragging with scrolling, the mute
// and solo buttons of the track headers and the context menu.
#include <algorithm>
#include <cstdlib>

#include "editor/pattern/pattern_editor.h"
#include "editor/pattern/pattern_layout.h"
#include "engine/song/song.h"

namespace vantor {

PatternEditor::CellAt PatternEditor::cellAt(int32_t x, int32_t y) const {
    return {lineAtY(y, topLine), trackAtX(x, firstShownTrack()), cursorColumnAtOffset(offsetInTrack(x))};
}

void PatternEditor::moveCursorTo(int32_t x, int32_t y) {
    const CellAt at = cellAt(x, y);
    song_.cursorTrack = std::clamp(at.track, 0, tracks() - 1);
    cursorLine = std::clamp(at.line, 0, patternLength() - 1);
    cursorColumn = at.column;
}

void PatternEditor::pointerDown(int32_t x, int32_t y) {
    pressInGrid_ = false;
    shiftAnchorLine_ = -1;
    if (!inPatternView() || y < PATTERN_HEADER_TOP) return;
    if (y <= PATTERN_GRID_TOP) {
        pressHeader(x);
        return;
    }
    const CellAt at = cellAt(x, y);
    anchorTrack_ = std::clamp(at.track, 0, MAX_TRACKS - 1);
    anchorLine_ = std::clamp(at.line, 0, patternLength() - 1);
    pressInGrid_ = true;
    pressRemembered_ = true;
    pressX_ = x;
    pressY_ = y;
    dragLine_ = dragTrack_ = -1;
    blockSelected = false;
    blockEndLine = 0;
    blockEndTrack = 0;
    redraw(RedrawKind::Edit);
}

void PatternEditor::pressHeader(int32_t x) {
    if (x < PATTERN_GRID_LEFT) return;
    const int32_t track = trackAtX(x, firstShownTrack());
    if (track >= tracks()) return;  // an empty column right of the last track
    const int32_t o = offsetInTrack(x);
    // The player reads the mutes as it plays each line: single relaxed stores.
    if (o >= HEADER_MUTE_FIRST && o <= HEADER_MUTE_LAST) {
        storeRelaxed(song_.trackMuted[track], !song_.trackMuted[track]);
    } else if (o >= HEADER_SOLO_FIRST && o <= HEADER_SOLO_LAST) {
        const bool unsolo = song_.soloTrack == track;
        for (uint8_t& muted : song_.trackMuted) storeRelaxed(muted, unsolo ? 0 : 1);
        if (unsolo) {
            song_.soloTrack = -1;
        } else {
            storeRelaxed(song_.trackMuted[track], 0);
            song_.soloTrack = track;
        }
    } else {
        return;
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::pointerMove(int32_t x, int32_t y, bool leftButton) {
    if (!leftButton || !pressInGrid_ || !inPatternView()) return;
    if (pressRemembered_) {
        if (std::abs(x - pressX_) <= 1 && std::abs(y - pressY_) <= 1) return;
        pressRemembered_ = false;
    }
    dragTo(x, y);
}

void PatternEditor::dragTo(int32_t x, int32_t y) {
    const int32_t lines = patternLength();
    const int32_t shownLines = visibleLines();
    int32_t line = lineAtY(y, topLine);
    // Past the top or into the last three rows: the drag reaches one line beyond, and the cursor line
    // moves so that the centred view scrolls by one line.
    if (y <= PATTERN_GRID_TOP) {
        line = topLine - 1;
        cursorLine = std::clamp(topLine - 1 + shownLines / 2, 0, lines - 1);
    } else if (line - topLine >= shownLines - 3) {
        line += 1;
        cursorLine = std::clamp(topLine + 1 + shownLines / 2, 0, lines - 1);
    }
    line = std::clamp(line, 0, lines - 1);

    const int32_t first = firstShownTrack();
    int32_t track = trackAtX(x, first);
    if (x < PATTERN_GRID_LEFT) {
        track = first - 1;
        song_.cursorTrack = std::max(0, song_.cursorTrack - 1);
    } else if (track >= first + visibleTracks()) {
        track = first + visibleTracks();
        song_.cursorTrack = std::min(tracks() - 1, song_.cursorTrack + 1);
    }
    track = std::clamp(track, 0, tracks() - 1);

    if (!blockSelected) {
        blockStartLine = blockEndLine = line;
        blockStartTrack = blockEndTrack = track;
        blockSelected = true;
    } else if (line != dragLine_ || track != dragTrack_) {
        blockStartLine = std::min(anchorLine_, line);
        blockEndLine = std::max(anchorLine_, line);
        blockStartTrack = std::min(anchorTrack_, track);
        blockEndTrack = std::max(anchorTrack_, track);
    } else {
        return;
    }
    dragLine_ = line;
    dragTrack_ = track;
    redraw(RedrawKind::Edit);
}

void PatternEditor::pointerUp(int32_t x, int32_t y) {
    const bool fromGrid = pressInGrid_;
    pressInGrid_ = false;
    if (!inPatternView() || !fromGrid || y <= PATTERN_GRID_TOP || blockSelected) return;
    moveCursorTo(x, y);
    redraw(RedrawKind::Edit);
}

void PatternEditor::rightPointerDown(int32_t x, int32_t y) {
    if (!inPatternView()) return;
    moveCursorTo(x, y);
    redraw(RedrawKind::Edit);
    listener_->showContextMenu(x + 100, y);
}

} // namespace vantor
