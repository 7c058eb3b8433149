/*
 * Stores a rectangle of one pattern's cells before and after an edit, as flat row-by-row copies.
 * The constructor reads the whole area the edit may touch; capture reads it again, finds the cells
 * that differ and trims both copies and rect_ to them. From then on write() and absorb work with
 * the trimmed rectangle, so the copies and rect_ must always change together.
 */
#include "editor/undo/cells_change.h"

#include <algorithm>

#include "engine/song/limits.h"
#include "engine/song/song.h"

namespace vantor {

namespace {
CellRect clamped(CellRect r) {
    r.firstLine = std::clamp(r.firstLine, 0, MAX_LINES - 1);
    r.lastLine = std::clamp(r.lastLine, r.firstLine, MAX_LINES - 1);
    r.firstTrack = std::clamp(r.firstTrack, 0, MAX_TRACKS - 1);
    r.lastTrack = std::clamp(r.lastTrack, r.firstTrack, MAX_TRACKS - 1);
    return r;
}
} // namespace

CellsChange::CellsChange(Song& song, int32_t pattern, CellRect rect, SongMutex* lock)
    : Change(lock, UNDO_REFRESH_PATTERN), song_(song), pattern_(std::clamp(pattern, 0, MAX_PATTERNS - 1)),
      rect_(clamped(rect)), before_(read()) {}

std::vector<PatternEntry> CellsChange::read() const {
    std::vector<PatternEntry> cells;
    cells.reserve(static_cast<size_t>(rect_.lastLine - rect_.firstLine + 1) * width());
    for (int32_t line = rect_.firstLine; line <= rect_.lastLine; ++line) {
        // Takes width() entries in a row from this cell, which relies on a line's tracks lying
        // side by side in memory.
        const PatternEntry* row = &song_.cell(pattern_, line, rect_.firstTrack);
        cells.insert(cells.end(), row, row + width());
    }
    return cells;
}

void CellsChange::write(const std::vector<PatternEntry>& cells) {
    const int32_t w = width();
    for (int32_t line = rect_.firstLine; line <= rect_.lastLine; ++line)
        std::copy_n(cells.begin() + static_cast<ptrdiff_t>(line - rect_.firstLine) * w, w,
                    &song_.cell(pattern_, line, rect_.firstTrack));
}

bool CellsChange::capture() {
    after_ = read();
    const int32_t w = width();
    // Starts inside out, so the first differing cell sets all four bounds; a lastLine still at -1
    // means nothing differed.
    CellRect changed{MAX_LINES, -1, MAX_TRACKS, -1};
    for (size_t i = 0; i < after_.size(); ++i) {
        if (after_[i] == before_[i]) continue;
        const int32_t line = rect_.firstLine + static_cast<int32_t>(i) / w;
        const int32_t track = rect_.firstTrack + static_cast<int32_t>(i) % w;
        changed = {std::min(changed.firstLine, line), std::max(changed.lastLine, line),
                   std::min(changed.firstTrack, track), std::max(changed.lastTrack, track)};
    }
    if (changed.lastLine < 0) return false;
    // Keep only the changed rectangle of both states.
    const auto trim = [&](const std::vector<PatternEntry>& cells) {
        std::vector<PatternEntry> kept;
        kept.reserve(static_cast<size_t>(changed.lastLine - changed.firstLine + 1) *
                     (changed.lastTrack - changed.firstTrack + 1));
        for (int32_t line = changed.firstLine; line <= changed.lastLine; ++line) {
            const auto row = cells.begin() + static_cast<ptrdiff_t>(line - rect_.firstLine) * w +
                             (changed.firstTrack - rect_.firstTrack);
            kept.insert(kept.end(), row, row + (changed.lastTrack - changed.firstTrack + 1));
        }
        return kept;
    };
    before_ = trim(before_);
    after_ = trim(after_);
    // Replaced only after both trims, because they still compute their offsets from the old
    // rectangle.
    rect_ = changed;
    return true;
}

size_t CellsChange::bytes() const {
    return sizeof(*this) + (before_.capacity() + after_.capacity()) * sizeof(PatternEntry);
}

bool CellsChange::absorb(Change& later) {
    auto* same = dynamic_cast<CellsChange*>(&later);
    if (!same || same->pattern_ != pattern_ || same->rect_.firstLine != rect_.firstLine ||
        same->rect_.lastLine != rect_.lastLine || same->rect_.firstTrack != rect_.firstTrack ||
        same->rect_.lastTrack != rect_.lastTrack)
        return false;
    after_ = std::move(same->after_);
    return true;
}

} // namespace vantor
