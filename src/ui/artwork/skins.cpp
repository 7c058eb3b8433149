/*
 * Reads the optional skin bitmaps named in the configuration and paints a view's background with
 * one. A null pixmap stands for a flag that is off, an empty path or a failed read alike, so
 * paintBackground needs only that one test to choose the plain colour.
 */
#include "ui/artwork/skins.h"

#include <QImageReader>
#include <QPainter>

#include "config/configuration.h"
#include "engine/system/messages.h"
#include "ui/artwork/bgr_colour.h"

namespace vantor {
namespace {

QPixmap loadActive(bool active, const std::string& path, MessageSink& messages) {
    // A skin switched off or without a path is no error, so it gives a null pixmap with no
    // message.
    if (!active || path.empty()) return {};
    const QImage image = Skins::read(path);
    if (image.isNull()) messages.show(formatMessage("Couldn't load the skin bitmap %s", path.c_str()), "Error",
                                      MessageStyle::Ok, MessageIcon::Error);
    return QPixmap::fromImage(image);
}

} // namespace

QImage Skins::read(const std::string& path) {
    QImageReader reader(QString::fromLocal8Bit(path.c_str()));
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // without decoding it in full: a side of 8192 passes, 8193 does not. An image whose size the
    // reader cannot tell is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MAX_SIDE || size.height() > MAX_SIDE) return {};
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

void Skins::load(const Configuration& configuration, MessageSink& messages) {
    machine_ = QPixmap();
    pattern_ = QPixmap();
    machine_ = loadActive(configuration.machineSkinActive, configuration.machineSkinPath, messages);
    pattern_ = loadActive(configuration.patternSkinActive, configuration.patternSkinPath, messages);
}

void paintBackground(QPainter& painter, const QRect& area, const QPixmap& skin, uint32_t colour) {
    if (skin.isNull()) {
        painter.fillRect(area, bgrColour(colour));
        return;
    }
    // Tiles start at the client's top-left corner whatever part is painted.
    painter.drawTiledPixmap(area, skin, area.topLeft());
}

} // namespace vantor
