#include "ui/editor_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "config/configuration.h"
#include "editor/pattern/pattern_commands.h"
#include "editor/pattern/pattern_layout.h"
#include "ui/keyboard/shortcut_table.h"
#include "ui/keyboard/virtual_key_translator.h"
#include "ui/pattern/pattern_command_actions.h"
#include "ui/pattern/pattern_properties_dlg.h"
#include "ui/pattern/pattern_scene.h"

namespace vantor {

namespace {
// XOR masks of the cursor: white inverts it while writing; without writing only the red and green
// are inverted, so the cursor shows a blue cast.
const QColor EDITING_CURSOR(255, 255, 255);
const QColor PLAYING_CURSOR(255, 255, 0);
constexpr int RELEASE_SETTLE_MS = 25;  // how long a release waits for an auto-repeat's press
} // namespace

CEditorView::CEditorView(Song& song, Player& player, Configuration& configuration, MessageSink& messages,
                         QWidget* parent)
    : QWidget(parent), configuration_(configuration), messages_(messages), editor_(song, player, configuration) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    scene_ = std::make_unique<PatternScene>(PatternPainter::Sources{song, editor_, configuration, atlas_, text_});
    commands_ = new PatternCommandActions(editor_, this);
    shortcuts_ = new ShortcutTable(this);
    machineFace_ = std::make_unique<MachineViewFace>(*this, song, atlas_, text_,
                                                     [this](int32_t slot) { frame_->openParameterWindow(slot); });
    editor_.setListener(this);
    releaseClock_.start();
    releaseTimer_ = new QTimer(this);
    releaseTimer_->setSingleShot(true);
    releaseTimer_->setInterval(RELEASE_SETTLE_MS);
    connect(releaseTimer_, &QTimer::timeout, this, &CEditorView::releaseSettled);
}

// Unregistered first, so the editor cannot call into a view whose members are being destroyed.
CEditorView::~CEditorView() { editor_.setListener(nullptr); }

void CEditorView::addMachine() {
    MachineView& model = machineFace_->model();
    model.setWireNewMachines(configuration_.wireNewMachines);
    std::optional<ViewPoint> pointer;
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (configuration_.newMachineAtPointer && !editor_.inPatternView() && rect().contains(at))
        pointer = ViewPoint{at.x(), at.y()};
    model.addMachine(pointer);
}

QRect CEditorView::regionOf(RedrawKind kind) const {
    switch (kind) {
    case RedrawKind::PlayingLine: return scene_->playingLineArea(size());
    case RedrawKind::Edit: return QRect(0, PATTERN_HEADER_TOP, width(), height() - PATTERN_HEADER_TOP);
    case RedrawKind::Full:
    case RedrawKind::FullPattern: break;
    }
    return rect();
}

void CEditorView::requestRedraw(RedrawKind kind) {
    commands_->refresh();
    if (!editor_.inPatternView()) {
        if (kind == RedrawKind::Full) machineFace_->invalidate();
        return;
    }
    // The scrolling rule runs now so that the region asked for covers what the paint will draw.
    editor_.cursor().setClientSize(width(), height());
    const RedrawKind widened = editor_.cursor().prepareRedraw(kind);
    pending_ = pending_ ? widerRedraw(*pending_, widened) : widened;
    update(regionOf(*pending_));
}

void CEditorView::showPatternEditor() {
    editor_.showPatternEditor();
    pending_ = RedrawKind::Full;
    update();
}

void CEditorView::showMachineView() {
    editor_.showMachineView();
    machineFace_->invalidate();
}

void CEditorView::editModeChanged() {
    update(scene_->painter().cursorRect());
    frame_->editModeChanged();
}

void CEditorView::viewModeChanged() {
    // Both faces are marked stale, whichever of them is now up.
    pending_ = RedrawKind::Full;
    machineFace_->invalidate();
    update();
    frame_->viewModeChanged();
}

void CEditorView::loadSkins() {
    skins_.load(configuration_, messages_);
    pending_ = RedrawKind::Full;
    machineFace_->invalidate();
    update();
}

