/*
 * Paints the icons with QPainter, chosen by a number. The public functions wrap that number in a
 * DrawnIcon; when Qt wants the icon, paint sets up the 16 x 16 grid and drawCommand calls the
 * matching drawing. The drawings choose their own pens and brushes and leave them changed, since
 * paint saves and restores the painter around them. Arrows travel the same path under negative
 * numbers of their own.
 */
#include "ui/main/tool_bar_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "editor/main_commands.h"

namespace vantor {

namespace {

// Every icon is drawn on a 16 x 16 grid and scaled to the pixmap asked for.
constexpr double GRID = 16.0;

const QColor INK(40, 44, 52);
const QColor PAPER(250, 250, 246);
const QColor GREEN(46, 160, 67);
const QColor RED(210, 48, 40);
const QColor BLUE(52, 110, 190);
const QColor AMBER(226, 160, 40);
const QColor GREY(150, 154, 160);

// Outlines sit on half coordinates so that a pen of width 1 fills whole grid cells: the edge at x
// = 3.5 covers 3 to 4, which stays crisp at 16 pixels.
void drawPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(INK, 1.0));
    p.setBrush(PAPER);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
}

void drawFolder(QPainter& p) {
    p.setPen(QPen(INK, 1.0));
    p.setBrush(AMBER.darker(115));
    p.drawPolygon(QPolygonF({{1.5, 3.5}, {5.5, 3.5}, {7, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}}));
    // The front leaf is painted second and covers the lower part of the back one.
    p.setBrush(AMBER);
    p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
}

void drawDisk(QPainter& p) {
    p.setPen(QPen(INK, 1.0));
    p.setBrush(BLUE);
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
    p.setBrush(PAPER);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(INK);
    p.drawRect(QRectF(8.5, 2.5, 2, 3));
    p.setBrush(PAPER);
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void drawPlay(QPainter& p, bool block) {
    p.setPen(QPen(GREEN.darker(140), 1.0));
    p.setBrush(GREEN);
    // With the bar, the triangle moves 2 units right and spans 5.5 to 15.5, which leaves room for
    // the bar at 1 to 3.5.
    const double left = block ? 5.5 : 3.5;
    p.drawPolygon(QPolygonF({{left, 2.5}, {left + 10, 8}, {left, 13.5}}));
    if (block) {
        p.setBrush(INK);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(1, 2.5, 2.5, 11));
    }
}

void drawStop(QPainter& p) {
    p.setPen(QPen(INK, 1.0));
    p.setBrush(QColor(70, 76, 88));
    p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
}

void drawRecord(QPainter& p) {
    p.setPen(QPen(RED.darker(150), 1.0));
    p.setBrush(RED);
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QRectF(5, 5, 3.5, 3));
}

void drawAutoStop(QPainter& p) {
    p.setPen(QPen(INK, 1.0));
    p.setBrush(AMBER);
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right. The first
        // corner is 8 + 6.8 * cos 22.5, about 14.3, across and about 10.6 down.
        const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
        octagon << QPointF(8 + 6.8 * std::cos(a), 8 + 6.8 * std::sin(a));
    }
    p.drawPolygon(octagon);
    p.setPen(QPen(INK, 1.6));
    QFont font("DejaVu Sans");
    // The size is in grid units, as the painter is already scaled: 9 of 16, so 18 pixels high on a
    // 32-pixel icon.
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, GRID, GRID), Qt::AlignCenter, "A");
}

void drawMachines(QPainter& p) {
    p.setPen(QPen(INK, 1.2));
    // The cable is drawn first, so the two boxes cover its ends and only the stretch between them
    // stays visible.
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.setPen(QPen(INK, 1.0));
    p.setBrush(QColor(170, 204, 187));
    p.drawRect(QRectF(1.5, 1.5, 7, 5));
    p.setBrush(QColor(187, 187, 187));
    p.drawRect(QRectF(7.5, 9.5, 7, 5));
}

void drawPatterns(QPainter& p) {
    p.setPen(QPen(INK, 1.0));
    p.setBrush(PAPER);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(QColor(204, 204, 32));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(2, 6, 12, 3));
    p.setPen(QPen(GREY, 1.0));
    for (double y : {4.5, 10.5, 12.5}) p.drawLine(QPointF(3, y), QPointF(13, y));
    p.setPen(QPen(INK, 1.0));
    p.drawLine(QPointF(8, 2), QPointF(8, 14));
}

void drawNewMachine(QPainter& p) {
    p.setPen(QPen(INK, 1.0));
    p.setBrush(QColor(152, 186, 115));
    p.drawRect(QRectF(1.5, 4.5, 10, 7));
    p.setPen(QPen(GREEN.darker(130), 2.0));
    p.drawLine(QPointF(12.5, 1), QPointF(12.5, 7));
    p.drawLine(QPointF(9.5, 4), QPointF(15.5, 4));
}

