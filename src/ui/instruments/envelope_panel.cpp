/*
 * Keeps the latest envelope shape and draws it over a solid fill at each paint.
 */
#include "ui/instruments/envelope_panel.h"

#include <QPainter>
#include <QPolygon>

namespace vantor {

CEnvelopePanel::CEnvelopePanel(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {
    setFixedSize(ENVELOPE_PANEL_WIDTH, ENVELOPE_PANEL_HEIGHT);
}

void CEnvelopePanel::showShape(const EnvelopeShape& shape) {
    shape_ = shape;
    update();
}

void CEnvelopePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(QPen(Qt::black, 1));
    QPolygon polygon;
    for (const EnvelopeShape::Point& point : shape_.polygon) polygon << QPoint(point.x, point.y);
    // The points are used as widget pixels without scaling, and the polyline stays open from last
    // point to first.
    p.drawPolyline(polygon);
    p.drawLine(shape_.sustainX, 0, shape_.sustainX, 100);
}

} // namespace vantor
