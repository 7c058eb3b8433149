#include "editor/pattern/pattern_editor.h"

#include <algorithm>

#include "config/configuration.h"
#include "editor/pattern/pattern_layout.h"
#include "engine/player/player.h"
#include "engine/song/song.h"

namespace vantor {

PatternEditor::PatternEditor(Song& song, Player& player, Configuration& configuration)
    : song_(song), player_(player), configuration_(configuration) {
    song_.cursorTrack = 0;
    song_.selectedGeneratorBus = 0;
}

void PatternEditor::setListener(PatternEditorListener* listener) {
    listener_ = listener ? listener : &defaultListener_;
}

void PatternEditor::showPatternEditor() {
    viewMode = PATTERN_VIEW;
    // Only a playing player's position is worth following: once stopped, Stop has already put the
    // edit position back where playing began.
    if (livePlaying()) song_.editPosition = std::clamp<int32_t>(player_.position, 0, MAX_SEQUENCE - 1);
    listener_->viewModeChanged();
    redraw(RedrawKind::Full);
}

void PatternEditor::showMachineView() {
    viewMode = MACHINE_VIEW;
    listener_->viewModeChanged();
    redraw(RedrawKind::Full);
}

void PatternEditor::setClientSize(int32_t width, int32_t height) {
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
}

int32_t PatternEditor::visibleTracks() const { return vantor::visibleTracks(clientWidth_); }
int32_t PatternEditor::visibleLines() const { return vantor::visibleLines(clientHeight_); }
int32_t PatternEditor::firstShownTrack() const {
    return vantor::firstShownTrack(song_.cursorTrack, tracks(), visibleTracks());
}

RedrawKind PatternEditor::prepareRedraw(RedrawKind requested) {
    const ScrollState s = applyScrollingRule(cursorLine, topLine, patternLength(), visibleLines(), livePlaying(),
                                             playingLine());
    cursorLine = std::max(0, s.cursorLine);
    topLine = s.topLine;
    return s.fullPattern ? widerRedraw(requested, RedrawKind::FullPattern) : requested;
}

bool PatternEditor::playingEditedPosition() const {
    return player_.playing && player_.position == song_.editPosition;
}

int32_t PatternEditor::playingLine() const { return std::clamp<int32_t>(player_.line, 0, patternLength() - 1); }

int32_t PatternEditor::currentPattern() const {
    const int32_t position = std::clamp<int32_t>(song_.editPosition, 0, MAX_SEQUENCE - 1);
    return std::min<int32_t>(song_.playOrder[position], MAX_PATTERNS - 1);
}

int32_t PatternEditor::patternLength() const {
    return std::clamp(song_.patternLines[currentPattern()], 1, MAX_LINES);
}

PatternEntry& PatternEditor::cell(int32_t line, int32_t track) {
    return song_.cell(currentPattern(), std::clamp(line, 0, MAX_LINES - 1), std::clamp(track, 0, MAX_TRACKS - 1));
}

// The cursor's cell, kept inside the pattern even before the next redraw has applied the scrolling
// rule (the pattern or the track count may have shrunk since the cursor was placed).
int32_t PatternEditor::cursorTrackIndex() const { return std::clamp(song_.cursorTrack, 0, tracks() - 1); }
int32_t PatternEditor::cursorLineIndex() const { return std::clamp(cursorLine, 0, patternLength() - 1); }
int32_t PatternEditor::tracks() const { return std::clamp<int32_t>(song_.tracks, MIN_TRACKS, MAX_TRACKS); }
bool PatternEditor::wrapAround() const { return configuration_.wrapAround; }
bool PatternEditor::livePlaying() const { return followSong && player_.playing; }
void PatternEditor::redraw(RedrawKind kind) { listener_->redraw(kind); }

// Movement primitives.

void PatternEditor::advance(int32_t step, bool wrap) {
    if (step >= 1) {
        cursorLine += step;
    } else if (++cursorColumn > 8) {
        cursorColumn = 0;
        ++cursorLine;
    }
    if (cursorLine >= patternLength()) {
        if (wrap) {
            cursorLine = 0;
            topLine = 0;
        } else {
            cursorLine = patternLength() - 1;
        }
    }
}

void PatternEditor::retreat(int32_t step, bool wrap) {
    cursorLine -= step;
    if (cursorLine < 0) cursorLine = wrap ? patternLength() - 1 : 0;
}

void PatternEditor::nextTrack() {
    cursorColumn = 0;
    if (++song_.cursorTrack >= tracks()) song_.cursorTrack = 0;
}

void PatternEditor::prevTrack() {
    cursorColumn = 0;
    if (--song_.cursorTrack < 0) song_.cursorTrack = tracks() - 1;
}

void PatternEditor::moveLeft() {
    if (--cursorColumn >= 0) return;
    if (song_.cursorTrack > 0) {
        --song_.cursorTrack;
    } else if (wrapAround()) {
        song_.cursorTrack = tracks() - 1;
    } else {
        cursorColumn = 0;
        return;
    }
    cursorColumn = 8;
}

void PatternEditor::moveRight() {
    if (++cursorColumn <= 8) return;
    if (song_.cursorTrack < tracks() - 1) {
        ++song_.cursorTrack;
    } else if (wrapAround()) {
        song_.cursorTrack = 0;
    } else {
        cursorColumn = 8;
        return;
    }
    cursorColumn = 0;
}

void PatternEditor::home() {
    if (cursorColumn != 0) {
        cursorColumn = 0;
    } else if (song_.cursorTrack != 0) {
        song_.cursorTrack = 0;
    } else {
        cursorLine = 0;
    }
}

void PatternEditor::end() {
    if (cursorColumn != 8) {
        cursorColumn = 8;
    } else if (song_.cursorTrack != tracks() - 1) {
        song_.cursorTrack = tracks() - 1;
    } else {
        cursorLine = patternLength() - 1;
    }
}

} // namespace vantor
