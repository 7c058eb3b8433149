/*
 * Moves cells between the current pattern, two in-memory clipboards and block files. Copying fills
 * a clipboard with its size and then marks it valid; pasting does nothing until that mark is set.
 * Changes to the pattern go through PatternContext::rewritePattern, which supplies the song lock
 * and the undo step, while copying only reads. The block and the pattern clipboard are
 * independent, and only the block can be saved or loaded.
 */
#include "editor/pattern/pattern_clipboards.h"

#include <mutex>
#include <vector>

#include "editor/pattern/block_file.h"
#include "editor/pattern/block_selection.h"
#include "editor/pattern/pattern_context.h"
#include "editor/pattern/pattern_cursor.h"
#include "editor/undo/undo_step.h"
#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "engine/system/messages.h"

namespace vantor {

namespace {
// A block file holds at most 32 x 128 cells after its 8-byte size.
constexpr size_t BLOCK_FILE_LIMIT = 8 + 5 * MAX_TRACKS * MAX_LINES + 4096;
// Reads through the writing cell(), which writes out a pattern still empty since a clear.
ConstPatternRows constRows(Song& song, int32_t pattern) { return {&song.cell(pattern, 0, 0)}; }
} // namespace

void PatternClipboards::copyBlock() {
    if (!selection_.selected()) return;
    const BlockRange r = selection_.range();
    blockWidth_ = r.width();
    blockHeight_ = r.lines();
    copyCells(constRows(context_.song(), context_.currentPattern()), r, {block_});
    blockValid_ = true;
}

// The copy has to come first, as the clearing destroys its source.
void PatternClipboards::cutBlock() {
    if (!selection_.selected()) return;
    copyBlock();
    context_.rewritePattern("Cut", [&](PatternRows rows) { clearCells(rows, selection_.range()); });
    // The rewrite above reads the selection's range, so the selection may be dropped only after
    // it.
    selection_.deselect();
    context_.redraw(RedrawKind::Edit);
}

void PatternClipboards::pasteBlock() { paste(false); }
void PatternClipboards::mixPasteBlock() { paste(true); }

void PatternClipboards::paste(bool mix) {
    if (!blockValid_) return;
    context_.rewritePattern(mix ? "Mix Paste" : "Paste", [&](PatternRows rows) {
        pasteCells({block_}, blockWidth_, blockHeight_, rows, cursor_.lineIndex(), cursor_.trackIndex(), mix);
    });
    context_.redraw(RedrawKind::Edit);
}

void PatternClipboards::copyPattern() {
    patternLines_ = context_.patternLength();
    copyCells(constRows(context_.song(), context_.currentPattern()), {0, patternLines_ - 1, 0, MAX_TRACKS - 1},
              {pattern_});
    patternValid_ = true;
}

// The clearing relies on patternLines_ as copyPattern has just set it. The pattern's own line
// count is unchanged.
void PatternClipboards::cutPattern() {
    copyPattern();
    context_.rewritePattern("Cut Pattern",
                            [&](PatternRows rows) { clearCells(rows, {0, patternLines_ - 1, 0, MAX_TRACKS - 1}); });
    context_.redraw(RedrawKind::Edit);
}

void PatternClipboards::pastePattern() {
    if (!patternValid_) return;
    Song& song = context_.song();
    const int32_t pattern = context_.currentPattern();
    UndoStep step(context_.history(), "Paste Pattern");
    // The step made by rewritePattern records cells only, so the line count is recorded here,
    // before it changes.
    step.field(song.patternLines[pattern], UNDO_REFRESH_PATTERN | UNDO_REFRESH_SEQUENCE, &song.songLock);
    context_.rewritePattern("Paste Pattern", [&](PatternRows rows) {
        // Set inside the callback because rewritePattern holds songLock there, so length and cells
        // change under one lock.
        song.patternLines[pattern] = patternLines_;
        pasteCells({pattern_}, MAX_TRACKS, patternLines_, rows, 0, 0, false);
    });
    context_.redraw(RedrawKind::Full);
}

// An empty clipboard returns false without a message; only a failed write shows one.
bool PatternClipboards::saveBlock(const std::string& path) {
    if (!blockValid_) return false;
    if (!writeBlockFile(blockFilePath(path), ConstPatternRows{block_}, blockWidth_, blockHeight_)) {
        context_.song().messages().show("Error creating file", "Error", MessageStyle::Ok, MessageIcon::Error);
        return false;
    }
    return true;
}

bool PatternClipboards::loadBlock(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, BLOCK_FILE_LIMIT)) {
        context_.song().messages().show("Error reading file", "Error", MessageStyle::Ok, MessageIcon::Error);
        return false;
    }
    ByteReader reader(bytes.data(), bytes.size());
    // The clipboard's own members are handed over to be filled, so keeping the old block after a
    // bad file depends on readBlock leaving them alone when it fails.
    if (!readBlock(reader, block_, blockWidth_, blockHeight_)) {
        context_.song().messages().show("Not a valid block file", "Loading Error", MessageStyle::Ok,
                                        MessageIcon::Error);
        return false;
    }
    blockValid_ = true;
    context_.redraw(RedrawKind::Full);
    return true;
}

} // namespace vantor
