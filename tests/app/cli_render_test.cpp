// vantor-cli render as delivered: formats, parts of the sequence, loops, tails and stems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/cli_song_script.h"
#include "app/core/long_lived_objects.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "files/song_file.h"

namespace vantor {
namespace {

// Must agree with the --rate that render() passes, since expected lengths are computed from it.
constexpr int32_t RATE = 22050;
// 22050 * 60 / 125 beats per minute / 4 lines per beat = 2646, a whole number, so lengths in lines
// convert to frames without rounding.
constexpr int64_t TICK = 2646;  // frames of a line at 125 BPM, 4 ticks per beat, 22050 Hz

// Patterns of 4, 2 and 3 lines in the sequence 0 1 2. Sampler 1 holds a looping note from the first
// line on; Sampler 2, through a Gainer at half, plays a short note on the first line of each pattern.
class CliRender : public ::testing::Test {
protected:
    // Builds the song with the tool itself, one command after another. The order counts: slots and
    // generator buses are given out as machines are added, and the wiring and the patterns refer
    // to them by number.
    void SetUp() override {
        const std::string s = shellArg(song);
        cliOk(dir, "new " + s);
        writeLevelWav(dir.file("loop.wav"), 8000, 500, true);
        writeLevelWav(dir.file("short.wav"), -12000, 300, false);
        cliOk(dir, "wave " + s + " 0 " + shellArg(dir.file("loop.wav")));
        cliOk(dir, "wave " + s + " 1 " + shellArg(dir.file("short.wav")));
        cliOk(dir, "add " + s + " builtin Sampler");  // slot 1, generator bus 0
        cliOk(dir, "add " + s + " builtin Sampler");  // slot 2, generator bus 1
        cliOk(dir, "add " + s + " builtin Gainer");   // slot 3
        // Adding a machine wires it to the Master by itself. Without this step Sampler 2 would
        // reach the mix twice, directly and through the Gainer.
        cliOk(dir, "unwire " + s + " 2 0");
        cliOk(dir, "wire " + s + " 2 3 --volume 0.5");
        cliOk(dir, "wire " + s + " 1 0 --volume 0.75");
        cliOk(dir, "param " + s + " 0 0 200");  // the Master's level
        cliOk(dir, "set " + s + " sequence 0 1 2");
        // Each text line is a row number followed by its tracks, and the bare numbers are empty
        // rows that give the pattern its length. The held note stands on the first track of
        // pattern 0 and nothing replaces it later, so it sounds on through patterns 1 and 2.
        const char* texts[3] = {"0 | C-4 00 00 00 00 | C-4 01 01 00 00\n1\n2\n3\n", "0 | --- .. .. 00 00 | C-5 01 01 00 00\n1\n",
                                "0 | --- .. .. 00 00 | G-4 01 01 00 00\n1\n2\n"};
        for (int p = 0; p < 3; ++p) {
            writeText(dir.file("p.txt"), texts[p]);
            cliOk(dir, "pattern " + s + " " + std::to_string(p) + " --set " + shellArg(dir.file("p.txt")));
        }
    }
    // Passes --force because the tests write to the same file name again and again. A test of the
    // refusal to overwrite has to call cli() directly.
    CliRun render(const std::string& out, const std::string& options) {
        return cli(dir, "render " + shellArg(song) + " " + shellArg(dir.file(out)) + " --rate 22050 --force " + options);
    }

