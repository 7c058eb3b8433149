#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/cli_run.h"
#include "audio/jack_server.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Runs vantor-cli with a private ALSA configuration and settings directory.
CliRun play(const test::TempDir& dir, const std::string& arguments) {
    std::ofstream(dir.file("alsa.conf")) << "pcm.vantor_null { type null }\n"
                                            "pcm.vantor_file { type file slave.pcm \"vantor_null\" file \""
                                         << dir.file("out.raw") << "\" format \"raw\" }\n";
    return cli(dir, "new --force '" + dir.file("s.vnt") + "' >/dev/null && ALSA_CONFIG_PATH='" + dir.file("alsa.conf") +
                        "' XDG_CONFIG_HOME='" + dir.path() + "' '" + VANTOR_CLI_PATH + "' play '" + dir.file("s.vnt") +
                        "' " + arguments);
}

TEST(VantorCliPlay, PlaysThroughEitherBackEndAndClosesTheDevice) {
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
        EXPECT_GT(test::readFile(dir.file("rec.wav")).size(), 44u);
    }
}

TEST(VantorCliPlay, FailuresExitNonZeroWithTheirMessages) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--device vantor_nowhere --seconds 1", 1,
         "ALSA Output driver: snd_pcm_open() failed: No such file or directory"},
        {"--driver 2 --device vantor_nowhere", 1,
         "ALSA Direct driver: snd_pcm_open() failed: No such file or directory"},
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
    EXPECT_EQ(quiet.err.find("ALSA lib"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("ALSA: "), std::string::npos) << "ALSA's own lines only with --verbose: " << quiet.err;
    EXPECT_NE(quiet.err.find("no sound device: try --device NAME, or render to a file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("rec.wav")));

    const CliRun verbose = play(dir, "--device vantor_nowhere --verbose");
    EXPECT_EQ(verbose.err.find("ALSA lib"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("ALSA: "), std::string::npos) << verbose.err;
}

// Plays in the background until its first status line, then does `then` to it (its pid is $pid) and
// gives its exit status.
CliRun playUntil(const test::TempDir& dir, const std::string& arguments, const std::string& then) {
    const std::string err = dir.file("play.txt");
    std::ofstream(dir.file("alsa.conf")) << "pcm.vantor_null { type null }\n";
    return cli(dir, "new --force '" + dir.file("s.vnt") + "' >/dev/null && { ALSA_CONFIG_PATH='" + dir.file("alsa.conf") +
                        "' XDG_CONFIG_HOME='" + dir.path() + "' '" + VANTOR_CLI_PATH + "' play '" + dir.file("s.vnt") +
                        "' " + arguments + " 2>'" + err + "' & pid=$!; i=0; until grep -q position '" + err +
                        "' || [ $i -ge 600 ]; do sleep 0.05; i=$((i+1)); done; " + then + "; wait $pid; s=$?; cat '" +
                        err + "' >&2; exit $s; }");
}

TEST(VantorCliPlay, CtrlCEndsWithStatus130) {
    test::TempDir dir;
    const CliRun interrupted = playUntil(dir, "--device vantor_null", "kill -INT $pid");
    EXPECT_EQ(interrupted.status, 130) << interrupted.err;
    EXPECT_NE(interrupted.err.find("Played "), std::string::npos) << interrupted.err;
}

TEST(VantorCliPlay, AJackServerThatGoesAwayEndsWithStatus1) {
    test::TempDir dir;
    test::JackServer jack;
    if (!jack.available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is missing";
    const CliRun gone = playUntil(dir, "--driver 3", "kill -TERM " + std::to_string(jack.pid()));
    if (gone.err.find("Could not connect to the JACK server") != std::string::npos)
        GTEST_SKIP() << "the server took no client: " << gone.err;
    EXPECT_EQ(gone.status, 1) << gone.err;
    EXPECT_NE(gone.err.find("the JACK server went away"), std::string::npos) << gone.err;
}

} // namespace
} // namespace vantor
