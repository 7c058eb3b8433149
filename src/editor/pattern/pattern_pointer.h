#pragma once
#include <cstdint>

namespace vantor {

class BlockSelection;
class PatternContext;
class PatternCursor;

// Pointer gestures in the pattern editor, in client pixels: cursor placement, block dragging with
// scrolling at the edges, the mute and solo buttons of the track headers and the context menu.
class PatternPointer {
public:
    PatternPointer(PatternContext& context, PatternCursor& cursor, BlockSelection& selection)
        : context_(context), cursor_(cursor), selection_(selection) {}

    void press(int32_t x, int32_t y);
    void move(int32_t x, int32_t y, bool leftButton);
    void release(int32_t x, int32_t y);
    void rightPress(int32_t x, int32_t y);
    // A press or release outside the pattern editor: no gesture runs.
    void cancel() { pressInGrid_ = false; }

private:
    struct CellAt {
        int32_t line, track, column;
    };
    CellAt cellAt(int32_t x, int32_t y) const;
    void moveCursorTo(int32_t x, int32_t y);
    void pressHeader(int32_t x);
    void dragTo(int32_t x, int32_t y);

    PatternContext& context_;
    PatternCursor& cursor_;
    BlockSelection& selection_;
    bool pressInGrid_ = false;
    bool pressRemembered_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    int32_t anchorLine_ = 0, anchorTrack_ = 0;
    int32_t dragLine_ = -1, dragTrack_ = -1;
};

} // namespace vantor
