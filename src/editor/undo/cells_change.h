#pragma once
#include <cstdint>
#include <vector>

#include "editor/undo/change.h"
#include "engine/song/pattern_entry.h"

namespace vantor {

class Song;

// An inclusive rectangle of one pattern's cell storage (lines 0..127, tracks 0..31).
struct CellRect {
    int32_t firstLine, lastLine, firstTrack, lastTrack;
};

// A rectangle of cells of one pattern. On capture it shrinks to the smallest rectangle that holds
// every cell the edit changed, so an edit of a few cells in a large area keeps only those.
class CellsChange final : public Change {
public:
    CellsChange(Song& song, int32_t pattern, CellRect rect, SongMutex* lock);

    bool capture() override;
    void revert() override { write(before_); }
    void apply() override { write(after_); }
    size_t bytes() const override;
    // The same cell typed into again (a run of digits) joins.
    bool absorb(Change& later) override;

private:
    std::vector<PatternEntry> read() const;
    void write(const std::vector<PatternEntry>& cells);
    int32_t width() const { return rect_.lastTrack - rect_.firstTrack + 1; }

    Song& song_;
    int32_t pattern_;
    CellRect rect_;
    std::vector<PatternEntry> before_;  // line by line, width() cells a line
    std::vector<PatternEntry> after_;
};

} // namespace vantor
