#include <QTemporaryDir>

#include "editor/drawing/pattern_colours.h"
#include "editor/pattern/pattern_layout.h"
#include "ui/artwork/bgr_colour.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/pattern/editor_view_fixture.h"
#include "ui/pattern/pattern_scene.h"

using namespace vantor;
using vantor::test::EditorViewTest;

namespace {

// Converts a colour stored in BGR order to the QRgb that QImage::pixel returns, so the two can be
// compared directly.
QRgb rgbOf(uint32_t bgr) { return bgrColour(bgr).rgb(); }
// A pixel of the cell background that no text covers: between the note and the instrument.
QPoint cellPixel(int column, int row) { return QPoint(44 + 111 * column + 28, 37 + 13 * row + 1); }
// Lies in the line number box, left of the frame at x 42, on the second pixel of the row; row 3
// gives (39, 77).
QPoint lineNumberPixel(int row) { return QPoint(39, 37 + 13 * row + 1); }

// Adds pixel access to the view fixture. Each read repaints first, so a requested redraw has
// reached the image before it is looked at.
class PatternDrawingTest : public EditorViewTest {
protected:
    // The result refers to the view's own image, which later repaints change. A test that compares
    // before and after must take a copy first.
    const QImage& scene() {
        view->repaint();
        return view->scene().image();
    }
    QRgb at(QPoint p) { return scene().pixel(p); }
    // Puts the player on the edited position, so the shown pattern counts as the one playing. It
    // requests no redraw; the caller does that.
    void playAt(int32_t line) {
        studio.player().playing = true;
        studio.player().position = song().editPosition;
        studio.player().line = line;
    }
};

} // namespace

TEST_F(PatternDrawingTest, FullRedrawLaysOutTitleFrameHeadersAndRows) {
    song().trackMuted[2] = 1;
    editor().selection().select(1, 2, 1, 1);
    view->requestRedraw(RedrawKind::Full);
    const QImage& image = scene();
    const QRgb line = image.pixel(500, 18);
    EXPECT_EQ(image.pixel(700, 2), rgbOf(pattern_colours::TITLE));
    EXPECT_EQ(image.pixel(500, 35), line);
    EXPECT_EQ(image.pixel(500, 36), line);
    for (int x : {42, 43, 154, 265}) EXPECT_EQ(image.pixel(x, 200), line) << x;
    EXPECT_NE(image.pixel(41, 200), line);
    EXPECT_EQ(image.pixel(38, 20), rgbOf(pattern_colours::LINE_LABEL));

    // Track headers from the atlas, numbered with its digits.
    const MachineAtlas atlas(1.0);
    const QImage& art = atlas.image();
    EXPECT_EQ(image.copy(44, 19, 30, 16), art.copy(148, 65, 30, 16).convertToFormat(image.format()));
    EXPECT_EQ(image.copy(44 + 111 + 41, 21, 7, 12), art.copy(atlas::digit(1).x, 81, 7, 12).convertToFormat(image.format()));
    EXPECT_EQ(image.pixel(44 + 111 * 2 + 70 + 4, 23 + 4), art.pixel(257 + 4, 48 + 4));  // the lit mute lamp
    EXPECT_NE(image.pixel(44 + 111 * 1 + 70 + 4, 23 + 4), art.pixel(257 + 4, 48 + 4));

    // Rows: every colour rule (ticks per beat 4).
    const struct { int column, row; uint32_t colour; } cells[] = {
        {0, 0, pattern_colours::cellColour(0, 4, 0, false, false)},
        {1, 0, pattern_colours::cellColour(0, 4, 1, false, false)},
        {1, 1, pattern_colours::cellColour(1, 4, 1, true, false)},
        {1, 2, pattern_colours::cellColour(2, 4, 1, true, false)},
        {2, 4, pattern_colours::cellColour(4, 4, 2, false, true)},
        {3, 5, pattern_colours::cellColour(5, 4, 3, false, false)},
    };
    for (const auto& c : cells) EXPECT_EQ(image.pixel(cellPixel(c.column, c.row)), rgbOf(c.colour)) << c.column << "," << c.row;
    for (int row : {0, 1, 4, 16}) EXPECT_EQ(image.pixel(lineNumberPixel(row)), rgbOf(pattern_colours::lineNumberColour(row, 4, false)));
    // The 13th pixel of a row shows the background.
    EXPECT_EQ(image.pixel(cellPixel(0, 0) + QPoint(0, 11)), rgbOf(configuration().patternBackgroundColour));
}

