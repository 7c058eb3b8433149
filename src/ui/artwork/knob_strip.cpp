#include "ui/artwork/knob_strip.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "editor/plugin_windows/knob_panel.h"

namespace vantor {

namespace {

constexpr double SWEEP = 270.0;      // degrees from the lowest to the highest value
constexpr double START = 225.0;      // the lowest value's angle, counter-clockwise from three o'clock
const QColor BACKGROUND(0x60, 0x5B, 0x4A);
const QColor TRACK(0x3E, 0x3A, 0x2F);
const QColor ARC(0xFF, 0xEE, 0x44);

void paintKnob(QPainter& p, QPointF centre, double fraction) {
    const double radius = 9.0;
    // The track the value arc runs on, then the arc up to the value.
    const QRectF ring(centre.x() - 12, centre.y() - 12, 24, 24);
    p.setPen(QPen(TRACK, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, int(START * 16), int(-SWEEP * 16));
    if (fraction > 0.0) {
        p.setPen(QPen(ARC, 2.4, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(ring, int(START * 16), int(-SWEEP * fraction * 16));
    }
    // The cap: lit from the top left.
    QRadialGradient cap(centre - QPointF(3, 3), radius * 1.6);
    cap.setColorAt(0.0, QColor(0xD8, 0xD2, 0xC0));
    cap.setColorAt(0.6, QColor(0x8A, 0x84, 0x70));
    cap.setColorAt(1.0, QColor(0x4A, 0x46, 0x3A));
    p.setPen(QPen(QColor(0x2A, 0x27, 0x20), 1.0));
    p.setBrush(cap);
    p.drawEllipse(centre, radius, radius);
    // The pointer.
    const double angle = (START - SWEEP * fraction) * M_PI / 180.0;
    const QPointF tip = centre + QPointF(std::cos(angle), -std::sin(angle)) * (radius - 1.5);
    const QPointF root = centre + QPointF(std::cos(angle), -std::sin(angle)) * 2.5;
    p.setPen(QPen(QColor(0x20, 0x1E, 0x18), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(root, tip);
}

} // namespace

QImage makeKnobStrip(qreal devicePixelRatio) {
    const int width = knob::PICTURES * knob::KNOB_SIZE;
    QImage strip(QSize(width, knob::KNOB_SIZE) * devicePixelRatio, QImage::Format_RGB32);
    strip.setDevicePixelRatio(devicePixelRatio);
    strip.fill(BACKGROUND);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < knob::PICTURES; ++i) {
        const QPointF centre(i * knob::KNOB_SIZE + knob::KNOB_SIZE / 2.0, knob::KNOB_SIZE / 2.0);
        paintKnob(p, centre, i / double(knob::PICTURES - 1));
    }
    return strip;
}

} // namespace vantor
