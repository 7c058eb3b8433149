#pragma once
#include <QRect>
#include <QSize>
#include <cstdint>

class QPainter;
class QPixmap;

namespace vantor {

class Configuration;
class FixedText;
class MachineAtlas;
class PatternEditor;
class Player;
class Song;

// Draws the parts of the pattern editor, in view pixels, from the Song, the player's position and
// the editing state. The cursor is not drawn here: the view inverts it over the drawn scene.
// User-interface thread only; reads the player's fields without the lock.
class PatternPainter {
public:
    struct Sources {
        const Song& song;
        const PatternEditor& editor;
        const Configuration& configuration;
        const MachineAtlas& atlas;
        FixedText& text;
    };
    explicit PatternPainter(const Sources& sources);

    void background(QPainter& painter, const QRect& area, const QPixmap& skin) const;
    void title(QPainter& painter, int32_t width) const;
    void frame(QPainter& painter, QSize size) const;
    void trackHeaders(QPainter& painter) const;
    // Every shown row: line numbers and cells; below the pattern's last line the background and
    // the frame's lines are drawn again.
    void rows(QPainter& painter, QSize size, const QPixmap& skin) const;
    // Only the line numbers, for the playing line's move.
    void lineNumbers(QPainter& painter) const;
    // The playing line's move when it is drawn across the row: the line numbers, and the cells of
    // the line it left and of the line it is on; returns the rectangle drawn.
    QRect playingRows(QPainter& painter, QSize size, int32_t previousLine) const;
    // What playingRows draws, without drawing it.
    QRect playingRowsArea(QSize size, int32_t previousLine) const;
    // The line drawn as the playing row, or -1 (the option is off, or the edited position is not playing).
    int32_t highlightedLine() const;

    const PatternEditor& editor() const { return s_.editor; }

    // The region of the client the line numbers cover.
    static QRect lineNumberArea(QSize size);
    // The cursor's rectangle in view pixels; empty while its line is not shown.
    QRect cursorRect() const;

private:
    void verticalLines(QPainter& painter, int32_t top, int32_t height) const;
    void rowCells(QPainter& painter, int32_t row) const;
    // The row of the grid where `line` is shown (empty when it is not shown).
    QRect rowArea(int32_t line) const;
    int32_t shownRows() const;
    int32_t shownTrackColumns() const;  // visible columns that hold a track

    Sources s_;
};

} // namespace vantor
