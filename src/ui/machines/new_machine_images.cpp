#include "ui/machines/new_machine_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "editor/machines/new_machine_tree.h"

namespace vantor {

namespace {

// Generators wear the generator box's blue, effects the effect box's green; the outline tells the
// kind: a square for the built-in machines, a circle for native plug-ins, a diamond for VST ones.
QPixmap picture(int image, qreal ratio) {
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool generator = image % 2 == 0;
    const QColor face = generator ? QColor(124, 162, 206) : QColor(146, 184, 118);
    p.setPen(QPen(face.darker(210), 1.2));
    p.setBrush(face);
    QPainterPath shape;
    if (image <= IMAGE_INTERNAL_EFFECT) {
        shape.addRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    } else if (image <= IMAGE_NATIVE_EFFECT) {
        shape.addEllipse(QRectF(1.5, 1.5, 13, 13));
    } else {
        shape.moveTo(8, 0.8);
        shape.lineTo(15.2, 8);
        shape.lineTo(8, 15.2);
        shape.lineTo(0.8, 8);
        shape.closeSubpath();
    }
    p.drawPath(shape);
    // A generator shows a wave, an effect a pair of arrows through it.
    p.setPen(QPen(QColor(20, 26, 30), 1.3));
    p.setBrush(Qt::NoBrush);
    if (generator) {
        QPainterPath wave;
        wave.moveTo(4, 8);
        wave.cubicTo(5.5, 3.5, 6.5, 3.5, 8, 8);
        wave.cubicTo(9.5, 12.5, 10.5, 12.5, 12, 8);
        p.drawPath(wave);
    } else {
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.drawLine(QPointF(9.5, 5.5), QPointF(12, 8));
        p.drawLine(QPointF(9.5, 10.5), QPointF(12, 8));
    }
    return pixmap;
}

} // namespace

QIcon newMachineImage(int image) {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) icon.addPixmap(picture(image, ratio));
    return icon;
}

} // namespace vantor
