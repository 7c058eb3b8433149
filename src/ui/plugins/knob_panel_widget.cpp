/*
 * Translates Qt's paint, mouse and key events into calls on a KnobPanel and, when one is set, a
 * KeyboardPlay. The widget keeps no parameter state: each paint reads the cells from the model
 * anew, so a change becomes visible through update(). A left-button drag runs as press, drag and
 * release on the model, which itself knows whether a drag is under way. Drags and entered values
 * are also announced with parametersChanged.
 */
#include "ui/plugins/knob_panel_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "config/configuration.h"
#include "editor/plugin_windows/keyboard_play.h"
#include "editor/plugin_windows/knob_panel.h"
#include "ui/artwork/knob_strip.h"
#include "ui/keyboard/virtual_key_translator.h"
#include "ui/plugins/new_value_dialog.h"
#include "ui/plugins/panel_font.h"

namespace vantor {

namespace {

// Takes the colour as 0xRRGGBB and ignores the bits above: 0xFF8000 gives red 255, green 128, blue
// 0.
QColor rgb(uint32_t colour) { return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF); }

} // namespace

// The knob strip is made once, for the pixel ratio the widget has at construction.
KnobPanelWidget::KnobPanelWidget(KnobPanel& panel, QWidget* parent)
    : QWidget(parent), panel_(&panel), strip_(makeKnobStrip(devicePixelRatioF())) {
    setFont(panelFont());
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitToPanel();
}

void KnobPanelWidget::setKeyboardPlay(KeyboardPlay* play, const Configuration* configuration) {
    play_ = play;
    configuration_ = configuration;
}

// A panel of height 0 still gets a widget one pixel high.
void KnobPanelWidget::fitToPanel() { setFixedSize(panel_->width(), std::max(panel_->height(), 1)); }

void KnobPanelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), rgb(normalKnobColours().valueBackground));
    const QFontMetrics metrics(font());
    for (int32_t i = 0; i < panel_->cellCount(); ++i) {
        const KnobCell c = panel_->cell(i);
        const int x = c.x, y = c.y;
        const int boxWidth = knob::CELL_WIDTH - knob::KNOB_SIZE;
        const QRect nameBox(x + knob::KNOB_SIZE, y, boxWidth, knob::LINE_HEIGHT);
        const QRect valueBox(x + knob::KNOB_SIZE, y + knob::LINE_HEIGHT, boxWidth, knob::LINE_HEIGHT);
        p.fillRect(nameBox, rgb(c.colours.nameBackground));
        p.fillRect(valueBox, rgb(c.colours.valueBackground));
        // A negative picture marks a cell without a knob: its square is filled with the name
        // background, and no text is drawn.
        if (c.picture < 0) {
            p.fillRect(QRect(x, y, knob::KNOB_SIZE, knob::CELL_HEIGHT), rgb(c.colours.nameBackground));
            continue;
        }
        // The target is in widget units, the source in the strip's own pixels, hence the ratio. At
        // ratio 2, picture 3 starts 3 * 2 = 6 KNOB_SIZE from the left edge of the strip.
        p.drawImage(QRectF(x, y, knob::KNOB_SIZE, knob::KNOB_SIZE), strip_,
                    QRectF(c.picture * knob::KNOB_SIZE * strip_.devicePixelRatio(), 0,
                           knob::KNOB_SIZE * strip_.devicePixelRatio(), knob::KNOB_SIZE * strip_.devicePixelRatio()));
        // The text stops 2 pixels short of the cell's right edge; longer text is cut with an
        // ellipsis.
        const int textWidth = knob::CELL_WIDTH - knob::TEXT_X - 2;
        p.setPen(rgb(c.colours.nameText));
        p.drawText(QRect(x + knob::TEXT_X, y, textWidth, knob::LINE_HEIGHT), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(QString::fromStdString(c.name), Qt::ElideRight, textWidth));
        p.setPen(rgb(c.colours.valueText));
        p.drawText(QRect(x + knob::TEXT_X, y + knob::LINE_HEIGHT, textWidth, knob::LINE_HEIGHT),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(QString::fromStdString(c.valueText), Qt::ElideRight, textWidth));
    }
}

void KnobPanelWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (panel_->press(at.x(), at.y())) update();
    } else if (event->button() == Qt::RightButton) {
        const int32_t parameter = panel_->parameterAt(at.x(), at.y());
        if (parameter >= 0) askNewValue(parameter);
    }
}

void KnobPanelWidget::mouseMoveEvent(QMouseEvent* event) {
    // Moves with another button held also arrive here, and without a drag they must change
    // nothing.
    if (!panel_->dragging()) return;
    panel_->drag(event->position().toPoint().y(), event->modifiers() & Qt::ShiftModifier);
    update();
    emit parametersChanged();
}

void KnobPanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go of another button leaves a running left-button drag alone.
    if (event->button() != Qt::LeftButton || !panel_->dragging()) return;
    panel_->release();
    update();
}

void KnobPanelWidget::askNewValue(int32_t parameter) {
    const std::optional<std::string> typed =
        runNewValueDialog(this, panel_->newValueTitle(parameter), panel_->newValueText(parameter));
    // A cancelled dialog arrives here as nullopt and is passed on as such, so the model decides
    // what it means.
    panel_->enterNewValue(parameter, typed);
    update();
    emit parametersChanged();
}

void KnobPanelWidget::keyPressEvent(QKeyEvent* event) {
    // Without a KeyboardPlay the base class gets the key and ignores it, which lets it travel on
    // to the parent.
    if (!play_) return QWidget::keyPressEvent(event);
    const int32_t layout = configuration_ ? configuration_->keyboardMode : 0;
    const VirtualKeyStroke stroke = virtualKeyStroke(*event, layout);
    // A key the player does not take goes the same way, so the window can still use it.
    if (!play_->keyPress(stroke.virtualKey, stroke.shift, event->isAutoRepeat(), layout)) QWidget::keyPressEvent(event);
}

void KnobPanelWidget::keyReleaseEvent(QKeyEvent* event) {
    if (!play_) return QWidget::keyReleaseEvent(event);
    const int32_t layout = configuration_ ? configuration_->keyboardMode : 0;
    // Without a configuration the layout is 0 and the release flag false.
    play_->keyRelease(virtualKeyStroke(*event, layout).virtualKey, event->isAutoRepeat(),
                      configuration_ && configuration_->option(RELEASE_PREVIEWS));
}

} // namespace vantor
