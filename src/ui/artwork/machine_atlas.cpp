/*
 * Paints the whole artwork once into an image held at the screen's pixel ratio, and afterwards
 * copies single regions out of it. The painting helpers work in view pixels; the ratio set on the
 * image scales them, so no helper needs to know it. `paintMachineAtlas` fixes which region gets
 * which part and colour, while `setDevicePixelRatio` decides when the image has to be painted
 * anew. `draw` converts a region back to image pixels. Parts that views lay over each other, such
 * as lit and unlit meters, share their spacing and colours here and have to be changed together.
 */
#include "ui/artwork/machine_atlas.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vantor {
namespace {

// Converts to floating-point coordinates, so that callers can move edges by half a pixel.
QRectF rectOf(const PixelRect& r) { return QRectF(r.x, r.y, r.width, r.height); }

// A sunken slot: dark fill with a light lower edge.
void sunken(QPainter& p, const QRectF& r, const QColor& fill) {
    // Three filled rectangles make the rim: a light one that shows 1 pixel at the right and
    // bottom, a dark one that shows 1 pixel at the left and top, and the fill over both. The slot
    // therefore covers one pixel more on each side than `r`. The painter is left without a pen and
    // with `fill` as its brush, so callers set theirs again.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRect(r.adjusted(0, 0, 1, 1));
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    p.setBrush(fill);
    p.drawRect(r);
}

// Draws one box in coordinates relative to the region's corner, which lets the machine_box
// positions serve for each kind of box. The flags choose the lamp slots, the height of the second
// slot and the pan groove.
void machineBox(QPainter& p, const PixelRect& region, const QColor& face, bool buttons, bool tallSecondLamp,
                bool pan) {
    p.save();
    p.translate(region.x, region.y);
    // The half-pixel inset puts the middle of a 1-pixel pen on pixel centres; on whole coordinates
    // antialiasing would spread the line over two rows.
    const QRectF outer(0.5, 0.5, region.width - 1, region.height - 1);
    QLinearGradient shade(0, 0, 0, region.height);
    shade.setColorAt(0, face.lighter(122));
    shade.setColorAt(0.5, face);
    shade.setColorAt(1, face.darker(118));
    p.setPen(QPen(face.darker(190), 1));
    p.setBrush(shade);
    p.drawRoundedRect(outer, 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 3, 3);

    // Level meter slot, dark: the view draws the lit part over it.
    sunken(p, QRectF(machine_box::METER_X, machine_box::METER_Y, machine_box::METER_WIDTH, 5), QColor(24, 28, 26));
    // A divider on every third pixel from the third one on leaves segments 2 pixels wide. `meter`
    // uses the same start and step, so that a lit part laid over this slot matches its segments.
    for (int x = machine_box::METER_X + 2; x < machine_box::METER_X + machine_box::METER_WIDTH; x += 3)
        p.fillRect(QRectF(x, machine_box::METER_Y, 1, 5), QColor(8, 10, 9));
    // Name plate behind the name text.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 55));
    p.drawRoundedRect(QRectF(5, 10, 126, 15), 2, 2);

    if (buttons) {
        // The slots are painted as unlit sockets in a dark shade of the face; the lit lamps are
        // separate regions of the atlas.
        sunken(p, QRectF(machine_box::LAMP_X, machine_box::MUTE_LAMP_Y, 9, 9), face.darker(230));
        sunken(p, QRectF(machine_box::LAMP_X, machine_box::SOLO_LAMP_Y, 9, tallSecondLamp ? 14 : 9),
               face.darker(230));
    }
    if (pan) {
        // The pan groove the knob slides along; its centre travels 18..129.
        sunken(p, QRectF(14, 39.5, 120, 2), face.darker(200));
        p.setPen(QPen(face.darker(170), 1));
        // Marks the middle of the knob's travel: (18 + 129) / 2 = 73.5, drawn at 74.
        p.drawLine(QPointF(74, 35), QPointF(74, 37));
    }
    // Undoes the translation; without it the next part would land relative to this box.
    p.restore();
}

void lamp(QPainter& p, const PixelRect& r, const QColor& colour) {
    const QRectF area = rectOf(r).adjusted(0.5, 0.5, -0.5, -0.5);
    // The bright spot sits 1 pixel up and left of the middle. Past the gradient's radius its last,
    // dark colour continues, which fills the ends of a lamp taller than wide.
    QRadialGradient glow(area.center() - QPointF(1, 1), area.width() * 0.75);
    glow.setColorAt(0, colour.lighter(170));
    glow.setColorAt(0.55, colour);
    glow.setColorAt(1, colour.darker(160));
    p.setPen(QPen(colour.darker(260), 1));
    p.setBrush(glow);
    // A lamp taller than wide gets rounded corners, in keeping with the tall slot; a square one is
    // drawn round.
    if (r.height > r.width)
        p.drawRoundedRect(area, 3, 3);
    else
        p.drawEllipse(area);
}

void panKnob(QPainter& p, const PixelRect& r) {
    const QRectF area = rectOf(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient metal(area.topLeft(), area.bottomLeft());
    metal.setColorAt(0, QColor(246, 246, 242));
    metal.setColorAt(1, QColor(150, 152, 156));
    p.setPen(QPen(QColor(60, 62, 66), 1));
    p.setBrush(metal);
    p.drawRoundedRect(area, 3, 3);
    p.setPen(QPen(QColor(40, 40, 44), 1));
    // The grip line runs through the exact middle, which for an odd width falls on a pixel centre:
    // a width of 9 gives 4.5.
    const qreal centre = r.x + r.width / 2.0;
    p.drawLine(QPointF(centre, r.y + 1.5), QPointF(centre, r.bottom() - 1.5));
}

void meter(QPainter& p, const PixelRect& r, bool lit) {
    if (lit) {
        // The gradient spans the full region, so a colour belongs to a position on the scale; a
        // view that copies just the left part gets green without the red end.
        QLinearGradient level(r.x, 0, r.right(), 0);
        level.setColorAt(0, QColor(40, 200, 70));
        level.setColorAt(0.7, QColor(200, 230, 40));
        level.setColorAt(1, QColor(250, 70, 40));
        p.fillRect(rectOf(r), level);
    } else {
        p.fillRect(rectOf(r), QColor(24, 28, 26));
    }
    for (int x = r.x + 2; x < r.right(); x += 3) p.fillRect(QRectF(x, r.y, 1, r.height), QColor(8, 10, 9, 200));
}

void trackHeader(QPainter& p, const PixelRect& r) {
    p.save();
    p.translate(r.x, r.y);
    const QColor panel(188, 189, 196);
    QLinearGradient shade(0, 0, 0, r.height);
    shade.setColorAt(0, panel.lighter(112));
    shade.setColorAt(1, panel.darker(108));
    p.fillRect(QRectF(0, 0, r.width, r.height), shade);
    p.fillRect(QRectF(0, 0, r.width, 1), QColor(255, 255, 255, 150));
    p.fillRect(QRectF(0, r.height - 1, r.width, 1), QColor(0, 0, 0, 70));

    QFont label("DejaVu Sans");
    label.setPixelSize(9);
    label.setBold(true);
    p.setFont(label);
    p.setPen(QColor(60, 62, 72));
    p.drawText(QRectF(2, 0, 31, r.height), Qt::AlignVCenter | Qt::AlignLeft, "TRK");
    // The display the track number's digits are drawn into.
    sunken(p, QRectF(33, 2, 16, 12), QColor(28, 32, 40));

    // Mute and solo buttons, each with its lamp socket; the view lights the lamps.
    const struct { qreal left, width; const char* text; qreal socket; } buttons[] = {
        {56, 23, "M", 70}, {86, 22, "S", 95}};
    for (const auto& b : buttons) {
        // For "M" the face runs from 56.5 to 78.5. The text gets the pixels from 57 to the socket
        // at 70, so that letter and lamp don't overlap.
        const QRectF face(b.left + 0.5, 1.5, b.width - 1, r.height - 3);
        QLinearGradient bevel(face.topLeft(), face.bottomLeft());
        bevel.setColorAt(0, QColor(236, 236, 240));
        bevel.setColorAt(1, QColor(170, 172, 180));
        p.setPen(QPen(QColor(96, 98, 108), 1));
        p.setBrush(bevel);
        p.drawRoundedRect(face, 2, 2);
        p.setPen(QColor(40, 42, 52));
        p.drawText(QRectF(b.left + 1, 0, b.socket - b.left - 1, r.height), Qt::AlignCenter, b.text);
        p.setPen(QPen(QColor(70, 72, 80), 1));
        p.setBrush(QColor(90, 92, 100));
        p.drawEllipse(QRectF(b.socket + 0.5, 4.5, 8, 8));
    }
    p.restore();
}

void digits(QPainter& p) {
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    for (int d = 0; d < 10; ++d) {
        const PixelRect cell = atlas::digit(d);
        // The same colour as the track number's display in `trackHeader`, so a digit copied onto
        // it shows no edge around its cell.
        p.fillRect(rectOf(cell), QColor(28, 32, 40));
        p.setPen(QColor(255, 196, 64));
        p.drawText(rectOf(cell), Qt::AlignCenter, QString::number(d));
    }
}

} // namespace

// The order is free as long as the regions don't overlap. `digits` changes the font and pen
// without restoring them, which does no harm as the last step.
void paintMachineAtlas(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    machineBox(p, atlas::MASTER_BOX, QColor(178, 180, 186), false, false, false);
    machineBox(p, atlas::EFFECT_BOX, QColor(146, 184, 118), true, true, true);
    machineBox(p, atlas::GENERATOR_BOX, QColor(124, 162, 206), true, false, true);
    lamp(p, atlas::MUTE_LAMP, QColor(232, 52, 40));
    lamp(p, atlas::SOLO_LAMP, QColor(250, 214, 40));
    lamp(p, atlas::BYPASS_LAMP, QColor(250, 150, 30));
    panKnob(p, atlas::PAN_KNOB);
    meter(p, atlas::METER_LIT, true);
    meter(p, atlas::METER_UNLIT, false);
    trackHeader(p, atlas::TRACK_HEADER);
    digits(p);
}

MachineAtlas::MachineAtlas(qreal devicePixelRatio) { setDevicePixelRatio(devicePixelRatio); }

void MachineAtlas::setDevicePixelRatio(qreal devicePixelRatio) {
    // Repainting is skipped for an unchanged ratio, so this can be called often. A ratio of 0 or
    // below is taken as 1 further down.
    if (!image_.isNull() && image_.devicePixelRatio() == devicePixelRatio) return;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up so that a fractional ratio doesn't cut the last column or row: 101 view pixels at
    // 1.25 are 126.25 and need 127.
    image_ = QImage(qCeil(atlas::WIDTH * ratio), qCeil(atlas::HEIGHT * ratio), QImage::Format_ARGB32_Premultiplied);
    // Has to be set before the painter is opened, since it makes the painter's coordinates view
    // pixels.
    image_.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the areas around rounded parts are never painted.
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    paintMachineAtlas(painter);
}

void MachineAtlas::draw(QPainter& painter, QPoint at, const PixelRect& region) const {
    const qreal ratio = image_.devicePixelRatio();
    // The source rectangle counts in image pixels and the target in view pixels: at ratio 2 a
    // region at x 10, 20 wide, is read from 20 with width 40.
    const QRectF source(region.x * ratio, region.y * ratio, region.width * ratio, region.height * ratio);
    painter.drawImage(QRectF(at.x(), at.y(), region.width, region.height), image_, source);
}

} // namespace vantor
