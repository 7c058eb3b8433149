#pragma once
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <array>
#include <vector>

#include "editor/machines/machine_geometry.h"
#include "engine/song/limits.h"

class QPainter;

namespace vantor {

class FixedText;
class Machine;
class MachineAtlas;
class Song;

// The machine view's picture: the background, the wires with their arrows and the machine boxes,
// kept in an image at the screen's device pixel ratio so that a paint copies what it needs; the
// level meters and the rubber band go on top at each paint. User-interface thread.
class MachineScene {
public:
    struct Sources {
        Song& song;
        const MachineAtlas& atlas;
        FixedText& text;
    };
    explicit MachineScene(Sources sources) : s_(sources) {}

    // Everything anew (records every wire's handle on the way). Nothing but the background while
    // the song's machines are busy.
    void renderFull(QSize size, qreal ratio, const QPixmap& skin, uint32_t backgroundColour);
    // One machine's box drawn again over what is there; the view rectangle it covers.
    QRect renderMachine(int32_t slot);
    const QImage& image() const { return image_; }

    // The picture's part in `area`, then the level meters inside it.
    void paint(QPainter& painter, const QRect& area);
    // The inverting line of a wire being drawn.
    static void paintRubberBand(QPainter& painter, ViewPoint from, ViewPoint to);
    static QRect rubberBandRect(ViewPoint from, ViewPoint to);

    // The meters whose lit width changed since they were last painted (slots 1..127); the caller
    // repaints just these rectangles.
    void changedMeters(std::vector<QRect>& out);
    // Where a box sits in the song's coordinates.
    static QRect boxRect(int32_t x, int32_t y);
    // The song's point drawn at the view's top-left corner (the view scrolls); a full render follows.
    void setOrigin(QPoint origin) { origin_ = origin; }
    QPoint origin() const { return origin_; }

private:
    void drawWires(QPainter& painter);
    void drawBox(QPainter& painter, int32_t slot, const Machine& machine);
    void drawMeter(QPainter& painter, int32_t slot, const Machine& machine);

    Sources s_;
    QPoint origin_;
    QImage image_;
    std::vector<WireShape> wires_;
    std::array<int32_t, MAX_MACHINES> shownMeter_{};  // lit width last painted; -1 never
};

} // namespace vantor
