// The instrument, envelope and wave editors through their windows, and their wiring in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/main_commands.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "files/wav_loader.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/editor_view.h"
#include "ui/instruments/envelope_editor_dialog.h"
#include "ui/instruments/envelope_panel.h"
#include "ui/instruments/instrument_editor_dialog.h"
#include "ui/main/main_frame.h"
#include "ui/main/selector_bar.h"
#include "ui/wave/sub_marco.h"
#include "ui/wave/wav_file_dialog.h"
#include "ui/wave/wave_view.h"

namespace vantor {
namespace {

// Builds a 16-bit PCM WAV file in memory with left and right values alternating, so the frame
// count is half the vector's size: {1, 2, 3, 4} gives two frames.
test::Bytes stereoWav(const std::vector<int16_t>& interleaved) {
    return test::wavFile(test::cat(
        {test::riffChunk("fmt ", test::fmtBody(1, 2, 16)), test::riffChunk("data", test::samples16(interleaved))}));
}

class InstrumentEditorsTest : public testing::Test {
protected:
    void SetUp() override {
        // The window borrows the song, player, configuration and message sink from `studio` and
        // `messages`, so both must outlive it.
        frame = std::make_unique<CMainFrame>(StudioContext{song(), studio.player(), studio.configuration(), messages});
        // The pause does nothing here, so no test spends time waiting in it.
        frame->audio().setPause([](int) {});
        frame->resize(1200, 800);
        frame->show();
        frame->activateWindow();
        // Focus and key handling depend on the window being active, and the window system
        // activates it asynchronously. The fixture stops here if that does not happen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    Song& song() { return studio.song(); }
    // Loads a stereo layer into an instrument as a sample load does.
    void loadStereo(int32_t instrument, const std::vector<int16_t>& interleaved) {
        // `ByteReader` receives a pointer and a size, so the buffer is a named local that lives
        // through the whole load.
        const test::Bytes bytes = stereoWav(interleaved);
        ASSERT_TRUE(loadSampleBytes(song(), instrument, 0, ByteReader(bytes.data(), bytes.size()), "/s/pad.wav", decodeWav));
    }
    template <typename T>
    T& in(QWidget& window, const char* name) {
        // The child must match both the type and the object name; a failed lookup prints the name
        // it was looking for.
        T* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    QToolButton& barButton(int number) { return in<QToolButton>(*frame, QString("control%1").arg(number).toUtf8()); }

    // The order of these three members matters. `studio` is constructed with `messages`, and
    // destruction runs in reverse, so the window goes first, while everything it refers to still
    // exists.
    test::RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(InstrumentEditorsTest, EditF10AndWaveEdShowTheEditors) {
    CInstrumentEditorDlg& editor = frame->tools().instrumentEditor();
    EXPECT_FALSE(editor.isVisible());
    barButton(1163).click();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Instrument Editor");
    editor.hide();
    // The editor had taken over as the active window, so the main window and its view get
    // activation and focus back before F10 is sent.
    frame->activateWindow();
    frame->view()->setFocus();
    QTest::keyClick(frame->view(), Qt::Key_F10);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(frame->action(ID_INSTRUMENT_EDITOR)->isEnabled());

    CSubMarco& wave = frame->tools().waveEditor();
    barButton(1164).click();
    EXPECT_TRUE(wave.isVisible());
    EXPECT_EQ(wave.windowTitle(), "Wave Editor [No Data]");
    const QImage empty = wave.view().grab().toImage();
    bool written = false;  // "No Wave Data" in the top left corner
    // Looks for one dark pixel in the corner instead of comparing the text, which keeps the check
    // independent of the font in use.
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 80; ++x) written = written || empty.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(written);
    // With no data loaded, zooming and fading must be harmless and must not create any.
    wave.command("zoomOut")->trigger();
    wave.command("fadeIn")->trigger();
    EXPECT_FALSE(wave.model().hasData());
    loadStereo(5, {1, 2, 3, 4});
    frame->bars().selectorBar().instrumentSelector().setCurrentIndex(5);
    // `setCurrentIndex` changes the selection without emitting `activated`, which Qt keeps for
    // choices made by the user, so the signal is sent by hand.
    emit frame->bars().selectorBar().instrumentSelector().activated(5);
    EXPECT_EQ(wave.windowTitle(), "Wave Editor [pad.wav Instrument:5 Layer:0]");
    EXPECT_EQ(in<QLabel>(editor, "instrumentNumber").text(), "5");
    // The window object and its model survive the close, so the loaded data is still there the
    // next time it is shown.
    wave.close();  // closing only hides it
    EXPECT_FALSE(wave.isVisible());
    EXPECT_TRUE(wave.model().hasData());
}

TEST_F(InstrumentEditorsTest, LoadPutsTheChosenFileIntoTheCurrentInstrumentAndShowsItEverywhere) {
    test::TempDir dir;
    const std::string path = dir.file("hit.wav");
    // Six values make three stereo frames, the length checked below in the song and in the
    // editor's label.
    const test::Bytes bytes = stereoWav({100, -100, 200, -200, 300, -300});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Starts away from the file's folder, so the later check proves that loading moved the
    // remembered directory there.
    studio.configuration().setCurrentDirectory(Configuration::INSTRUMENTS, "/");
    frame->bars().selectInstrument(3);
    // Set up before the click, because the button opens a modal dialog and `click()` returns only
    // after it has closed.
    test::DialogAnswer<CWavFileDlg> answer([&](CWavFileDlg* d) { test::chooseFile(d, QString::fromStdString(path)); });
    barButton(1162).click();
    EXPECT_EQ(song().instruments[3].layers[0].length, 3u);
    EXPECT_EQ(frame->playback().statusText(), "New wave loaded");
    EXPECT_EQ(frame->bars().selectorBar().instrumentSelector().itemText(3), "003:  hit.wav");
    EXPECT_EQ(*studio.configuration().currentDirectory(Configuration::INSTRUMENTS), dir.path());
    CInstrumentEditorDlg& editor = frame->tools().instrumentEditor();
    EXPECT_EQ(in<QLabel>(editor, "channels").text(), "Stereo");
    EXPECT_EQ(in<QLabel>(editor, "length").text(), "3");
    EXPECT_EQ(frame->tools().waveEditor().windowTitle(), "Wave Editor [hit.wav Instrument:3 Layer:0]");
    EXPECT_FALSE(frame->tools().waveEditor().isVisible());  // refreshed, not shown
    EXPECT_EQ(frame->focusWidget(), frame->view());
}

TEST_F(InstrumentEditorsTest, TheInstrumentEditorsControlsWriteThrough) {
    CInstrumentEditorDlg& editor = frame->tools().instrumentEditor();
    frame->tools().showInstrumentEditor();
    // Writing to the song directly notifies nobody, so the editor is refreshed by hand. 254 is the
    // last instrument the button reaches: pressing next stays there.
    song().currentInstrument = 254;
    editor.refresh();
    in<QPushButton>(editor, "nextInstrument").click();
    EXPECT_EQ(in<QLabel>(editor, "instrumentNumber").text(), "254");

    frame->bars().selectInstrument(2);
    loadStereo(2, {5, 6, 7, 8});
    editor.refresh();
    in<QCheckBox>(editor, "tempoSync").click();
    auto& lines = in<QLineEdit>(editor, "syncLines");
    EXPECT_TRUE(lines.isEnabled());
    lines.clear();
    QTest::keyClicks(&lines, "200");
    // No Enter and no change of focus follows the typing, so the value is written while the keys
    // arrive. It is held to 1 to 128: 200 becomes 128, and 0 becomes 1.
    EXPECT_EQ(song().instruments[2].syncLines, 128);
    lines.clear();
    QTest::keyClicks(&lines, "0");
    EXPECT_EQ(song().instruments[2].syncLines, 1);
    in<QSlider>(editor, "volume").setValue(250);
    EXPECT_EQ(song().instruments[2].layers[0].volume, 250);
    EXPECT_EQ(in<QLabel>(editor, "volumeText").text(), "250%");
    in<QPushButton>(editor, "loopForward").click();
    EXPECT_EQ(in<QLabel>(editor, "loopText").text(), "Forward");
    auto& name = in<QLineEdit>(editor, "instrumentName");
    name.selectAll();
    QTest::keyClicks(&name, "Bass drum with a name much longer than the field holds");
    EXPECT_EQ(name.text(), "Bass drum with a name much long");  // 31 characters; the rest cannot be typed
    EXPECT_EQ(frame->bars().selectorBar().instrumentSelector().itemText(2), "002:  Bass drum with a name much long");

    // Clearing the instrument must reach the song, the editor and the selector bar alike. The
    // volume text returns to 100% from the 250% set above, and the long name gives way to "empty".
    in<QPushButton>(editor, "kill").click();
    EXPECT_EQ(song().instruments[2].layers[0].length, 0u);
    EXPECT_EQ(name.text(), "empty");
    EXPECT_EQ(in<QLineEdit>(editor, "waveName").text(), "empty");
    EXPECT_EQ(in<QLabel>(editor, "volumeText").text(), "100%");
    EXPECT_EQ(in<QLabel>(editor, "channels").text(), " ");
    EXPECT_EQ(frame->bars().selectorBar().instrumentSelector().itemText(2), "002:  empty");
}

TEST_F(InstrumentEditorsTest, EnvelopePanelsFollowTheSlidersWhileTheyMove) {
    song().currentInstrument = 7;
    song().instruments[7].ampAttack = 0;  // outside its slider's range, as a damaged song may hold it
    CInstrumentEditorDlg& editor = frame->tools().instrumentEditor();
    frame->tools().showInstrumentEditor();
    // The checks run inside the dialog's event loop, while it is open; the assertions after the
    // click then confirm that the values stayed in the song once it was accepted.
    test::DialogAnswer<CEnvelopeEditorDlg> answer([&](CEnvelopeEditorDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Envelope Editor");
        EXPECT_EQ(d->amplitudePanel().size(), QSize(494, 101));
        EXPECT_EQ(song().instruments[7].ampAttack, 0);  // positioning the sliders wrote nothing back
        QSlider& attack = d->slider(EnvelopeControl::AmpAttack);
        // Marks the slider as held, as in a drag, so the change of value below happens before any
        // release.
        attack.setSliderDown(true);
        attack.setValue(44100);
        // Attack is counted in samples: 44100 of them are shown as 1000 ms, one second at 44100 a
        // second.
        EXPECT_EQ(in<QLabel>(*d, "ampAttackText").text(), "1000.00 ms.");
        EXPECT_EQ(d->amplitudePanel().shape().polygon[1].x, 105);  // redrawn before the slider is let go
        attack.setSliderDown(false);
        // The end of the scale, -128, is shown as -100 percent.
        d->slider(EnvelopeControl::EnvelopeAmount).setValue(-128);
        EXPECT_EQ(in<QLabel>(*d, "envelopeAmountText").text(), "-100.00");
        d->slider(EnvelopeControl::FilterSustain).setValue(128);
        // 128 is full sustain, which puts the point at the top edge, because y grows downwards.
        EXPECT_EQ(d->filterPanel().shape().polygon[2].y, 0);
        d->accept();
    });
    in<QPushButton>(editor, "synthesis").click();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(song().instruments[7].ampAttack, 44100);
    EXPECT_EQ(song().instruments[7].envelopeAmount, -128);
    EXPECT_EQ(song().instruments[7].filterSustain, 128);
}

TEST_F(InstrumentEditorsTest, WaveEditorSelectsWithTheMouseFadesAndDrawsPeaks) {
    // 4000 stereo frames, with the left channel at even indices and the right at odd ones. The
    // left is silent but for frame 3503, and the right is a constant 8000, so a fade shows up in
    // it clearly.
    std::vector<int16_t> frames(2 * 4000, 0);
    frames[2 * 3503] = 32000;  // one loud frame among many in its column
    for (int i = 0; i < 4000; ++i) frames[2 * i + 1] = 8000;
    loadStereo(0, frames);
    CSubMarco& wave = frame->tools().waveEditor();
    barButton(1164).click();
    wave.resize(400 + 0, 260);
    CWaveView& view = wave.view();
    QTest::qWait(1);
    // The real width is read back instead of assumed, and every expected position below is derived
    // from it.
    const int w = view.width();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(w / 4, 20));
    QTest::mouseMove(&view, QPoint(w / 2, 30));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(w / 2, 30));
    // Pixels map to frames in integer arithmetic, multiplying before dividing by the width. In a
    // view 400 wide, the press at 100 gives frame 1000 and the release at 200 gives frame 2000,
    // the end of the selection.
    EXPECT_EQ(wave.model().selectionStart(), w / 4 * 4000 / w);
    EXPECT_EQ(wave.model().selectionStart() + wave.model().selectionLength(), w / 2 * 4000 / w);

