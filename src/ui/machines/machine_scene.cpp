/*
 * Draws the machine view in two layers. The background, wires and boxes go into image_, which is
 * redrawn only by renderFull and renderMachine; paint copies a part of it to the screen and draws
 * the level meters on top. shownMeter_ links the two: it holds the lit width last drawn for each
 * slot, and changedMeters compares against it to find what needs a repaint. Machines are placed in
 * song coordinates, and subtracting origin_ gives view coordinates. While machinesBusy is set, no
 * machine is read.
 */
#include "ui/machines/machine_scene.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "editor/machines/wire_layout.h"
#include "engine/song/song.h"
#include "ui/artwork/fixed_text.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/artwork/skins.h"

namespace vantor {

namespace {

const QColor WIRE_COLOUR(28, 36, 24);
const QColor ARROW_EDGE(236, 240, 226);

const PixelRect& boxImage(const Machine& m) {
    switch (m.mode) {
    case MODE_MASTER: return atlas::MASTER_BOX;
    case MODE_GENERATOR: return atlas::GENERATOR_BOX;
    default: return atlas::EFFECT_BOX;  // effects and plug-in effects
    }
}

} // namespace

QRect MachineScene::boxRect(int32_t x, int32_t y) { return QRect(x, y, machine_box::WIDTH, machine_box::HEIGHT); }

void MachineScene::renderFull(QSize size, qreal ratio, const QPixmap& skin, uint32_t backgroundColour) {
    // The image is sized in physical pixels: a view of 801 by 600 at ratio 1.5 needs 1202 by 900.
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (image_.size() != pixels) image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    QPainter painter(&image_);
    paintBackground(painter, QRect(QPoint(0, 0), size), skin, backgroundColour);
    // -1 marks a meter as not drawn since its box was, so that changedMeters reports it.
    shownMeter_.fill(-1);
    if (s_.song.machinesBusy) return;
    // With the origin at (100, 50), a box at (130, 80) lands at (30, 30) in the view.
    painter.translate(-origin_);
    // Wires come first, so that the boxes cover their ends.
    drawWires(painter);
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot)
        if (const Machine* m = s_.song.machine(slot)) drawBox(painter, slot, *m);
}

// Redraws one box in place and returns the view area to repaint, or an empty rectangle when
// nothing was drawn. The background is not restored, so a box that has moved needs renderFull.
QRect MachineScene::renderMachine(int32_t slot) {
    const Machine* m = s_.song.machine(slot);
    if (!m || image_.isNull() || s_.song.machinesBusy) return {};
    QPainter painter(&image_);
    painter.translate(-origin_);
    drawBox(painter, slot, *m);
    shownMeter_[slot] = -1;
    return boxRect(m->x, m->y).translated(-origin_);
}

void MachineScene::drawWires(QPainter& painter) {
    layoutWires(s_.song, wires_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(WIRE_COLOUR, 1.4));
    for (const WireShape& w : wires_) painter.drawLine(QPointF(w.fromX, w.fromY), QPointF(w.toX, w.toY));
    painter.setPen(QPen(ARROW_EDGE, 1.0));
    painter.setBrush(WIRE_COLOUR);
    // A second pass, so that arrows lie on top of every line, including those of later wires.
    for (const WireShape& w : wires_) {
        if (!w.hasArrow) continue;
        const QPointF arrow[3] = {{w.tip[0], w.tip[1]}, {w.corner1[0], w.corner1[1]}, {w.corner2[0], w.corner2[1]}};
        painter.drawPolygon(arrow, 3);
    }
    painter.restore();
}

