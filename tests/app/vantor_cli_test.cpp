/*
 * Runs the command-line program as a user would, through a shell, and checks its status, its two
 * output streams and the files it leaves. Songs come from the new command or are written straight
 * through the file layer by two helpers, one giving a short song and one a very long one. The
 * short song serves the exact checks of JSON, file size and progress; the long one is there to be
 * stopped in the middle of a render.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "files/song_file.h"
#include "machines/dummy.h"
#include "app/cli_run.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Gives the text expected for a bus list with no machine on it: 255 in each of the MAX_BUSES
// places, with a comma before all but the first.
std::string busJson(const char* name) {
    std::string s = std::string("\"") + name + "\":[";
    for (int b = 0; b < MAX_BUSES; ++b) s += b ? ",255" : "255";
    return s + "]";
}

TEST(VantorCli, NewThenInfoPrintsTheSongAsOneJsonObject) {
    test::TempDir dir;
    const CliRun made = cli(dir, "new '" + dir.file("a.vnt") + "'");
    EXPECT_EQ(made.status, 0) << made.err;
    // The exact size pins the saved form of an empty song, so a change to the format or to the
    // defaults shows up here.
    EXPECT_EQ(test::readFile(dir.file("a.vnt")).size(), 51593u);

    const CliRun info = cli(dir, "info '" + dir.file("a.vnt") + "'");
    EXPECT_EQ(info.status, 0);
    // The tick length follows from the tempo: 44100 * 60 / (125 * 4) = 5292 samples.
    EXPECT_EQ(info.out, "{\"title\":\"Untitled\",\"author\":\"Unnamed\",\"comments\":\"No Comments\",\"bpm\":125,"
                        "\"ticksPerBeat\":4,\"samplesPerTick\":5292,\"tracks\":16,\"playLength\":1,\"playOrder\":[0],"
                        "\"patterns\":[{\"index\":0,\"lines\":64,\"name\":\"Untitled\"}],\"instruments\":[],"
                        "\"machines\":[{\"slot\":0,\"type\":0,\"name\":\"Master\",\"x\":320,\"y\":200,\"pan\":64,"
                        "\"mute\":false,\"bypass\":false,\"inputs\":[],\"outputs\":[]}]," +
                            busJson("generatorBus") + "," + busJson("effectBus") + "}\n");
    EXPECT_EQ(info.err, "") << "the song-loaded box shows only with --verbose";
    // The extra text goes to standard error, so standard output stays one JSON object that another
    // program can read.
    const CliRun verbose = cli(dir, "info --verbose '" + dir.file("a.vnt") + "'");
    EXPECT_EQ(verbose.out, info.out);
    EXPECT_EQ(verbose.err, "Vantor song loaded: 'Untitled'\n\nUnnamed\n\nNo Comments\n");
}

// A short song written through the file layer: a Dummy wired to the Master, an instrument with a
// stereo layer, texts that need escaping, and a first pattern of 4 lines.
std::string writeShortSong(const test::TempDir& dir) {
    test::SongFixture f(22050);
    f.factory = studioMachineFactory();
    Song& s = *f.song;
    // Holds a quote, a backslash, a valid two-byte UTF-8 character, a lone byte 0xE9 and a tab,
    // which the JSON writer has to treat differently.
    std::strcpy(s.title, "say \"hi\"\\ \xC3\xA9 \xE9\t");
    s.resizePattern(0, "Intro", 4, false);
    // Saved for 22050 Hz, which makes a tick 2646 samples. The render test still expects 5292
    // without options, so a render works out the tick for its own rate.
    s.setTempo(125, 4, 22050);
    std::strcpy(s.instruments[2].name, "Pad");
    WaveLayer& w = s.instruments[2].layers[1];
    // The arrays are zeroed, so the layer is silent, and their size has to agree with the length
    // set below.
    w.dataLeft.reset(new int16_t[3]());
    w.dataRight.reset(new int16_t[3]());
    w.length = 3;
    w.stereo = true;
    w.tune = -256;
    // The Master has slot 0, so this machine lands in slot 1, the number the info test expects.
    const int32_t d = s.placeMachine(std::make_unique<Dummy>(s), 5, 6);
    EXPECT_TRUE(s.connect(d, 0));
    s.effectBus[0] = static_cast<uint8_t>(d);
    EXPECT_TRUE(saveSong(s, dir.file("short.vnt")));
    return dir.file("short.vnt");
}

TEST(VantorCli, InfoEscapesTextsAndListsInstrumentsAndWires) {
    test::TempDir dir;
    const CliRun info = cli(dir, "info '" + writeShortSong(dir) + "'");
    ASSERT_EQ(info.status, 0) << info.err;
    // Valid UTF-8 passes through unchanged while the lone byte becomes an escape. Only the layer
    // that has samples is listed. The wire appears at both ends under different slot numbers: 0
    // among the Dummy's outputs, 11 among the Master's inputs.
    for (const char* part : {
             "{\"title\":\"say \\\"hi\\\"\\\\ \xC3\xA9 \\u00e9\\t\",",
             "\"patterns\":[{\"index\":0,\"lines\":4,\"name\":\"Intro\"}]",
             "\"instruments\":[{\"index\":2,\"name\":\"Pad\",\"layers\":[{\"index\":1,\"length\":3,\"stereo\":true,"
             "\"loopType\":0,\"loopStart\":0,\"loopEnd\":0,\"volume\":100,\"tune\":-256}]}]",
             "{\"slot\":1,\"type\":255,\"name\":\"Dummy\",\"x\":5,\"y\":6,\"pan\":64,\"mute\":false,\"bypass\":false,"
             "\"inputs\":[],\"outputs\":[{\"slot\":0,\"destination\":0}]}",
             "\"inputs\":[{\"slot\":11,\"source\":1,\"volume\":1}]",
             "\"effectBus\":[1,255,",
         })
        EXPECT_NE(info.out.find(part), std::string::npos) << part << "\n" << info.out;
}

TEST(VantorCli, RenderRecordsOneTickOfSilenceAndEveryLineWhateverTheBlockSize) {
    test::TempDir dir;
    const std::string song = writeShortSong(dir);
    // A block of 100 frames splits a tick into many parts, and one of 32768 spans more than two
    // ticks of 11520. Options are given both with a space and with an equals sign.
    struct Case {
        const char* options;
        int32_t samplesPerTick;
    } cases[] = {{"", 5292}, {"--rate 22050 --block 100", 2646}, {"--rate=96000 --block=32768", 11520}};
    for (const Case& c : cases) {
        const CliRun run = cli(dir, "render '" + song + "' '" + dir.file("out.wav") + "' --force " + c.options);
        EXPECT_EQ(run.status, 0) << run.err;
        // Four lines and one tick of silence make 5 ticks, at 4 bytes a frame after a 44-byte
        // header. At 5292 samples a tick that is 44 + 105840 = 105884 bytes.
        EXPECT_EQ(test::readFile(dir.file("out.wav")).size(), 44u + 5u * c.samplesPerTick * 4u) << c.options;
        EXPECT_EQ(run.out.rfind("Rendered ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("x real time"), std::string::npos);
    }
}

TEST(VantorCli, FailuresExitNonZeroWithTheirMessagesOnStandardError) {
    test::TempDir dir;
    // Status 1 is a command that failed on its files, 2 a command line that was refused. Several
    // cases name files that do not exist and still expect 2, so the options are judged before a
    // file is opened.
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {"info '" + dir.file("none.vnt") + "'", 1,
         "Error: Error reading file: " + dir.file("none.vnt") + ": No such file or directory\n"},
        {"info '" + dir.path() + "'", 1, "Error: Error reading file: " + dir.path() + ": Is a directory\n"},
        {"render '" + dir.file("none.vnt") + "' '" + dir.file("o.wav") + "'", 1, "Error: Error reading file: "},
        {"new '" + dir.file("no/such/dir.vnt") + "'", 1,
         "Error: Error creating file: " + dir.file("no/such/dir.vnt") + ": No such file or directory\n"},
        {"new '" + dir.file("song.vnt") + "'", 1, "song.vnt exists: give --force to replace it"},
        {"render '" + dir.file("song.vnt") + "' '" + dir.file("song.vnt") + "'", 1, "is the song being rendered"},
        {"render '" + dir.file("song.vnt") + "' '" + dir.file("link.vnt") + "'", 1, "is the song being rendered"},
        {"render '" + dir.file("song.vnt") + "' '" + dir.file("x/../song.vnt") + "'", 1, "is the song being rendered"},
        {"render a.vnt b.wav --rate 12345", 2, "--rate must be"},
        {"render a.vnt b.wav --rate=12345", 2, "--rate must be"},
        {"new a.vnt --force=yes", 2, "option --force takes no value"},
        {"render a.vnt b.wav --block 0", 2, "--block must be"},
        {"render a.vnt", 2, "usage: vantor-cli render"},
        {"info a.vnt --colour", 2, "unknown option --colour"},
        {"bogus", 2, "unknown command"},
        {"", 2, "usage: vantor-cli COMMAND"},
    };
    ASSERT_EQ(cli(dir, "new '" + dir.file("song.vnt") + "'").status, 0);
    // The folder must exist for the path through x/.. to resolve. With the symbolic link it gives
    // the song two more names, so the check that output and song differ cannot just compare texts.
    std::filesystem::create_directory(dir.file("x"));
    std::filesystem::create_symlink("song.vnt", dir.file("link.vnt"));
    const auto song = test::readFile(dir.file("song.vnt"));
    for (const Case& c : cases) {
        const CliRun run = cli(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
    EXPECT_EQ(test::readFile(dir.file("song.vnt")), song) << "no failure touched the song";
    const std::string version = cli(dir, "--version").out;
    EXPECT_EQ(version.rfind("vantor-cli ", 0), 0u);
    // The program name and its space take 11 characters, so index 11 is the first of the version.
    // The size is tested first to keep that index in range.
    EXPECT_TRUE(version.size() > 12 && std::isdigit(static_cast<unsigned char>(version[11]))) << version;
    const CliRun help = cli(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"  new ", "  info ", "  render ", "  play "}) EXPECT_NE(help.out.find(command), std::string::npos);
}

// A long song: 128 positions of 128 lines at 32 BPM, one tick per beat (hours of audio).
std::string writeLongSong(const test::TempDir& dir) {
    // 128 * 128 lines at 32 a minute last 512 minutes, so a render is still far from done when it
    // is stopped.
    test::SongFixture f;
    f.factory = studioMachineFactory();
    Song& s = *f.song;
    s.resizePattern(0, "Long", 128, false);
    s.setTempo(32, 1, 44100);
    s.playLength = 128;
    EXPECT_TRUE(saveSong(s, dir.file("long.vnt")));
    return dir.file("long.vnt");
}

TEST(VantorCli, AnInterruptedOrFailedRenderLeavesTheOldFileAsItWas) {
    test::TempDir dir;
    const std::string song = writeLongSong(dir), out = dir.file("out.wav");
    std::ofstream(out) << "the old render";
    const std::string render = std::string("'") + VANTOR_CLI_PATH + "' render '" + song + "' '" + out + "' --force";
    // The first case sends an interrupt after one second, and timeout passes on the render's own
    // status, 130. In the second the shell ignores the file-size signal, which stays ignored
    // across exec, so the write itself fails with an error the render can report. The subshell
    // keeps the limit away from other commands.
    struct Case {
        const char* name;
        std::string shell;  // runs the render
        int status;
        const char* message;
    } cases[] = {
        {"Ctrl+C", "timeout --preserve-status -s INT 1 " + render, 130, "interrupted: "},
        {"a full disk", "(trap '' XFSZ; ulimit -f 200; exec " + render + ")", 1, "File too large; it was left as it was"},
    };
    for (const Case& c : cases) {
        // The leading version call only completes the command line that cli starts; the status
        // checked is that of the command after it.
        const CliRun run = cli(dir, "--version >/dev/null && " + c.shell);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        const auto kept = test::readFile(out);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old render") << c.name;
        // Counts leftovers by name, since a render that stops early must also remove its
        // unfinished file.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            files += entry.path().filename().string().find("vantor-save") != std::string::npos;
        EXPECT_EQ(files, 0u) << c.name << ": no temporary file is left";
    }
}

TEST(VantorCli, TheProgressBarOnATerminalOnlyMovesForwardAndEndsAtOneHundredOnce) {
    test::TempDir dir;
    const std::string song = writeShortSong(dir);
    // The second set adds loops, a tail and stems, and the percentages must still rise as one run.
    for (const std::string& options : {std::string(), "--loops 3 --tail 1 --format flac --stems '" + dir.file("stems") + "'"}) {
        // `script` gives the render a terminal for its standard error.
        const std::string render = std::string("'") + VANTOR_CLI_PATH + "' render '" + song + "' '" + dir.file("p.wav") +
                                   "' --force " + options;
        // The e flag makes script return the render's own status, which would otherwise be lost.
        const CliRun run = cli(dir, "--version >/dev/null && script -qec \"" + render + "\" /dev/null");
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<int> percents;
        // The percentage follows the bar's closing bracket and a space, so reading starts two
        // characters on; atoi skips padding and stops at the first character that is not a digit.
        for (size_t at = run.out.find("] "); at != std::string::npos; at = run.out.find("] ", at + 2))
            percents.push_back(std::atoi(run.out.c_str() + at + 2));
        ASSERT_FALSE(percents.empty()) << run.out;
        // Strictly greater, so a percentage drawn twice fails as well. With the last one equal to
        // 100, that value can occur only once.
        for (size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]) << run.out;
        EXPECT_EQ(percents.back(), 100) << options;
        EXPECT_NE(run.out.find("Rendered "), std::string::npos) << options;
    }
}

} // namespace
} // namespace vantor
