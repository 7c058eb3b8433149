// vantor-cli's commands that change a song: pattern, set, param, wire, unwire and remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/cli_song_script.h"
#include "files/song_lock.h"

namespace vantor {
namespace {

// Runs the built command-line program on a song file and checks its exit status, its output, the
// bytes of the file and the sound it renders. The fixture makes a new song in a temporary
// directory before each test, and the tests then build on it command by command, so slot numbers
// and pattern numbers depend on the calls made before. Accepted changes are read back with a
// further command, while most refused ones go through a helper that compares the file with a copy
// taken beforehand. In these checks status 2 goes with arguments that are malformed or out of
// range, and status 1 with requests that this song or text cannot meet.
constexpr int32_t TICK = 5292;  // frames of a line at 125 BPM, 4 ticks per beat, 44100 Hz

class CliSongEdit : public ::testing::Test {
protected:
    // Slot 0, the Master, is there from the start, so the first machine a test adds lands in slot
    // 1.
    void SetUp() override { cliOk(dir, "new " + shellArg(song)); }
    CliRun run(const std::string& arguments, const std::string& vst = {}) { return cli(dir, arguments, vst); }
    // The options are joined straight onto the quoted song path, so they must begin with a space,
    // as in " --parameters".
    std::string info(const std::string& options = {}, const std::string& vst = {}) {
        return cliOk(dir, "info " + shellArg(song) + options, vst).out;
    }
    // The arguments go to the shell as written, so a value holding spaces or line breaks needs its
    // own quotes. The message may be any part of what the command prints to stderr.
    struct Refusal {
        std::string arguments;
        int status;
        std::string message;
    };
    // Each `command SONG arguments` ends with its status and message and leaves the song file as it was.
    void expectRefused(const std::string& command, const std::vector<Refusal>& refusals, const std::string& vst = {}) {
        // One copy serves the whole list: since no refusal may alter the song, the file must still
        // equal it after the last one. A failed expectation doesn't stop the loop, so the command
        // and arguments are printed to tell which entry broke.
        const std::vector<uint8_t> before = test::readFile(song);
        for (const Refusal& r : refusals) {
            const CliRun refused = run(command + " " + shellArg(song) + " " + r.arguments, vst);
            EXPECT_EQ(refused.status, r.status) << command << " " << r.arguments;
            EXPECT_NE(refused.err.find(r.message), std::string::npos) << command << " " << r.arguments << ": " << refused.err;
            EXPECT_EQ(test::readFile(song), before) << command << " " << r.arguments;
        }
    }

