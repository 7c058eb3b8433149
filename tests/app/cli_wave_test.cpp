/*
 * Drives the command-line program's wave and render commands on a song file in a temporary
 * directory and checks exit status, printed text and the file left on disk. The fixture makes a
 * new song through the program itself; a test then writes sample files, runs a command on them and
 * loads the song into a fresh studio to see what was saved. Failing runs are checked by comparing
 * the song's bytes before and after. The render tests compare whole output files, so they rely on
 * rendering being repeatable down to the byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/cli_run.h"
#include "app/sampler_on_master.h"
#include "app/core/long_lived_objects.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "support/sample_fixtures.h"
#include "files/song_file.h"
#include "files/song_lock.h"

namespace vantor {
namespace {

using test::Bytes;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// command opens it. A file already there is replaced.
void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The text must hold no single quote, since that would end the quoting early.
std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

class CliWave : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can count on the song
    // file being there.
    void SetUp() override {
        song = dir.file("song.vnt");
        ASSERT_EQ(cli(dir, "new " + shellQuoted(song)).status, 0);
    }

    // The song file as the studio reads it back.
    void reload() {
        // A new Studio for each call, so nothing from an earlier load can pass for saved data. The
        // fatal assertion below leaves only this helper: the calling test carries on after it.
        studio = std::make_unique<Studio>(messages);
        ASSERT_TRUE(loadSong(studio->song(), song));
    }

    // Members are destroyed in reverse order, so the studio goes before the messages it was given
    // and before the directory.
    test::TempDir dir;
    std::string song;
    SilentMessages messages;
    std::unique_ptr<Studio> studio;
};

TEST_F(CliWave, LoadsWavAndIffIntoLayerZeroAndSavesTheSong) {
    const std::string wav = dir.file("Kick.WAV"), iff = dir.file("snare.iff");
    // Two channels of 16 bits turn the four values into two frames, (100, -100) and (200, -200),
    // hence the length of 2 and the values read at index 1 below. The one loop runs from 0 to 1.
    writeFile(wav, test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 2, 16)),
                                            test::riffChunk("data", test::samples16({100, -100, 200, -200})),
                                            test::riffChunk("smpl", test::smplBody({{0, 1}}))})));
    writeFile(iff, test::iffFile("8SVX", test::cat({test::iffChunk("NAME", test::text("Snare")),
                                                    test::iffChunk("VHDR", test::vhdrBody(3, 0, 0)),
                                                    test::iffChunk("BODY", {1, 2, 3})})));
    const CliRun first = cli(dir, "wave " + shellQuoted(song) + " 12 " + shellQuoted(wav));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "New wave loaded\n");
    EXPECT_EQ(first.err, "") << "the song-loaded box shows only with --verbose";
    // 253 is the highest instrument number the command takes; 254 is refused in a later test.
    const CliRun second = cli(dir, "wave " + shellQuoted(song) + " 253 " + shellQuoted(iff));
    EXPECT_EQ(second.status, 0) << second.err;

    reload();
    const Song& s = studio->song();
    const WaveLayer& kick = s.instruments[12].layers[0];
    ASSERT_EQ(kick.length, 2u);
    ASSERT_TRUE(kick.stereo);
    EXPECT_EQ(kick.dataLeft[1], 200);
    EXPECT_EQ(kick.dataRight[1], -200);
    EXPECT_EQ(kick.loopType, LOOP_FORWARD);
    EXPECT_EQ(kick.loopEnd, 1u);
    // This file carries no name of its own, so instrument and layer both get the file name with
    // its extension. For the IFF file the NAME chunk names the layer, while the instrument still
    // gets the file name.
    EXPECT_EQ(textOf(s.instruments[12].name), "Kick.WAV");
    EXPECT_EQ(textOf(kick.name), "Kick.WAV");
    const WaveLayer& snare = s.instruments[253].layers[0];
    ASSERT_EQ(snare.length, 3u);
    // The 8-bit value 1 is widened by filling both bytes of the 16-bit sample: 1 * 256 + 1 = 257.
    EXPECT_EQ(snare.dataLeft[0], 257);
    EXPECT_EQ(textOf(snare.name), "Snare");
    EXPECT_EQ(textOf(s.instruments[253].name), "snare.iff");
}

TEST_F(CliWave, SaysWhenASamplePlaysAtAnotherRateThanItWasMadeAt) {
    Bytes fmt = test::fmtBody(1, 1, 16);
    // The rate is stored low byte first from offset 4: 0x56 * 256 + 0x22 = 22016 + 34 = 22050. The
    // two bytes above it stay as fmtBody made them.
    fmt[4] = 0x22;  // 22050 Hz
    fmt[5] = 0x56;
    const std::string wav = dir.file("half.wav");
    writeFile(wav, test::wavFile(test::cat({test::riffChunk("fmt ", fmt), test::riffChunk("data", {1, 2})})));
    const CliRun run = cli(dir, "wave " + shellQuoted(song) + " 3 " + shellQuoted(wav));
    EXPECT_EQ(run.status, 0) << run.err;
    // The differing rate is a notice and not a failure: the wave is loaded, the status is 0 and
    // the line goes to standard output.
    EXPECT_EQ(run.out, "New wave loaded\nsample rate 22050 Hz; it plays at 44100 Hz\n");
}

TEST_F(CliWave, LeavesTheSongAsItWasWhenNothingLoads) {
    const std::string adpcm = dir.file("adpcm.wav"), text = dir.file("notes.txt");
    writeFile(adpcm, test::wavFile(test::cat(
                         {test::riffChunk("fmt ", test::fmtBody(2, 1, 4)), test::riffChunk("data", {1, 2, 3, 4})})));
    // The same kind of rubbish is tried under two extensions: notes.txt is refused for its
    // extension, while notes.wav gets past that check and is refused for its content.
    writeFile(text, {1, 2, 3});
    writeFile(dir.file("notes.wav"), {'h', 'e', 'l', 'l', 'o'});
    Bytes truncated = test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 2, 16)),
                                               test::riffChunk("data", test::samples16({1, 2}))}));
    // The RIFF header takes 12 bytes and the chunk header 8, so a cut at 30 leaves only 10 bytes
    // of the format chunk's body.
    truncated.resize(30);
    writeFile(dir.file("cut.wav"), truncated);
    // A directory whose name ends in .wav passes the extension check, so the refusal has to come
    // from trying to read it.
    std::filesystem::create_directory(dir.file("folder.wav"));
    const auto before = test::readFile(song);
    struct Case {
        std::string arguments;
        int status;
        std::string error;
    };
    // Status 1 stands for a file that could not be used, 2 for a bad argument. The two bad
    // instrument numbers come with a sample that would itself fail with 1, so getting 2 shows that
    // the number is judged first.
    const Case cases[] = {
        {shellQuoted(song) + " 0 " + shellQuoted(adpcm), 1, "Loading Error: "},
        {shellQuoted(song) + " 0 " + shellQuoted(text), 1, "only .wav, .iff, .flac, .aiff, .aif and .ogg files"},
        {shellQuoted(song) + " 0 " + shellQuoted(dir.file("missing.wav")), 1,
         "no wave loaded from " + dir.file("missing.wav") + ": No such file or directory\n"},
        {shellQuoted(song) + " 0 " + shellQuoted(dir.file("folder.wav")), 1, "folder.wav: Is a directory\n"},
        {shellQuoted(song) + " 0 " + shellQuoted(dir.file("notes.wav")), 1, "notes.wav: not a WAV file\n"},
        {shellQuoted(song) + " 0 " + shellQuoted(dir.file("cut.wav")), 1, "The file ends inside its header."},
        {shellQuoted(song) + " 254 " + shellQuoted(adpcm), 2, "INSTRUMENT must be 0..253"},
        {shellQuoted(song) + " x1 " + shellQuoted(adpcm), 2, "INSTRUMENT must be 0..253"},
        {shellQuoted(dir.file("none.vnt")) + " 0 " + shellQuoted(adpcm), 1, "Error"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(dir, "wave " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // One comparison after the loop is enough, because a change made by any of the runs would
    // still be in the file.
    EXPECT_EQ(test::readFile(song), before);
}

// Two runs started together on one song never lose an edit: both samples are kept, or one run
// refuses, saying why. Without the song's lock one sample was lost in about half the rounds.
TEST_F(CliWave, TwoRunsAtOnceOnOneSongKeepBothSamplesOrOneRefuses) {
    const std::string a = dir.file("a.wav"), b = dir.file("b.wav");
    for (const std::string& path : {a, b})
        writeFile(path, test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)),
                                                 test::riffChunk("data", test::samples16({1, 2, 3}))})));
    // Both start at once, each with its own status and messages.
    const std::string xdg = dir.file("xdg");
    // Built by hand for std::system, since both runs must be in the background of one shell. The
    // exports give them private plug-in, settings, cache and data folders.
    const std::string run = std::string("'") + VANTOR_CLI_PATH + "' wave " + shellQuoted(song);
    std::string both = "export LXVST_PATH='" + dir.file("vst") + "'";
    both += " XDG_CONFIG_HOME='" + xdg + "/config' XDG_CACHE_HOME='" + xdg + "/cache'";
    both += " XDG_DATA_HOME='" + xdg + "/data'; ";
    both += run + " 0 " + shellQuoted(a) + " >/dev/null 2>'" + dir.file("e0") + "' & first=$!; ";
    both += run + " 1 " + shellQuoted(b) + " >/dev/null 2>'" + dir.file("e1") + "' & second=$!; ";
    // Waiting on a process id gives that run's own exit status, which is then written to a file.
    // The last command is an echo, so the shell's own status says nothing about the two runs.
    both += "wait $first; echo $? >'" + dir.file("s0") + "'; wait $second; echo $? >'" + dir.file("s1") + "'";
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Every round starts from an empty song; otherwise a sample kept from the round before
        // would hide a lost one.
        ASSERT_EQ(cli(dir, "new --force " + shellQuoted(song)).status, 0);
        ASSERT_EQ(std::system(both.c_str()), 0);
        reload();
        int kept = 0;
        for (int i = 0; i < 2; ++i) {
            // A missing or empty status file leaves -1, which matches neither outcome below and
            // fails the test.
            int status = -1;
            std::ifstream(dir.file(i ? "s1" : "s0")) >> status;
            const auto err = test::readFile(dir.file(i ? "e1" : "e0"));
            const std::string message(err.begin(), err.end());
            // A run that reports success must have its sample in the final file, even if the other
            // run saved after it.
            if (status == 0) {
                EXPECT_EQ(studio->song().instruments[i].layers[0].length, 3u) << "instrument " << i << " was lost";
                ++kept;
            } else {
                EXPECT_EQ(status, 1);
                EXPECT_NE(message.find("is being changed by another command"), std::string::npos) << message;
            }
        }
        // One run may refuse because the other holds the song, but both refusing would mean that
        // nobody got through.
        EXPECT_GE(kept, 1);
    }
}

TEST_F(CliWave, ASongAnotherCommandHoldsIsLeftAsItWas) {
    const std::string wav = dir.file("a.wav");
    writeFile(wav, test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)),
                                            test::riffChunk("data", test::samples16({1, 2, 3}))})));
    const auto before = test::readFile(song);
    // The test process plays the other command here: it takes the lock before starting the run and
    // still holds it while the run is refused.
    SongLock other;
    ASSERT_EQ(other.acquire(song, std::chrono::milliseconds(0)), SongLock::Result::Locked);
    const CliRun run = cli(dir, "wave " + shellQuoted(song) + " 0 " + shellQuoted(wav));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(song + " is being changed by another command: try again once it has finished"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(test::readFile(song), before);
}

TEST_F(CliWave, SamplerSongBuiltFromSamplesRendersTheSameBytesTwice) {
    {
        test::SongFixture f;
        Song& s = withSamplerOnMaster(f);
        s.resizePattern(0, "Beat", 16, false);
        for (int line = 0; line < 16; line += 4) {
            s.cell(0, line, 0) = {uint8_t(40 + line), 0, 0, 0, 0};
            s.cell(0, line + 2, 1) = {uint8_t(60 - line), 1, 0, 0, 0};
        }
        ASSERT_TRUE(saveSong(s, song));
    }
    std::vector<int16_t> saw;
    // The ramp goes from -30000 to 199 * 300 - 30000 = 29700, within 16 bits, and repeats 20 times
    // in 4000 samples.
    for (int i = 0; i < 4000; ++i) saw.push_back(int16_t((i % 200) * 300 - 30000));
    const std::string wav = dir.file("saw.wav"), iff = dir.file("blip.iff");
    writeFile(wav, test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)),
                                            test::riffChunk("data", test::samples16(saw))})));
    writeFile(iff, test::iffFile("8SVX", test::cat({test::iffChunk("VHDR", test::vhdrBody(2000, 0, 0)),
                                                    test::iffChunk("BODY", test::repeatByte(0x50, 2000))})));
    ASSERT_EQ(cli(dir, "wave " + shellQuoted(song) + " 0 " + shellQuoted(wav)).status, 0);
    ASSERT_EQ(cli(dir, "wave " + shellQuoted(song) + " 1 " + shellQuoted(iff)).status, 0);

    const std::string first = dir.file("first.wav"), second = dir.file("second.wav");
    ASSERT_EQ(cli(dir, "render " + shellQuoted(song) + " " + shellQuoted(first)).status, 0);
    ASSERT_EQ(cli(dir, "render " + shellQuoted(song) + " " + shellQuoted(second)).status, 0);
    const auto a = test::readFile(first), b = test::readFile(second);
    // Fatal, because the search for sound below starts 44 bytes in, past the WAV header.
    ASSERT_GT(a.size(), 44u);
    EXPECT_TRUE(a == b);
    // Two silent files would be equal too, so at least one sample byte must differ from zero.
    EXPECT_TRUE(std::any_of(a.begin() + 44, a.end(), [](uint8_t x) { return x != 0; }));
}

// The render builds the filter table only when the song needs it, after loading: a song with filtered
// and unfiltered instruments renders the bytes the studio records of it.
TEST_F(CliWave, RenderOfFilteredInstrumentsIsWhatTheStudioRecords) {
    {
        test::SongFixture f;
        Song& s = withSamplerOnMaster(f);
        s.resizePattern(0, "Filters", 8, false);
        // The unfiltered instrument sits between two filtered ones, so one song takes both paths.
        const int32_t types[] = {FILTER_LOWPASS, FILTER_NONE, FILTER_BANDPASS};
        for (int i = 0; i < 3; ++i) {
            Instrument& ins = s.instruments[i];
            ins.filterType = types[i];
            ins.cutoff = 30 + 20 * i;
            ins.resonance = 90;
            WaveLayer& w = ins.layers[0];
            w.length = 3000;
            w.dataLeft.reset(new int16_t[3000]);
            // The step of 7, 8 or 9 gives each instrument its own pitch. The peak is 399 * 150 -
            // 30000 = 29850, which still fits 16 bits.
            for (int k = 0; k < 3000; ++k) w.dataLeft[k] = int16_t((k * (7 + i)) % 400 * 150 - 30000);
            w.loopType = LOOP_FORWARD;
            w.loopEnd = 3000;
            s.cell(0, 2 * i, i) = {uint8_t(40 + 5 * i), uint8_t(i), 0, 0, 0};
        }
        ASSERT_TRUE(saveSong(s, song));
    }
    const std::string rendered = dir.file("rendered.wav"), recorded = dir.file("recorded.wav");
    ASSERT_EQ(cli(dir, "render " + shellQuoted(song) + " " + shellQuoted(rendered)).status, 0);
    reload();
    Player& player = studio->player();
    player.start(0);
    ASSERT_TRUE(player.startRecording(recorded, WavRecorder::WriteMode::ReplaceAtClose, WavRecorder::Pace::Offline));
    // The limit of 1000 blocks, 2048000 frames, ends the test even if the player never clears its
    // recording flag.
    for (int i = 0; i < 1000 && player.recording; ++i) player.render(2048);
    // The recording must be stopped before the file is read for the comparison.
    player.stopRecording();
    player.stop();
    const auto a = test::readFile(rendered), b = test::readFile(recorded);
    ASSERT_GT(a.size(), 44u);
    EXPECT_TRUE(a == b);
}

} // namespace
} // namespace vantor
