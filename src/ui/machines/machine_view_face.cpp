/*
 * Passes mouse and wheel events to the model in song coordinates, and turns the model's redraw
 * requests into update rectangles on the widget. A request draws nothing itself: `full_` and
 * `machines_` record what is stale, and the next paint() brings the scene's image up to date
 * before copying from it. The scene's origin is the scroll position; songPoint() adds it and
 * viewRect() subtracts it, so the two must stay opposite.
 */
#include "ui/machines/machine_view_face.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <QWidget>

#include "editor/machines/machine_properties.h"
#include "editor/machines/wire_volume.h"
#include "engine/song/song.h"
#include "ui/machines/connection_dlg.h"
#include "ui/machines/machine_properties_dlg.h"

namespace vantor {

// The listener is set in the body, when `frame_` already points at `noFrame_`, so a call that
// comes before setFrame() still has a receiver.
MachineViewFace::MachineViewFace(QWidget& view, Song& song, const MachineAtlas& atlas, FixedText& text,
                                 std::function<void(int32_t)> openParameterWindow)
    : view_(view), song_(song), model_(song), scene_({song, atlas, text}),
      openParameterWindow_(std::move(openParameterWindow)) {
    model_.setListener(this);
}

namespace {
constexpr int32_t WHEEL_STEP = 40;     // pixels a wheel step scrolls
constexpr int32_t SCROLL_MARGIN = 24;  // room kept beyond the outermost machines
} // namespace

QPoint MachineViewFace::songPoint(const QMouseEvent& event) const {
    return event.position().toPoint() + scene_.origin();
}

// Qt counts 120 units to a wheel notch, and fine wheels send less at a time. The rest is carried
// over: three events of 50 scroll nothing, nothing, then one step, with 30 left.
void MachineViewFace::wheel(const QWheelEvent& event) {
    const bool sideways = event.modifiers() & Qt::ShiftModifier;
    const QPoint delta = event.angleDelta();
    // With Shift held the movement may arrive in x with y at zero; x is taken then.
    wheelRemainder_ += sideways && delta.y() == 0 ? delta.x() : delta.y();
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (steps == 0) return;
    const int32_t pixels = -steps * WHEEL_STEP;
    scrollBy(sideways ? QPoint(pixels, 0) : QPoint(0, pixels));
}

void MachineViewFace::scrollBy(QPoint delta) {
    // From the song's origin (or the outermost machine before it) to the outermost machine beyond
    // the view: a view that shows them all stays put.
    QRect reach;
    // Uniting with a null rectangle gives the other one, so the first machine found starts the
    // reach.
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot)
        if (const Machine* m = song_.machine(slot)) reach = reach.united(MachineScene::boxRect(m->x, m->y));
    if (reach.isNull()) return;
    reach.adjust(-SCROLL_MARGIN, -SCROLL_MARGIN, SCROLL_MARGIN, SCROLL_MARGIN);
    // With a reach of 76 to 924, a view of 600 may start from 0 to 324. A view of 1000 gives 924 -
    // 1000 = -76, which the inner max lifts to 0, so it stays put and clamp's bounds stay in
    // order.
    const auto fit = [](int value, int low, int high, int view) {
        const int lowest = std::min(0, low);
        return std::clamp(value, lowest, std::max(lowest, high - view));
    };
    const QPoint now = scene_.origin();
    // QRect::right() and bottom() are the last pixel inside, hence the + 1.
    const QPoint next(fit(now.x() + delta.x(), reach.left(), reach.right() + 1, view_.width()),
                      fit(now.y() + delta.y(), reach.top(), reach.bottom() + 1, view_.height()));
    if (next == now) return;
    scene_.setOrigin(next);
    invalidate();
}

void MachineViewFace::mousePress(const QMouseEvent& event) {
    const QPoint at = songPoint(event);
    if (event.button() == Qt::LeftButton)
        model_.pointerDown(at.x(), at.y(), event.modifiers() == Qt::ShiftModifier);
    else if (event.button() == Qt::RightButton)
        model_.rightPointerDown(at.x(), at.y());
}

void MachineViewFace::mouseMove(const QMouseEvent& event) {
    const QPoint at = songPoint(event);
    // A move event carries no button of its own, so the held buttons are asked.
    model_.pointerMove(at.x(), at.y(), event.buttons() & Qt::LeftButton, event.modifiers() & Qt::ShiftModifier);
}

void MachineViewFace::mouseRelease(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    const QPoint at = songPoint(event);
    model_.pointerUp(at.x(), at.y());
}

void MachineViewFace::mouseDoubleClick(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    const QPoint at = songPoint(event);
    model_.doubleClick(at.x(), at.y());
}

// A full render draws the boxes too, so single boxes waiting in the queue are dropped.
void MachineViewFace::invalidate() {
    full_ = true;
    machines_.clear();
    view_.update();
}

void MachineViewFace::redrawMachine(int32_t slot) {
    const Machine* m = song_.machine(slot);
    if (!m) return;
    machines_.push_back(slot);
    view_.update(viewRect(MachineScene::boxRect(m->x, m->y)));
}

// The area of the last painted band is included so that the old line is wiped as the new one
// appears.
void MachineViewFace::redrawRubberBand() {
    const QRect now = viewRect(MachineScene::rubberBandRect(model_.rubberBandStart(), model_.rubberBandEnd()));
    view_.update(band_.isNull() ? now : now.united(band_));
}

void MachineViewFace::paint(QPainter& painter, const QRect& area, qreal ratio, const QPixmap& skin,
                            uint32_t backgroundColour) {
    // A resize or a new pixel ratio shows as a different size in device pixels: 800 by 600 at 1.5
    // needs 1200 by 900.
    if (full_ || scene_.image().size() != (QSizeF(view_.size()) * ratio).toSize()) {
        scene_.renderFull(view_.size(), ratio, skin, backgroundColour);
        full_ = false;
        machines_.clear();
        // The whole picture is new but this paint covers just `area`; the rest is asked for in
        // another paint, which finds `full_` cleared.
        if (!area.contains(view_.rect())) view_.update();
    }
    // Queued boxes go into the image before it is copied to the screen.
    for (int32_t slot : machines_) scene_.renderMachine(slot);
    machines_.clear();
    scene_.paint(painter, area);
    band_ = QRect();
    if (model_.drawingWire()) {
        painter.save();
        // The band's ends are song coordinates, while the painter works in the view's.
        painter.translate(-scene_.origin());
        MachineScene::paintRubberBand(painter, model_.rubberBandStart(), model_.rubberBandEnd());
        painter.restore();
        band_ = viewRect(MachineScene::rubberBandRect(model_.rubberBandStart(), model_.rubberBandEnd()));
    }
}

void MachineViewFace::drawLevelMeters() {
    scene_.changedMeters(meters_);
    for (const QRect& r : meters_) view_.update(r);
}

std::optional<NewMachineChoice> MachineViewFace::chooseNewMachine() {
    // The dialog gets its own copy of the catalogue functions, so the next dialog finds them still
    // here.
    CNewMachineDlg dialog(catalogue_, &view_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

void MachineViewFace::editConnection(WireVolume& wire) {
    CConnectionDlg dialog(wire, &view_);
    dialog.exec();
}

bool MachineViewFace::editMachineProperties(MachineProperties& properties) {
    CMachinePropertiesDlg dialog(properties, &view_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vantor
