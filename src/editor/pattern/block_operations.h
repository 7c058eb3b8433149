#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/song/limits.h"
#include "engine/song/pattern_entry.h"

namespace vantor {

// The cells of one pattern (or of a clipboard): MAX_LINES rows of MAX_TRACKS cells, row by row.
template <typename Cell>
struct Rows {
    Cell* cells;
    Cell* operator[](int32_t line) const { return cells + static_cast<size_t>(line) * MAX_TRACKS; }
};
using PatternRows = Rows<PatternEntry>;
using ConstPatternRows = Rows<const PatternEntry>;

// Storage for a clipboard of that shape.
using PatternCells = PatternEntry[MAX_LINES * MAX_TRACKS];

// An inclusive rectangle of lines and tracks, within the storage (lines 0..127, tracks 0..31).
struct BlockRange {
    int32_t startLine, endLine, startTrack, endTrack;
    int32_t lines() const { return endLine - startLine + 1; }
    int32_t width() const { return endTrack - startTrack + 1; }
};

// Copies the range to the top-left of `to`.
void copyCells(ConstPatternRows from, const BlockRange& range, PatternRows to);
void clearCells(PatternRows rows, const BlockRange& range);
// Writes width x height cells from the top-left of `from` at (line, track), skipping targets beyond
// the storage. A mix paste fills only the target's empty fields (note, instrument and machine 255,
// command and parameter 0).
void pasteCells(ConstPatternRows from, int32_t width, int32_t height, PatternRows to, int32_t line,
                int32_t track, bool mix);
// Notes below NOTE_OFF move by delta, limited to 0..119; offs, tweaks and empty notes stay.
void transposeNotes(PatternRows rows, const BlockRange& range, int32_t delta);
// Every cell with a machine (an instrument) other than 255 gets this one.
void setMachines(PatternRows rows, const BlockRange& range, uint8_t machine);
void setInstruments(PatternRows rows, const BlockRange& range, uint8_t instrument);
// Command and parameter, as one 16-bit value, run in a straight line from the start line to the end
// line of the range's first track; the start and end cells stay.
void interpolateEffect(PatternRows rows, const BlockRange& range);
// Spreads the range's lines over twice as many, one empty line after each, cut at line 127.
void doubleBlock(PatternRows rows, const BlockRange& range);
// Without a block: the first lines/2 lines spread over the whole pattern of `lines` lines.
void doublePattern(PatternRows rows, int32_t lines, int32_t firstTrack, int32_t lastTrack);
// Keeps the lines at even offsets of the range, packed to its top; the rest of the range is cleared.
void halveLines(PatternRows rows, const BlockRange& range);
// In one track: the cell at `line` is removed (lines below move up, line 127 becomes empty), or an
// empty cell is inserted there (lines below move down, line 127's cell is lost).
void deleteCell(PatternRows rows, int32_t line, int32_t track);
void insertCell(PatternRows rows, int32_t line, int32_t track);

} // namespace vantor
