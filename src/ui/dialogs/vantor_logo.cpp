/*
 * Paints the logo from back to front, gradient, grid, wave and then two lines of text, in logical
 * coordinates that the pixmap's ratio scales to real pixels.
 */
#include "ui/dialogs/vantor_logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace vantor {

namespace {
constexpr int WIDTH = 520;
constexpr int HEIGHT = 160;

// A strip of pattern cells behind the name: the tracker's grid.
void drawGrid(QPainter& p) {
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 18; ++col) {
            // Gives a scattered but repeatable pattern: in row 0, column 0 yields 0 and is lit,
            // column 1 yields 3 and is dim, column 4 yields 12 % 11 = 1 and is lit.
            const int lit = (row * 7 + col * 3) % 11;
            const QColor c = lit < 2 ? QColor(120, 190, 140, 70) : QColor(255, 255, 255, 10);
            p.setBrush(c);
            // A pitch of 29 leaves gaps of 3; the last column starts at 501 and is clipped at the
            // right edge.
            p.drawRect(8 + col * 29, 8 + row * 13, 26, 10);
        }
}

// A decaying wave under the name.
void drawWave(QPainter& p) {
    QPainterPath path;
    for (int x = 0; x <= WIDTH - 60; ++x) {
        const double t = x / double(WIDTH - 60);
        // The swing around 120 shrinks from 14 at the left to about 0.7 at the right, over some
        // seven waves.
        const double y = 120 + 14 * std::exp(-3.0 * t) * std::sin(t * 44.0);
        if (x == 0) path.moveTo(30 + x, y);
        else path.lineTo(30 + x, y);
    }
    p.setPen(QPen(QColor(150, 230, 170), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}
} // namespace

QPixmap vantorLogo(qreal devicePixelRatio) {
    QPixmap pixmap(QSize(WIDTH, HEIGHT) * devicePixelRatio);
    // Must come before the painter opens, so that it works in logical units.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, HEIGHT);
    background.setColorAt(0, QColor(38, 48, 58));
    background.setColorAt(1, QColor(18, 24, 30));
    // A new pixmap has undefined content, so the fill has to cover all of it.
    p.fillRect(QRect(0, 0, WIDTH, HEIGHT), background);
    drawGrid(p);
    drawWave(p);

    QFont name("DejaVu Sans", 40, QFont::Bold);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(name);
    p.setPen(QColor(235, 240, 235));
    p.drawText(QRect(0, 14, WIDTH, 70), Qt::AlignCenter, "VANTOR");
    QFont sub("DejaVu Sans", 10);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(sub);
    p.setPen(QColor(170, 200, 180));
    p.drawText(QRect(0, 76, WIDTH, 20), Qt::AlignCenter, "Modular Music Creation Studio");
    return pixmap;
}

} // namespace vantor
