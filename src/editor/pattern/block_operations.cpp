/*
 * Edits rectangles of pattern cells in place: copying, clearing, pasting, changing single fields,
 * and spreading or packing lines. The functions keep no state and record no undo, so a caller that
 * wants undo has to record the cells beforehand. Ranges are used unchecked. Where lines shift
 * within the same storage, the loop direction matters, because a line has to be read before it is
 * overwritten.
 */
#include "editor/pattern/block_operations.h"

#include <algorithm>

namespace vantor {

namespace {
template <typename F>
void forEachCell(PatternRows rows, const BlockRange& range, F f) {
    for (int32_t l = range.startLine; l <= range.endLine; ++l)
        for (int32_t t = range.startTrack; t <= range.endTrack; ++t) f(rows[l][t]);
}

// Moves the range's tracks of line `from` to line `to`.
void moveLine(PatternRows rows, const BlockRange& range, int32_t from, int32_t to) {
    for (int32_t t = range.startTrack; t <= range.endTrack; ++t) rows[to][t] = rows[from][t];
}

void clearLine(PatternRows rows, const BlockRange& range, int32_t line) {
    for (int32_t t = range.startTrack; t <= range.endTrack; ++t) rows[line][t] = PatternEntry{};
}
} // namespace

void copyCells(ConstPatternRows from, const BlockRange& range, PatternRows to) {
    for (int32_t j = 0; j < range.lines(); ++j)
        for (int32_t i = 0; i < range.width(); ++i) to[j][i] = from[range.startLine + j][range.startTrack + i];
}

void clearCells(PatternRows rows, const BlockRange& range) {
    forEachCell(rows, range, [](PatternEntry& e) { e = PatternEntry{}; });
}

void pasteCells(ConstPatternRows from, int32_t width, int32_t height, PatternRows to, int32_t line,
                int32_t track, bool mix) {
    for (int32_t j = 0; j < height && line + j < MAX_LINES; ++j) {
        for (int32_t i = 0; i < width && track + i < MAX_TRACKS; ++i) {
            const PatternEntry& source = from[j][i];
            PatternEntry& target = to[line + j][track + i];
            if (!mix) {
                target = source;
                continue;
            }
            // Each field is judged by itself, so a cell can keep its note and still take the
            // source's command.
            if (target.note == NOTE_EMPTY) target.note = source.note;
            if (target.instrument == NO_INSTRUMENT) target.instrument = source.instrument;
            if (target.machine == NO_MACHINE) target.machine = source.machine;
            if (target.command == 0) target.command = source.command;
            if (target.parameter == 0) target.parameter = source.parameter;
        }
    }
}

void transposeNotes(PatternRows rows, const BlockRange& range, int32_t delta) {
    forEachCell(rows, range, [delta](PatternEntry& e) {
        // A note of 115 moved by 12 gives 127 and is stored as 119. The sum is an int, so a
        // downward move can go below 0 and be clamped instead of wrapping as a byte.
        if (e.note < NOTE_OFF) e.note = static_cast<uint8_t>(std::clamp(e.note + delta, 0, int32_t(NOTE_MAX)));
    });
}

void setMachines(PatternRows rows, const BlockRange& range, uint8_t machine) {
    forEachCell(rows, range, [machine](PatternEntry& e) {
        if (e.machine != NO_MACHINE) e.machine = machine;
    });
}

void setInstruments(PatternRows rows, const BlockRange& range, uint8_t instrument) {
    forEachCell(rows, range, [instrument](PatternEntry& e) {
        if (e.instrument != NO_INSTRUMENT) e.instrument = instrument;
    });
}

void interpolateEffect(PatternRows rows, const BlockRange& range) {
    const int32_t span = range.endLine - range.startLine;
    if (span < 2) return;  // no line lies between the two ends
    const int32_t track = range.startTrack;
    const auto value = [&](int32_t line) { return 256 * rows[line][track].command + rows[line][track].parameter; };
    const int32_t start = value(range.startLine);
    const float step = static_cast<float>(value(range.endLine) - start) / static_cast<float>(span);
    for (int32_t j = range.startLine + 1; j < range.endLine; ++j) {
        const int32_t v = static_cast<int32_t>(static_cast<float>(start) + static_cast<float>(j - range.startLine) * step);
        rows[j][track].command = static_cast<uint8_t>(v / 256);
        rows[j][track].parameter = static_cast<uint8_t>(v % 256);
    }
}

void doubleBlock(PatternRows rows, const BlockRange& range) {
    const int32_t s = range.startLine;
    const int32_t n = range.lines();
    if (s + 2 * n - 1 < MAX_LINES) clearLine(rows, range, s + 2 * n - 1);
    // Runs from the last line up, as targets lie below their sources: with n = 3, offset 2 goes to
    // 4 and 3 is cleared, then 1 goes to 2 and 1 is cleared. The other direction would overwrite
    // offset 2 before it had moved.
    for (int32_t k = n - 1; k >= 1; --k) {
        if (s + 2 * k < MAX_LINES) moveLine(rows, range, s + k, s + 2 * k);
        if (s + 2 * k - 1 < MAX_LINES) clearLine(rows, range, s + 2 * k - 1);
    }
}

void doublePattern(PatternRows rows, int32_t lines, int32_t firstTrack, int32_t lastTrack) {
    const BlockRange range{0, lines - 1, firstTrack, lastTrack};
    const int32_t h = lines / 2;
    // Every line from the last spread one on is cleared: with an odd count the line before the last
    // would otherwise keep its old cells among the spread ones.
    for (int32_t l = std::max(2 * h - 1, 1); l < lines; ++l) clearLine(rows, range, l);
    for (int32_t k = h - 1; k >= 1; --k) {
        moveLine(rows, range, k, 2 * k);
        clearLine(rows, range, 2 * k - 1);
    }
}

void halveLines(PatternRows rows, const BlockRange& range) {
    const int32_t s = range.startLine;
    const int32_t n = range.lines();
    const int32_t h = n / 2;
    // Runs downward, since each source lies below its target: for n = 8, offsets 2, 4 and 6 go to
    // 1, 2 and 3, then 4 to 7 are cleared. A single line stays, because clearing starts at offset
    // 1 at the earliest.
    for (int32_t k = 1; k <= h - 1; ++k) moveLine(rows, range, s + 2 * k, s + k);
    for (int32_t l = s + std::max(h, 1); l <= s + n - 1; ++l) clearLine(rows, range, l);
}

void deleteCell(PatternRows rows, int32_t line, int32_t track) {
    for (int32_t l = line; l < MAX_LINES - 1; ++l) rows[l][track] = rows[l + 1][track];
    rows[MAX_LINES - 1][track] = PatternEntry{};
}

void insertCell(PatternRows rows, int32_t line, int32_t track) {
    // Starts at the bottom, so that each cell is copied down before its own place is overwritten.
    for (int32_t l = MAX_LINES - 1; l > line; --l) rows[l][track] = rows[l - 1][track];
    rows[line][track] = PatternEntry{};
}

} // namespace vantor
