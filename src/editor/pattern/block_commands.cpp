// The block selection, the block and pattern clipboards and the operations on the current pattern.
#include <algorithm>
#include <mutex>

#include "editor/pattern/block_operations.h"
#include "editor/pattern/pattern_editor.h"
#include "engine/song.h"

namespace vantor {

struct PatternEditor::BlockBounds {
    BlockRange range;
    bool isBlock;
};

namespace {
PatternRows rowsOf(Song& song, int32_t pattern) { return {&song.cell(pattern, 0, 0)}; }
PatternRows rowsOf(PatternCells& cells) { return {cells}; }
ConstPatternRows constRows(Song& song, int32_t pattern) { return {&song.cell(pattern, 0, 0)}; }
ConstPatternRows constRows(PatternCells& cells) { return {cells}; }
} // namespace

void PatternEditor::markBlockStart() {
    blockStartTrack = cursorTrackIndex();
    blockStartLine = cursorLineIndex();
    blockEndTrack = std::max(blockEndTrack, blockStartTrack);
    blockEndLine = std::max(blockEndLine, blockStartLine);
    blockSelected = true;
    redraw(RedrawKind::Edit);
}

void PatternEditor::markBlockEnd() {
    blockEndTrack = cursorTrackIndex();
    blockEndLine = cursorLineIndex();
    blockStartTrack = std::min(blockStartTrack, blockEndTrack);
    blockStartLine = std::min(blockStartLine, blockEndLine);
    blockSelected = true;
    redraw(RedrawKind::Edit);
}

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
    blockWidth = r.width();
    blockHeight = r.lines();
    copyCells(constRows(song_, currentPattern()), r, rowsOf(blockBuffer));
    blockBufferValid = true;
}

void PatternEditor::cutBlock() {
    if (!blockSelected) return;
    copyBlock();
    {
        std::lock_guard guard(song_.songLock);
        clearCells(rowsOf(song_, currentPattern()), selectionOrWhole().range);
    }
    blockSelected = false;
    redraw(RedrawKind::Edit);
}

void PatternEditor::pasteBlock() {
    if (!blockBufferValid) return;
    {
        std::lock_guard guard(song_.songLock);
        pasteCells(constRows(blockBuffer), blockWidth, blockHeight, rowsOf(song_, currentPattern()), cursorLineIndex(),
                   cursorTrackIndex(), false);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::mixPasteBlock() {
    if (!blockBufferValid) return;
    {
        std::lock_guard guard(song_.songLock);
        pasteCells(constRows(blockBuffer), blockWidth, blockHeight, rowsOf(song_, currentPattern()), cursorLineIndex(),
                   cursorTrackIndex(), true);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::transposeBlock(int32_t delta) {
    if (!blockSelected) return;
    {
        std::lock_guard guard(song_.songLock);
        transposeNotes(rowsOf(song_, currentPattern()), selectionOrWhole().range, delta);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::changeBlockGenerator() {
    if (!blockSelected) return;
    const auto machine = static_cast<uint8_t>(std::clamp(song_.selectedGeneratorBus, 0, MAX_BUSES - 1));
    {
        std::lock_guard guard(song_.songLock);
        setMachines(rowsOf(song_, currentPattern()), selectionOrWhole().range, machine);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::changeBlockInstrument() {
    if (!blockSelected) return;
    const auto instrument = static_cast<uint8_t>(std::clamp(song_.currentInstrument, 0, 255));
    {
        std::lock_guard guard(song_.songLock);
        setInstruments(rowsOf(song_, currentPattern()), selectionOrWhole().range, instrument);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::interpolateBlock() {
    if (!blockSelected) return;
    {
        std::lock_guard guard(song_.songLock);
        interpolateEffect(rowsOf(song_, currentPattern()), selectionOrWhole().range);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::doubleLines() {
    const BlockBounds b = selectionOrWhole();
    {
        std::lock_guard guard(song_.songLock);
        if (b.isBlock) {
            doubleBlock(rowsOf(song_, currentPattern()), b.range);
        } else {
            doublePattern(rowsOf(song_, currentPattern()), patternLength(), b.range.startTrack, b.range.endTrack);
        }
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::halveLines() {
    {
        std::lock_guard guard(song_.songLock);
        vantor::halveLines(rowsOf(song_, currentPattern()), selectionOrWhole().range);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::copyPattern() {
    patternBufferLines = patternLength();
    copyCells(constRows(song_, currentPattern()), {0, patternBufferLines - 1, 0, MAX_TRACKS - 1}, rowsOf(patternBuffer));
    patternBufferValid = true;
}

void PatternEditor::cutPattern() {
    copyPattern();
    {
        std::lock_guard guard(song_.songLock);
        clearCells(rowsOf(song_, currentPattern()), {0, patternBufferLines - 1, 0, MAX_TRACKS - 1});
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::pastePattern() {
    if (!patternBufferValid) return;
    {
        std::lock_guard guard(song_.songLock);
        const int32_t pattern = currentPattern();
        song_.patternLines[pattern] = patternBufferLines;
        pasteCells(constRows(patternBuffer), MAX_TRACKS, patternBufferLines, rowsOf(song_, pattern), 0, 0, false);
    }
    redraw(RedrawKind::Full);
}

void PatternEditor::transposePattern(int32_t delta) {
    if (cursorLineIndex() >= patternLength()) return;
    {
        std::lock_guard guard(song_.songLock);
        transposeNotes(rowsOf(song_, currentPattern()), {cursorLineIndex(), patternLength() - 1, 0, MAX_TRACKS - 1},
                       delta);
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::deleteLine() {
    {
        std::lock_guard guard(song_.songLock);
        deleteCell(rowsOf(song_, currentPattern()), cursorLineIndex(), cursorTrackIndex());
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::insertLine() {
    {
        std::lock_guard guard(song_.songLock);
        insertCell(rowsOf(song_, currentPattern()), cursorLineIndex(), cursorTrackIndex());
    }
    redraw(RedrawKind::Edit);
}

} // namespace vantor
