/*
 * Checks WavRecorder by recording into temporary directories and reading the finished files back
 * byte by byte. A recording is opened, fed with frames and then closed or abandoned, and its file
 * is examined only afterwards, when the sizes in the header have to match the data. Two choices
 * made at opening decide what a failure leaves behind: the write mode, in place or replacing at
 * the close, and the pace, real time through a ring or offline without one. Failures are provoked
 * with a file size limit in a child process, a small data limit and a small ring.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/disk/wav_recorder.h"
#include "support/test_song.h"
#include "support/writer_cases.h"

namespace vantor {
namespace {

// RIFF stores numbers with the low byte first: 00 EE 02 00 reads as 0x0002EE00, or 192000. Each
// byte is widened to unsigned first so that shifting the top one by 24 cannot overflow a signed
// int. The caller must know that four bytes exist from at onwards.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(WavRecorder, EmptyRecordingIsTheExactHeader) {
    test::TempDir dir;
    WavRecorder r;
    ASSERT_EQ(r.openRecording(dir.file("e.wav"), 48000, 16, 2), WavRecorder::OK);
    ASSERT_EQ(r.closeRecording(), WavRecorder::OK);
    // With no data the RIFF size is 36, the 44 header bytes less the first 8. 80 BB is the rate of
    // 48000, and 00 EE 02 is the byte rate of 192000, which is 48000 frames of 4 bytes.
    const std::vector<uint8_t> expected = {'R', 'I', 'F', 'F', 36,  0,   0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                                           ' ', 16,  0,   0,   0,   1,   0,   2,   0,   0x80, 0xBB, 0, 0, 0x00, 0xEE,
                                           0x02, 0,  4,   0,   16,  0,   'd', 'a', 't', 'a', 0,   0,   0,   0};
    EXPECT_EQ(test::readFile(dir.file("e.wav")), expected);
}

TEST(WavRecorder, OneSecondAtCdRate) {
    test::TempDir dir;
    WavRecorder r;
    ASSERT_EQ(r.openRecording(dir.file("s.wav"), 44100, 16, 2), WavRecorder::OK);
    // The mask keeps the value within 0 to 32767, so it and its negative both fit 16 bits.
    for (int i = 0; i < 44100; ++i) ASSERT_EQ(r.writeFrame(i & 0x7FFF, -(i & 0x7FFF)), WavRecorder::OK);
    ASSERT_EQ(r.closeRecording(), WavRecorder::OK);
    const auto bytes = test::readFile(dir.file("s.wav"));
    // 44100 frames of 4 bytes are 176400 bytes of data; the header adds 44, and the RIFF size
    // leaves out the first 8.
    ASSERT_EQ(bytes.size(), 176444u);
    EXPECT_EQ(u32At(bytes, 4), 176436u);
    EXPECT_EQ(u32At(bytes, 40), 176400u);
    // Frame 3 starts at 44 + 12. Its left sample is 3 and its right is -3, which is 0xFFFD and is
    // stored as FD FF.
    EXPECT_EQ(bytes[44 + 4 * 3], 3);
    EXPECT_EQ(bytes[44 + 4 * 3 + 2], 0xFD);
    EXPECT_EQ(bytes[44 + 4 * 3 + 3], 0xFF);
}

TEST(WavRecorder, RefusesWrongArgumentsWithoutCreatingAFile) {
    test::TempDir dir;
    WavRecorder r;
    EXPECT_EQ(r.openRecording(dir.file("a.wav"), 44100, 24, 2), WavRecorder::WRONG_ARGUMENT);
    EXPECT_EQ(r.openRecording(dir.file("b.wav"), 44100, 16, 3), WavRecorder::WRONG_ARGUMENT);
    EXPECT_EQ(r.openRecording("", 44100, 16, 2), WavRecorder::WRONG_ARGUMENT);
    // The arguments have to be checked before the file is created, otherwise a refused call would
    // leave an empty file here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(r.writeFrame(0, 0), WavRecorder::WRONG_ARGUMENT) << "not writing";
    // The arguments are valid this time and only the directory is missing, so the status differs
    // from the refusals above.
    EXPECT_EQ(r.openRecording(dir.file("missing/c.wav"), 44100, 16, 2), WavRecorder::FILE_ERROR);
}

TEST(WavRecorder, EightBitMonoWritesOneByteAFrame) {
    test::TempDir dir;
    WavRecorder r;
    ASSERT_EQ(r.openRecording(dir.file("m.wav"), 22050, 8, 1), WavRecorder::OK);
    // Mono takes the first argument alone, so 0x11 must not reach the file. The samples are stored
    // as given, with no offset added for 8 bits.
    r.writeFrame(0x80, 0x11);
    r.writeFrame(0x7F, 0x11);
    ASSERT_EQ(r.closeRecording(), WavRecorder::OK);
    const auto bytes = test::readFile(dir.file("m.wav"));
    ASSERT_EQ(bytes.size(), 46u);
    // The byte rate equals the sample rate when a frame is one byte, and the frame size at offset
    // 32 is 1.
    EXPECT_EQ(u32At(bytes, 28), 22050u);
    EXPECT_EQ(bytes[32], 1);
    EXPECT_EQ(bytes[44], 0x80);
    EXPECT_EQ(bytes[45], 0x7F);
}

TEST(WavRecorder, OpeningAgainCompletesTheFirstFile) {
    test::TempDir dir;
    WavRecorder r;
    ASSERT_EQ(r.openRecording(dir.file("1.wav"), 44100, 16, 2), WavRecorder::OK);
    r.writeFrame(1, 1);
    // This call has to finish the first file, because the later close applies to the second. One
    // frame makes 44 + 4 bytes, and a data size of 4 shows that the header was filled in.
    ASSERT_EQ(r.openRecording(dir.file("2.wav"), 44100, 16, 2), WavRecorder::OK);
    r.closeRecording();
    const auto first = test::readFile(dir.file("1.wav"));
    ASSERT_EQ(first.size(), 48u);
    EXPECT_EQ(u32At(first, 40), 4u);
}

bool renderTo(const std::string& path) {
    WavRecorder r;
    // Used both as the writer given to the shared target cases and to put an earlier file of 444
    // bytes in place for tests that check whether it survives.
    if (r.openRecording(path, 44100, 16, 2, WavRecorder::WriteMode::ReplaceAtClose) != WavRecorder::OK) return false;
    for (int i = 0; i < 100; ++i) r.writeFrame(i, -i);
    return r.closeRecording() == WavRecorder::OK;
}

TEST(WavRecorder, ARenderHandlesEveryKindOfTarget) { test::checkWriterCases({"WAV render", renderTo}); }

// A header that describes exactly the whole frames the file holds.
void expectMatchingHeader(const std::vector<uint8_t>& bytes) {
    // Stops before the reads and the unsigned subtractions, since size() - 44 would wrap on a
    // shorter file. The frame size of 4 below means callers must record 16-bit stereo.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(u32At(bytes, 40), bytes.size() - 44);
    EXPECT_EQ(u32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ((bytes.size() - 44) % 4, 0u);
}

// Writes frames into a disk that fills after 1001 bytes (in a child process); whether the recorder
// reported the failure as a full disk and closed with OK exactly when it kept the take. Enough frames
// to pass the stream's buffer several times.
bool recordIntoAFullDisk(const std::string& path, WavRecorder::WriteMode mode, WavRecorder::Pace pace, bool keepsTake) {
    // Empties the stdio buffers before the fork, so that the child does not inherit pending output
    // and print it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // By default this signal kills a process that writes past its file size limit. Ignored, it
        // lets the write fail with EFBIG instead, the error the recorder is expected to report.
        // The limit is set in the child alone and so does not bind the other tests.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {1001, 1001};
        setrlimit(RLIMIT_FSIZE, &limit);
        WavRecorder r;
        // The child leaves through _exit so that it does not run the test program's own exit work.
        // Code 2 means the opening failed and 3 means the outcome was wrong.
        if (r.openRecording(path, 44100, 16, 2, mode, pace) != WavRecorder::OK) _exit(2);
        WavRecorder::Status last = WavRecorder::OK;
        for (int i = 0; i < 100000 && last == WavRecorder::OK; ++i) last = r.writeFrame(i, i);
        const WavRecorder::Status closed = r.closeRecording();
        const bool closedAsExpected = (closed == WavRecorder::OK) == keepsTake;
        _exit(closedAsExpected && r.failure() == EFBIG && r.failureText().find("stopped") != std::string::npos ? 0 : 3);
    }
    int status = 0;
    // A child killed by a signal has no exit code, so WIFEXITED is tested first and such an end
    // counts as failure.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A live take (real time, in either mode) keeps the whole frames that reached the disk under a header
// that matches them; an offline render can run again, so it keeps the previous file instead.
TEST(WavRecorder, AFailedWriteKeepsALiveTakeAndKeepsThePreviousFileFromARender) {
    using Mode = WavRecorder::WriteMode;
    using Pace = WavRecorder::Pace;
    const struct {
        Mode mode;
        Pace pace;
        bool keepsTake;
    } cases[] = {{Mode::InPlace, Pace::RealTime, true},
                 {Mode::InPlace, Pace::Offline, true},
                 {Mode::ReplaceAtClose, Pace::RealTime, true},
                 {Mode::ReplaceAtClose, Pace::Offline, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "replacing " << (c.mode == Mode::ReplaceAtClose) << ", offline "
                                        << (c.pace == Pace::Offline));
        test::TempDir dir;
        const std::string path = dir.file("take.wav");
        ASSERT_TRUE(renderTo(path));
        const auto before = test::readFile(path);
        EXPECT_TRUE(recordIntoAFullDisk(path, c.mode, c.pace, c.keepsTake)) << "the recorder reports it";
        const auto bytes = test::readFile(path);
        if (c.keepsTake) {
            // Of the 1001 bytes allowed, 957 remain after the header. They hold 239 whole frames,
            // or 956 bytes, and the odd byte is cut off.
            EXPECT_EQ(bytes.size(), 44u + 956u) << "cut to the whole frames that fitted";
            expectMatchingHeader(bytes);
        } else {
            EXPECT_EQ(bytes, before);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
    }
}

TEST(WavRecorder, StopsAtTheLargestSizeAndLeavesAValidFile) {
    for (auto mode : {WavRecorder::WriteMode::InPlace, WavRecorder::WriteMode::ReplaceAtClose}) {
        test::TempDir dir;
        WavRecorder r;
        // 402 bytes have room for 100 frames of 4 bytes, with 2 bytes left over.
        r.setDataLimit(402);  // a partial frame's room is not used
        ASSERT_EQ(r.openRecording(dir.file("big.wav"), 44100, 16, 2, mode), WavRecorder::OK);
        int16_t frames[2 * 256] = {};
        EXPECT_EQ(r.writeFrames(frames, 64), WavRecorder::OK);
        // The first call used 256 bytes and this one would need 512 in all. It is cut short rather
        // than refused whole: the 36 frames that still fit are written, which gives the 400 bytes
        // checked below.
        EXPECT_EQ(r.writeFrames(frames, 64), WavRecorder::FILE_ERROR);
        EXPECT_EQ(r.writeFrames(frames, 64), WavRecorder::FILE_ERROR);
        EXPECT_TRUE(r.limitReached());
        EXPECT_EQ(r.closeRecording(), WavRecorder::OK);
        const auto bytes = test::readFile(dir.file("big.wav"));
        EXPECT_EQ(bytes.size(), 44u + 400u);
        expectMatchingHeader(bytes);
    }
    // The RIFF size is the data size plus 36, so the largest recording gives 0xFFFFFFFC, which
    // still fits the 32-bit field.
    EXPECT_EQ(WavRecorder::MAX_DATA_BYTES + 36, 0xFFFFFFFFu - 3) << "the RIFF size never wraps";
}

// Frames numbered so that any lost, repeated or reordered frame shows.
int16_t numbered(int i) { return static_cast<int16_t>(i * 7 + 3); }

void expectNumberedFrames(const std::vector<uint8_t>& bytes) {
    for (size_t at = 44, i = 0; at + 4 <= bytes.size(); at += 4, ++i) {
        // The bytes are joined as a non-negative int, and the cast restores the sign: FD FF
        // becomes 65533 and then -3.
        const int16_t left = static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
        const int16_t right = static_cast<int16_t>(bytes[at + 2] | bytes[at + 3] << 8);
        ASSERT_EQ(left, numbered(int(i))) << "frame " << i;
        // The cast matters for -32768, whose negative does not fit 16 bits and wraps back to
        // -32768, just as it did when the frame was written.
        ASSERT_EQ(right, static_cast<int16_t>(-numbered(int(i)))) << "frame " << i;
    }
}

// Writes numbered frames 256 at a time until a write fails or `frames` are written; the frames taken.
int writeNumbered(WavRecorder& r, int frames) {
    // Whole blocks are written, so frames should be a multiple of 256; otherwise more would be
    // written than the return value says.
    int16_t block[2 * 256];
    for (int done = 0; done < frames; done += 256) {
        for (int i = 0; i < 256; ++i) {
            block[2 * i] = numbered(done + i);
            block[2 * i + 1] = static_cast<int16_t>(-numbered(done + i));
        }
        // The failed block is not counted. The overrun test compares this number with the file's
        // length, so it also requires that a block which does not fit is refused whole.
        if (r.writeFrames(block, 256) != WavRecorder::OK) return done;
    }
    return frames;
}

// A real-time producer never waits for the disk: with a ring far smaller than what it writes at
// once, the recording stops at an overrun and the file holds exactly the frames before it.
TEST(WavRecorder, AnOverrunStopsTheRecordingWithEveryFrameBeforeIt) {
    test::TempDir dir;
    WavRecorder r;
    r.setRingSize(4096);
    ASSERT_EQ(r.openRecording(dir.file("o.wav"), 44100, 16, 2), WavRecorder::OK);
    // Up to 4194304 frames, 16 MB in all, are pushed without a pause, so the ring fills before the
    // disk thread can empty it. The number taken varies from run to run, which is why the file is
    // compared with the count returned.
    const int taken = writeNumbered(r, 1 << 22);
    ASSERT_LT(taken, 1 << 22);
    EXPECT_TRUE(r.overrun());
    EXPECT_EQ(r.writeFrame(0, 0), WavRecorder::FILE_ERROR) << "stays stopped";
    EXPECT_EQ(r.closeRecording(), WavRecorder::OK);
    const auto bytes = test::readFile(dir.file("o.wav"));
    EXPECT_EQ(bytes.size(), 44u + 4u * unsigned(taken));
    expectMatchingHeader(bytes);
    expectNumberedFrames(bytes);
    EXPECT_NE(r.failureText().find("could not keep up"), std::string::npos);
}

// An offline producer (a render) writes through itself, with no ring to overrun, and loses nothing;
// a recording finished by the producer is closed by the next wait.
TEST(WavRecorder, AnOfflineProducerLosesNothingAndTheWaitCloses) {
    test::TempDir dir;
    WavRecorder r;
    // The same small ring that overruns in the test above; an offline recording must be unaffected
    // by it.
    r.setRingSize(4096);
    ASSERT_EQ(r.openRecording(dir.file("r.wav"), 44100, 16, 2, WavRecorder::WriteMode::ReplaceAtClose,
                              WavRecorder::Pace::Offline),
              WavRecorder::OK);
    ASSERT_EQ(writeNumbered(r, 64 * 256), 64 * 256);
    // The recorder stops taking frames here, but the file stays open until waitUntilClosed, so the
    // header can be checked only after that call.
    r.finishWriting();
    EXPECT_EQ(r.writeFrame(0, 0), WavRecorder::WRONG_ARGUMENT);
    EXPECT_TRUE(r.isWriting()) << "open until the wait closes it";
    EXPECT_EQ(r.waitUntilClosed(), WavRecorder::OK);
    EXPECT_FALSE(r.isWriting());
    EXPECT_FALSE(r.failed());
    const auto bytes = test::readFile(dir.file("r.wav"));
    EXPECT_EQ(bytes.size(), 44u + 4u * 64u * 256u);
    expectMatchingHeader(bytes);
    expectNumberedFrames(bytes);
}

TEST(WavRecorder, AnAbandonedRenderKeepsThePreviousFileAndADiskRecordingRefusesADirectory) {
    test::TempDir dir;
    const std::string path = dir.file("old.wav");
    ASSERT_TRUE(renderTo(path));
    const auto before = test::readFile(path);
    WavRecorder r;
    // The rate differs from the earlier file's 44100, so even the header would give it away if
    // this recording replaced the old file.
    ASSERT_EQ(r.openRecording(path, 22050, 16, 2, WavRecorder::WriteMode::ReplaceAtClose), WavRecorder::OK);
    r.writeFrame(1, 1);
    r.abandonRecording();
    EXPECT_EQ(test::readFile(path), before);
    // A single entry means that the abandoned recording left no temporary file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    std::filesystem::create_directory(dir.file("sub.wav"));
    EXPECT_EQ(r.openRecording(dir.file("sub.wav"), 44100, 16, 2), WavRecorder::FILE_ERROR);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub.wav")));
}

} // namespace
} // namespace vantor
