/*
 * Keeps a rectangle that changes by marking corners, by extending from an anchor or by a pointer
 * press. The setters store coordinates unchecked through select, and range() brings them inside
 * the storage. Marking a corner drops the anchor, so the next extension starts from the cell it is
 * given.
 */
#include "editor/pattern/block_selection.h"

#include <algorithm>

#include "engine/song/limits.h"

namespace vantor {

BlockRange BlockSelection::range() const {
    const auto line = [](int32_t l) { return std::clamp(l, 0, MAX_LINES - 1); };
    const auto track = [](int32_t t) { return std::clamp(t, 0, MAX_TRACKS - 1); };
    // Ends are raised to the start before clamping: start 130 with end 5 gives 127 to 127.
    return {line(startLine_), line(std::max(startLine_, endLine_)), track(startTrack_),
            track(std::max(startTrack_, endTrack_))};
}

void BlockSelection::select(int32_t startLine, int32_t endLine, int32_t startTrack, int32_t endTrack) {
    startLine_ = startLine;
    endLine_ = endLine;
    startTrack_ = startTrack;
    endTrack_ = endTrack;
    selected_ = true;
}

void BlockSelection::markStart(int32_t line, int32_t track) {
    forgetAnchor();
    select(line, std::max(endLine_, line), track, std::max(endTrack_, track));
}

void BlockSelection::markEnd(int32_t line, int32_t track) {
    forgetAnchor();
    select(std::min(startLine_, line), line, std::min(startTrack_, track), track);
}

void BlockSelection::extend(int32_t fromLine, int32_t fromTrack, int32_t line, int32_t track) {
    if (anchorLine_ < 0 || !selected_) {
        anchorLine_ = fromLine;
        anchorTrack_ = fromTrack;
    }
    select(std::min(anchorLine_, line), std::max(anchorLine_, line), std::min(anchorTrack_, track),
           std::max(anchorTrack_, track));
}

void BlockSelection::clearForPress() {
    selected_ = false;
    // With the end at the origin, a following markStart yields a single cell, since its max picks
    // the new corner.
    endLine_ = 0;
    endTrack_ = 0;
}

} // namespace vantor
