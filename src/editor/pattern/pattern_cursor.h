#pragma once
#include <cstdint>

#include "editor/redraw_kind.h"

namespace vantor {

class PatternContext;

// The pattern editor's cursor and what is shown around it: the cursor line and column (the track
// is the song's `cursorTrack`), the first shown line, the edit step, follow song and the client
// size, with the movement primitives and the scrolling rule. Moves never redraw; their callers do.
class PatternCursor {
public:
    explicit PatternCursor(PatternContext& context) : context_(context) {}

    int32_t line() const { return line_; }
    int32_t column() const { return column_; }  // 0 note, 1/2 instrument, 3/4 machine, 5/6 command, 7/8 parameter
    int32_t topLine() const { return topLine_; }
    void setLine(int32_t line) { line_ = line; }
    void setColumn(int32_t column) { column_ = column; }
    void setTopLine(int32_t line) { topLine_ = line; }
    void place(int32_t line, int32_t column) {
        line_ = line;
        column_ = column;
    }
    // The cursor's cell, kept inside the pattern even before the next redraw has applied the
    // scrolling rule (the pattern or the track count may have shrunk since the cursor was placed).
    int32_t lineIndex() const;
    int32_t trackIndex() const;

    // Lines the cursor moves after an entry, 0..16 (0: to the next column instead).
    int32_t editStep() const { return editStep_; }
    void setEditStep(int32_t step) { editStep_ = step; }
    bool followSong() const { return followSong_; }
    void setFollowSong(bool on) { followSong_ = on; }
    // Follow song on and the player playing: entries go to the playing line.
    bool livePlaying() const;
    // The line the player is on (the next it executes), limited to the current pattern.
    int32_t playingLine() const;
    // True while the player plays the sequence position being edited.
    bool playingEditedPosition() const;

    // Layout: the client size in device-independent pixels decides what is shown.
    void setClientSize(int32_t width, int32_t height);
    int32_t clientWidth() const { return clientWidth_; }
    int32_t clientHeight() const { return clientHeight_; }
    int32_t visibleTracks() const;
    int32_t visibleLines() const;
    int32_t firstShownTrack() const;
    // Applies the scrolling rule and returns the redraw kind to draw, widened to a full-pattern
    // redraw when following the player scrolled the view.
    RedrawKind prepareRedraw(RedrawKind requested);

    // Down by `step` lines (step 0: to the next column), and up; past the pattern's edge to the
    // other edge with `wrap`, else stopping there.
    void advance(int32_t step, bool wrap);
    void retreat(int32_t step, bool wrap);
    void nextTrack();
    void prevTrack();
    void moveLeft();
    void moveRight();
    void home();
    void end();
    // To a track (kept inside the song's tracks), at its note column.
    void toTrack(int32_t track);

private:
    PatternContext& context_;
    int32_t line_ = 0;
    int32_t column_ = 0;
    int32_t topLine_ = 0;
    int32_t editStep_ = 1;
    bool followSong_ = false;
    int32_t clientWidth_ = 0;
    int32_t clientHeight_ = 0;
};

} // namespace vantor