    test::TempDir dir;
    // Initialised from dir, which therefore has to be declared first.
    std::string song = dir.file("s.vnt");
};

TEST_F(CliRender, PartsLoopsAndTailsAreExactInFrames) {
    // Every length is one silent line of lead-in plus the lines played, times 2646. The whole song
    // gives (1 + 9) * 2646 = 26460 frames; position 1 has two lines, so three loops of it give 1 +
    // 6. A tail adds seconds times the rate, rounded down: 2.25 s is 49612 frames.
    const struct {
        std::string options;
        int64_t frames;
    } cases[] = {
        {"", (1 + 9) * TICK},
        {"--from 1 --to 2", (1 + 5) * TICK},
        {"--from 1 --to 1 --loops 3", (1 + 6) * TICK},
        {"--to 0 --loops 2", (1 + 8) * TICK},
        {"--from 2", (1 + 3) * TICK},
        {"--tail 0.5", (1 + 9) * TICK + RATE / 2},  // the looping note never falls silent
        {"--to 0 --tail 2.25 --format flac", (1 + 4) * TICK + RATE * 9 / 4},
        {"--from 1 --to 1 --tail 2", (1 + 2) * TICK},  // no note sounds past the end
    };
    for (const auto& c : cases) {
        const CliRun run = render("out.wav", c.options);
        ASSERT_EQ(run.status, 0) << c.options << ": " << run.err;
        // One case writes FLAC data into out.wav: --format wins over the file's ending, and the
        // sound is read back whatever the name says.
        EXPECT_EQ(readSound(dir.file("out.wav")).frames, c.frames) << c.options;
        EXPECT_EQ(run.out.rfind("Rendered ", 0), 0u) << run.out;
    }
    // Without the looping note the song ends in silence, and the tail stops where it began.
    cliOk(dir, "remove " + shellArg(song) + " 1");
    ASSERT_EQ(render("quiet.wav", "").status, 0);
    ASSERT_EQ(render("tail.wav", "--tail 5").status, 0);
    EXPECT_EQ(readSound(dir.file("tail.wav")).frames, (1 + 9) * TICK);
    // A tail of up to 5 s must add nothing once the song is silent, so both files are identical to
    // the byte.
    EXPECT_EQ(test::readFile(dir.file("tail.wav")), test::readFile(dir.file("quiet.wav")));

    // All of these are command-line errors with status 2. In the first, --to was not given and
    // defaults to the last position, which is why the message shows "--to 2".
    const struct {
        std::string options;
        std::string message;
    } refusals[] = {
        {"--from 3", "the sequence has positions 0..2; --from 3 --to 2 is not a part of it"},
        {"--from 2 --to 1", "--from 2 --to 1 is not a part of it"},
        {"--loops 0", "--loops must be 1..1000"},
        {"--tail -1", "--tail must be 0..600 seconds"},
        {"--format mp3", "--format must be wav16, wav24, wav32f, flac or ogg"},
    };
    for (const auto& r : refusals) {
        const CliRun run = render("refused.wav", r.options);
        EXPECT_EQ(run.status, 2) << r.options;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << r.options << ": " << run.err;
        // The options are refused before any output appears under the target name.
        EXPECT_FALSE(std::filesystem::exists(dir.file("refused.wav")));
    }
}

TEST_F(CliRender, EveryFormatReadsBackAtItsRateChannelsAndLength) {
    // The float render serves as the reference for the others, as it is not rounded to integer
    // steps.
    ASSERT_EQ(render("ref.wav", "--format wav32f").status, 0);
    const SoundRead reference = readSound(dir.file("ref.wav"));
    ASSERT_EQ(reference.frames, (1 + 9) * TICK);
    const struct {
        const char* file;
        const char* options;
        // One step of the 16-bit scale, or one and a half of the 24-bit scale, which FLAC is held
        // to as well. Ogg is lossy, so its samples cannot be compared one by one.
        float tolerance;  // beside the float render; 0: only the shape is compared
    } cases[] = {
        {"a.wav", "", 1.0f / 32768},
        {"b.wav", "--format wav16", 1.0f / 32768},
        {"c.wav", "--format wav24", 1.0f / 8388608 * 1.5f},
        {"d.flac", "", 1.0f / 8388608 * 1.5f},
        {"e.bin", "--format flac", 1.0f / 8388608 * 1.5f},
        {"f.ogg", "", 0.0f},
    };
    for (const auto& c : cases) {
        const CliRun run = render(c.file, c.options);
        ASSERT_EQ(run.status, 0) << c.file << ": " << run.err;
        const SoundRead r = readSound(dir.file(c.file));
        EXPECT_EQ(r.rate, RATE) << c.file;
        EXPECT_EQ(r.channels, 2) << c.file;
        EXPECT_EQ(r.frames, reference.frames) << c.file;
        // The size test also keeps the loop below inside both arrays; a wrong length has already
        // been reported by the checks above.
        if (c.tolerance == 0.0f || r.samples.size() != reference.samples.size()) continue;
        float worst = 0.0f;
        for (size_t i = 0; i < r.samples.size(); ++i) worst = std::max(worst, std::fabs(r.samples[i] - reference.samples[i]));
        EXPECT_LE(worst, c.tolerance) << c.file;
    }
    EXPECT_EQ(test::readFile(dir.file("a.wav")), test::readFile(dir.file("b.wav")));
    // The default 16-bit file is the disk recording's: a plain 44-byte header, then the frames.
    EXPECT_EQ(test::readFile(dir.file("a.wav")).size(), 44u + size_t(reference.frames) * 4);
}

TEST_F(CliRender, TheDefaultFileIsTheStudiosDiskRecordingByteForByte) {
    SilentMessages messages;
    Studio studio(messages);
    // Has to match the 22050 Hz of the render it is compared with.
    studio.settings().samplesPerSec = RATE;
    Player& player = studio.player();
    ASSERT_TRUE(openSong(studio.song(), player, song));
    studio.song().editPosition = 0;
    player.start(0);
    const std::string recorded = dir.file("recorded.wav");
    // Recording begins after start but before the first render call, so the silent lead-in is in
    // the file too.
    ASSERT_TRUE(player.startRecording(recorded, WavRecorder::WriteMode::ReplaceAtClose, WavRecorder::Pace::Offline));
    // The player clears recording when the song is over. 26460 frames take 13 passes of 2048, so
    // the limit of 1000 only keeps a recording that does not end from hanging the test.
    for (int passes = 0; player.recording && passes < 1000; ++passes) player.render(2048);
    player.stopRecording();
    player.stop();
    ASSERT_EQ(render("rendered.wav", "").status, 0);
    EXPECT_EQ(test::readFile(dir.file("rendered.wav")), test::readFile(recorded));
}

TEST_F(CliRender, StemsOfTheMachinesWiredIntoTheMasterAddUpToTheMix) {
    for (const char* format : {"wav32f", "wav16"}) {
        const std::string stems = dir.file(std::string("stems-") + format);
        const CliRun run = render("mix.wav", std::string("--tail 0.25 --format ") + format + " --stems " + shellArg(stems));
        ASSERT_EQ(run.status, 0) << run.err;
        // Three machines make sound but only slots 1 and 3 feed the Master. Sampler 2 is heard
        // inside the Gainer's stem and gets none of its own.
        EXPECT_NE(run.out.find(", 2 stems to " + stems), std::string::npos) << run.out;
        const SoundRead mix = readSound(dir.file("mix.wav"));
        // A stem is named after its slot, in three digits, and its machine.
        const SoundRead first = readSound(stems + "/001-Sampler.wav");
        const SoundRead gainer = readSound(stems + "/003-Gainer.wav");
        ASSERT_EQ(mix.frames, (1 + 9) * TICK + RATE / 4);
        ASSERT_EQ(first.frames, mix.frames);
        ASSERT_EQ(gainer.frames, mix.frames);
        // In wav16 the two stems and the mix are each rounded separately, so their errors can add
        // up; two steps leave room for that. Float files need only a margin for arithmetic.
        const float rounding = std::string(format) == "wav16" ? 2.0f / 32768 : 1e-6f;
        float worst = 0.0f, firstPeak = 0.0f, gainerPeak = 0.0f;
        for (size_t i = 0; i < mix.samples.size(); ++i) {
            // The stems must already include the connection volumes and the Master's level,
            // otherwise their sum would miss the mix.
            worst = std::max(worst, std::fabs(first.samples[i] + gainer.samples[i] - mix.samples[i]));
            firstPeak = std::max(firstPeak, std::fabs(first.samples[i]));
            gainerPeak = std::max(gainerPeak, std::fabs(gainer.samples[i]));
        }
        EXPECT_LE(worst, rounding) << format;
        // The sum alone would also hold if one stem were silent and the other held the whole mix,
        // so both must be audible.
        EXPECT_GT(firstPeak, 0.05f);
        EXPECT_GT(gainerPeak, 0.01f);
        EXPECT_EQ(std::filesystem::directory_iterator(stems)->path().parent_path(), stems);
        // Calls cli() directly because render() would add --force. The target file is new, so only
        // the existing stems can cause the refusal.
        const CliRun again = cli(dir, "render " + shellArg(song) + " " + shellArg(dir.file("other.wav")) +
                                          " --stems " + shellArg(stems) + " --format " + format);
        EXPECT_EQ(again.status, 1) << "stems are replaced only with --force";
        EXPECT_NE(again.err.find("exists: give --force to replace it"), std::string::npos) << again.err;
        // The stems are checked before the mix is written, so a refusal leaves no half of the
        // output behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file("other.wav")));
    }
}

} // namespace
} // namespace vantor
