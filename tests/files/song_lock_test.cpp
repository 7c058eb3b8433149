#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "files/song_lock.h"
#include "support/test_song.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using Result = SongLock::Result;

uint64_t inodeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(SongLock, ASecondCommandIsRefusedWhileTheFirstHoldsTheSongAndMayTakeItAfterwards) {
    test::TempDir dir;
    const std::string song = dir.file("s.vnt");
    std::ofstream(song) << "song";
    SongLock first, second;
    ASSERT_EQ(first.acquire(song, 0ms), Result::Locked);
    EXPECT_EQ(second.acquire(song, 0ms), Result::Busy);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(song, 0ms), Result::Locked);
    EXPECT_EQ(SongLock().acquire(dir.file("none.vnt"), 0ms), Result::Unavailable);
}

// A save renames a new file over the path: a command that waited on the old file ends up holding the
// new one, so a third command still waits.
TEST(SongLock, AWaiterHoldsTheFileTheHolderSavedNotTheOneItReplaced) {
    test::TempDir dir;
    const std::string song = dir.file("s.vnt");
    std::ofstream(song) << "before";
    SongLock holder;
    ASSERT_EQ(holder.acquire(song, 0ms), Result::Locked);
    Result waited = Result::Busy;
    SongLock waiter;
    std::thread other([&] { waited = waiter.acquire(song, 60s); });
    std::this_thread::sleep_for(50ms);  // lets it start waiting; the result does not depend on it
    std::ofstream(dir.file("new")) << "after";
    ASSERT_EQ(std::rename(dir.file("new").c_str(), song.c_str()), 0);
    const uint64_t saved = inodeOf(song);
    holder.release();
    other.join();
    ASSERT_EQ(waited, Result::Locked);
    EXPECT_EQ(SongLock().acquire(song, 0ms), Result::Busy);
    EXPECT_EQ(inodeOf(song), saved);
}

} // namespace
} // namespace vantor
