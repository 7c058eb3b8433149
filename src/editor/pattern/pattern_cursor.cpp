/*
 * Keeps a position in a grid of lines, tracks and nine columns (0..8) and works out which part of
 * that grid is shown. The line and column are held here, but the track is read and written through
 * the song, so a track move changes the song's state. Moves work on the stored values, and
 * prepareRedraw then runs the scrolling rule and stores the settled line and first shown line.
 * Until then the stored line can lie outside a pattern that has shrunk, so indexing code needs the
 * clamped lineIndex and trackIndex.
 */
#include "editor/pattern/pattern_cursor.h"

#include <algorithm>

#include "editor/pattern/pattern_context.h"
#include "editor/pattern/pattern_layout.h"
#include "engine/player/player.h"
#include "engine/song/song.h"

namespace vantor {

int32_t PatternCursor::trackIndex() const { return std::clamp(context_.song().cursorTrack, 0, context_.tracks() - 1); }
int32_t PatternCursor::lineIndex() const { return std::clamp(line_, 0, context_.patternLength() - 1); }

bool PatternCursor::livePlaying() const { return followSong_ && context_.player().playing; }

int32_t PatternCursor::playingLine() const {
    return std::clamp<int32_t>(context_.player().line, 0, context_.patternLength() - 1);
}

bool PatternCursor::playingEditedPosition() const {
    return context_.player().playing && context_.player().position == context_.song().editPosition;
}

void PatternCursor::setClientSize(int32_t width, int32_t height) {
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
}

int32_t PatternCursor::visibleTracks() const { return vantor::visibleTracks(clientWidth_); }
int32_t PatternCursor::visibleLines() const { return vantor::visibleLines(clientHeight_); }
int32_t PatternCursor::firstShownTrack() const {
    return vantor::firstShownTrack(context_.song().cursorTrack, context_.tracks(), visibleTracks());
}

RedrawKind PatternCursor::prepareRedraw(RedrawKind requested) {
    const ScrollState s = applyScrollingRule(line_, topLine_, context_.patternLength(), visibleLines(), livePlaying(),
                                             playingLine());
    // The rule returns new values instead of changing its arguments, so they are stored here for
    // the next move and redraw to start from.
    line_ = std::max(0, s.cursorLine);
    topLine_ = s.topLine;
    return s.fullPattern ? widerRedraw(requested, RedrawKind::FullPattern) : requested;
}

void PatternCursor::advance(int32_t step, bool wrap) {
    if (step >= 1) {
        line_ += step;
    } else if (++column_ > 8) {
        column_ = 0;
        ++line_;
    }
    const int32_t lines = context_.patternLength();
    if (line_ >= lines) {
        if (wrap) {
            line_ = 0;
            topLine_ = 0;
        } else {
            line_ = lines - 1;
        }
    }
}

void PatternCursor::retreat(int32_t step, bool wrap) {
    line_ -= step;
    if (line_ < 0) line_ = wrap ? context_.patternLength() - 1 : 0;
}

void PatternCursor::nextTrack() {
    column_ = 0;
    int32_t& track = context_.song().cursorTrack;
    if (++track >= context_.tracks()) track = 0;
}

void PatternCursor::prevTrack() {
    column_ = 0;
    int32_t& track = context_.song().cursorTrack;
    if (--track < 0) track = context_.tracks() - 1;
}

void PatternCursor::moveLeft() {
    // Past this point column_ is -1, so each path below has to set it again.
    if (--column_ >= 0) return;
    int32_t& track = context_.song().cursorTrack;
    if (track > 0) {
        --track;
    } else if (context_.wrapAround()) {
        track = context_.tracks() - 1;
    } else {
        column_ = 0;
        return;
    }
    column_ = 8;
}

void PatternCursor::moveRight() {
    if (++column_ <= 8) return;
    int32_t& track = context_.song().cursorTrack;
    if (track < context_.tracks() - 1) {
        ++track;
    } else if (context_.wrapAround()) {
        track = 0;
    } else {
        column_ = 8;
        return;
    }
    column_ = 0;
}

void PatternCursor::home() {
    int32_t& track = context_.song().cursorTrack;
    if (column_ != 0) {
        column_ = 0;
    } else if (track != 0) {
        track = 0;
    } else {
        line_ = 0;
    }
}

void PatternCursor::end() {
    int32_t& track = context_.song().cursorTrack;
    if (column_ != 8) {
        column_ = 8;
    } else if (track != context_.tracks() - 1) {
        track = context_.tracks() - 1;
    } else {
        line_ = context_.patternLength() - 1;
    }
}

void PatternCursor::toTrack(int32_t track) {
    context_.song().cursorTrack = std::clamp(track, 0, context_.tracks() - 1);
    column_ = 0;
}

} // namespace vantor