    const QImage picture = view.grab().toImage();
    const int h = view.height();
    EXPECT_EQ(picture.pixelColor(w - 2, 2), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(w / 4 + 2, 2), QColor(Qt::black));  // inverted inside the selection
    // In a view 400 wide this is column 350, which covers frames 3500 to 3509. The loud frame is
    // not the first of them, so drawing one sample per column would miss it.
    const int spike = 3503 * w / 4000;
    // The left channel fills the upper half, centred on h / 4. 32000 is nearly full scale, so its
    // peak reaches just past 31/32 of the way up, and this pixel lies inside it: with h = 200 it
    // is row 50 - 48 + 1 = 3.
    EXPECT_EQ(picture.pixelColor(spike, h / 4 - h / 4 * 31 / 32 + 1), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(w - 2, h / 2), QColor(1, 0, 0));  // the stereo separator

    wave.command("fadeIn")->trigger();
    const WaveLayer& layer = song().instruments[0].layers[0];
    // The fade starts from silence at the first selected frame. The frame just after the selection
    // is checked too and keeps its 8000, so nothing beyond the end is touched.
    EXPECT_EQ(layer.dataRight[wave.model().selectionStart()], 0);
    EXPECT_EQ(layer.dataRight[w / 2 * 4000 / w], 8000);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(wave.model().selectionLength(), 4000);
}

} // namespace
} // namespace vantor
