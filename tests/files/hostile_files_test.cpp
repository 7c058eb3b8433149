/*
 * Checks that the song reader, the sample reader and the song writer turn down what they cannot
 * handle without harming what already exists. The cases are a FIFO in place of a file, a song too
 * large for its format and a process that runs out of memory. Besides the false result, they look
 * for the message or reason given and for an unchanged title or file. The memory case loads in a
 * forked child, so that its address space limit does not bind the test process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/song_file_fixture.h"
#include "files/song_format.h"
#include "files/wav_loader.h"
#include "support/sample_fixtures.h"
#include "support/writer_cases.h"

namespace vantor {
namespace {

using test::FileFixture;

TEST(SongSave, HandlesEveryKindOfTarget) {
    test::checkWriterCases({"song", [](const std::string& path) {
                                FileFixture f;
                                return saveSong(*f.song, path);
                            }});
}

TEST(SongAndSampleReaders, RefuseAFifoWithoutBlockingOnIt) {
    test::TempDir dir;
    const std::string fifo = dir.file("pipe.vnt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    FileFixture f;
    // A title of its own marks the song, so a load that cleared or replaced it before failing
    // would show.
    std::strcpy(f.song->title, "Mine");
    EXPECT_FALSE(loadSong(*f.song, fifo));  // opening the FIFO for reading would block here for ever
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, "Error reading file");
    EXPECT_STREQ(f.song->title, "Mine");

    SampleLoadReport report;
    EXPECT_FALSE(loadWav(*f.song, 0, 0, fifo, &report));
    EXPECT_EQ(report.reason, "not a regular file");
}

TEST(SongSave, RefusesASongTheReaderWouldRefuseAndKeepsTheFile) {
    test::TempDir dir;
    const std::string path = dir.file("big.vnt");
    std::ofstream(path) << "the saved song";
    FileFixture f;
    // A layer that claims more samples than a song file can hold; the save must refuse it before it
    // reads a single sample.
    WaveLayer& w = f.song->instruments[0].layers[0];
    w.dataLeft.reset(new int16_t[1]());
    // At 2 bytes a sample, this count comes to just over MAX_SONG_FILE_BYTES. Only one sample is
    // really allocated, so a save that began to copy the layer would run off the array.
    w.length = static_cast<uint32_t>(MAX_SONG_FILE_BYTES / 2 + 1);
    EXPECT_FALSE(saveSong(*f.song, path));
    w.length = 0;
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_NE(f.messages.messages[0].text.find("too large to save"), std::string::npos);
    const auto kept = test::readFile(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the saved song");
    EXPECT_FALSE(f.song->editing.hasFile);

    // The stream itself refuses to pass its limit.
    FileStream stream;
    stream.createMemory();
    stream.setWriteLimit(6);
    // Four bytes fit the limit of 6; three more would make 7, so the second write is refused.
    EXPECT_TRUE(stream.write("abcd", 4));
    EXPECT_FALSE(stream.write("efg", 3));
    EXPECT_TRUE(stream.limitReached());
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with these macros and Clang through __has_feature. The second test
// is nested because a compiler without __has_feature could not parse the call in the same
// condition.
#define VANTOR_ADDRESS_LIMITS_WORK 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VANTOR_ADDRESS_LIMITS_WORK 0
#endif
#endif
#ifndef VANTOR_ADDRESS_LIMITS_WORK
#define VANTOR_ADDRESS_LIMITS_WORK 1
#endif

// The process's address space in bytes, from /proc/self/statm.
uint64_t addressSpaceInUse() {
    // The first field of statm is the total program size, counted in pages.
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * uint64_t(sysconf(_SC_PAGESIZE));
}

TEST(SongLoad, RunningOutOfMemoryRefusesTheFileAndKeepsTheSong) {
    if (!VANTOR_ADDRESS_LIMITS_WORK) GTEST_SKIP() << "the sanitizers reserve the address space themselves";
    test::TempDir dir;
    const std::string path = dir.file("samples.vnt");
    constexpr uint32_t FRAMES = 8 << 20;  // 16 MB of samples a layer, 64 MB in all
    {
        // The block ends before the fork, so these 64 MB are released before the child measures
        // its address space.
        FileFixture big;
        for (int32_t i = 0; i < 4; ++i) {
            WaveLayer& w = big.song->instruments[i].layers[0];
            w.dataLeft.reset(new int16_t[FRAMES]());
            w.length = FRAMES;
        }
        ASSERT_TRUE(saveSong(*big.song, path));
    }
    FileFixture f;
    std::strcpy(f.song->title, "Mine");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Room to read the file, not to hold its samples as well.
        const rlim_t limit = addressSpaceInUse() + (96u << 20);
        // The file takes about 64 MB and its samples another 64 MB. Together they pass the 96 MB
        // allowed, while the file alone fits.
        struct rlimit space {limit, limit};
        setrlimit(RLIMIT_AS, &space);
        // The child works on its own copy of the fixture, so the result has to come back through
        // the exit code.
        const bool loaded = loadSong(*f.song, path);
        const bool untouched = std::strcmp(f.song->title, "Mine") == 0;
        const bool told = !f.messages.messages.empty() &&
                          f.messages.messages.back().text == "There is not enough memory to load this song.";
        _exit(!loaded && untouched && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the reader must not abort when memory runs out";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with the message, the song untouched";
}

} // namespace
} // namespace vantor