void CEditorView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    atlas_.setDevicePixelRatio(ratio);
    if (!editor_.inPatternView()) {
        machineFace_->paint(painter, event->rect(), ratio, skins_.machineView(), configuration_.machineBackgroundColour);
        return;
    }
    if (pending_) {
        editor_.cursor().setClientSize(width(), height());
        const RedrawKind kind = editor_.cursor().prepareRedraw(*pending_);
        pending_.reset();
        const QRect changed = scene_->render(kind, size(), ratio, skins_.patternView());
        // Scrolling may have widened the redraw past what was invalidated.
        if (!event->rect().contains(changed)) update(changed);
    }
    const QImage& scene = scene_->image();
    const QRect area = event->rect();
    painter.drawImage(area, scene,
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    // The cursor inverts what is under it; XOR stays exact at any ratio.
    const QRect cursor = scene_->painter().cursorRect();
    if (cursor.isEmpty()) return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(cursor, editor_.entry().editMode() ? EDITING_CURSOR : PLAYING_CURSOR);
}

void CEditorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    editor_.cursor().setClientSize(width(), height());
    pending_ = RedrawKind::Full;
    machineFace_->invalidate();
}

bool CEditorView::isAccelerator(const QKeyEvent& event, int32_t virtualKey, bool shift, bool ctrl) const {
    if (patternCommandForAccelerator({virtualKey, ctrl, shift}) != 0) return true;
    // Any shortcut of the window, enabled or not: a disabled command's key must not edit instead.
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    return shortcuts_->find(window(), pressed) != nullptr;
}

void CEditorView::keyPressEvent(QKeyEvent* event) {
    // Alt combinations belong to the menus, as system keys never reach a view; the menu key opens
    // the context menu.
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier) || event->key() == Qt::Key_Menu) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool autoRepeat = repeatOfPendingRelease(*event) || event->isAutoRepeat();
    const VirtualKeyStroke stroke = virtualKeyStroke(*event, configuration_.keyboardMode);
    if (stroke.virtualKey == 0 || isAccelerator(*event, stroke.virtualKey, stroke.shift, stroke.ctrl)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!autoRepeat && event->nativeScanCode() != 0) heldKeys_.insert(event->nativeScanCode(), stroke.virtualKey);
    editor_.keyDown(stroke.virtualKey, stroke.shift, stroke.ctrl, autoRepeat);
    event->accept();
}

bool CEditorView::repeatOfPendingRelease(const QKeyEvent& press) {
    const auto pending = pendingReleases_.find(press.nativeScanCode());
    if (pending == pendingReleases_.end()) return false;
    // Synthetic events carry no time: only the window system's can pair a release with a press.
    const bool repeat = pending->timestamp != 0 && pending->timestamp == press.timestamp();
    const int32_t virtualKey = pending->virtualKey;
    pendingReleases_.erase(pending);
    if (!repeat) releaseKey(press.nativeScanCode(), virtualKey);  // let go, then pressed again
    return repeat;
}

void CEditorView::releaseSettled() {
    const qint64 now = releaseClock_.elapsed();
    for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
        if (now - it->since < RELEASE_SETTLE_MS) {
            ++it;
            continue;
        }
        const quint32 scanCode = it.key();
        const int32_t virtualKey = it->virtualKey;
        it = pendingReleases_.erase(it);
        releaseKey(scanCode, virtualKey);
    }
    if (!pendingReleases_.isEmpty()) releaseTimer_->start();
}

void CEditorView::releaseKey(quint32 scanCode, int32_t virtualKey) {
    heldKeys_.remove(scanCode);
    if (virtualKey != 0) editor_.keyUp(virtualKey);
}

void CEditorView::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat comes as release and press pairs: only the last release is the key's.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    // The code the press gave, whatever Shift does meanwhile.
    const quint32 scanCode = event->nativeScanCode();
    const auto held = heldKeys_.find(scanCode);
    const int32_t virtualKey =
        held != heldKeys_.end() ? held.value() : virtualKeyStroke(*event, configuration_.keyboardMode).virtualKey;
    if (scanCode == 0) {
        releaseKey(scanCode, virtualKey);  // a synthetic event: no auto-repeat to tell apart
    } else {
        pendingReleases_.insert(scanCode, {virtualKey, event->timestamp(), releaseClock_.elapsed()});
        if (!releaseTimer_->isActive()) releaseTimer_->start();
    }
    QWidget::keyReleaseEvent(event);
}

