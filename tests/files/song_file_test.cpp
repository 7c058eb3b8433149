/*
 * Saves and opens songs through real files and checks the messages, file name and hasFile flag
 * that each outcome leaves behind. One test covers a save and open that succeed; the others
 * provoke a failed open, a file that cannot be created and a write that breaks off. Each failure
 * must give one message and leave hasFile down.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "files/song_file_fixture.h"

namespace vantor {
namespace {

using test::FileFixture;

void writeBytes(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

size_t filesIn(const std::string& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(SongCommands, SaveThenOpenTakesTheFileNameAndShowsTheSongLoadedMessage) {
    test::TempDir dir;
    FileFixture f;
    std::strcpy(f.song->title, "Tune");
    ASSERT_TRUE(saveSong(*f.song, dir.file("tune.vnt")));
    EXPECT_TRUE(f.song->hasFile);
    EXPECT_EQ(test::readFile(dir.file("tune.vnt")).size(), 51593u);

    FileFixture g(48000);
    ASSERT_TRUE(openSong(*g.song, *g.player, dir.file("tune.vnt")));
    EXPECT_TRUE(g.song->hasFile);
    EXPECT_STREQ(g.song->fileName, "tune.vnt");
    // 48000 * 60 / (125 * 4) = 5760, where 44100 would give 5292.
    EXPECT_EQ(g.song->samplesPerTick, 5760);  // recomputed at the output rate
    ASSERT_EQ(g.messages.messages.size(), 1u);
    EXPECT_EQ(g.messages.messages[0].text, "'Tune'\n\nUnnamed\n\nNo Comments");
    EXPECT_EQ(g.messages.messages[0].caption, "Vantor song loaded");
}

TEST(SongCommands, FailedOpenShowsErrorReadingFileAndChangesNothing) {
    test::TempDir dir;
    writeBytes(dir.file("bad.vnt"), "VNT2SONG and then nothing sensible");
    // The first two cannot be read at all, one being absent and one a directory. The third can, so
    // its text concerns the contents and only its caption is compared.
    for (const std::string& path : {dir.file("missing.vnt"), dir.path(), dir.file("bad.vnt")}) {
        FileFixture f;
        std::strcpy(f.song->fileName, "mine.vnt");
        EXPECT_FALSE(openSong(*f.song, *f.player, path));
        EXPECT_STREQ(f.song->fileName, "mine.vnt");
        EXPECT_FALSE(f.song->hasFile);
        ASSERT_EQ(f.messages.messages.size(), 1u);
        if (path != dir.file("bad.vnt")) {
            EXPECT_EQ(f.messages.messages[0].text, "Error reading file");
        }
        EXPECT_EQ(f.messages.messages[0].caption, "Error");
    }
}

TEST(SongCommands, UncreatableFileShowsErrorCreatingFile) {
    test::TempDir dir;
    writeBytes(dir.file("plain"), "x");
    FileFixture f;
    // A path below a regular file fails even for root, which a directory without write permission
    // would not.
    EXPECT_FALSE(saveSong(*f.song, dir.file("plain") + "/song.vnt"));
    EXPECT_FALSE(f.song->hasFile);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, "Error creating file");
}

// SIGXFSZ ends the process by default, so it is ignored here and the write past the limit fails
// with an error instead.
TEST(SongCommands, FailedWriteShowsErrorSavingFileAndKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.file("old.vnt");
    writeBytes(path, "the previous song");
    FileFixture f;

    // Files of this process may not grow past 4 KiB while it saves.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops, so the process may raise it again itself. A new song needs 51593
    // bytes, far more than 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = saveSong(*f.song, path);
    // Restored before the first check, so a failed assertion cannot leave later tests under the
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(f.song->hasFile);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, "Error saving file");
    EXPECT_EQ(f.messages.messages[0].caption, "Error");
    const auto kept = test::readFile(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the previous song");
    EXPECT_EQ(filesIn(dir.path()), 1u);  // no temporary file left behind
}

} // namespace
} // namespace vantor
