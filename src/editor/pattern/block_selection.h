#pragma once
#include <cstdint>

#include "editor/pattern/block_operations.h"

namespace vantor {

// The block selection of the pattern editor: an inclusive rectangle of lines and tracks, marked
// with Ctrl+B and Ctrl+E, extended by Shift with a movement key from an anchor, or dragged with
// the pointer. Plain state; its callers redraw.
class BlockSelection {
public:
    bool selected() const { return selected_; }
    int32_t startLine() const { return startLine_; }
    int32_t endLine() const { return endLine_; }
    int32_t startTrack() const { return startTrack_; }
    int32_t endTrack() const { return endTrack_; }
    bool contains(int32_t line, int32_t track) const {
        return selected_ && line >= startLine_ && line <= endLine_ && track >= startTrack_ && track <= endTrack_;
    }
    // The selected rectangle kept inside the storage, its ends never before its starts.
    BlockRange range() const;

    // Selects the rectangle as given.
    void select(int32_t startLine, int32_t endLine, int32_t startTrack, int32_t endTrack);
    void deselect() { selected_ = false; }
    // Ctrl+B and Ctrl+E at a cell: that corner moves there, the other at least as far.
    void markStart(int32_t line, int32_t track);
    void markEnd(int32_t line, int32_t track);
    // Shift with a movement key: the rectangle from the anchor (the cell the cursor left, when no
    // extension runs yet) to the cell the cursor is on now.
    void extend(int32_t fromLine, int32_t fromTrack, int32_t line, int32_t track);
    // The next Shift movement starts a new extension.
    void forgetAnchor() { anchorLine_ = -1; }
    // A pointer press in the grid: nothing selected, the end corner at the origin.
    void clearForPress();

private:
    bool selected_ = false;
    int32_t startLine_ = 0, endLine_ = 0, startTrack_ = 0, endTrack_ = 0;
    // Where a Shift extension started (-1: none yet).
    int32_t anchorLine_ = -1, anchorTrack_ = -1;
};

} // namespace vantor