// Writing, the cursor inverts what is under it; with writing off only red and green, so that it
// shows blue.
TEST_F(PatternDrawingTest, CursorIsInvertedOverTheSceneInTheEditModesColour) {
    editor().cursor().setLine(2);
    editor().cursor().setColumn(3);
    for (const auto& [editing, mask] : {std::pair{true, 0xFFFFFFu}, {false, 0xFFFF00u}}) {
        if (editor().entry().editMode() != editing) editor().entry().toggleEditMode();
        view->requestRedraw(RedrawKind::Edit);
        const QImage scenePicture = scene();
        const QImage shown = view->grab().toImage().convertToFormat(scenePicture.format());
        const QRect cursor(44 + 50, 37 + 26, 10, 12);
        for (int y = cursor.top() - 1; y <= cursor.bottom() + 1; ++y)
            for (int x = cursor.left() - 1; x <= cursor.right() + 1; ++x) {
                const QRgb drawn = scenePicture.pixel(x, y) & 0xFFFFFF;
                const QRgb expected = cursor.contains(x, y) ? drawn ^ mask : drawn;
                ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, expected) << x << "," << y << " editing " << editing;
            }
    }
}

TEST_F(PatternDrawingTest, EachRedrawKindRepaintsOnlyItsPart) {
    configuration().setOption(PLAYING_ROW, false);  // the playing line shades its line number only
    view->requestRedraw(RedrawKind::Full);
    scene();
    const int32_t pattern = editor().currentPattern();
    const QRect cellText(44 + 2, 37 + 13 * 3, 26, 12);
    const QImage before = scene().copy(cellText);
    song().cell(pattern, 3, 0).note = 60;
    playAt(3);

    // The playing line moves the line numbers' shading and nothing else.
    view->redrawPlayingLine();
    EXPECT_EQ(scene().copy(cellText), before);
    EXPECT_EQ(at(lineNumberPixel(3)), rgbOf(pattern_colours::lineNumberColour(3, 4, true)));
    EXPECT_EQ(at(lineNumberPixel(2)), rgbOf(pattern_colours::lineNumberColour(2, 4, false)));

    // An edit redraw repaints the rows.
    view->requestRedraw(RedrawKind::Edit);
    EXPECT_NE(scene().copy(cellText), before);

    // The title shows a new octave only from a full-pattern redraw on.
    const QImage title = scene().copy(0, 0, 400, 18);
    song().octave = 7;
    view->requestRedraw(RedrawKind::Edit);
    EXPECT_EQ(scene().copy(0, 0, 400, 18), title);
    view->requestRedraw(RedrawKind::FullPattern);
    EXPECT_NE(scene().copy(0, 0, 400, 18), title);

    // Once the player has left the edited position, one more playing-line redraw clears its shading.
    studio.player().position = song().editPosition + 1;
    view->redrawPlayingLine();
    EXPECT_EQ(at(lineNumberPixel(3)), rgbOf(pattern_colours::lineNumberColour(3, 4, false)));
}

// Drawn across the row, the playing line colours every shown cell of its line; moving on gives the
// line it left its own colours back, and Stop's redraw clears it.
TEST_F(PatternDrawingTest, ThePlayingLineIsDrawnAcrossTheRowAndMovesWithThePlayer) {
    configuration().playingLineColour = rgb(10, 200, 30);
    view->requestRedraw(RedrawKind::Full);
    scene();
    playAt(3);
    view->redrawPlayingLine();
    for (int column : {0, 1, 3})
        EXPECT_EQ(at(cellPixel(column, 3)), rgbOf(pattern_colours::playingCellColour(rgb(10, 200, 30), column)));
    EXPECT_NE(rgbOf(pattern_colours::playingCellColour(rgb(10, 200, 30), 1)), rgbOf(rgb(10, 200, 30)));
    playAt(4);
    view->redrawPlayingLine();
    EXPECT_EQ(at(cellPixel(1, 3)), rgbOf(pattern_colours::cellColour(3, 4, 1, false, false)));
    EXPECT_EQ(at(cellPixel(1, 4)), rgbOf(pattern_colours::playingCellColour(rgb(10, 200, 30), 1)));
    // An edit redraw keeps the playing row.
    view->requestRedraw(RedrawKind::Edit);
    EXPECT_EQ(at(cellPixel(0, 4)), rgbOf(rgb(10, 200, 30)));
    studio.player().playing = false;
    view->redrawPlayingLine();
    EXPECT_EQ(at(cellPixel(0, 4)), rgbOf(pattern_colours::cellColour(4, 4, 0, false, false)));
}

