/*
 * Changes the current pattern, its properties and its place in the sequence. Cell edits choose a
 * range from the selection or the cursor, run through the context's rewritePattern under a name
 * for the step, and then ask for an edit redraw. Property and sequence changes write to the song
 * directly, so they also tell the listener that the sequencer has changed and ask for a full
 * redraw. The cursor and selection are only read here.
 */
#include "editor/pattern/pattern_operations.h"

#include <algorithm>
#include <mutex>

#include "editor/pattern/block_selection.h"
#include "editor/pattern/pattern_context.h"
#include "editor/pattern/pattern_cursor.h"
#include "editor/undo/undo_step.h"
#include "engine/song/song.h"

namespace vantor {

PatternOperations::Bounds PatternOperations::selectionOrWhole() const {
    if (selection_.selected()) return {selection_.range(), true};
    return {{0, context_.patternLength() - 1, 0, context_.tracks() - 1}, false};
}

// Shared frame for the block-only edits. Without a selection it returns before rewritePattern, so
// neither a rewrite nor a redraw is requested. The operation is called with the pattern's rows and
// the selected range.
template <typename Operation>
void PatternOperations::rewriteBlock(const char* name, Operation operation) {
    if (!selection_.selected()) return;
    context_.rewritePattern(name, [&](PatternRows rows) { operation(rows, selection_.range()); });
    context_.redraw(RedrawKind::Edit);
}

void PatternOperations::transposeBlock(int32_t delta) {
    rewriteBlock("Transpose", [delta](PatternRows rows, const BlockRange& r) { transposeNotes(rows, r, delta); });
}

void PatternOperations::changeBlockGenerator() {
    // Clamped before narrowing to a byte, so a bus number outside the table becomes the nearest
    // valid one.
    const auto machine =
        static_cast<uint8_t>(std::clamp<int32_t>(context_.song().selectedGeneratorBus, 0, MAX_BUSES - 1));
    rewriteBlock("Change Generator",
                 [machine](PatternRows rows, const BlockRange& r) { setMachines(rows, r, machine); });
}

void PatternOperations::changeBlockInstrument() {
    // Without the clamp the cast would wrap, and 256 would become instrument 0.
    const auto instrument = static_cast<uint8_t>(std::clamp<int32_t>(context_.song().currentInstrument, 0, 255));
    rewriteBlock("Change Instrument",
                 [instrument](PatternRows rows, const BlockRange& r) { setInstruments(rows, r, instrument); });
}

void PatternOperations::interpolateBlock() { rewriteBlock("Interpolate Effect", interpolateEffect); }

void PatternOperations::doubleLines() {
    const Bounds b = selectionOrWhole();
    const int32_t lines = context_.patternLength();
    context_.rewritePattern("Double", [&](PatternRows rows) {
        // A whole-pattern doubling also needs the line count, so it has a routine of its own; a
        // block carries its extent in its range.
        if (b.isBlock) {
            doubleBlock(rows, b.range);
        } else {
            doublePattern(rows, lines, b.range.startTrack, b.range.endTrack);
        }
    });
    context_.redraw(RedrawKind::Edit);
}

void PatternOperations::halveLines() {
    context_.rewritePattern("Halve", [&](PatternRows rows) { vantor::halveLines(rows, selectionOrWhole().range); });
    context_.redraw(RedrawKind::Edit);
}

void PatternOperations::transposePattern(int32_t delta) {
    // Reaches up to MAX_TRACKS rather than the song's track count, so tracks beyond those in use
    // are transposed too. Lines above the cursor stay unchanged.
    const BlockRange fromCursor{cursor_.lineIndex(), context_.patternLength() - 1, 0, MAX_TRACKS - 1};
    context_.rewritePattern("Transpose Pattern", [&](PatternRows rows) { transposeNotes(rows, fromCursor, delta); });
    context_.redraw(RedrawKind::Edit);
}

void PatternOperations::deleteLine() {
    context_.rewritePattern("Delete Line",
                            [&](PatternRows rows) { deleteCell(rows, cursor_.lineIndex(), cursor_.trackIndex()); });
    context_.redraw(RedrawKind::Edit);
}

void PatternOperations::insertLine() {
    context_.rewritePattern("Insert Line",
                            [&](PatternRows rows) { insertCell(rows, cursor_.lineIndex(), cursor_.trackIndex()); });
    context_.redraw(RedrawKind::Edit);
}

PatternPropertiesForm PatternOperations::patternProperties() const {
    return openPatternProperties(context_.song(), context_.patternLength());
}

void PatternOperations::acceptPatternProperties(const PatternPropertiesForm& form) {
    Song& song = context_.song();
    {
        const int32_t pattern = context_.currentPattern();
        SongMutex* lock = &song.songLock;
        UndoStep step(context_.history(), "Pattern Properties");
        // Everything is recorded before applyPatternProperties writes, while the old values are
        // still in place. The rectangle covers all lines and tracks, not just the pattern's
        // current length.
        step.record<CellsChange>(song, pattern, CellRect{0, MAX_LINES - 1, 0, MAX_TRACKS - 1}, lock);
        step.field(song.patternLines[pattern], UNDO_REFRESH_PATTERN | UNDO_REFRESH_SEQUENCE, lock);
        step.record<BytesChange>(song.patternName[pattern], sizeof song.patternName[pattern], UNDO_REFRESH_PATTERN,
                                 lock);
        step.field(song.lastPatternLines, UNDO_REFRESH_NOTHING, lock);
        step.record<BytesChange>(song.lastPatternName, sizeof song.lastPatternName, UNDO_REFRESH_NOTHING, lock);
        std::lock_guard guard(song.songLock);
        applyPatternProperties(song, context_.currentPattern(), form);
    }
    context_.listener().sequencerChanged();
    context_.redraw(RedrawKind::Full);
}

void PatternOperations::stepEditPosition(int32_t delta) {
    Song& song = context_.song();
    const int32_t position = song.editPosition + delta;
    // A step off either end is refused rather than clamped, so the selection also stays as it was:
    // at position 0, a delta of -1 does nothing.
    if (position < 0 || position >= MAX_SEQUENCE) return;
    song.editPosition = position;
    // Clearing every flag first leaves the new position as the only one selected, whatever was
    // selected before.
    std::fill(std::begin(song.playOrderSelected), std::end(song.playOrderSelected), uint8_t(0));
    song.playOrderSelected[position] = 1;
    context_.listener().sequencerChanged();
    context_.redraw(RedrawKind::Full);
}

void PatternOperations::stepPattern(int32_t delta) {
    Song& song = context_.song();
    const int32_t position = std::clamp<int32_t>(song.editPosition, 0, MAX_SEQUENCE - 1);
    // Computed in 32 bits so that the range check sees the true result: pattern 0 with delta -1
    // gives -1 and is refused, where a byte would have wrapped to 255.
    const int32_t pattern = song.playOrder[position] + delta;
    if (pattern < 0 || pattern >= MAX_PATTERNS) return;
    UndoStep step(context_.history(), delta > 0 ? "Next Pattern" : "Previous Pattern");
    // Recorded before the assignment below, while the entry still holds the old pattern number.
    step.field(song.playOrder[position], UNDO_REFRESH_SEQUENCE);
    song.playOrder[position] = static_cast<uint8_t>(pattern);
    context_.listener().sequencerChanged();
    context_.redraw(RedrawKind::Full);
}

} // namespace vantor
