#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>

#include "editor/redraw_kind.h"
#include "ui/pattern/pattern_painter.h"

class QPixmap;

namespace vantor {

class MachineAtlas;

// The pattern editor's drawn scene, kept between paints so that each redraw kind repaints only its
// parts: Full everything, FullPattern the title, headers and rows, Edit the headers and rows,
// PlayingLine the line numbers and, drawn across the row, the rows it left and reached (and only
// while the edited position is the one playing). The cursor
// is not part of the scene; the view inverts it on top.
class PatternScene {
public:
    explicit PatternScene(const PatternPainter::Sources& sources) : painter_(sources) {}

    // Brings the scene up to date for a client of `size` view pixels at `devicePixelRatio`; a new
    // size or ratio repaints everything. Returns the region that changed, in view pixels.
    QRect render(RedrawKind kind, QSize size, qreal devicePixelRatio, const QPixmap& skin);

    const QImage& image() const { return image_; }
    const PatternPainter& painter() const { return painter_; }
    // The region a playing-line render would change now.
    QRect playingLineArea(QSize size) const { return painter_.playingRowsArea(size, paintedPlayingRow_); }

private:
    PatternPainter painter_;
    QImage image_;
    bool paintedPlaying_ = false;
    int32_t paintedPlayingRow_ = -1;  // the line drawn as the playing row, -1 none
    int32_t paintedTopLine_ = -1;
    int32_t paintedFirstTrack_ = -1;
};

} // namespace vantor