TEST_F(PatternDrawingTest, FollowingThePlayerScrollsAndRepaintsTheRows) {
    editor().cursor().setFollowSong(true);
    view->requestRedraw(RedrawKind::Full);
    scene();
    const int32_t shown = editor().cursor().visibleLines();  // 400 / 13 - 3 = 27
    ASSERT_EQ(shown, 27);
    playAt(21);  // past three quarters of the rows
    view->redrawPlayingLine();
    scene();
    EXPECT_EQ(editor().cursor().topLine(), 21 - shown / 4);
    // Row 0 now shows line 15: its number box has line 15's shading.
    EXPECT_EQ(at(lineNumberPixel(0)), rgbOf(pattern_colours::lineNumberColour(15, 4, false)));
    // The cursor's line 0 is out of sight: nothing is inverted, not even over the headers.
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), scene());
}

TEST_F(PatternDrawingTest, RowsPastTheEndShowTheBackgroundAndFrame) {
    view->requestRedraw(RedrawKind::Full);
    scene();
    // Takes the colour of the line at the right edge of track 0 while the pattern still fills the
    // rows.
    const QRgb line = at(QPoint(154, 200));
    song().patternLines[editor().currentPattern()] = 4;
    view->requestRedraw(RedrawKind::Edit);
    EXPECT_EQ(at(cellPixel(0, 3)), rgbOf(pattern_colours::cellColour(3, 4, 0, false, false)));
    EXPECT_EQ(at(cellPixel(0, 6)), rgbOf(configuration().patternBackgroundColour));
    EXPECT_EQ(at(lineNumberPixel(6)), rgbOf(configuration().patternBackgroundColour));
    // Row 6 lies past the four lines, yet the track's frame line still runs down through it.
    EXPECT_EQ(at(QPoint(154, 37 + 13 * 6)), line);
}

TEST_F(PatternDrawingTest, SkinIsTiledUnderThePatternAndMachineView) {
    QTemporaryDir dir;
    QImage tile(5, 5, QImage::Format_RGB32);
    tile.fill(QColor(200, 30, 90));
    const QString path = dir.path() + "/tile.bmp";
    ASSERT_TRUE(tile.save(path));
    configuration().patternSkinPath = path.toStdString();
    configuration().patternSkinActive = true;
    // Path and active flag must be set before this call. No redraw is requested afterwards, so
    // loading must also bring the new tile into the next repaint.
    view->loadSkins();
    // The tile has one colour, so the check does not depend on where the tiling starts.
    EXPECT_EQ(at(QPoint(795, 395)), tile.pixel(0, 0));
    EXPECT_EQ(at(cellPixel(0, 0) + QPoint(0, 11)), tile.pixel(0, 0));
    view->showMachineView();
    EXPECT_EQ(view->grab().toImage().pixel(700, 40), bgrColour(configuration().machineBackgroundColour).rgb());
}

TEST(PatternScene, DrawsAtTheDevicePixelRatio) {
    SilentMessages messages;
    Studio studio(messages, std::make_unique<MemorySettings>());
    PatternEditor editor(studio.song(), studio.player(), studio.configuration());
    editor.showPatternEditor();
    editor.cursor().setClientSize(600, 300);
    MachineAtlas atlas(2.0);
    FixedText text;
    PatternScene scene({studio.song(), editor, studio.configuration(), atlas, text});
    EXPECT_EQ(scene.render(RedrawKind::Full, QSize(600, 300), 2.0, QPixmap()), QRect(0, 0, 600, 300));
    EXPECT_EQ(scene.image().size(), QSize(1200, 600));
    const QPoint p = cellPixel(1, 1);
    EXPECT_EQ(scene.image().pixel(p * 2), rgbOf(pattern_colours::cellColour(1, 4, 1, false, false)));
    EXPECT_EQ(scene.render(RedrawKind::Edit, QSize(600, 300), 2.0, QPixmap()), QRect(0, 19, 600, 281));
    EXPECT_EQ(scene.render(RedrawKind::PlayingLine, QSize(600, 300), 2.0, QPixmap()), QRect());  // not playing
    // A new size repaints everything, whatever was asked.
    EXPECT_EQ(scene.render(RedrawKind::PlayingLine, QSize(500, 300), 2.0, QPixmap()), QRect(0, 0, 500, 300));
}
