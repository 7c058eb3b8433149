#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/core/studio.h"
#include "files/song_file.h"
#include "machines/dummy.h"
#include "app/cli_run.h"
#include "support/test_song.h"

namespace vantor {
namespace {

std::string busJson(const char* name) {
    std::string s = std::string("\"") + name + "\":[";
    for (int b = 0; b < MAX_BUSES; ++b) s += b ? ",255" : "255";
    return s + "]";
}

TEST(VantorCli, NewThenInfoPrintsTheSongAsOneJsonObject) {
    test::TempDir dir;
    const CliRun made = cli(dir, "new '" + dir.file("a.vnt") + "'");
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(test::readFile(dir.file("a.vnt")).size(), 51593u);

    const CliRun info = cli(dir, "info '" + dir.file("a.vnt") + "'");
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out, "{\"title\":\"Untitled\",\"author\":\"Unnamed\",\"comments\":\"No Comments\",\"bpm\":125,"
                        "\"ticksPerBeat\":4,\"samplesPerTick\":5292,\"tracks\":16,\"playLength\":1,\"playOrder\":[0],"
                        "\"patterns\":[{\"index\":0,\"lines\":64,\"name\":\"Untitled\"}],\"instruments\":[],"
                        "\"machines\":[{\"slot\":0,\"type\":0,\"name\":\"Master\",\"x\":320,\"y\":200,\"pan\":64,"
                        "\"mute\":false,\"bypass\":false,\"inputs\":[],\"outputs\":[]}]," +
                            busJson("generatorBus") + "," + busJson("effectBus") + "}\n");
    EXPECT_EQ(info.err, "Vantor song loaded: 'Untitled'\n\nUnnamed\n\nNo Comments\n");
}

// A short song written through the file layer: a Dummy wired to the Master, an instrument with a
// stereo layer, texts that need escaping, and a first pattern of 4 lines.
std::string writeShortSong(const test::TempDir& dir) {
    test::SongFixture f(22050);
    f.factory = studioMachineFactory();
    Song& s = *f.song;
    std::strcpy(s.title, "say \"hi\"\\ \xC3\xA9 \xE9\t");
    s.resizePattern(0, "Intro", 4, false);
    s.setTempo(125, 4, 22050);
    std::strcpy(s.instruments[2].name, "Pad");
    WaveLayer& w = s.instruments[2].layers[1];
    w.dataLeft.reset(new int16_t[3]());
    w.dataRight.reset(new int16_t[3]());
    w.length = 3;
    w.stereo = true;
    w.tune = -256;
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
    struct Case {
        const char* options;
        int32_t samplesPerTick;
    } cases[] = {{"", 5292}, {"--rate 22050 --block 100", 2646}, {"--rate 96000 --block 32768", 11520}};
    for (const Case& c : cases) {
        const CliRun run = cli(dir, "render '" + song + "' '" + dir.file("out.wav") + "' " + c.options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(test::readFile(dir.file("out.wav")).size(), 44u + 5u * c.samplesPerTick * 4u) << c.options;
        EXPECT_EQ(run.out.rfind("Rendered ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("x real time"), std::string::npos);
    }
}

TEST(VantorCli, FailuresExitNonZeroWithTheirMessagesOnStandardError) {
    test::TempDir dir;
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    } cases[] = {
        {"info '" + dir.file("none.vnt") + "'", 1, "Error: Error reading file\n"},
        {"render '" + dir.file("none.vnt") + "' '" + dir.file("o.wav") + "'", 1, "Error: Error reading file\n"},
        {"new '" + dir.file("no/such/dir.vnt") + "'", 1, "Error: Error creating file\n"},
        {"render a.vnt b.wav --rate 12345", 2, "--rate must be"},
        {"render a.vnt b.wav --block 0", 2, "--block must be"},
        {"render a.vnt", 2, "usage: vantor-cli render"},
        {"info a.vnt --colour", 2, "unknown option --colour"},
        {"bogus", 2, "unknown command"},
        {"", 2, "usage: vantor-cli COMMAND"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
    const CliRun help = cli(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"  new ", "  info ", "  render ", "  play "}) EXPECT_NE(help.out.find(command), std::string::npos);
}

} // namespace
} // namespace vantor
