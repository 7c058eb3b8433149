/*
 * Types into the studio's main window on a real X server and checks the effect in the song, on
 * disk and in rendered audio. xdotool is a separate process whose keys reach Qt as X events, so a
 * test first waits for the window to be active, sends its keys, then polls with waitUntil for what
 * they should cause. Meanwhile a timer rejects file dialogs and counts them, which shows whether a
 * key opened one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/song/song_commands.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "files/sample_preview.h"
#include "files/song_file.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"
#include "ui/editor_view.h"
#include "ui/main/main_frame.h"

using namespace vantor;

namespace {

// Calls `done` many times, so it should only look and change nothing. The last call after the loop
// lets an effect that arrives in the final round count even though the time is up.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The studio's main window on the X server, keys sent with xdotool as a user types them. A file
// dialog that opens is counted and cancelled, so that a key that runs Save as cannot hang the test.
class StudioOnX11 : public ::testing::Test {
protected:
    StudioOnX11() : studio(messages, std::make_unique<MemorySettings>()) {
        QProcess::execute("setxkbmap", {"us"});
        frame = std::make_unique<CMainFrame>(
            StudioContext{studio.song(), studio.player(), studio.configuration(), messages});
        frame->songCommands().pause = [](int32_t) {};
        frame->resize(1000, 700);
        frame->show();
        frame->activateWindow();
        frame->view()->setFocus();
        connect();
    }

    // The timer also fires inside a dialog's own event loop, while the code that opened it is
    // still blocked, and so can reject it from there. Testing for visibility keeps a dialog
    // already rejected but not yet deleted from being counted again.
    void connect() {
        dialogWatch.setInterval(50);
        QObject::connect(&dialogWatch, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    ++fileDialogs;
                    d->reject();
                }
        });
        dialogWatch.start();
    }

    // True means that xdotool ran without error, not that Qt has handled the keys: callers wait
    // for the effect.
    bool keys(const QStringList& names) {
        QStringList arguments{"key", "--delay", "30"};
        arguments << names;
        return QProcess::execute("xdotool", arguments) == 0;
    }

    test::RecordedMessages messages;
    // Declared before the frame, which works on its song and player: members are destroyed in
    // reverse order, so the frame goes first.
    Studio studio;
    std::unique_ptr<CMainFrame> frame;
    QTimer dialogWatch;
    int fileDialogs = 0;
};

TEST_F(StudioOnX11, CtrlSRewritesTheOpenedSongsFileAndNoOther) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    test::TempDir dir;
    const std::string path = dir.file("mysong.vnt");
    std::strcpy(studio.song().title, "Before");
    ASSERT_TRUE(saveSong(studio.song(), path));
    ASSERT_TRUE(frame->songCommands().openSong(path));
    std::strcpy(studio.song().title, "After");
    // Read after the test's own save, so that only a later write can make the file's time differ.
    const auto written = std::filesystem::last_write_time(path);

    ASSERT_TRUE(keys({"ctrl+s"}));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::last_write_time(path) != written; }));
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(frame->playback().statusText(), "Song Saved");
    test::SongFixture reader;
    ASSERT_TRUE(loadSong(*reader.song, path, false));
    EXPECT_STREQ(reader.song->title, "After");

    // In the pattern editor too, where S alone is a note.
    frame->showPatternEditor();
    frame->view()->setFocus();
    std::strcpy(studio.song().title, "Again");
    const auto before = std::filesystem::last_write_time(path);
    ASSERT_TRUE(keys({"ctrl+s"}));
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::last_write_time(path) != before; }));
    EXPECT_EQ(studio.song().cell(frame->editor().currentPattern(), 0, 0).note, NOTE_EMPTY);
    EXPECT_EQ(fileDialogs, 0);
}

// What a newcomer does first: a new song, a sample loaded, notes typed; the song then plays them.
TEST_F(StudioOnX11, ANewSongWithALoadedSampleAndTypedNotesSounds) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Song& song = studio.song();
    frame->songCommands().startWithNewSong();
    test::TempDir dir;
    std::vector<int16_t> square(4000);
    // Fifty samples low, then fifty high: i = 49 gives -12000, i = 50 gives 12000, and i = 100 is
    // low again.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 12000 : -12000;
    const test::Bytes wav = test::wavFile(
        test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)), test::riffChunk("data", test::samples16(square))}));
    std::ofstream(dir.file("square.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    ASSERT_TRUE(loadWaveCommand(song, song.currentInstrument, song.currentLayer, dir.file("square.wav")));

    frame->showPatternEditor();
    frame->view()->setFocus();
    ASSERT_TRUE(keys({"q", "w", "e"}));  // three notes down the first track
    const int32_t pattern = frame->editor().currentPattern();
    ASSERT_TRUE(waitUntil([&] { return song.cell(pattern, 2, 0).note != NOTE_EMPTY; }));
    EXPECT_NE(song.cell(pattern, 0, 0).note, NOTE_EMPTY);

    Player& player = studio.player();
    player.stop();  // the notes' previews end here: what sounds next is the pattern
    player.start(0);
    float peak = 0;
    // Sixteen blocks of 2048 frames, at two floats a frame, make 32768 frames. The peak is on the
    // scale of the 16-bit sample values: the 1000 it must pass is a twelfth of the wave's 12000.
    for (int block = 0; block < 16; ++block) {
        const float* out = player.render(2048);
        for (int i = 0; i < 2 * 2048; ++i) peak = std::max(peak, std::fabs(out[i]));
    }
    player.stop();
    EXPECT_GT(peak, 1000.0f);
}

} // namespace
