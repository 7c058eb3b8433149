/*
 * Checks the artwork the UI draws with: an atlas image of boxes, lamps and digits, text set on a
 * fixed advance, and skin pictures read from disk. The atlas and text cases count or compare
 * rendered pixels, so they need no stored reference pictures. The skin cases write small files
 * into a temporary directory and read them back directly or through a Configuration, with load
 * failures collected by a recording message sink. The last case paints a tiled and then a plain
 * background into one image and samples single pixels.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "config/configuration.h"
#include "config/memory_settings.h"
#include "engine/song/engine_settings.h"
#include "engine/system/messages.h"
#include "support/test_song.h"
#include "ui/artwork/fixed_text.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/artwork/skins.h"

using namespace vantor;

namespace {

// The share of pixels of a region of the atlas that are drawn (not transparent).
double coverage(const MachineAtlas& atlas, const PixelRect& region) {
    // Regions are in logical units, so both edges are scaled and then rounded to image pixels,
    // with right and bottom exclusive. At ratio 2 a region from x 10 to 15 covers image columns 20
    // to 29.
    const qreal ratio = atlas.devicePixelRatio();
    const QImage& image = atlas.image();
    int drawn = 0, total = 0;
    for (int y = qRound(region.y * ratio); y < qRound(region.bottom() * ratio); ++y)
        for (int x = qRound(region.x * ratio); x < qRound(region.right() * ratio); ++x, ++total)
            if (qAlpha(image.pixel(x, y)) > 0) ++drawn;
    // An empty region counts as 0 rather than fully drawn, so a region that lost its size fails
    // the checks below.
    return total ? static_cast<double>(drawn) / total : 0;
}

} // namespace

TEST(MachineAtlas, EveryRegionIsDrawnAtEachPixelRatio) {
    const PixelRect regions[] = {atlas::MASTER_BOX, atlas::EFFECT_BOX, atlas::GENERATOR_BOX, atlas::MUTE_LAMP,
                                 atlas::SOLO_LAMP,  atlas::BYPASS_LAMP, atlas::PAN_KNOB,     atlas::METER_LIT,
                                 atlas::METER_UNLIT, atlas::TRACK_HEADER};
    for (qreal ratio : {1.0, 2.0}) {
        const MachineAtlas atlas(ratio);
        EXPECT_EQ(atlas.image().width(), qRound(atlas::WIDTH * ratio));
        EXPECT_EQ(atlas.image().height(), qRound(atlas::HEIGHT * ratio));
        for (const PixelRect& r : regions) EXPECT_GT(coverage(atlas, r), 0.5) << r.x << "," << r.y;
        // The exact comparison is sound because equal counts divide to exactly 1.0; a single
        // transparent pixel makes a digit fail.
        for (int d = 0; d < 10; ++d) EXPECT_EQ(coverage(atlas, atlas::digit(d)), 1.0) << d;
        // The solid parts are opaque to their edges: boxes drawn over a skin show no skin through them.
        EXPECT_EQ(coverage(atlas, atlas::METER_LIT), 1.0);
        EXPECT_EQ(coverage(atlas, atlas::TRACK_HEADER), 1.0);
    }
}

TEST(MachineAtlas, DigitsDiffer) {
    const MachineAtlas atlas(1.0);
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) {
            // At ratio 1.0 logical coordinates are image pixels, so copy() takes the region
            // unscaled.
            const PixelRect ra = atlas::digit(a), rb = atlas::digit(b);
            EXPECT_NE(atlas.image().copy(ra.x, ra.y, ra.width, ra.height),
                      atlas.image().copy(rb.x, rb.y, rb.width, rb.height))
                << a << " " << b;
        }
}

TEST(FixedText, UsesDejaVuSansOnTheFixedAdvance) {
    FixedText text;
    ASSERT_TRUE(text.valid());
    EXPECT_EQ(text.family(), "DejaVu Sans");
    // "1" then "1" eight pixels on: the same glyph shifted by exactly the advance.
    QImage image(40, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    text.add(0, 0, 40, "11");
    text.flush(painter);
    painter.end();
    // The first cell spans columns 2 to 9 and the second 10 to 17, one advance of 8 apart. Two
    // blank cells would match as well, hence the next check against the empty columns 30 to 37.
    EXPECT_EQ(image.copy(2, 0, 8, 12), image.copy(10, 0, 8, 12));
    EXPECT_NE(image.copy(2, 0, 8, 12), image.copy(30, 0, 8, 12));  // something was drawn
}

TEST(FixedText, TextIsCutAtItsBox) {
    FixedText text;
    QImage image(40, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    text.add(0, 0, 10, "MMMM");  // only the first character starts inside 10 pixels
    text.flush(painter);
    painter.end();
    const QImage blank = [] { QImage b(20, 12, QImage::Format_RGB32); b.fill(Qt::white); return b; }();
    // Compares from column 20 on, so the glyph that starts inside the 10-pixel box may overhang
    // its edge.
    EXPECT_EQ(image.copy(20, 0, 20, 12), blank);
}

TEST(Skins, ReadPngAndBmpAndRefuseDamagedOrHugeFiles) {
    QTemporaryDir dir;
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(QColor(10, 20, 30));
    const std::string png = (dir.path() + "/skin.png").toStdString();
    const std::string bmp = (dir.path() + "/skin.bmp").toStdString();
    ASSERT_TRUE(tile.save(QString::fromStdString(png)));
    ASSERT_TRUE(tile.save(QString::fromStdString(bmp)));
    EXPECT_EQ(Skins::read(png).size(), QSize(3, 2));
    EXPECT_EQ(Skins::read(bmp).pixel(1, 1), QColor(10, 20, 30).rgb());

    QFile damaged(dir.path() + "/damaged.bmp");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is explicit because the data contains zero bytes: 2 + 4 + 7 characters plus the
    // literal's closing zero make 14.
    damaged.write("BM\x10\x00\x00\x00garbage", 14);
    damaged.close();
    EXPECT_TRUE(Skins::read(damaged.fileName().toStdString()).isNull());
    EXPECT_TRUE(Skins::read((dir.path() + "/missing.png").toStdString()).isNull());

    // A BMP header claiming 100000 x 100000 pixels is refused before anything is allocated.
    QByteArray huge(54, '\0');
    // A 14-byte file header and a 40-byte info header put the pixel data at offset 54. At 24 bits
    // a pixel the claimed size would need 100000 x 100000 x 3 bytes, about 30 GB, while the file
    // ends with its headers.
    huge[0] = 'B';
    huge[1] = 'M';
    huge[10] = 54;
    huge[14] = 40;
    const qint32 side = 100000;
    memcpy(huge.data() + 18, &side, 4);
    memcpy(huge.data() + 22, &side, 4);
    huge[26] = 1;
    huge[28] = 24;
    QFile big(dir.path() + "/huge.bmp");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(huge);
    big.close();
    EXPECT_TRUE(Skins::read(big.fileName().toStdString()).isNull());
}

TEST(Skins, LoadTakesOnlyActiveSkinsAndReportsOnesThatFail) {
    QTemporaryDir dir;
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    const std::string png = (dir.path() + "/tile.png").toStdString();
    ASSERT_TRUE(tile.save(QString::fromStdString(png)));

    EngineSettings engine;
    MemorySettings store;
    test::RecordedMessages messages;
    Configuration configuration(engine, store, messages);
    // Both skins name the same readable file, so the active flag alone decides which one is
    // loaded.
    configuration.machineSkinPath = png;
    configuration.machineSkinActive = false;
    configuration.patternSkinPath = png;
    configuration.patternSkinActive = true;
    Skins skins;
    skins.load(configuration, messages);
    EXPECT_TRUE(skins.machineView().isNull());
    EXPECT_EQ(skins.patternView().size(), QSize(4, 4));
    EXPECT_TRUE(messages.messages.empty());

    configuration.patternSkinPath = (dir.path() + "/gone.bmp").toStdString();
    // Loading again into the same object must drop the earlier picture when the new file is
    // missing. The single message also shows that the inactive machine skin is still passed over
    // silently.
    skins.load(configuration, messages);
    EXPECT_TRUE(skins.patternView().isNull());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Error");
}

TEST(Skins, BackgroundTilesFromTheTopLeftCornerOrFillsWithTheColour) {
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    tile.setPixel(1, 0, qRgb(0, 255, 0));
    tile.setPixel(0, 1, qRgb(0, 0, 255));
    tile.setPixel(1, 1, qRgb(255, 255, 255));
    QImage target(5, 5, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    // The tiling is anchored at the target's origin, not at the rectangle, so partial repaints
    // line up. Pixel (3, 1) takes tile pixel (3 % 2, 1 % 2) = (1, 1), white; (4, 2) takes (0, 0),
    // red; (2, 1) lies outside and stays black.
    paintBackground(painter, QRect(3, 1, 2, 2), QPixmap::fromImage(tile), 0);  // a part keeps the tiling
    painter.end();
    EXPECT_EQ(target.pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(4, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(2, 1), qRgb(0, 0, 0));

    QPainter fill(&target);
    // A null pixmap selects the plain colour. Red is the low byte, so 0x336699 gives red 0x99,
    // green 0x66 and blue 0x33.
    paintBackground(fill, QRect(0, 0, 5, 5), QPixmap(), 0x336699);  // 0x00BBGGRR
    fill.end();
    EXPECT_EQ(target.pixel(2, 2), qRgb(0x99, 0x66, 0x33));
}
