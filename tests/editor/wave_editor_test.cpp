/*
 * Drives WaveEditor with pointer positions and commands and checks the view, the selection and the
 * samples behind them. The fixture's show() fills the current layer and points the editor at it,
 * and select() makes an exact drag that the zoom and fade tests build on. Pointer columns turn
 * into frames by the ratio of view length to window width, so the same column means another frame
 * after a zoom. Zooming changes just the editor's view, while a fade writes into the song's layer.
 * The last test runs a fade while another thread renders from that layer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>

#include "editor/instruments/instrument_editor.h"
#include "editor/wave/wave_editor.h"
#include "editor/wave/wave_fade.h"
#include "layer_fixture.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// With 100 columns, a layer of 1000 frames shown whole has ten frames to a column, the ratio many
// tests below count on.
constexpr int32_t WIDTH = 100;

struct WaveEditorFixture : ::testing::Test {
    // An empty right channel makes the layer mono.
    void show(const std::vector<int16_t>& left, const std::vector<int16_t>& right = {}) {
        test::fillLayer(song, song.currentInstrument, song.currentLayer, left, right);
        editor.showLayer(song.currentInstrument, song.currentLayer, false);
    }
    // Drags over frames [from, from + length) of the view in a window one column per frame of it.
    void select(int32_t from, int32_t length) {
        // A window as wide as the view is long makes one column one frame, so any range can be hit
        // exactly at every zoom.
        const int32_t width = editor.viewLength();
        editor.leftButtonDown(from - editor.viewStart(), width);
        editor.mouseMove(from - editor.viewStart() + length, width);
        editor.leftButtonUp();
        // A failed ASSERT returns from this helper alone; the calling test goes on, with the
        // failure recorded.
        ASSERT_EQ(editor.selectionStart(), from);
        ASSERT_EQ(editor.selectionLength(), length);
    }
    // Declaration order matters: song refers into f and editor is built on song, so f must be
    // constructed first and is destroyed last.
    test::SongFixture f;
    Song& song = *f.song;
    WaveEditor editor{song};
};

TEST_F(WaveEditorFixture, ShowLayerViewsTheWholeLayerAndNamesItInTheTitle) {
    song.currentInstrument = 4;
    song.currentLayer = 2;
    show(std::vector<int16_t>(500, 1), std::vector<int16_t>(500, 2));
    EXPECT_TRUE(editor.hasData());
    EXPECT_TRUE(editor.stereo());
    EXPECT_EQ(editor.title(), "Wave Editor [test.wav Instrument:4 Layer:2]");
    EXPECT_EQ(editor.viewStart(), 0);
    EXPECT_EQ(editor.viewLength(), 500);
    EXPECT_EQ(editor.selectionLength(), 0);
    // Column 50 of 100 over 500 frames is frame 250. Column 400 is held to the last one, 99, which
    // begins at frame 99 x 500 / 100 = 495.
    EXPECT_EQ(editor.frameAt(50, WIDTH), 250);
    EXPECT_EQ(editor.frameAt(-20, WIDTH), 0);     // a captured pointer left of the window
    EXPECT_EQ(editor.frameAt(400, WIDTH), 495);  // and right of it
}

TEST_F(WaveEditorFixture, WithoutALayerNothingRespondsAndTheTitleSaysNoData) {
    editor.showLayer(0, 0, true);
    EXPECT_FALSE(editor.hasData());
    EXPECT_EQ(editor.title(), "Wave Editor [No Data]");
    EXPECT_EQ(editor.leftButtonDown(10, WIDTH), WaveRedraw::None);
    EXPECT_EQ(editor.mouseMove(50, WIDTH), WaveRedraw::None);
    EXPECT_EQ(editor.doubleClick(), WaveRedraw::None);
    // The four commands share one signature, so pointers to members let one loop run them all on
    // an editor without data.
    for (auto command : {&WaveEditor::zoomIn, &WaveEditor::zoomOut, &WaveEditor::fadeIn, &WaveEditor::fadeOut})
        EXPECT_EQ((editor.*command)(), WaveRedraw::None);
    EXPECT_FALSE(editor.selectionExists());
}

TEST_F(WaveEditorFixture, DraggingLeftOfTheFirstClickMovesTheStartWithALengthOfOne) {
    show(std::vector<int16_t>(1000, 0));
    // At ten frames a column, column 50 is frame 500, and a click alone already selects that one
    // frame. Moving to column 70, frame 700, makes the length 700 - 500 = 200.
    EXPECT_EQ(editor.leftButtonDown(50, WIDTH), WaveRedraw::Selection);
    EXPECT_EQ(editor.selectionStart(), 500);
    EXPECT_EQ(editor.selectionLength(), 1);
    editor.mouseMove(70, WIDTH);
    EXPECT_EQ(editor.selectionLength(), 200);
    // Column 20 lies before the start, so the start itself moves to frame 200 and the length drops
    // to 1; the 300 frames back to the first click are not selected.
    editor.mouseMove(20, WIDTH);
    EXPECT_EQ(editor.selectionStart(), 200);
    EXPECT_EQ(editor.selectionLength(), 1);
    editor.mouseMove(500, WIDTH);  // far right of the window: up to the last frame
    // Column 500 is held to column 99, whose first frame is 990, and the selection ends there. The
    // double click below is what takes in all 1000 frames.
    EXPECT_EQ(editor.selectionStart() + editor.selectionLength(), 990);
    editor.leftButtonUp();
    // Once the button is up, moves no longer touch the selection.
    EXPECT_EQ(editor.mouseMove(10, WIDTH), WaveRedraw::None);
    EXPECT_EQ(editor.doubleClick(), WaveRedraw::Selection);
    EXPECT_EQ(editor.selectionStart(), 0);
    EXPECT_EQ(editor.selectionLength(), 1000);
    const WaveEditor::Columns c = editor.selectionColumns(WIDTH);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.right, WIDTH);
}

TEST_F(WaveEditorFixture, ZoomInNeedsMoreThanEightFrames) {
    show(std::vector<int16_t>(1000, 0));
    EXPECT_EQ(editor.zoomIn(), WaveRedraw::None);  // no selection yet
    // Eight frames are refused and nine accepted, and the new view is then exactly the selection.
    select(100, 8);
    EXPECT_EQ(editor.zoomIn(), WaveRedraw::None);
    EXPECT_EQ(editor.viewLength(), 1000);
    select(100, 9);
    EXPECT_EQ(editor.zoomIn(), WaveRedraw::Whole);
    EXPECT_EQ(editor.viewStart(), 100);
    EXPECT_EQ(editor.viewLength(), 9);
}

TEST_F(WaveEditorFixture, ZoomOutTriplesTheViewAndKeepsItInsideTheLayer) {
    show(std::vector<int16_t>(10000, 0));
    select(500, 1000);
    ASSERT_EQ(editor.zoomIn(), WaveRedraw::Whole);
    // The view grows to three times its length and starts one old length earlier. From 500 with
    // 1000 frames the start would be -500, so it is held to 0.
    EXPECT_EQ(editor.zoomOut(), WaveRedraw::Whole);
    EXPECT_EQ(editor.viewStart(), 0);
    EXPECT_EQ(editor.viewLength(), 3000);
    // Shows the whole layer again, because the drag below needs frame 8500 to be in view.
    editor.showLayer(0, 0, false);
    select(8500, 1000);
    editor.zoomIn();
    editor.zoomOut();  // 7500 + 3000 passes the end
    EXPECT_EQ(editor.viewStart(), 7500);
    EXPECT_EQ(editor.viewLength(), 2500);
    // The cut length is what counts next time: 7500 - 2500 = 5000, and the tripled 7500 frames are
    // cut to the 5000 left. The step after that reaches 5000 - 5000 = 0 and the full layer.
    editor.zoomOut();
    EXPECT_EQ(editor.viewStart(), 5000);
    EXPECT_EQ(editor.viewLength(), 5000);
    editor.zoomOut();
    EXPECT_EQ(editor.viewStart(), 0);
    EXPECT_EQ(editor.viewLength(), 10000);
    EXPECT_EQ(editor.zoomOut(), WaveRedraw::None);  // the whole layer is in view
}

TEST_F(WaveEditorFixture, FadesScaleBothChannelsFrameByFrame) {
    show(std::vector<int16_t>(1000, 1000), std::vector<int16_t>(1000, -1000));
    select(10, 4);
    EXPECT_EQ(editor.fadeIn(), WaveRedraw::Whole);
    const WaveLayer& layer = song.instruments[0].layers[0];
    // The array runs from frame 9 to frame 14, one beyond each side of the selection. Frame i of
    // the four is scaled by i / 4, so the fade starts at 0 and ends at 750, with the next frame
    // untouched.
    const int16_t faded[] = {1000, 0, 250, 500, 750, 1000};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(layer.dataLeft[9 + i], faded[i]) << i;
        EXPECT_EQ(layer.dataRight[9 + i], -faded[i]) << i;
    }
    select(20, 4);
    editor.fadeOut();
    // Fading out scales by 1 - i / 4: it starts at the full 1000 and stops at 250, not 0, before
    // the untouched frame 24.
    const int16_t out[] = {1000, 750, 500, 250, 1000};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layer.dataLeft[20 + i], out[i]) << i;
    EXPECT_TRUE(editor.hasData());  // a fade changes values in place, never the arrays
}

TEST_F(WaveEditorFixture, ALayerReleasedBehindTheEditorIsNoLongerShown) {
    show(std::vector<int16_t>(100, 5));
    select(0, 50);
    // Releases the layer through the song without telling the editor, which therefore has to look
    // at the song again on each call and not keep what it saw in show().
    InstrumentEditor(song).kill();
    EXPECT_FALSE(editor.hasData());
    EXPECT_EQ(editor.title(), "Wave Editor [No Data]");
    EXPECT_EQ(editor.fadeIn(), WaveRedraw::None);
    EXPECT_EQ(editor.column(0, 0, WIDTH).high, 0);
}

TEST_F(WaveEditorFixture, ColumnsCoveringManyFramesShowTheirPeaks) {
    std::vector<int16_t> left(1000, 100);
    left[7] = 30000;  // between the frames of columns 0 and 1 at ten frames a column
    left[13] = -20000;
    show(left);
    const WaveColumn first = editor.column(0, 0, WIDTH);
    // All ten samples are positive, yet the low end is 0: a column's range includes the zero line.
    EXPECT_EQ(first.low, 0);
    EXPECT_EQ(first.high, 30000);
    EXPECT_EQ(editor.column(0, 1, WIDTH).low, -20000);
    EXPECT_EQ(editor.column(1, 0, WIDTH).high, 0);  // a mono layer has no right channel
    // Zooming to 100 frames in 100 columns puts the peak of frame 7 in column 7 alone.
    select(0, 100);
    editor.zoomIn();  // one frame per column: each column shows its own frame
    EXPECT_EQ(editor.column(0, 7, WIDTH).high, 30000);
    EXPECT_EQ(editor.column(0, 6, WIDTH).high, 100);
    EXPECT_EQ(editor.column(0, 13, WIDTH).low, -20000);
}

TEST(WaveFade, RunsBesideAnAudioThreadReadingTheLayer) {
    test::SongFixture f;
    Song& song = *f.song;
    // The reader is connected to the Master at slot 0, since a machine without a path to it is not
    // rendered.
    const int32_t slot = song.placeMachine(std::make_unique<test::LayerReader>(song), 0, 0);
    ASSERT_TRUE(song.connect(slot, 0));
    constexpr int32_t FRAMES = 200000;
    test::fillLayer(song, 0, 0, std::vector<int16_t>(FRAMES, 1000));
    {
        // The inner scope keeps this object alive during the fade and destroys it before the
        // checks below read the samples.
        test::RenderingThread audio(*f.player, f.at<test::LayerReader>(slot));
        fadeLayer(song, song.instruments[0].layers[0], 0, FRAMES, false);
    }
    const WaveLayer& layer = song.instruments[0].layers[0];
    EXPECT_EQ(layer.dataLeft[0], 1000);
    EXPECT_NEAR(layer.dataLeft[FRAMES / 2], 500, 1);  // 1000 x (1 - 100000 / 200000), cut toward zero
    EXPECT_EQ(layer.dataLeft[FRAMES - 1], 0);  // 1000 x 1 / 200000
}

} // namespace
} // namespace vantor
