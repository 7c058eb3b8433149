// The block selection, the block and pattern clipboards and the operations on the current pattern.
#include <algorithm>
#include <mutex>

#include "editor/pattern/block_operations.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/undo/undo_step.h"
#include "engine/song/song.h"

namespace vantor {

// Turns editor commands into rewrites of the current pattern. Each change of cells passes through
// rewritePattern, which records an undo step and holds the song lock while a function from the
// block operations works on the rows; the redraw follows once the lock is released. Ranges come
// from selectionOrWhole, whose result here also tells a marked block from the whole-pattern
// fallback. The block and pattern clipboards are separate, each with its own size and valid flag,
// and pasting does nothing until a copy has set that flag.
struct PatternEditor::BlockBounds {
    BlockRange range;
    bool isBlock;
};

namespace {
PatternRows rowsOf(Song& song, int32_t pattern) { return {&song.cell(pattern, 0, 0)}; }
PatternRows rowsOf(PatternCells& cells) { return {cells}; }
ConstPatternRows constRows(Song& song, int32_t pattern) { return {&song.cell(pattern, 0, 0)}; }
ConstPatternRows constRows(PatternCells& cells) { return {cells}; }
// Both ends of a range are inclusive, hence the - 1.
constexpr CellRect WHOLE_PATTERN{0, MAX_LINES - 1, 0, MAX_TRACKS - 1};
} // namespace

// Under the song lock, so that the player never renders a line half rewritten. The step keeps only
// the cells that changed.
template <typename Rewrite>
void PatternEditor::rewritePattern(const char* name, Rewrite rewrite) {
    const int32_t pattern = currentPattern();
    UndoStep step(history_, name);
    // Recorded before the guard takes the lock, because the step is handed the same lock. The
    // guard is declared after the step and so is destroyed first: the lock is free again when the
    // step ends.
    step.record<CellsChange>(song_, pattern, WHOLE_PATTERN, &song_.songLock);
    std::lock_guard guard(song_.songLock);
    rewrite(rowsOf(song_, pattern));
}

void PatternEditor::markBlockStart() {
    shiftAnchorLine_ = -1;
    blockStartTrack = cursorTrackIndex();
    blockStartLine = cursorLineIndex();
    blockEndTrack = std::max(blockEndTrack, blockStartTrack);
    blockEndLine = std::max(blockEndLine, blockStartLine);
    blockSelected = true;
    redraw(RedrawKind::Edit);
}

void PatternEditor::markBlockEnd() {
    shiftAnchorLine_ = -1;
    blockEndTrack = cursorTrackIndex();
    blockEndLine = cursorLineIndex();
    blockStartTrack = std::min(blockStartTrack, blockEndTrack);
    blockStartLine = std::min(blockStartLine, blockEndLine);
    blockSelected = true;
    redraw(RedrawKind::Edit);
}

// A marked block is clamped to the pattern's storage, and an end before its start collapses onto
// the start: 8 to 5 becomes 8..8. Without a block the range covers only the pattern's length and
// the tracks in use.
PatternEditor::BlockBounds PatternEditor::selectionOrWhole() const {
    if (blockSelected) {
        const auto line = [](int32_t l) { return std::clamp(l, 0, MAX_LINES - 1); };
        const auto track = [](int32_t t) { return std::clamp(t, 0, MAX_TRACKS - 1); };
        return {{line(blockStartLine), line(std::max(blockStartLine, blockEndLine)), track(blockStartTrack),
                 track(std::max(blockStartTrack, blockEndTrack))},
                true};
    }
    return {{0, patternLength() - 1, 0, tracks() - 1}, false};
}

void PatternEditor::copyBlock() {
    if (!blockSelected) return;
    const BlockRange r = selectionOrWhole().range;
    // Kept with the cells because a paste may come after the selection has changed or gone.
    blockWidth = r.width();
    blockHeight = r.lines();
    copyCells(constRows(song_, currentPattern()), r, rowsOf(blockBuffer));
    blockBufferValid = true;
}

void PatternEditor::cutBlock() {
    if (!blockSelected) return;
    copyBlock();
    rewritePattern("Cut", [&](PatternRows rows) { clearCells(rows, selectionOrWhole().range); });
    // Must follow the rewrite: with the flag already cleared, selectionOrWhole would return the
    // whole pattern and the cut would empty all of it.
    blockSelected = false;
    redraw(RedrawKind::Edit);
}

void PatternEditor::pasteBlock() { pasteClipboard(false); }
void PatternEditor::mixPasteBlock() { pasteClipboard(true); }

void PatternEditor::pasteClipboard(bool mix) {
    if (!blockBufferValid) return;
    rewritePattern(mix ? "Mix Paste" : "Paste", [&](PatternRows rows) {
        // The cursor gives the target's first line and track. The clipboard stays valid, so the
        // same block can be pasted again.
        pasteCells(constRows(blockBuffer), blockWidth, blockHeight, rows, cursorLineIndex(), cursorTrackIndex(), mix);
    });
    redraw(RedrawKind::Edit);
}

template <typename Operation>
void PatternEditor::rewriteBlock(const char* name, Operation operation) {
    // Needed because selectionOrWhole falls back to the whole pattern, which these operations must
    // not touch when no block is marked.
    if (!blockSelected) return;
    rewritePattern(name, [&](PatternRows rows) { operation(rows, selectionOrWhole().range); });
    redraw(RedrawKind::Edit);
}

void PatternEditor::transposeBlock(int32_t delta) {
    rewriteBlock("Transpose", [delta](PatternRows rows, const BlockRange& r) { transposeNotes(rows, r, delta); });
}

void PatternEditor::changeBlockGenerator() {
    // Clamped to a valid bus before narrowing, so -1 becomes 0 and not 255.
    const auto machine = static_cast<uint8_t>(std::clamp<int32_t>(song_.selectedGeneratorBus, 0, MAX_BUSES - 1));
    rewriteBlock("Change Generator",
                 [machine](PatternRows rows, const BlockRange& r) { setMachines(rows, r, machine); });
}

void PatternEditor::changeBlockInstrument() {
    // Clamping keeps the cast from wrapping: 300 becomes 255, where the bare cast would give 44.
    const auto instrument = static_cast<uint8_t>(std::clamp<int32_t>(song_.currentInstrument, 0, 255));
    rewriteBlock("Change Instrument",
                 [instrument](PatternRows rows, const BlockRange& r) { setInstruments(rows, r, instrument); });
}

void PatternEditor::interpolateBlock() { rewriteBlock("Interpolate Effect", interpolateEffect); }

void PatternEditor::doubleLines() {
    const BlockBounds b = selectionOrWhole();
    const int32_t lines = patternLength();
    rewritePattern("Double", [&](PatternRows rows) {
        // A block is doubled within its own range; otherwise the pattern's length and the tracks
        // in use are passed.
        if (b.isBlock) {
            doubleBlock(rows, b.range);
        } else {
            doublePattern(rows, lines, b.range.startTrack, b.range.endTrack);
        }
    });
    redraw(RedrawKind::Edit);
}

void PatternEditor::halveLines() {
    // The vantor:: prefix is required, since this member hides the free function of the same name.
    // With no block marked the whole pattern is halved.
    rewritePattern("Halve", [&](PatternRows rows) { vantor::halveLines(rows, selectionOrWhole().range); });
    redraw(RedrawKind::Edit);
}

void PatternEditor::copyPattern() {
    patternBufferLines = patternLength();
    // Takes all MAX_TRACKS tracks, not only those in use, so cells in hidden tracks are carried
    // along.
    copyCells(constRows(song_, currentPattern()), {0, patternBufferLines - 1, 0, MAX_TRACKS - 1}, rowsOf(patternBuffer));
    patternBufferValid = true;
}

void PatternEditor::cutPattern() {
    // Also sets patternBufferLines, which the clearing below uses as its range. The pattern keeps
    // its length.
    copyPattern();
    rewritePattern("Cut Pattern",
                   [&](PatternRows rows) { clearCells(rows, {0, patternBufferLines - 1, 0, MAX_TRACKS - 1}); });
    redraw(RedrawKind::Edit);
}

void PatternEditor::pastePattern() {
    if (!patternBufferValid) return;
    const int32_t pattern = currentPattern();
    UndoStep step(history_, "Paste Pattern");
    // The line count is not one of the cells rewritePattern records, so it is recorded here,
    // before it changes.
    step.field(song_.patternLines[pattern], UNDO_REFRESH_PATTERN | UNDO_REFRESH_SEQUENCE, &song_.songLock);
    rewritePattern("Paste Pattern", [&](PatternRows rows) {
        // Set inside the rewrite so that length and cells change under one hold of the lock.
        song_.patternLines[pattern] = patternBufferLines;
        pasteCells(constRows(patternBuffer), MAX_TRACKS, patternBufferLines, rows, 0, 0, false);
    });
    // A full redraw, since the pattern may now have a different number of lines.
    redraw(RedrawKind::Full);
}

void PatternEditor::transposePattern(int32_t delta) {
    const BlockRange fromCursor{cursorLineIndex(), patternLength() - 1, 0, MAX_TRACKS - 1};
    rewritePattern("Transpose Pattern", [&](PatternRows rows) { transposeNotes(rows, fromCursor, delta); });
    redraw(RedrawKind::Edit);
}

void PatternEditor::deleteLine() {
    // Only the cursor's track is passed, so the other tracks stay as they are; insertLine does the
    // same.
    rewritePattern("Delete Line", [&](PatternRows rows) { deleteCell(rows, cursorLineIndex(), cursorTrackIndex()); });
    redraw(RedrawKind::Edit);
}

void PatternEditor::insertLine() {
    rewritePattern("Insert Line", [&](PatternRows rows) { insertCell(rows, cursorLineIndex(), cursorTrackIndex()); });
    redraw(RedrawKind::Edit);
}

} // namespace vantor
