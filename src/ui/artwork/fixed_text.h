#pragma once
#include <QColor>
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
// per ink and drawn with a call per ink, so a whole row of cells costs a few text draws.
// User-interface thread only (it needs the application's fonts).
class FixedText {
public:
    FixedText();

    // The family the font resolved to ("DejaVu Sans" when the font package is installed).
    QString family() const;
    bool valid() const { return font_.isValid(); }

    static constexpr int INKS = 6;
    // The colour of an ink (all black at first).
    void setInk(int ink, const QColor& colour);

    // Queues `text` in the box whose left edge is x and top y (12 pixels high), cut to the
    // characters that start inside boxWidth, in ink 0..INKS-1.
    void add(int32_t x, int32_t y, int32_t boxWidth, std::string_view text, int ink = 0);
    // Draws and clears what was queued.
    void flush(QPainter& painter);

private:
    QRawFont font_;
    std::array<quint32, 256> glyphs_{};
    std::array<qreal, 256> offsets_{};  // left offset that centres each glyph in its advance
    qreal baseline_ = 0;
    struct Queue {
        QColor colour = Qt::black;
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
    };
    std::array<Queue, INKS> queues_;
};

} // namespace vantor
