/*
 * Keeps the drawn pattern view in an image and repaints only the parts the redraw kind calls for,
 * returning the changed rectangle in view pixels. What the last paint showed is remembered, and
 * decides when a request must be widened or can be skipped.
 */
#include "ui/pattern/pattern_scene.h"

#include <QPainter>

#include "editor/pattern/pattern_editor.h"
#include "editor/pattern/pattern_layout.h"

namespace vantor {

QRect PatternScene::render(RedrawKind kind, QSize size, qreal devicePixelRatio, const QPixmap& skin) {
    // Rounded up so the edge stays covered: 333 at a ratio of 1.5 is 499.5 and takes 500 pixels.
    const QSize pixels(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio));
    if (image_.size() != pixels || image_.devicePixelRatio() != devicePixelRatio) {
        // A new QImage has undefined contents, so everything must be drawn, whatever was asked.
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(devicePixelRatio);
        kind = RedrawKind::Full;
    }
    const PatternEditor& editor = painter_.editor();
    // A scrolled view needs its rows again, whatever was asked.
    if (kind == RedrawKind::PlayingLine &&
        (editor.cursor().topLine() != paintedTopLine_ || editor.cursor().firstShownTrack() != paintedFirstTrack_))
        kind = RedrawKind::Edit;

    QPainter p(&image_);
    QRect changed;
    switch (kind) {
    case RedrawKind::Full:
        painter_.background(p, QRect(QPoint(0, 0), size), skin);
        painter_.title(p, size.width());
        painter_.frame(p, size);
        painter_.trackHeaders(p);
        painter_.rows(p, size, skin);
        changed = QRect(QPoint(0, 0), size);
        break;
    case RedrawKind::FullPattern:
        painter_.title(p, size.width());
        painter_.trackHeaders(p);
        painter_.rows(p, size, skin);
        changed = QRect(QPoint(0, 0), size);
        break;
    case RedrawKind::Edit:
        painter_.trackHeaders(p);
        painter_.rows(p, size, skin);
        changed = QRect(0, PATTERN_HEADER_TOP, size.width(), size.height() - PATTERN_HEADER_TOP);
        break;
    case RedrawKind::PlayingLine:
        // Nothing to move unless the edited position plays, or played at the last paint.
        if (!editor.cursor().playingEditedPosition() && !paintedPlaying_) return {};
        // The second test covers a highlight that has just gone: with no line now and row 12
        // painted before, row 12 must be drawn again in its normal colours.
        if (painter_.highlightedLine() >= 0 || paintedPlayingRow_ >= 0) {
            changed = painter_.playingRows(p, size, paintedPlayingRow_);
        } else {
            painter_.lineNumbers(p);
            changed = PatternPainter::lineNumberArea(size);
        }
        break;
    }
    // Recorded only after painting, since the code above compares against the previous paint.
    paintedPlayingRow_ = painter_.highlightedLine();
    paintedPlaying_ = editor.cursor().playingEditedPosition();
    paintedTopLine_ = editor.cursor().topLine();
    paintedFirstTrack_ = editor.cursor().firstShownTrack();
    return changed;
}

} // namespace vantor
