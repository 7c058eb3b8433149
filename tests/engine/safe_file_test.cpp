/*
 * Checks that a save either replaces its target completely or leaves it as it was. The tests write
 * through create, stream and commit, or leave out the commit, and then look at the directory for
 * the result and for leftover temporary files. Writing in place is covered separately, as is the
 * comparison of paths that may name the same file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/disk/safe_file.h"
#include "support/test_song.h"
#include "support/writer_cases.h"

namespace vantor {
namespace {

// Has the plain path-to-bool form that the shared writer cases call, and returns false if either
// create or commit fails.
bool writeThrough(const std::string& path) {
    SafeFile file;
    if (!file.create(path)) return false;
    const std::string text = "a whole file, written safely\n";
    std::fwrite(text.data(), 1, text.size(), file.stream());
    return file.commit();
}

TEST(SafeFile, HandlesEveryKindOfTarget) { test::checkWriterCases({"SafeFile", writeThrough}); }

TEST(SafeFile, RemovesOnlyStaleTemporariesOfItsOwnTarget) {
    test::TempDir dir;
    // A temporary name is a dot, the target's name, a fixed marker and six characters. Clean-up
    // has to match the target's part, or it would delete files of other songs.
    const std::string stale = dir.file(".song.vnt.vantor-save-AAAAAA");
    const std::string held = dir.file(".song.vnt.vantor-save-BBBBBB");
    const std::string other = dir.file(".other.vnt.vantor-save-CCCCCC");
    for (const std::string& p : {stale, held, other}) std::ofstream(p) << "partial";
    // A running save holds its temporary file locked.
    const int holder = open(held.c_str(), O_RDONLY);
    // A flock lock belongs to the open file description, so it also conflicts with a second open
    // of the file in this same process. The descriptor must stay open until the checks are done.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    ASSERT_TRUE(writeThrough(dir.file("song.vnt")));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(std::filesystem::exists(other));
    close(holder);
}

TEST(SafeFile, AbandonedAndFailedWritesKeepThePreviousFile) {
    test::TempDir dir;
    const std::string path = dir.file("keep.txt");
    std::ofstream(path) << "before";
    {
        // Leaves the scope with the write unfinished, so the destructor does the cleaning up; the
        // second block asks for it explicitly.
        SafeFile file;
        ASSERT_TRUE(file.create(path));
        std::fputs("half", file.stream());
    }  // destroyed without commit
    {
        SafeFile file;
        ASSERT_TRUE(file.create(path));
        std::fputs("half", file.stream());
        file.abandon();
    }
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "before");
    // The single entry is keep.txt itself, so neither attempt left a temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SafeFile, InPlaceWritingRefusesWhatSavingRefuses) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    // A plain open for writing on a FIFO without a reader would block, so the refusal must come
    // without waiting for one.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    SafeFile file;
    EXPECT_FALSE(file.createInPlace(dir.file("sub")));
    EXPECT_EQ(file.error(), EISDIR);
    EXPECT_FALSE(file.createInPlace(dir.file("fifo")));
    EXPECT_EQ(file.error(), NOT_A_REGULAR_FILE);
    EXPECT_EQ(fileErrorText(file.error()), "not a regular file");

    // The link's target does not exist yet. Writing in place has to create it through the link and
    // keep the link itself.
    std::filesystem::create_symlink("grown.wav", dir.file("link.wav"));
    ASSERT_TRUE(file.createInPlace(dir.file("link.wav")));
    std::fputs("RIFF", file.stream());
    ASSERT_TRUE(file.commit());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.wav")));
    EXPECT_EQ(std::filesystem::file_size(dir.file("grown.wav")), 4u);
}

TEST(SafeFile, SameFileSeesThroughLinksAndDotDot) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("a"));
    std::ofstream(dir.file("a/song.vnt")) << "x";
    std::ofstream(dir.file("other.vnt")) << "x";
    std::filesystem::create_symlink("a/song.vnt", dir.file("link.vnt"));
    EXPECT_TRUE(sameFile(dir.file("a/song.vnt"), dir.file("a/../a/song.vnt")));
    EXPECT_TRUE(sameFile(dir.file("a/song.vnt"), dir.file("link.vnt")));
    EXPECT_FALSE(sameFile(dir.file("a/song.vnt"), dir.file("other.vnt")));
    // A path that does not exist counts as a different file.
    EXPECT_FALSE(sameFile(dir.file("a/song.vnt"), dir.file("absent.wav")));
}

} // namespace
} // namespace vantor
