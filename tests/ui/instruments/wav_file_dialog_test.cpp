// The sample-open dialog previews each file selected in it while the player runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>
#include <QTest>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/main_window/wave_load.h"
#include "engine/song/master.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/wave/wav_file_dialog.h"

namespace vantor {
namespace {

// Every frame holds the same value, so the frames of one file can later be counted in the output
// by their level alone.
void writeMonoWav(const std::string& path, size_t frames, int16_t value) {
    const test::Bytes bytes = test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)),
                                                       test::riffChunk("data", test::samples16(std::vector<int16_t>(frames, value)))}));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The audio thread: renders chunks and keeps the left channel of everything it rendered.
class Listener {
public:
    explicit Listener(Studio& studio) : studio_(studio) {
        // Set before the thread starts and cleared only after it has been joined, so the song
        // counts as attached for the whole time the thread may render.
        studio_.song().audioAttached = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                const float* block = studio_.player().render(MAX_CHUNK_FRAMES);
                std::lock_guard guard(mutex_);
                // The rendered block interleaves left and right, so the left sample of frame i is
                // at 2 * i.
                for (int i = 0; i < MAX_CHUNK_FRAMES; ++i) heard_.push_back(block[2 * i]);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~Listener() {
        // The flag is atomic and checked once per round, so the thread finishes its current chunk
        // and then leaves the loop. Joining before the members go away keeps it from using
        // destroyed ones.
        stop_ = true;
        thread_.join();
        studio_.song().audioAttached = false;
    }
    // Output frames that carried a constant sample `value` through the Master.
    int framesOf(int16_t value) {
        const Master* master = static_cast<const Master*>(studio_.song().machine(0));
        // Repeats the Master's scaling, where the factor is close to 1/256. With a `dryLevel` of
        // 256, a sample of 1000 comes out at about 999.99, so the match allows half a unit either
        // way.
        const float level = value * static_cast<float>(master->dryLevel) * 0.0039062f;
        std::lock_guard guard(mutex_);
        return static_cast<int>(std::count_if(heard_.begin(), heard_.end(),
                                              [level](float x) { return std::abs(x - level) < 0.5f; }));
    }

private:
    Studio& studio_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<float> heard_;
    // Declared last and started in the constructor's body, when the flag, mutex and buffer it uses
    // already exist.
    std::thread thread_;
};

TEST(CWavFileDlg, PreviewsEachFileSelectedOnceAndFreesThePreviewSlot) {
    test::RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    Song& song = studio.song();
    test::TempDir dir;
    // The two files differ in both value and length, so the output tells which was played and how
    // many times: a second run of the snare would count 1200 frames instead of 600.
    writeMonoWav(dir.file("kick.wav"), 800, 1000);
    writeMonoWav(dir.file("snare.wav"), 600, 3000);
    std::filesystem::create_directory(dir.file("more"));
    studio.configuration().setCurrentDirectory(Configuration::INSTRUMENTS, dir.path());

    // Declared after `studio`, so it is destroyed first and its thread has ended before the player
    // goes away.
    Listener listener(studio);
    // Waits until the audio thread has played the preview to its end. `qWaitFor` keeps processing
    // events meanwhile, so the dialog stays alive.
    auto heardOut = [&song] { return QTest::qWaitFor([&song] { return !song.previewPlaying; }, test::LONG_WAIT_MS); };
    QStringList filters;
    QString directory;
    test::DialogAnswer<CWavFileDlg> answer([&](CWavFileDlg* d) {
        filters = d->nameFilters();
        directory = d->directory().absolutePath();
        auto* files = d->findChild<QFileSystemModel*>();
        auto* list = d->findChild<QTreeView*>("treeView");  // the detail view the dialog opens in
        // A failed assertion here leaves only this lambda, not the whole test.
        ASSERT_TRUE(files && list && list->isVisible());
        // The dialog lists the folder in the background; a file can be clicked once it is listed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(files->index(directory)) == 3; }, test::LONG_WAIT_MS));
        auto click = [&](const std::string& path) {
            const QModelIndex index = files->index(QString::fromStdString(path));
            // `visualRect` gives coordinates in the viewport, so the row is first scrolled into
            // view and the click is sent to the viewport, not to the list itself.
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        };
        click(dir.file("kick.wav"));
        EXPECT_TRUE(heardOut());
        click(dir.file("snare.wav"));
        EXPECT_TRUE(heardOut());
        click(dir.file("more"));       // a folder: nothing to hear
        // The folder click in between moves the selection away, so this selects the snare anew and
        // the dialog itself has to recognise the file as the one already heard.
        click(dir.file("snare.wav"));  // the file last heard: not again
        EXPECT_FALSE(song.previewPlaying);
        d->reject();
    });
    // Stands in for the application's way of opening the dialog: it passes on the request and the
    // preview callback, and `choose()` blocks until the answer above rejects it.
    const SampleDialog dialog = [](const FileDialogRequest& request, const std::function<void(const std::string&)>& preview) {
        return CWavFileDlg(nullptr, request, preview).choose();
    };
    // The rejected dialog means nothing was loaded, hence false.
    EXPECT_FALSE(loadWave(song, studio.configuration(), dialog));

    EXPECT_EQ(filters, (QStringList{"Wav Files (*.wav)", "IFF Samples (*.iff)", "All Files (*)",
                                    "FLAC, AIFF and Ogg Vorbis (*.flac *.aiff *.aif *.ogg)"}));
    EXPECT_EQ(directory.toStdString(), dir.path());
    EXPECT_EQ(listener.framesOf(1000), 800);
    EXPECT_EQ(listener.framesOf(3000), 600);
    EXPECT_FALSE(song.previewPlaying);
    // Cancelling must also empty the slot that held the previews: no length and no left-channel
    // data remain.
    EXPECT_EQ(song.instruments[PREVIEW_INSTRUMENT].layers[0].length, 0u);
    EXPECT_FALSE(song.instruments[PREVIEW_INSTRUMENT].layers[0].dataLeft);
}

} // namespace
} // namespace vantor
