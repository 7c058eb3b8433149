/*
 * Checks loading a wave file through a file dialog, with a callback playing the part of the
 * dialog. loadWave passes the callback a request and a preview function, and the callback returns
 * the chosen path or an empty optional for cancel. Previewed files go into the PREVIEW_INSTRUMENT
 * slot, while the chosen one goes into the song's current instrument and layer. The preview slot
 * is empty again after either outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/main_window/wave_load.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away. Binary mode keeps the bytes from newline translation.
void writeFile(const std::string& path, const test::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Members are built in the order declared, so f and store must stay above configuration, which is
// constructed from them. The constructor body can use dir because every member exists by then.
struct WaveLoadFixture {
    WaveLoadFixture() {
        configuration.setCurrentDirectory(Configuration::INSTRUMENTS, dir.path());
        // The two files differ in length, 4 samples against 2, so a layer's length tells which one
        // was loaded.
        writeFile(dir.file("hit.wav"), test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)),
                                                                test::riffChunk("data", test::samples16({1, 2, 3, 4}))})));
        writeFile(dir.file("other.wav"), test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)),
                                                                  test::riffChunk("data", test::samples16({9, 9}))})));
        f.song->currentInstrument = 7;
        f.song->currentLayer = 2;
    }
    test::SongFixture f;
    MemorySettings store;
    Configuration configuration{f.settings, store, f.messages};
    test::TempDir dir;
};

TEST(WaveLoad, PreviewsThenLoadsTheChosenFileIntoTheCurrentLayer) {
    WaveLoadFixture w;
    FileDialogRequest asked;
    const bool loaded = loadWave(*w.f.song, w.configuration, [&](const FileDialogRequest& r, const auto& preview) {
        asked = r;
        preview(w.dir.file("other.wav"));  // the user passes over a file: it plays in the preview slot
        // This has to be checked inside the callback, because the slot is emptied before loadWave
        // returns.
        EXPECT_EQ(w.f.song->instruments[PREVIEW_INSTRUMENT].layers[0].length, 2u);
        return std::optional<std::string>(w.dir.file("hit.wav"));
    });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(asked.directory, w.dir.path());
    EXPECT_EQ(asked.filter, WAVE_FILTER);
    EXPECT_EQ(w.f.song->instruments[7].layers[2].length, 4u);
    EXPECT_EQ(w.f.song->instruments[PREVIEW_INSTRUMENT].layers[0].length, 0u);  // the preview slot is emptied
}

TEST(WaveLoad, TheDialogStartsInTheInstrumentFolderMadeWhenMissing) {
    WaveLoadFixture w;
    const std::string folder = w.dir.file("My Instruments");
    w.configuration.setCurrentDirectory(Configuration::INSTRUMENTS, folder);
    FileDialogRequest asked;
    // Cancelling at once shows that the folder is made before the dialog opens, not as part of a
    // load.
    loadWave(*w.f.song, w.configuration, [&](const FileDialogRequest& r, const auto&) {
        asked = r;
        return std::optional<std::string>();
    });
    EXPECT_EQ(asked.directory, folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(WaveLoad, ACancelledDialogEmptiesThePreviewAndLoadsNothing) {
    WaveLoadFixture w;
    const bool loaded = loadWave(*w.f.song, w.configuration, [&](const FileDialogRequest&, const auto& preview) {
        preview(w.dir.file("hit.wav"));
        return std::optional<std::string>();
    });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(w.f.song->instruments[7].layers[2].length, 0u);
    EXPECT_EQ(w.f.song->instruments[PREVIEW_INSTRUMENT].layers[0].length, 0u);
}

} // namespace
} // namespace vantor
