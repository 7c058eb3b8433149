#pragma once
#include <cstdint>
#include <string>

#include "editor/pattern/block_operations.h"
#include "engine/song/pattern_entry.h"

namespace vantor {

class BlockSelection;
class PatternContext;
class PatternCursor;

// The block clipboard (with its block file, .vnb) and the pattern clipboard, with the commands
// that fill them from the current pattern and paste them back.
class PatternClipboards {
public:
    PatternClipboards(PatternContext& context, const PatternCursor& cursor, BlockSelection& selection)
        : context_(context), cursor_(cursor), selection_(selection) {}
    PatternClipboards(const PatternClipboards&) = delete;
    PatternClipboards& operator=(const PatternClipboards&) = delete;

    // The block clipboard: width x height cells at its top-left, filled once something was copied
    // or loaded.
    bool hasBlock() const { return blockValid_; }
    int32_t blockWidth() const { return blockWidth_; }
    int32_t blockHeight() const { return blockHeight_; }
    const PatternEntry& blockCell(int32_t line, int32_t track) const {
        return block_[line * MAX_TRACKS + track];
    }
    // The pattern clipboard: all 32 tracks of `patternLines()` lines.
    bool hasPattern() const { return patternValid_; }
    int32_t patternLines() const { return patternLines_; }

    // With a block selected: its cells into the clipboard (Cut clears them and the selection).
    void copyBlock();
    void cutBlock();
    // The clipboard at the cursor; a mix paste fills only the empty fields.
    void pasteBlock();
    void mixPasteBlock();
    void copyPattern();
    void cutPattern();
    // The pattern clipboard over the current pattern, its line count with it.
    void pastePattern();

    // saveBlock writes the block clipboard (appending ".vnb" to a path without it), loadBlock fills
    // it; both report failures through the song's messages and leave the clipboard as it was.
    bool saveBlock(const std::string& path);
    bool loadBlock(const std::string& path);

private:
    void paste(bool mix);

    PatternContext& context_;
    const PatternCursor& cursor_;
    BlockSelection& selection_;
    PatternCells block_;  // line j, track i at j * MAX_TRACKS + i: the block at its top-left
    int32_t blockWidth_ = 0, blockHeight_ = 0;
    bool blockValid_ = false;
    PatternCells pattern_;
    int32_t patternLines_ = 0;
    bool patternValid_ = false;
};

} // namespace vantor