    test::TempDir dir;
    // Must stay below dir, because members are initialised in the order they are declared and this
    // path is built from it.
    std::string song = dir.file("s.vnt");
};

TEST_F(CliSongEdit, ASongMadeOnlyWithTheCommandLineRendersTheNotesItWasGiven) {
    const std::string wav = dir.file("level.wav");
    writeLevelWav(wav, 16000, 1000, false);
    cliOk(dir, "wave " + shellArg(song) + " 0 " + shellArg(wav));
    cliOk(dir, "add " + shellArg(song) + " builtin Sampler");  // slot 1, generator bus 0
    cliOk(dir, "add " + shellArg(song) + " builtin Gainer");   // slot 2, wired to the Master
    // Adding the Sampler wired it to the Master. That wire has to go, or the direct sound would
    // bypass the Gainer and the peak would not double when the Gainer's level does.
    cliOk(dir, "unwire " + shellArg(song) + " 1 0");
    cliOk(dir, "wire " + shellArg(song) + " 1 2 --volume 1");
    cliOk(dir, "param " + shellArg(song) + " 2 0 128");  // the Gainer at half
    const std::string text = dir.file("p.txt");
    writeText(text, "0 | C-4 00 00 00 00\n1\n2\n3\n4 | --- .. .. 00 00 | C-4 00 00 00 00\n5\n6\n7\n");
    EXPECT_EQ(cliOk(dir, "pattern " + shellArg(song) + " 0 --set " + shellArg(text)).out, "Pattern 0: 8 lines\n");
    // Playing the 8-line pattern twice gives the 16 lines that the length check below counts on.
    cliOk(dir, "set " + shellArg(song) + " sequence 0 0");

    const std::string out = dir.file("out.wav");
    cliOk(dir, "render " + shellArg(song) + " " + shellArg(out) + " --format wav32f");
    const SoundRead r = readSound(out);
    // One tick of lead-in and 16 lines make 17 * 5292 = 89964 frames. An unreadable file comes
    // back with -1 frames and no samples, so the test has to stop here before it indexes into
    // them.
    ASSERT_EQ(r.frames, (1 + 16) * TICK);
    // Takes a range in frames, from included and to excluded. The samples are read as interleaved
    // stereo, so frame n begins at index 2n.
    const auto peak = [&](int64_t from, int64_t to) {
        float p = 0.0f;
        for (int64_t i = 2 * from; i < 2 * to; ++i) p = std::max(p, std::fabs(r.samples[size_t(i)]));
        return p;
    };
    // The notes at lines 0 and 4 of both passes, and silence between them.
    for (const int32_t line : {0, 4, 8, 12}) {
        const int64_t start = (1 + line) * int64_t(TICK);
        EXPECT_GT(peak(start, start + 900), 0.05f) << "line " << line;
        EXPECT_EQ(peak(start + 1100, start + 4 * TICK), 0.0f) << "after line " << line;
    }
    EXPECT_EQ(peak(0, TICK), 0.0f) << "one tick of silence first";
    // Covers the line of the first note. The second render is measured over the same frames, where
    // a level of 256 against 128 must give twice the peak.
    const float half = peak(TICK, 2 * TICK);
    cliOk(dir, "param " + shellArg(song) + " 2 0 256");
    // The first render already wrote out.wav, hence --force.
    cliOk(dir, "render " + shellArg(song) + " " + shellArg(out) + " --format wav32f --force");
    const SoundRead full = readSound(out);
    float fullPeak = 0.0f;
    for (int64_t i = 2 * TICK; i < 4 * TICK; ++i) fullPeak = std::max(fullPeak, std::fabs(full.samples[size_t(i)]));
    EXPECT_NEAR(fullPeak, 2 * half, 1e-4f);
}

TEST_F(CliSongEdit, PrintThenSetLeavesTheFileAsItWasAndADamagedTextLeavesTheSong) {
    const std::string text = dir.file("p.txt");
    writeText(text, "0 | C#3 01 02 0C 40 | twk 03 00 12 34\n1 | off .. .. 00 00 | ?7B .. 05 FF 10\n2\n");
    // The text has three lines and --lines asks for six, so the pattern is filled up with empty
    // lines and the printout below must have six.
    cliOk(dir, "pattern " + shellArg(song) + " 0 --set " + shellArg(text) + " --lines 6");
    const std::vector<uint8_t> saved = test::readFile(song);
    const CliRun printed = cliOk(dir, "pattern " + shellArg(song) + " 0");
    EXPECT_EQ(printed.out.substr(0, 40), "  0 | C#3 01 02 0C 40 | twk 03 00 12 34 ");
    EXPECT_EQ(std::count(printed.out.begin(), printed.out.end(), '\n'), 6);
    // Feeds the command its own printout. The bytes can match only if the printed form keeps each
    // note, special note, command and value, and if the six printed lines give back the length
    // without --lines.
    writeText(text, printed.out);
    cliOk(dir, "pattern " + shellArg(song) + " 0 --set " + shellArg(text));
    EXPECT_EQ(test::readFile(song), saved);

    // In the first text the bad field 0X starts at column 15 of the second line. Lines and columns
    // of the message count from 1, although that pattern line is numbered 1 from 0.
    const struct {
        std::string text;
        std::string options;
        std::string message;
    } refusals[] = {
        {"0 | C-4 01 00 00 00\n1 | C-4 01 00 0X 00\n", "", "p.txt: line 2, column 15: expected the command"},
        {"0\n1\n2\n", "--lines 2", "holds 3 lines, more than --lines 2"},
        {"", "", "holds no lines"},
        {"0\n", "", "put pattern 1 in the sequence first"},
    };
    for (const auto& r : refusals) {
        writeText(text, r.text);
        // The pattern to write is picked by the expected message: the entry that mentions pattern
        // 1 aims at that pattern, which the new song's sequence doesn't name, and the others aim
        // at pattern 0.
        const int32_t pattern = r.message.find("pattern 1") != std::string::npos ? 1 : 0;
        const CliRun refused =
            run("pattern " + shellArg(song) + " " + std::to_string(pattern) + " --set " + shellArg(text) + " " + r.options);
        EXPECT_EQ(refused.status, 1) << r.text;
        EXPECT_NE(refused.err.find(r.message), std::string::npos) << refused.err;
        EXPECT_EQ(test::readFile(song), saved) << r.text;
    }
    writeText(text, "0 | C-4 01 00 00 00\n");
    // A dash makes the command read the text from standard input. The redirection works because
    // the helper hands the whole line to a shell.
    const CliRun piped = run("pattern " + shellArg(song) + " 0 --set - < " + shellArg(text));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(cliOk(dir, "pattern " + shellArg(song) + " 0").out.substr(0, 22), "  0 | C-4 01 00 00 00 ");
}

TEST_F(CliSongEdit, SetChangesEveryFieldWithinItsLimits) {
    // The entries run in order on one song and lean on each other. At 999 BPM, 32 ticks per beat
    // give 44100 * 60 / (999 * 32) = 82.77, cut to 82 samples. The sequence 0 2 1 brings in
    // patterns 1 and 2, which the name and length entries after it need. The title is left
    // unquoted, so it arrives as two words and must be joined again.
    const struct {
        std::string arguments;
        std::string infoPart;
    } changes[] = {
        {"title My Song", "\"title\":\"My Song\""},
        {"author " + std::string(32, 'a'), "\"author\":\"" + std::string(32, 'a') + "\""},
        {"comments 'two\nlines'", "\"comments\":\"two\\nlines\""},
        {"bpm 999", "\"bpm\":999"},
        {"ticks-per-beat 32", "\"ticksPerBeat\":32,\"samplesPerTick\":82"},
        {"bpm 33", "\"bpm\":33"},
        {"tracks 32", "\"tracks\":32"},
        {"sequence 0 2 1", "\"playLength\":3,\"playOrder\":[0,2,1]"},
        {"pattern-name 2 Chorus", "{\"index\":2,\"lines\":64,\"name\":\"Chorus\"}"},
        {"pattern-lines 1 128", "{\"index\":1,\"lines\":128,"},
        {"pattern-lines 1 1", "{\"index\":1,\"lines\":1,"},
        {"sequence 1", "\"playLength\":1,\"playOrder\":[1]"},
    };
    for (const auto& c : changes) {
        const CliRun set = run("set " + shellArg(song) + " " + c.arguments);
        EXPECT_EQ(set.status, 0) << c.arguments << ": " << set.err;
        EXPECT_NE(info().find(c.infoPart), std::string::npos) << c.arguments << "\n" << info();
    }
    EXPECT_NE(info().find("{\"index\":2,\"lines\":64,\"name\":\"Chorus\"}"), std::string::npos)
        << "a shorter sequence keeps the patterns its later entries name";

    // Relies on the state left by the loop above: the song has patterns 0 to 2, so pattern 5 is a
    // valid number that this song lacks (status 1), while 128 is no pattern number at all (status
    // 2).
    expectRefused("set", {
        {"bpm 32", 2, "bpm must be 33..999"},
        {"bpm 1000", 2, "bpm must be 33..999"},
        {"bpm fast", 2, "bpm must be 33..999"},
        {"ticks-per-beat 0", 2, "ticks-per-beat must be 1..32"},
        {"tracks 3", 2, "tracks must be 4..32"},
        {"tracks 33", 2, "tracks must be 4..32"},
        {"title " + std::string(33, 't'), 2, "title holds at most 32 bytes"},
        {"comments " + std::string(129, 'c'), 2, "comments holds at most 128 bytes"},
        {"sequence 0 128", 2, "a pattern in the sequence must be 0..127"},
        {"pattern-name 1 " + std::string(32, 'n'), 2, "at most 31 bytes"},
        {"pattern-lines 1 0", 2, "the lines of a pattern must be 1..128"},
        {"pattern-lines 128 4", 2, "a pattern is numbered 0..127"},
        {"pattern-lines 5 4", 1, "the song file keeps patterns 0..2"},
        {"speed 3", 2, "unknown field \"speed\""},
    });
}

TEST_F(CliSongEdit, ParamListsAndSetsTheParametersOfEveryKindOfMachine) {
    // Handed to every command of this test, since the song soon holds a VST machine that must be
    // found on each load.
    const std::string vst = VANTOR_TEST_VST_DIR;
    cliOk(dir, "add " + shellArg(song) + " builtin 'Ruviv Delay'", vst);  // slot 1
    cliOk(dir, "add " + shellArg(song) + " native Ember", vst);           // slot 2
    cliOk(dir, "add " + shellArg(song) + " vst " + shellArg(vst + "/vst_gain.so"), vst);  // slot 3
    cliOk(dir, "add " + shellArg(song) + " builtin Sampler", vst);                      // slot 4
    cliOk(dir, "add " + shellArg(song) + " builtin Gainer", vst);                       // slot 5
    cliOk(dir, "unwire " + shellArg(song) + " 2 0", vst);
    cliOk(dir, "wire " + shellArg(song) + " 2 3 --volume 0.7", vst);  // native into VST

    // Columns are index, name, value, display text and range, split by tabs. The delay time is
    // shown in samples and in milliseconds: 11050 / 44100 * 1000 = 250.57.
    const CliRun listed = cliOk(dir, "param " + shellArg(song) + " 1", vst);
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n') + 1), "0\tTime(1)\t11050\t11050, 250.57\t1..65535\n");
    // A parameter is chosen by index or by part of its name, whatever the case. Values are held to
    // the range, so -300 becomes -256, and whole-number parameters round, so 99.6 becomes 100. The
    // Gainer shows 32 of 256 as 12.50%. The VST lines end at the tab after the value, which leaves
    // the plug-in's own text unchecked.
    const struct {
        std::string arguments;
        std::string line;
    } sets[] = {
        {"0 0 300", "0\tLevel\t256\t0.0 dB\t0..256\n"},  // the Master, held to its range
        {"1 wet -300", "5\tWet(6)\t-256\t-100.0%\t-256..256\n"},
        {"1 'time(3)' 99.6", "2\tTime(3)\t100\t100, 2.27\t1..65535\n"},
        {"4 'sample interpolation method' 2", "1\tSample Interpolation Method\t2\tSpline [Higher Quality]\t0..2\n"},
        {"5 0 32", "0\tLevel\t32\t12.50%\t0..1024\n"},  // a vertical slider counts up from its bottom
        {"2 'osc 2 detune' -150", "3\tOsc 2 detune\t-100\t-100 cents\t-100..100\n"},
        {"3 0 0.7", "0\tGain\t0.7\t"},
        {"3 0 1.5", "0\tGain\t1\t"},
    };
    for (const auto& s : sets) {
        const CliRun set = run("param " + shellArg(song) + " " + s.arguments, vst);
        EXPECT_EQ(set.status, 0) << s.arguments << ": " << set.err;
        EXPECT_EQ(set.out.substr(0, s.line.size()), s.line) << s.arguments;
    }
    const std::string all = info(" --parameters", vst);
    for (const char* part : {
             "{\"index\":5,\"name\":\"Wet(6)\",\"value\":-256,\"text\":\"-100.0%\",\"minimum\":-256,\"maximum\":256}",
             "{\"index\":0,\"name\":\"Gain\",\"value\":1,",
             "\"inputs\":[{\"slot\":11,\"source\":2,\"volume\":0.7}]",  // a VST wire in the others' gain terms
         })
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    EXPECT_EQ(info({}, vst).find("\"parameters\""), std::string::npos);

    // The name "time" fits both Time(1) and Time(3), so it is refused rather than resolved to the
    // first. A slot alone lists the parameters and slot, parameter and value set one; two
    // arguments fit neither form.
    expectRefused("param", {
        {"1 time 5", 1, "\"time\" names more than one parameter"},
        {"1 speed 5", 1, "no parameter \"speed\""},
        {"1 6 5", 1, "parameters 0..5, not 6"},
        {"1 0 fast", 2, "VALUE must be a number"},
        {"9 0 1", 1, "slot 9 holds no machine"},
        {"128", 2, "SLOT must be a machine slot 0..127"},
        {"1 0", 2, "usage: vantor-cli param"},
    }, vst);
}

TEST_F(CliSongEdit, WiresFollowTheMachineViewsRulesAndRemoveTakesTheMachinesWiresAndBus) {
    cliOk(dir, "add " + shellArg(song) + " builtin Sampler");  // slot 1
    cliOk(dir, "add " + shellArg(song) + " builtin Gainer");   // slot 2
    cliOk(dir, "add " + shellArg(song) + " builtin Flanger");  // slot 3
    // All three machines were wired to the Master when added, which is why wiring 2 to 0 again
    // without a volume is refused.
    expectRefused("wire", {
        {"0 2", 1, "Error!: Machine connection failed!"},  // the Master feeds nothing
        {"2 1", 1, "Error!: Machine connection failed!"},  // into a generator
        {"2 2", 1, "Error!: Machine connection failed!"},
        {"2 0", 1, "slot 2 is already wired to slot 0"},
        {"1 2 --volume 1.5", 2, "--volume must be a gain 0..1"},
        {"1 7", 1, "slot 7 holds no machine"},
    });
    expectRefused("unwire", {{"1 2", 1, "no wire leads from slot 1 to slot 2"}});
    expectRefused("remove", {
        {"0", 1, "the Master (slot 0) cannot be removed"},
        {"9", 1, "slot 9 holds no machine"},
    });
    cliOk(dir, "wire " + shellArg(song) + " 2 3");
    EXPECT_NE(info().find("\"inputs\":[{\"slot\":11,\"source\":2,\"volume\":1}]"), std::string::npos);
    // Input 9 in the next check is the Flanger's wire at the Master, the third one made there.
    cliOk(dir, "wire " + shellArg(song) + " 3 0 --volume 0.25");  // an existing wire takes the volume
    EXPECT_NE(info().find("{\"slot\":9,\"source\":3,\"volume\":0.25}"), std::string::npos) << info();
    cliOk(dir, "unwire " + shellArg(song) + " 2 3");
    EXPECT_EQ(info().find("\"source\":2,\"volume\":1}]},{\"slot\":3"), std::string::npos);

    EXPECT_EQ(cliOk(dir, "remove " + shellArg(song) + " 3").out, "Removed \"Flanger\" from slot 3\n");
    const std::string after = info();
    EXPECT_EQ(after.find("\"slot\":3,"), std::string::npos) << after;
    EXPECT_EQ(after.find("\"source\":3"), std::string::npos) << after;
    // The Gainer in slot 2 keeps the first entry, and the second, which was the Flanger's, must
    // read 255 again.
    EXPECT_NE(after.find("\"effectBus\":[2,255,"), std::string::npos) << "the Flanger's bus entry is free";
}

// These commands wait for the song's lock as wave and add do: a song another command holds is left as it was.
TEST_F(CliSongEdit, ASongAnotherCommandHoldsIsLeftAsItWas) {
    const auto before = test::readFile(song);
    SongLock other;
    // The lock is taken in the test's own process and kept in a local variable while the command
    // runs as another process. Without the assertion, a lock that was never gained would make the
    // refusal below fail for a misleading reason.
    ASSERT_EQ(other.acquire(song, std::chrono::milliseconds(0)), SongLock::Result::Locked);
    const CliRun refused = run("set " + shellArg(song) + " bpm 140");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(song + " is being changed by another command"), std::string::npos) << refused.err;
    EXPECT_EQ(test::readFile(song), before);
}

} // namespace
} // namespace vantor
