/*
 * Paints the two-bar level meter and the clip lamp. Both keep the last state shown and request a
 * repaint only when a new one looks different; a colour change repaints unconditionally.
 */
#include "ui/level_meter_widget.h"

#include <QPainter>

#include "editor/main_window/level_meter.h"

namespace vantor {

namespace {
constexpr int GAP = 2;  // between the two bars
}

// Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
QColor configuredColour(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

CLevelMeter::CLevelMeter(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    // Holds because paintEvent() fills the entire rectangle first; Qt then skips erasing the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip("VU");
}

// The extra 2 pixels leave a one-pixel border on each side.
QSize CLevelMeter::sizeHint() const { return {LEVEL_METER_WIDTH + 2, 2 * LEVEL_METER_HEIGHT + GAP + 2}; }

void CLevelMeter::setColours(QColor bar, QColor background) {
    bar_ = bar;
    background_ = background;
    update();
}

void CLevelMeter::showLevels(int32_t left, int32_t right) {
    const int32_t l = levelMeterPixels(left);
    const int32_t r = levelMeterPixels(right);
    // Compares pixels, not levels, so changes too small to see cost no repaint.
    if (l == left_ && r == right_) return;
    left_ = l;
    right_ = r;
    update();
}

void CLevelMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    auto bar = [&](int y, int lit) {
        p.fillRect(1, y, lit, LEVEL_METER_HEIGHT, bar_);
        p.fillRect(1 + lit, y, LEVEL_METER_WIDTH - lit, LEVEL_METER_HEIGHT, background_);
    };
    bar(1, left_);
    bar(1 + LEVEL_METER_HEIGHT + GAP, right_);
}

CClipLamp::CClipLamp(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setToolTip("Clip");
}

void CClipLamp::setClipColour(QColor colour) {
    clip_ = colour;
    update();
}

void CClipLamp::showClipped(bool clipped) {
    if (clipped == clipped_) return;
    clipped_ = clipped;
    update();
}

void CClipLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Dark), 1.0));
    p.setBrush(clipped_ ? clip_ : QColor(Qt::black));
    // Half a pixel inwards centres the one-pixel pen on the outermost pixels, keeping the outline
    // unclipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

} // namespace vantor
