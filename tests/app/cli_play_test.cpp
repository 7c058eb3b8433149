#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <csignal>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/cli_run.h"
#include "app/sampler_on_master.h"
#include "app/core/long_lived_objects.h"
#include "audio/jack_server.h"
#include "files/song_file.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Runs vantor-cli with a private ALSA configuration and settings directory; `limits` are shell
// commands run just before `play`.
CliRun play(const test::TempDir& dir, const std::string& arguments, const std::string& limits = "true") {
    std::ofstream(dir.file("alsa.conf")) << "pcm.vantor_null { type null }\n"
                                            "pcm.vantor_file { type file slave.pcm \"vantor_null\" file \""
                                         << dir.file("out.raw") << "\" format \"raw\" }\n";
    return cli(dir, "new --force '" + dir.file("s.vnt") + "' >/dev/null && " + limits + " && ALSA_CONFIG_PATH='" +
                        dir.file("alsa.conf") + "' XDG_CONFIG_HOME='" + dir.path() + "' '" + VANTOR_CLI_PATH +
                        "' play '" + dir.file("s.vnt") + "' " + arguments);
}

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A 16-bit stereo WAV file whose header describes exactly the whole frames it holds, at `rate`.
void expectValidWav(const std::vector<uint8_t>& bytes, uint32_t rate) {
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(u32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(u32At(bytes, 24), rate);
    EXPECT_EQ(u32At(bytes, 28), rate * 4);
    EXPECT_EQ(u32At(bytes, 40), bytes.size() - 44);
    EXPECT_EQ((bytes.size() - 44) % 4, 0u);
}

// The first frame of a WAV file's data that is not silent.
size_t firstSoundingFrame(const std::vector<uint8_t>& bytes) {
    const auto at = std::find_if(bytes.begin() + 44, bytes.end(), [](uint8_t b) { return b != 0; });
    return size_t(at - (bytes.begin() + 44)) / 4;
}

// A Sampler that plays a loud, flat wave from line 0: where the sound starts shows when the first
// line ran.
std::string writeNoteOnTheFirstLine(const test::TempDir& dir) {
    test::SongFixture f;
    Song& s = withSamplerOnMaster(f);
    WaveLayer& w = s.instruments[0].layers[0];
    constexpr int32_t FRAMES = 20000;
    w.dataLeft.reset(new int16_t[FRAMES]);
    w.dataRight.reset(new int16_t[FRAMES]);
    std::fill_n(w.dataLeft.get(), FRAMES, int16_t(20000));
    std::fill_n(w.dataRight.get(), FRAMES, int16_t(20000));
    w.length = FRAMES;
    w.stereo = true;
    s.cell(0, 0, 0) = {48, 0, 0, 0, 0};
    EXPECT_TRUE(saveSong(s, dir.file("note.vnt")));
    return dir.file("note.vnt");
}

TEST(VantorCliPlay, PlaysThroughEitherBackEndAndClosesTheDevice) {
    // The failure messages below show the two back ends: driver 2 reports as "ALSA Direct", the
    // default one as "ALSA Output".
    for (const char* driver : {"1", "2"}) {
        test::TempDir dir;
        const std::string record = " --record '" + dir.file("rec.wav") + "'";
        const CliRun run =
            play(dir, std::string("--driver ") + driver + " --device vantor_file --seconds 0.3" + record);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("position"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Played "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(" s of audio in "), std::string::npos) << run.err;
        EXPECT_GT(test::readFile(dir.file("out.raw")).size(), 8192u);
        // A plain PCM WAV header takes 44 bytes, so a larger file holds samples too.
        EXPECT_GT(test::readFile(dir.file("rec.wav")).size(), 44u);
    }
}

// The server's rate is known only once the driver runs: the recording's header, its length and the
// first line (one tick of silence before it, 5760 frames at 125 BPM and 4 ticks per beat) follow it.
TEST(VantorCliPlay, AJackRecordingHasTheServersRateAndTheSongsTiming) {
    test::JackServer jack(48000);
    if (!jack.available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is not installed";
    test::TempDir dir;
    const std::string song = writeNoteOnTheFirstLine(dir);
    const CliRun rendered = cli(dir, "render '" + song + "' '" + dir.file("ref.wav") + "' --rate 48000");
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const CliRun played = cli(dir, "play '" + song + "' --driver 3 --seconds 1 --record '" + dir.file("rec.wav") + "'");
    ASSERT_EQ(played.status, 0) << played.err;

    const auto recorded = test::readFile(dir.file("rec.wav"));
    expectValidWav(recorded, 48000);
    char length[64];
    std::snprintf(length, sizeof length, "Played %.1f s of audio", double(recorded.size() - 44) / 4 / 48000);
    EXPECT_NE(played.err.find(length), std::string::npos) << "every frame the server took, at its rate: " << played.err;
    const size_t firstLine = firstSoundingFrame(test::readFile(dir.file("ref.wav")));
    EXPECT_GE(firstLine, 5760u);
    EXPECT_LT(firstLine, 5760u + 16);
    EXPECT_EQ(firstSoundingFrame(recorded), firstLine);
}

// A live take cannot be played again: when the disk fills (here a file-size limit), the file keeps
// what was recorded as a valid, shorter WAV file and the run says so.
TEST(VantorCliPlay, ARecordingThatFillsTheDiskKeepsWhatItRecorded) {
    test::TempDir dir;
    const std::string record = dir.file("rec.wav");
    const CliRun run = play(dir, "--device vantor_null --seconds 3 --record '" + record + "'",
                            "trap '' XFSZ && ulimit -f 128");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("The recording stopped after "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    const auto bytes = test::readFile(record);
    expectValidWav(bytes, 44100);
    EXPECT_GT(bytes.size(), 44u + 4096u);
    EXPECT_LE(bytes.size(), 128u * 1024u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".vantor-save-"), std::string::npos) << "left " << entry.path();
}

TEST(VantorCliPlay, FailuresExitNonZeroWithTheirMessages) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--device vantor_nowhere --seconds 1", 1,
         "ALSA Output driver: The sound device \"vantor_nowhere\" cannot be opened: there is no such device"},
        {"--driver 2 --device vantor_nowhere", 1,
         "ALSA Direct driver: The sound device \"vantor_nowhere\" cannot be opened: there is no such device"},
        {"--driver 4", 2, "--driver must be 1"},
        {"--driver 3 --seconds 1", 1, "JACK Output driver: Could not connect to the JACK server"},
        {"--midi-backend alsa", 2, "--midi-backend must be seq"},
        {"--device vantor_file --midi 0 --midi-backend seq --seconds 1", 1,
         "no single MIDI device \"0\" in ALSA sequencer"},
        {"--seconds -1", 2, "--seconds must be a positive number"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const CliRun run = play(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
}

TEST(VantorCliPlay, AMissingDeviceEndsWithAHintAndLeavesNoRecording) {
    test::TempDir dir;
    const CliRun quiet = play(dir, "--device vantor_nowhere --record '" + dir.file("rec.wav") + "'");
    EXPECT_EQ(quiet.status, 1);
    // "ALSA lib" starts the lines that the ALSA library prints by default. They must be absent in
    // both runs; with --verbose the details appear under "ALSA: " instead.
    EXPECT_EQ(quiet.err.find("ALSA lib"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("ALSA: "), std::string::npos) << "ALSA's own lines only with --verbose: " << quiet.err;
    EXPECT_NE(quiet.err.find("no sound device: try --device NAME, or render to a file"), std::string::npos);
    // The failed run must not leave even an empty recording behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("rec.wav")));

    const CliRun verbose = play(dir, "--device vantor_nowhere --verbose");
    EXPECT_EQ(verbose.err.find("ALSA lib"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("ALSA: "), std::string::npos) << verbose.err;
}

// Plays in the background, with `environment` (shell assignments), until its first status line or its
// end, then does `then` to it (its pid is $pid) and gives its exit status. A play that has not ended
// within two minutes is killed (status 137), so a hang fails the test with its output instead of
// holding the run until its time limit.
CliRun playUntil(const test::TempDir& dir, const std::string& arguments, const std::string& environment,
                 const std::string& then) {
    const std::string err = dir.file("play.txt");
    std::ofstream(dir.file("alsa.conf")) << "pcm.vantor_null { type null }\n";
    return cli(dir, "new --force '" + dir.file("s.vnt") + "' >/dev/null && { ALSA_CONFIG_PATH='" + dir.file("alsa.conf") +
                        "' XDG_CONFIG_HOME='" + dir.path() + "' " + environment + " timeout -s KILL 120 '" + VANTOR_CLI_PATH + "' play '" + dir.file("s.vnt") +
                        "' " + arguments + " 2>'" + err + "' & pid=$!; i=0; until grep -q position '" + err +
                        "' || ! kill -0 $pid 2>/dev/null || [ $i -ge 600 ]; do sleep 0.05; i=$((i+1)); done; " + then + "; wait $pid; s=$?; cat '" +
                        err + "' >&2; exit $s; }");
}

TEST(VantorCliPlay, CtrlCEndsWithStatus130) {
    test::TempDir dir;
    const CliRun interrupted = playUntil(dir, "--device vantor_null", "", "kill -INT $pid");
    EXPECT_EQ(interrupted.status, 130) << interrupted.err;
    EXPECT_NE(interrupted.err.find("Played "), std::string::npos) << interrupted.err;
}

TEST(VantorCliPlay, AJackServerThatGoesAwayEndsWithStatus1) {
    test::TempDir dir;
    test::JackServer jack;
    if (!jack.available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is missing";
    const CliRun gone = playUntil(dir, "--driver 3", "", "kill -TERM " + std::to_string(jack.pid()));
    if (gone.err.find("Could not connect to the JACK server") != std::string::npos)
        GTEST_SKIP() << "the server took no client: " << gone.err;
    EXPECT_EQ(gone.status, 1) << gone.err;
    EXPECT_NE(gone.err.find("the JACK server went away"), std::string::npos) << gone.err;
}

// A server that stops (SIGSTOP) keeps our connection open and runs no period: play ends by itself,
// through both of its deadlines.
TEST(VantorCliPlay, AJackServerThatStopsRunningPeriodsEndsWithStatus1) {
    test::TempDir dir;
    test::JackServer jack;
    if (!jack.available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is missing";
    const CliRun stalled = playUntil(dir, "--driver 3", "", "kill -STOP " + std::to_string(jack.pid()));
    kill(jack.pid(), SIGKILL);  // stopped, it would not end by itself
    if (stalled.err.find("Could not connect to the JACK server") != std::string::npos)
        GTEST_SKIP() << "the server took no client: " << stalled.err;
    EXPECT_EQ(stalled.status, 1) << stalled.err;
    EXPECT_NE(stalled.err.find("the JACK server went away (it has run no period for 10 s)"), std::string::npos)
        << stalled.err;
}

// A server that takes the connection and never answers, as jackd does when told to stop while it
// activates a client: play gives up after its deadline instead of waiting for ever.
TEST(VantorCliPlay, AJackServerThatNeverAnswersEndsWithStatus1) {
    test::TempDir dir;
    const std::string name = "vantor-mute-" + std::to_string(getpid());
    const std::string path = "/dev/shm/jack_" + name + "_" + std::to_string(getuid()) + "_0";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    unlink(path.c_str());
    ASSERT_TRUE(server >= 0 && bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                listen(server, 8) == 0);
    const CliRun run = playUntil(dir, "--driver 3", "JACK_DEFAULT_SERVER=" + name + " JACK_NO_START_SERVER=1", "true");
    close(server);
    unlink(path.c_str());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("JACK Output did not start within 30 s"), std::string::npos) << run.err;
}

} // namespace
} // namespace vantor