void CEditorView::focusOutEvent(QFocusEvent* event) {
    // Releases that go to another window would leave notes sounding.
    for (auto it = pendingReleases_.cbegin(); it != pendingReleases_.cend(); ++it) releaseKey(it.key(), it->virtualKey);
    pendingReleases_.clear();
    heldKeys_.clear();
    editor_.releaseHeldKeys();
    QWidget::focusOutEvent(event);
}

void CEditorView::wheelEvent(QWheelEvent* event) {
    if (!editor_.inPatternView()) {
        machineFace_->wheel(*event);
        return;
    }
    // One step of a wheel is 15 degrees (120 eighths); a step moves the system's count of lines,
    // or one track with Shift (which some systems turn into a sideways turn).
    const bool tracks = event->modifiers() & Qt::ShiftModifier;
    const QPoint delta = event->angleDelta();
    wheelRemainder_ += tracks && delta.y() == 0 ? delta.x() : delta.y();
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (tracks)
        editor_.scrollTracks(-steps);
    else
        editor_.scrollLines(-steps * QApplication::wheelScrollLines());
    event->accept();
}

void CEditorView::mousePressEvent(QMouseEvent* event) {
    if (!editor_.inPatternView()) {
        machineFace_->mousePress(*event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        editor_.pointerDown(at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        editor_.rightPointerDown(at.x(), at.y());
}

void CEditorView::mouseMoveEvent(QMouseEvent* event) {
    if (!editor_.inPatternView()) {
        machineFace_->mouseMove(*event);
        return;
    }
    const QPoint at = event->position().toPoint();
    editor_.pointerMove(at.x(), at.y(), event->buttons() & Qt::LeftButton);
}

void CEditorView::mouseReleaseEvent(QMouseEvent* event) {
    if (!editor_.inPatternView()) {
        machineFace_->mouseRelease(*event);
        return;
    }
    // The right button does its work on the press, so its release is not passed on.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    editor_.pointerUp(at.x(), at.y());
}

void CEditorView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (editor_.inPatternView())
        mousePressEvent(event);  // a second press there
    else {
        machineFace_->model().setWireNewMachines(configuration_.wireNewMachines);
        machineFace_->mouseDoubleClick(*event);
    }
}

void CEditorView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit focusEntered();
}

// Refusing the focus change makes Tab arrive in `keyPressEvent` like other keys.
bool CEditorView::focusNextPrevChild(bool) { return false; }

void CEditorView::contextMenuEvent(QContextMenuEvent* event) {
    // The pointer's right press opens the menu itself; from the keyboard it opens at the cursor.
    if (event->reason() != QContextMenuEvent::Keyboard || !editor_.inPatternView()) return;
    QRect cursor = scene_->painter().cursorRect();
    // A rectangle of zero height has its bottom one above its top, so the 1 added below gives
    // exactly the grid's top.
    if (cursor.isEmpty()) cursor = QRect(PATTERN_GRID_LEFT, PATTERN_GRID_TOP, 0, 0);
    showContextMenu(cursor.left(), cursor.bottom() + 1);
}

void CEditorView::showContextMenu(int32_t x, int32_t y) {
    if (contextMenu_) contextMenu_->deleteLater();
    commands_->refresh();
    contextMenu_ = new QMenu(this);
    commands_->fillMenu(*contextMenu_);
    // The menu is captured by its own pointer, since `contextMenu_` may already name a newer one.
    // Deletion is deferred because the menu is still sending signals, including that of the chosen
    // action.
    connect(contextMenu_, &QMenu::aboutToHide, this, [this, menu = contextMenu_] {
        menu->deleteLater();
        if (contextMenu_ == menu) contextMenu_ = nullptr;
    });
    // Returns at once, which is why the menu lives on the heap and is cleaned up on hiding.
    contextMenu_->popup(mapToGlobal(QPoint(x, y)));
}

void CEditorView::showPatternProperties() {
    CPatternPropertiesDlg dialog(editor_.operations().patternProperties(), this);
    if (dialog.exec() == QDialog::Accepted) editor_.operations().acceptPatternProperties(dialog.form());
}

} // namespace vantor
