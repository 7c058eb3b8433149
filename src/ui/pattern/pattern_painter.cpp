/*
 * Draws the pattern view in layers: boxes, lines and atlas images go straight to the painter,
 * while texts are queued in the shared FixedText and appear at its flush. A text must therefore be
 * flushed after the box beneath it is filled, and each method that queues text flushes before it
 * returns. Positions are counted in shown rows and columns, which become pattern lines and tracks
 * by adding the cursor's top line and first shown track. Nothing about the last paint is
 * remembered, so the caller passes in the line that was highlighted before.
 */
#include "ui/pattern/pattern_painter.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "config/configuration.h"
#include "editor/drawing/pattern_colours.h"
#include "editor/drawing/pattern_geometry.h"
#include "editor/note_text.h"
#include "editor/pattern/pattern_editor.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "ui/artwork/bgr_colour.h"
#include "ui/artwork/fixed_text.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/artwork/skins.h"

namespace vantor {
namespace {

using namespace pattern_geometry;

constexpr QColor LINE_COLOUR(52, 54, 62);

// Inks of the cell texts: each field its own, and empty fields dimmed so that what is written
// stands out.
enum Ink { TEXT, EMPTY, INSTRUMENT, MACHINE, EFFECT };

void box(QPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    painter.fillRect(QRect(x, y, width, height), bgrColour(colour));
}

// Only the low four bits count, so callers may pass a whole byte: 0x3C gives 'C', and 0x3C >> 4
// gives '3'.
char hexDigit(uint32_t value) { return "0123456789ABCDEF"[value & 15]; }

// The texts of one cell: note, then each field's two digits in their own boxes.
void queueCell(FixedText& text, int32_t left, int32_t y, const PatternEntry& cell) {
    text.add(left, y, NOTE_TEXT_WIDTH, noteText(cell.note), cell.note == NOTE_EMPTY ? EMPTY : TEXT);
    const uint8_t fields[4] = {cell.instrument, cell.machine, cell.command, cell.parameter};
    // Command and parameter are judged as a pair: command 0 with parameter 5 is still an effect,
    // and all four digits get its ink.
    const bool noEffect = cell.command == 0 && cell.parameter == 0;
    const int inks[4] = {cell.instrument == 255 ? EMPTY : INSTRUMENT, cell.machine == 255 ? EMPTY : MACHINE,
                         noEffect ? EMPTY : EFFECT, noEffect ? EMPTY : EFFECT};
    for (int f = 0; f < 4; ++f) {
        // 255 means empty only for the instrument and the machine, the first two fields, and shows
        // as two dots. A command or parameter of 255 prints as FF.
        const bool dots = f < 2 && fields[f] == 255;
        // One character without a terminating zero, hence the explicit length in the string_view
        // below.
        const char high[1] = {dots ? '.' : hexDigit(fields[f] >> 4)};
        const char low[1] = {dots ? '.' : hexDigit(fields[f])};
        const int32_t x = left + FIELD_TEXT_OFFSET[f];
        text.add(x, y, HEX_DIGIT_WIDTH, std::string_view(high, 1), inks[f]);
        text.add(x + HEX_DIGIT_WIDTH, y, HEX_DIGIT_WIDTH, std::string_view(low, 1), inks[f]);
    }
}

} // namespace

// text is a reference inside the sources, so the inks are set on the caller's FixedText. The
// numbers must match what queueCell passes.
PatternPainter::PatternPainter(const Sources& sources) : s_(sources) {
    s_.text.setInk(TEXT, QColor(0, 0, 0));
    s_.text.setInk(EMPTY, QColor(112, 112, 120));
    s_.text.setInk(INSTRUMENT, QColor(22, 52, 150));
    s_.text.setInk(MACHINE, QColor(18, 105, 50));
    s_.text.setInk(EFFECT, QColor(150, 40, 24));
}

int32_t PatternPainter::shownRows() const {
    const int32_t remaining = s_.editor.patternLength() - s_.editor.cursor().topLine();
    return std::clamp(remaining, 0, s_.editor.cursor().visibleLines());
}

// Works like shownRows, across: 8 tracks with the first shown at 5 and 6 visible columns leave 3.
int32_t PatternPainter::shownTrackColumns() const {
    const int32_t tracks = std::clamp<int32_t>(s_.song.tracks, 0, MAX_TRACKS);  // indexes the storage
    const int32_t remaining = tracks - s_.editor.cursor().firstShownTrack();
    return std::clamp(remaining, 0, s_.editor.cursor().visibleTracks());
}

void PatternPainter::background(QPainter& painter, const QRect& area, const QPixmap& skin) const {
    paintBackground(painter, area, skin, s_.configuration.patternBackgroundColour);
}

void PatternPainter::title(QPainter& painter, int32_t width) const {
    const int32_t pattern = s_.editor.currentPattern();
    box(painter, 0, 0, width, PATTERN_TITLE_HEIGHT, pattern_colours::TITLE);
    s_.text.add(0, (PATTERN_TITLE_HEIGHT - TEXT_HEIGHT) / 2, width,
                patternTitleText(pattern, s_.song.patternName[pattern], s_.song.octave));
    s_.text.flush(painter);
}

void PatternPainter::frame(QPainter& painter, QSize size) const {
    for (int32_t y : FRAME_LINES_Y) painter.fillRect(QRect(0, y, size.width(), 1), LINE_COLOUR);
    box(painter, LINE_LABEL.x, LINE_LABEL.y, LINE_LABEL.width, LINE_LABEL.height, pattern_colours::LINE_LABEL);
    s_.text.add(LINE_LABEL.x, LINE_LABEL.y + (LINE_LABEL.height - TEXT_HEIGHT) / 2, LINE_LABEL.width, "Line");
    s_.text.flush(painter);
    // The lines start under the title bar and run to the bottom edge, through header and grid.
    verticalLines(painter, PATTERN_TITLE_HEIGHT, size.height() - PATTERN_TITLE_HEIGHT);
}

void PatternPainter::verticalLines(QPainter& painter, int32_t top, int32_t height) const {
    painter.fillRect(QRect(LINE_LABEL_RIGHT_LINE, top, 1, height), LINE_COLOUR);
    // One line more than there are columns, so the last one is closed on its right: 6 columns take
    // 7 lines. Visible columns without a track get their lines too.
    for (int32_t k = 0; k <= s_.editor.cursor().visibleTracks(); ++k)
        painter.fillRect(QRect(trackLineX(k), top, 1, height), LINE_COLOUR);
}

void PatternPainter::trackHeaders(QPainter& painter) const {
    const int32_t first = s_.editor.cursor().firstShownTrack();
    for (int32_t k = 0; k < shownTrackColumns(); ++k) {
        const int32_t t = first + k;
        const int32_t left = trackLeft(k);
        // The box wipes what was there before. That matters for the lamps, which are simply not
        // drawn when off.
        box(painter, left, PATTERN_HEADER_TOP, CELL_WIDTH, HEADER_HEIGHT, pattern_colours::HEADER);
        s_.atlas.draw(painter, QPoint(left, PATTERN_HEADER_TOP), atlas::TRACK_HEADER);
        // Tens, then units, of the zero-based track: 17 gives 1 and 7. The outer remainder keeps
        // the tens within one digit.
        s_.atlas.draw(painter, QPoint(left + HEADER_DIGIT_X[0], HEADER_DIGIT_Y), atlas::digit(t / 10 % 10));
        s_.atlas.draw(painter, QPoint(left + HEADER_DIGIT_X[1], HEADER_DIGIT_Y), atlas::digit(t % 10));
        if (s_.song.trackMuted[t])
            s_.atlas.draw(painter, QPoint(left + HEADER_MUTE_LAMP_X, HEADER_LAMP_Y), atlas::MUTE_LAMP);
        if (t == s_.song.soloTrack)
            s_.atlas.draw(painter, QPoint(left + HEADER_SOLO_LAMP_X, HEADER_LAMP_Y), atlas::SOLO_LAMP);
    }
}

void PatternPainter::lineNumbers(QPainter& painter) const {
    const int32_t ticksPerBeat = s_.song.ticksPerBeat;
    const bool playingHere = s_.editor.cursor().playingEditedPosition();
    // -1 matches no shown line. The mark on the number does not depend on the PLAYING_ROW option,
    // unlike the highlighted row.
    const int32_t playingLine = playingHere ? s_.editor.cursor().playingLine() : -1;
    // Room for the longest 32-bit number, 11 characters with its sign, and the terminating zero.
    char number[12];
    for (int32_t r = 0; r < shownRows(); ++r) {
        const int32_t d = s_.editor.cursor().topLine() + r;
        const int32_t y = rowTop(r);
        box(painter, 0, y, PATTERN_LINE_NUMBER_WIDTH, TEXT_HEIGHT,
            pattern_colours::lineNumberColour(d, ticksPerBeat, d == playingLine));
        const int length = std::snprintf(number, sizeof number, "%d", d);
        s_.text.add(0, y, PATTERN_LINE_NUMBER_WIDTH, std::string_view(number, static_cast<size_t>(length)));
    }
    s_.text.flush(painter);
}

void PatternPainter::rows(QPainter& painter, QSize size, const QPixmap& skin) const {
    lineNumbers(painter);
    const int32_t rowCount = shownRows();
    for (int32_t r = 0; r < rowCount; ++r) rowCells(painter, r);
    // Below the last line (a pattern shorter than the view, or one that just got shorter).
    const int32_t rowsBottom = rowTop(rowCount);
    // The background covers the vertical lines in this strip, so they must be drawn after it.
    if (rowsBottom < size.height()) {
        background(painter, QRect(0, rowsBottom, size.width(), size.height() - rowsBottom), skin);
        verticalLines(painter, rowsBottom, size.height() - rowsBottom);
    }
}

int32_t PatternPainter::highlightedLine() const {
    if (!s_.configuration.option(PLAYING_ROW) || !s_.editor.cursor().playingEditedPosition()) return -1;
    return s_.editor.cursor().playingLine();
}

QRect PatternPainter::playingRows(QPainter& painter, QSize size, int32_t previousLine) const {
    lineNumbers(painter);
    // Lines that are -1 or scrolled out have an empty area and are skipped, so rowCells gets only
    // shown rows. The line just left returns to its normal colours because rowCells compares it
    // with the current highlight.
    for (int32_t line : {previousLine, highlightedLine()})
        if (!rowArea(line).isEmpty()) rowCells(painter, line - s_.editor.cursor().topLine());
    return playingRowsArea(size, previousLine);
}

QRect PatternPainter::playingRowsArea(QSize size, int32_t previousLine) const {
    return lineNumberArea(size).united(rowArea(previousLine)).united(rowArea(highlightedLine()));
}

QRect PatternPainter::rowArea(int32_t line) const {
    const int32_t r = line - s_.editor.cursor().topLine();
    if (line < 0 || r < 0 || r >= shownRows()) return {};
    // Reaches from the left edge, line number included, to where the first column after the last
    // shown track would begin.
    return QRect(0, rowTop(r), trackLeft(shownTrackColumns()), TEXT_HEIGHT);
}

// r must be below shownRows, since it selects the line read from the song; both callers see to
// that.
void PatternPainter::rowCells(QPainter& painter, int32_t r) const {
    const PatternCursor& cursor = s_.editor.cursor();
    const BlockSelection& block = s_.editor.selection();
    const int32_t pattern = s_.editor.currentPattern();
    const int32_t first = cursor.firstShownTrack();
    const int32_t d = cursor.topLine() + r;
    const int32_t y = rowTop(r);
    const bool playing = d == highlightedLine();
    for (int32_t k = 0; k < shownTrackColumns(); ++k) {
        const int32_t t = first + k;
        const bool inBlock = block.contains(d, t);
        const int32_t left = trackLeft(k);
        // The playing colour comes first: on that row neither the block nor a muted track changes
        // the cell's colour.
        const uint32_t colour =
            playing ? pattern_colours::playingCellColour(s_.configuration.playingLineColour, t)
                    : pattern_colours::cellColour(d, s_.song.ticksPerBeat, t, inBlock, s_.song.trackMuted[t] != 0);
        box(painter, left, y, CELL_WIDTH, TEXT_HEIGHT, colour);
        queueCell(s_.text, left, y, s_.song.cell(pattern, d, t));
    }
    // A glyph run per ink and row keeps the text cheap.
    s_.text.flush(painter);
}

QRect PatternPainter::lineNumberArea(QSize size) {
    // A view shorter than the grid's top gets height 0 instead of a negative one.
    return QRect(0, PATTERN_GRID_TOP, PATTERN_LINE_NUMBER_WIDTH, std::max(0, size.height() - PATTERN_GRID_TOP));
}

QRect PatternPainter::cursorRect() const {
    const PatternCursor& cursor = s_.editor.cursor();
    // While the view follows the player the cursor line may be out of sight: nothing to invert then.
    const int32_t row = cursor.line() - cursor.topLine();
    if (row < 0 || row >= shownRows()) return {};
    const ColumnSpan span = cursorColumnSpan(cursor.column());
    // Cursor track 5 with first shown track 3 lies in column 2; the span then narrows the
    // rectangle to the field the cursor is on within that cell.
    const int32_t k = s_.song.cursorTrack - cursor.firstShownTrack();
    return QRect(trackLeft(k) + span.offset, rowTop(row), span.width, TEXT_HEIGHT);
}

} // namespace vantor
