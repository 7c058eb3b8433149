#pragma once
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QVector>
#include <array>
#include <cstdint>
#include <string_view>

class QPainter;

namespace vantor {

// The views' text: DejaVu Sans with every character on a fixed 8-pixel advance, 2 pixels right of
// its box's left edge, each glyph centred in its advance. Characters are gathered into one glyph run
// and drawn with a single call, so a whole row of cells costs one text draw.
// User-interface thread only (it needs the application's fonts).
class FixedText {
public:
    FixedText();

    // The family the font resolved to ("DejaVu Sans" when the font package is installed).
    QString family() const;
    bool valid() const { return font_.isValid(); }

    // Queues `text` in the box whose left edge is x and top y (12 pixels high), cut to the
    // characters that start inside boxWidth.
    void add(int32_t x, int32_t y, int32_t boxWidth, std::string_view text);
    // Draws and clears what was queued, in the painter's pen colour.
    void flush(QPainter& painter);

private:
    QRawFont font_;
    std::array<quint32, 256> glyphs_{};
    std::array<qreal, 256> offsets_{};  // left offset that centres each glyph in its advance
    qreal baseline_ = 0;
    QVector<quint32> queuedGlyphs_;
    QVector<QPointF> queuedPositions_;
};

} // namespace vantor
