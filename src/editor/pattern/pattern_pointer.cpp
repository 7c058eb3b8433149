/*
 * Turns mouse input in the pattern view into header clicks, cursor placement and block selection.
 * A press in the grid only records an anchor cell and a pixel position. Moving away from that
 * position turns the gesture into a drag that selects a block, and a release without a block
 * places the cursor instead. pressInGrid_ links the three steps: without it, move and release do
 * nothing.
 */
#include "editor/pattern/pattern_pointer.h"

#include <algorithm>
#include <cstdlib>

#include "editor/pattern/block_selection.h"
#include "editor/pattern/pattern_context.h"
#include "editor/pattern/pattern_cursor.h"
#include "editor/pattern/pattern_layout.h"
#include "engine/song/song.h"

namespace vantor {

// No clamping is done here, so callers limit line and track themselves before using them.
PatternPointer::CellAt PatternPointer::cellAt(int32_t x, int32_t y) const {
    return {lineAtY(y, cursor_.topLine()), trackAtX(x, cursor_.firstShownTrack()),
            cursorColumnAtOffset(offsetInTrack(x))};
}

void PatternPointer::moveCursorTo(int32_t x, int32_t y) {
    const CellAt at = cellAt(x, y);
    context_.song().cursorTrack = std::clamp(at.track, 0, context_.tracks() - 1);
    cursor_.place(std::clamp(at.line, 0, context_.patternLength() - 1), at.column);
}

void PatternPointer::press(int32_t x, int32_t y) {
    // Cleared first so that a press in or above the header leaves no gesture for move and release
    // to continue.
    pressInGrid_ = false;
    selection_.forgetAnchor();
    if (y < PATTERN_HEADER_TOP) return;
    if (y <= PATTERN_GRID_TOP) {
        pressHeader(x);
        return;
    }
    const CellAt at = cellAt(x, y);
    anchorTrack_ = std::clamp(at.track, 0, MAX_TRACKS - 1);
    anchorLine_ = std::clamp(at.line, 0, context_.patternLength() - 1);
    pressInGrid_ = true;
    pressRemembered_ = true;
    pressX_ = x;
    pressY_ = y;
    dragLine_ = dragTrack_ = -1;
    selection_.clearForPress();
    context_.redraw(RedrawKind::Edit);
}

void PatternPointer::pressHeader(int32_t x) {
    if (x < PATTERN_GRID_LEFT) return;
    Song& song = context_.song();
    const int32_t track = trackAtX(x, cursor_.firstShownTrack());
    if (track >= context_.tracks()) return;  // an empty column right of the last track
    const int32_t o = offsetInTrack(x);
    // The player reads the mutes as it plays each line: single relaxed stores.
    if (o >= HEADER_MUTE_FIRST && o <= HEADER_MUTE_LAST) {
        storeRelaxed(song.trackMuted[track], !song.trackMuted[track]);
    } else if (o >= HEADER_SOLO_FIRST && o <= HEADER_SOLO_LAST) {
        // Soloing mutes every entry and then opens the one track. Clicking the soloed track again
        // clears all mutes, including those set by hand before the solo.
        const bool unsolo = song.soloTrack == track;
        for (uint8_t& muted : song.trackMuted) storeRelaxed(muted, unsolo ? 0 : 1);
        if (unsolo) {
            song.soloTrack = -1;
        } else {
            storeRelaxed(song.trackMuted[track], 0);
            song.soloTrack = track;
        }
    } else {
        return;
    }
    context_.redraw(RedrawKind::Edit);
}

void PatternPointer::move(int32_t x, int32_t y, bool leftButton) {
    if (!leftButton || !pressInGrid_) return;
    if (pressRemembered_) {
        // One pixel of jitter still counts as a click: from x 100, 101 is ignored and 102 starts
        // the drag.
        if (std::abs(x - pressX_) <= 1 && std::abs(y - pressY_) <= 1) return;
        pressRemembered_ = false;
    }
    dragTo(x, y);
}

void PatternPointer::dragTo(int32_t x, int32_t y) {
    const int32_t lines = context_.patternLength();
    const int32_t shownLines = cursor_.visibleLines();
    const int32_t topLine = cursor_.topLine();
    int32_t line = lineAtY(y, topLine);
    // Past the top or into the last three rows: the drag reaches one line beyond, and the cursor line
    // moves so that the centred view scrolls by one line.
    if (y <= PATTERN_GRID_TOP) {
        line = topLine - 1;
        cursor_.setLine(std::clamp(topLine - 1 + shownLines / 2, 0, lines - 1));
    } else if (line - topLine >= shownLines - 3) {
        line += 1;
        cursor_.setLine(std::clamp(topLine + 1 + shownLines / 2, 0, lines - 1));
    }
    line = std::clamp(line, 0, lines - 1);

    int32_t& cursorTrack = context_.song().cursorTrack;
    const int32_t first = cursor_.firstShownTrack();
    int32_t track = trackAtX(x, first);
    // Sideways, the drag also reaches one track past the view while the cursor track steps by one.
    // With first at 0 the resulting -1 is clamped back to 0 below.
    if (x < PATTERN_GRID_LEFT) {
        track = first - 1;
        cursorTrack = std::max(0, cursorTrack - 1);
    } else if (track >= first + cursor_.visibleTracks()) {
        track = first + cursor_.visibleTracks();
        cursorTrack = std::min(context_.tracks() - 1, cursorTrack + 1);
    }
    track = std::clamp(track, 0, context_.tracks() - 1);

    if (!selection_.selected()) {
        selection_.select(line, line, track, track);
    } else if (line != dragLine_ || track != dragTrack_) {
        selection_.select(std::min(anchorLine_, line), std::max(anchorLine_, line), std::min(anchorTrack_, track),
                          std::max(anchorTrack_, track));
    } else {
        return;
    }
    dragLine_ = line;
    dragTrack_ = track;
    context_.redraw(RedrawKind::Edit);
}

void PatternPointer::release(int32_t x, int32_t y) {
    const bool fromGrid = pressInGrid_;
    pressInGrid_ = false;
    // A selected block means the gesture was a drag, so the cursor is not moved to the release
    // point.
    if (!fromGrid || y <= PATTERN_GRID_TOP || selection_.selected()) return;
    moveCursorTo(x, y);
    context_.redraw(RedrawKind::Edit);
}

void PatternPointer::rightPress(int32_t x, int32_t y) {
    moveCursorTo(x, y);
    context_.redraw(RedrawKind::Edit);
    context_.listener().showContextMenu(x + 100, y);
}

} // namespace vantor
