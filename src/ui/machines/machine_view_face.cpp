/*
 * Connects a widget with the MachineView model and the MachineScene picture. Mouse events go into
 * the model, which answers through the listener methods; the redraw ones note what is out of date
 * and ask Qt to update that area. The drawing waits for paint, which refreshes the picture, copies
 * it to the widget and adds the rubber band. The dialogs run modally, and the model's call returns
 * when they close.
 */
#include "ui/machines/machine_view_face.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "editor/machines/machine_properties.h"
#include "editor/machines/wire_volume.h"
#include "engine/song.h"
#include "ui/machines/connection_dlg.h"
#include "ui/machines/machine_properties_dlg.h"

namespace vantor {

MachineViewFace::MachineViewFace(QWidget& view, Song& song, const MachineAtlas& atlas, FixedText& text,
                                 std::function<void(int32_t)> openParameterWindow)
    : view_(view), song_(song), model_(song), scene_({song, atlas, text}),
      openParameterWindow_(std::move(openParameterWindow)) {
    model_.setListener(this);
}

void MachineViewFace::mousePress(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    if (event.button() == Qt::LeftButton)
        model_.pointerDown(at.x(), at.y(), event.modifiers() == Qt::ShiftModifier);
    else if (event.button() == Qt::RightButton)
        model_.rightPointerDown(at.x(), at.y());
}

void MachineViewFace::mouseMove(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    // A move event has no button of its own, so the held buttons are tested instead.
    model_.pointerMove(at.x(), at.y(), event.buttons() & Qt::LeftButton, event.modifiers() & Qt::ShiftModifier);
}

void MachineViewFace::mouseRelease(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    const QPoint at = event.position().toPoint();
    model_.pointerUp(at.x(), at.y());
}

void MachineViewFace::mouseDoubleClick(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    const QPoint at = event.position().toPoint();
    model_.doubleClick(at.x(), at.y());
}

void MachineViewFace::invalidate() {
    full_ = true;
    // A full redraw includes these boxes, so their separate requests are dropped.
    machines_.clear();
    view_.update();
}

void MachineViewFace::redrawMachine(int32_t slot) {
    const Machine* m = song_.machine(slot);
    if (!m) return;
    machines_.push_back(slot);
    view_.update(MachineScene::boxRect(m->x, m->y));
}

// Covers both the band's new place and the one last painted, so that the old line is wiped. A null
// band_ means that none is on the screen.
void MachineViewFace::redrawRubberBand() {
    const QRect now = MachineScene::rubberBandRect(model_.rubberBandStart(), model_.rubberBandEnd());
    view_.update(band_.isNull() ? now : now.united(band_));
}

void MachineViewFace::paint(QPainter& painter, const QRect& area, qreal ratio, const QPixmap& skin,
                            uint32_t backgroundColour) {
    // A changed widget size or pixel ratio also forces a full picture, even without a call to
    // invalidate().
    if (full_ || scene_.image().size() != (QSizeF(view_.size()) * ratio).toSize()) {
        scene_.renderFull(view_.size(), ratio, skin, backgroundColour);
        full_ = false;
        machines_.clear();
        // The whole picture is new but only this area is being painted, so the rest of the widget
        // is asked for too.
        if (!area.contains(view_.rect())) view_.update();
    }
    // Must come before the copy to the widget below, or the boxes would appear one paint late.
    for (int32_t slot : machines_) scene_.renderMachine(slot);
    machines_.clear();
    scene_.paint(painter, area);
    band_ = QRect();
    if (model_.drawingWire()) {
        MachineScene::paintRubberBand(painter, model_.rubberBandStart(), model_.rubberBandEnd());
        band_ = MachineScene::rubberBandRect(model_.rubberBandStart(), model_.rubberBandEnd());
    }
}

void MachineViewFace::drawLevelMeters() {
    scene_.changedMeters(meters_);
    for (const QRect& r : meters_) view_.update(r);
}

std::optional<NewMachineChoice> MachineViewFace::chooseNewMachine() {
    CNewMachineDlg dialog(catalogue_, &view_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

void MachineViewFace::editConnection(WireVolume& wire) {
    CConnectionDlg dialog(wire, &view_);
    // The result is ignored, because the dialog has already passed each change to the wire.
    dialog.exec();
}

bool MachineViewFace::editMachineProperties(MachineProperties& properties) {
    CMachinePropertiesDlg dialog(properties, &view_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vantor
