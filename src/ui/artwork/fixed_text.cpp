/*
 * Looks up a glyph index and a centring offset for each of the 256 Latin-1 codes once, so that
 * queuing text later is a table lookup without measuring. `add` turns characters into positioned
 * glyphs in the queue of their ink, and `flush` draws the queues in ink order and empties them.
 * Nothing appears before `flush`, and text of a higher ink then lies over text of a lower one.
 */
#include "ui/artwork/fixed_text.h"

#include <QFont>
#include <QPainter>
#include <cmath>

#include "editor/drawing/pattern_geometry.h"

namespace vantor {
namespace {
constexpr int PIXEL_SIZE = 11;
}

FixedText::FixedText() {
    QFont font("DejaVu Sans");
    font.setPixelSize(PIXEL_SIZE);
    font.setHintingPreference(QFont::PreferFullHinting);
    font_ = QRawFont::fromFont(font);
    // With an invalid font the glyph table stays zero, so `add` queues nothing.
    if (!font_.isValid()) return;
    for (int c = 0; c < 256; ++c) {
        const QChar ch(static_cast<char16_t>(c));  // Latin-1, as the song's texts are read
        const QList<quint32> index = font_.glyphIndexesForString(QString(ch));
        glyphs_[c] = index.isEmpty() ? 0 : index.front();
        const QList<QPointF> advance = font_.advancesForGlyphIndexes(index);
        const qreal width = advance.isEmpty() ? 0 : advance.front().x();
        offsets_[c] = (pattern_geometry::CHAR_ADVANCE - width) / 2;
    }
    // Centre the capitals' height in the 12-pixel text box.
    const qreal capHeight = font_.capHeight();
    // For a box of 12 and capitals 8 high this gives (12 + 8) / 2 = 10, with 2 pixels free above
    // and below.
    baseline_ = std::round((pattern_geometry::TEXT_HEIGHT + capHeight) / 2);
}

QString FixedText::family() const { return font_.familyName(); }

void FixedText::setInk(int ink, const QColor& colour) { queues_[static_cast<size_t>(ink % INKS)].colour = colour; }

void FixedText::add(int32_t x, int32_t y, int32_t boxWidth, std::string_view text, int ink) {
    Queue& queue = queues_[static_cast<size_t>(ink % INKS)];
    const int32_t left = x + pattern_geometry::TEXT_INDENT;
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t cellX = left + pattern_geometry::CHAR_ADVANCE * static_cast<int32_t>(i);
        // With an indent of 2 and an advance of 8, a box 20 wide takes the cells at 2, 10 and 18
        // and stops at 26.
        if (cellX >= x + boxWidth) break;
        const auto c = static_cast<unsigned char>(text[i]);
        // A skipped character still uses up its cell, because cellX comes from the index; glyph 0
        // means the font has no such character.
        if (c == ' ' || glyphs_[c] == 0) continue;
        queue.glyphs.push_back(glyphs_[c]);
        queue.positions.push_back(QPointF(cellX + offsets_[c], y + baseline_));
    }
}

void FixedText::flush(QPainter& painter) {
    for (Queue& queue : queues_) {
        if (!queue.glyphs.isEmpty() && font_.isValid()) {
            QGlyphRun run;
            run.setRawFont(font_);
            run.setGlyphIndexes(queue.glyphs);
            run.setPositions(queue.positions);
            painter.setPen(queue.colour);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        // The ink's colour is kept for the next round.
        queue.glyphs.clear();
        queue.positions.clear();
    }
}

} // namespace vantor
