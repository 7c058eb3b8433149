#pragma once
#include <QImage>
#include <QPoint>

#include "editor/drawing/atlas_layout.h"

class QPainter;

namespace vantor {

// The machine atlas: every part of the machine view and of the pattern editor's track headers in
// one image with the region layout of atlas_layout.h, drawn in code at a device pixel ratio so that
// it stays sharp on any screen.
class MachineAtlas {
public:
    explicit MachineAtlas(qreal devicePixelRatio = 1.0);

    // atlas::WIDTH x atlas::HEIGHT view pixels at devicePixelRatio.
    const QImage& image() const { return image_; }
    qreal devicePixelRatio() const { return image_.devicePixelRatio(); }
    // Draws the artwork again when the ratio differs from the one it has.
    void setDevicePixelRatio(qreal devicePixelRatio);

    // Draws one region with its top-left corner at `at` (view pixels).
    void draw(QPainter& painter, QPoint at, const PixelRect& region) const;

private:
    QImage image_;
};

// The artwork itself, into a painter whose coordinates are the atlas's view pixels.
void paintMachineAtlas(QPainter& painter);

} // namespace vantor