void drawInstruments(QPainter& p) {
    p.setPen(QPen(INK, 1.0));
    p.setBrush(PAPER);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    QPainterPath wave;
    wave.moveTo(2.5, 8);
    // The wave runs from x = 2.5 to 14.5 and fades as it goes: the factor falls from 1 at i = 0 to
    // 0.2 at i = 24, so the swing shrinks from 3.6 to 0.72 units.
    for (int i = 0; i <= 24; ++i) {
        const double x = 2.5 + i * 0.5;
        wave.lineTo(x, 8 - 3.6 * std::sin(i * 0.55) * (1.0 - i / 30.0));
    }
    // Without this the paper brush would still be set and drawPath would fill the open curve as if
    // it were closed.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(BLUE, 1.2));
    p.drawPath(wave);
}

void drawHelp(QPainter& p) {
    p.setPen(QPen(BLUE.darker(130), 1.0));
    p.setBrush(BLUE);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0.5, GRID, GRID), Qt::AlignCenter, "?");
}

void drawLogo(QPainter& p) {
    p.setPen(Qt::NoPen);
    QLinearGradient shade(0, 0, 0, GRID);
    shade.setColorAt(0, QColor(72, 96, 150));
    shade.setColorAt(1, QColor(30, 40, 70));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(QPen(QColor(250, 210, 90), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A polyline is never filled, so the gradient brush still set here does not close the V.
    p.drawPolyline(QPolygonF({{3.5, 4}, {8, 12.5}, {12.5, 4}}));
}

// Arrows are drawn apart from the commands: ARROW + 0 left, 1 right, 2 left twice, 3 right twice.
constexpr int32_t ARROW = -16;

void drawArrow(QPainter& p, bool right, bool twice) {
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    // The tip is given and the back edge lies 6 units behind it, on the side away from the
    // direction it points.
    const auto triangle = [&](double tip) {
        const double back = right ? tip - 6 : tip + 6;
        p.drawPolygon(QPolygonF({{tip, 8}, {back, 3}, {back, 13}}));
    };
    if (!twice) {
        triangle(right ? 11 : 5);
        return;
    }
    // The tips are 6 units apart, the depth of one triangle, so one tip touches the back of the
    // other: pointing right, the second reaches from 8.5 to 14.5.
    triangle(right ? 8.5 : 1.5);
    triangle(right ? 14.5 : 7.5);
}

void drawCommand(QPainter& p, int32_t command) {
    // Arrow numbers run from -16 to -13. The low bit of the offset means right and an offset of 2
    // or more means twice: -13 is offset 3, a double arrow to the right.
    if (command >= ARROW && command < ARROW + 4) {
        drawArrow(p, (command - ARROW) & 1, command - ARROW >= 2);
        return;
    }
    switch (command) {
    case ID_FILE_NEW: drawPage(p); break;
    case ID_FILE_OPEN: drawFolder(p); break;
    case ID_FILE_SAVE: drawDisk(p); break;
    case ID_PLAY: drawPlay(p, false); break;
    case ID_PLAY_BLOCK: drawPlay(p, true); break;
    case ID_STOP: drawStop(p); break;
    case ID_RECORD: drawRecord(p); break;
    case ID_AUTOSTOP: drawAutoStop(p); break;
    case ID_MACHINE_VIEW: drawMachines(p); break;
    case ID_PATTERN_VIEW: drawPatterns(p); break;
    case ID_NEW_MACHINE: drawNewMachine(p); break;
    case ID_INSTRUMENTS: drawInstruments(p); break;
    case ID_HELP: drawHelp(p); break;
    case ID_ABOUT: drawLogo(p); break;
    // An unknown command draws nothing, which leaves the pixmap fully transparent.
    default: break;
    }
}

// Draws the artwork afresh for every size and pixel ratio, greyed for disabled buttons.
class DrawnIcon final : public QIconEngine {
public:
    explicit DrawnIcon(int32_t command) : command_(command) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Scaling comes after the translation, so the rectangle's corner is not scaled along with
        // the drawing. A 24-pixel rectangle gives a factor of 1.5.
        painter->scale(rect.width() / GRID, rect.height() / GRID);
        if (mode == QIcon::Disabled) painter->setOpacity(0.35);
        drawCommand(*painter, command_);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // The size is taken as logical pixels: 24 x 24 at scale 2 makes a 48 x 48 pixmap. Once the
    // ratio is set the painter works in logical units, so paint gets the unscaled size.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        // A new pixmap has undefined contents, so it must be cleared before the shapes are drawn
        // on it.
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // The command number is the engine's whole state, so a copy needs nothing else.
    QIconEngine* clone() const override { return new DrawnIcon(command_); }

private:
    int32_t command_;
};

} // namespace

// QIcon takes ownership of the engine.
QIcon toolBarIcon(int32_t command) { return QIcon(new DrawnIcon(command)); }

QIcon arrowIcon(bool right, bool twice) { return QIcon(new DrawnIcon(ARROW + (right ? 1 : 0) + (twice ? 2 : 0))); }

QIcon studioIcon() { return QIcon(new DrawnIcon(ID_ABOUT)); }

} // namespace vantor