void MachineScene::drawBox(QPainter& painter, int32_t slot, const Machine& m) {
    s_.atlas.draw(painter, QPoint(m.x, m.y), boxImage(m));
    // Mute goes before solo: a muted machine shows no solo lamp. The bypass lamp below shares the
    // solo lamp's place and is drawn over it.
    if (m.mute)
        s_.atlas.draw(painter, QPoint(m.x + machine_box::LAMP_X, m.y + machine_box::MUTE_LAMP_Y), atlas::MUTE_LAMP);
    else if (s_.song.soloMachine > 0 && s_.song.soloMachine == slot)
        s_.atlas.draw(painter, QPoint(m.x + machine_box::LAMP_X, m.y + machine_box::SOLO_LAMP_Y), atlas::SOLO_LAMP);
    if (m.bypass)
        s_.atlas.draw(painter, QPoint(m.x + machine_box::LAMP_X, m.y + machine_box::SOLO_LAMP_Y), atlas::BYPASS_LAMP);
    // Each name goes with its box, so that a box drawn later covers it.
    s_.text.add(m.x + machine_box::NAME_X, m.y + machine_box::NAME_Y, machine_box::LAMP_X - machine_box::NAME_X,
                m.name);
    s_.text.flush(painter);
    if (m.type != MACHINE_MASTER)
        s_.atlas.draw(painter, QPoint(m.x + panKnobOffset(m.pan), m.y + machine_box::PAN_KNOB_Y), atlas::PAN_KNOB);
}

void MachineScene::drawMeter(QPainter& painter, int32_t slot, const Machine& m) {
    // The meter is put together from two pieces. At a lit width of 20 out of 50, the first 20
    // pixels come from the lit picture and the other 30 from the unlit one, starting 20 pixels in,
    // so the artwork continues without a jump.
    const int32_t lit = meterWidth(m.vu);
    const PixelRect place = meterRect(m.x, m.y);
    if (lit > 0) s_.atlas.draw(painter, QPoint(place.x, place.y), {atlas::METER_LIT.x, atlas::METER_LIT.y, lit, place.height});
    if (lit < place.width)
        s_.atlas.draw(painter, QPoint(place.x + lit, place.y),
                      {atlas::METER_UNLIT.x + lit, atlas::METER_UNLIT.y, place.width - lit, place.height});
    shownMeter_[slot] = lit;
}

void MachineScene::paint(QPainter& painter, const QRect& area) {
    const qreal ratio = image_.devicePixelRatio();
    // The source rectangle is in image pixels: at ratio 2, an area starting at x = 10 is read from
    // x = 20.
    painter.drawImage(area, image_,
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    if (s_.song.machinesBusy) return;
    painter.save();
    painter.translate(-origin_);
    // Taken to song coordinates, where the meters are placed, for the overlap test below.
    const QRect songArea = area.translated(origin_);
    for (int32_t slot = 1; slot < MAX_MACHINES; ++slot) {
        const Machine* m = s_.song.machine(slot);
        if (!m) continue;
        const PixelRect place = meterRect(m->x, m->y);
        if (songArea.intersects(QRect(place.x, place.y, place.width, place.height))) drawMeter(painter, slot, *m);
    }
    painter.restore();
}

// Fills the list with the view areas of meters whose lit width differs from the one last drawn. It
// does not update shownMeter_, so a meter is reported again on each call until paint has drawn it.
// Slot 0 is left out, as in paint.
void MachineScene::changedMeters(std::vector<QRect>& out) {
    out.clear();
    if (s_.song.machinesBusy) return;
    for (int32_t slot = 1; slot < MAX_MACHINES; ++slot) {
        const Machine* m = s_.song.machine(slot);
        if (!m || meterWidth(m->vu) == shownMeter_[slot]) continue;
        const PixelRect place = meterRect(m->x, m->y);
        out.push_back(QRect(place.x, place.y, place.width, place.height).translated(-origin_));
    }
}

void MachineScene::paintRubberBand(QPainter& painter, ViewPoint from, ViewPoint to) {
    painter.save();
    // Smoothed edges would blend pixels, and a second pass could not undo that.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // XOR with white inverts what is below, so the line shows on any colour: (28, 36, 24) becomes
    // (227, 219, 231). Drawing the same line again brings the old pixels back.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    painter.restore();
}

QRect MachineScene::rubberBandRect(ViewPoint from, ViewPoint to) {
    // A drag may run up or to the left, so the corners are put in order first; the margin makes
    // sure the whole line is covered.
    return QRect(QPoint(from.x, from.y), QPoint(to.x, to.y)).normalized().adjusted(-2, -2, 2, 2);
}

} // namespace vantor
