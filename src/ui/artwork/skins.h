#pragma once
#include <QImage>
#include <QPixmap>
#include <string>

class QPainter;
class QRect;

namespace vantor {

class Configuration;
class MessageSink;

// The background bitmaps of the machine view and the pattern editor, loaded from the configured
// files (PNG or BMP) when their "Active" flags are set. User-interface thread only.
class Skins {
public:
    // Loads both skins anew, releasing the previous bitmaps first. A file that cannot be read is
    // reported through `messages` and that view falls back to its background colour.
    void load(const Configuration& configuration, MessageSink& messages);

    // Null when the view has no skin.
    const QPixmap& machineView() const { return machine_; }
    const QPixmap& patternView() const { return pattern_; }

    // Reads one skin file, refusing images past MAX_SIDE pixels a side. Null on failure.
    static QImage read(const std::string& path);
    static constexpr int MAX_SIDE = 8192;

private:
    QPixmap machine_;
    QPixmap pattern_;
};

// The view's background: the skin tiled from the top-left corner, or the colour (0x00BBGGRR) when
// there is no skin.
void paintBackground(QPainter& painter, const QRect& area, const QPixmap& skin, uint32_t colour);

} // namespace vantor
