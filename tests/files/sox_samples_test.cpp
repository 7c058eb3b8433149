// Loads sample files written by sox from known 16-bit frames and checks the samples against them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/song/text_field.h"
#include "files/iff_loader.h"
#include "files/sound_file_loader.h"
#include "support/sample_fixtures.h"
#include "files/wav_loader.h"
#include "support/test_song.h"

namespace vantor::test {
namespace {

// More than 256 frames, so both patterns below run through all their 256 levels and start
// repeating.
constexpr int FRAMES = 300;

// Multiples of 256, so that every width sox writes holds them exactly.
int16_t leftAt(int i) { return int16_t(((i * 7) % 256 - 128) * 256); }
// Runs from 32512 at frame 0 down to -32768 at the lowest, which still fits 16 bits. Its step
// differs from the left channel's, so swapped channels are noticed.
int16_t rightAt(int i) { return int16_t((127 - (i * 13) % 256) * 256); }

// The shell's exit status is 0 only when it finds the command.
bool soxFound() { return std::system("command -v sox > /dev/null 2>&1") == 0; }

// Writes the known frames as headerless raw files, which convert() turns into the format a test
// wants. GoogleTest makes a new object for each test, so the song and the directory start empty.
class SoxSamples : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so without sox the tests fail
        // with this text and are not skipped.
        ASSERT_TRUE(soxFound()) << "sox is not on PATH (tools/install-deps.sh installs it)";
        std::vector<int16_t> stereo, mono;
        for (int i = 0; i < FRAMES; ++i) {
            stereo.push_back(leftAt(i));
            stereo.push_back(rightAt(i));
            mono.push_back(leftAt(i));
        }
        writeRaw(dir.file("stereo.raw"), samples16(stereo));
        writeRaw(dir.file("mono.raw"), samples16(mono));
    }

    static void writeRaw(const std::string& path, const Bytes& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // sox opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Converts one of the raw inputs with sox; `options` describe the output file.
    std::string convert(const std::string& input, int channels, const std::string& options, const std::string& output) {
        const std::string path = dir.file(output);
        // Raw input has no header, so rate, encoding, width and channels must be given. The -D
        // option turns dithering off; its noise would break the exact comparisons at smaller
        // widths.
        const std::string command = "sox -D -t raw -r 44100 -e signed -b 16 -c " + std::to_string(channels) + " '" +
                                    dir.file(input) + "' " + options + " '" + path + "' 2>&1";
        // This cannot be a fatal check, because the function returns a value; after a failure the
        // caller still gets the path.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    SongFixture f;
    TempDir dir;
};

TEST_F(SoxSamples, WavFilesOfEveryWidthLoadAsTheFramesSoxWasGiven) {
    struct Case {
        const char* options;
        int offset;  // what the width adds to each sample (8-bit WAV data is unsigned, loaded as byte * 256 - 32767)
        uint16_t formatTag;
    };
    // In the 8-bit case, -32768 is written as byte 0 and loads as 0 * 256 - 32767 = -32767, hence
    // the offset of 1.
    const Case cases[] = {
        {"-b 8 -e unsigned", 1, 1},        {"-b 16", 0, 1}, {"-b 24", 0, 0xFFFE}, {"-b 32 -e signed", 0, 0xFFFE},
        {"-b 32 -e floating-point", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string path = convert("stereo.raw", 2, c.options, "out.wav");
        const std::vector<uint8_t> bytes = readFile(path);
        ASSERT_GT(bytes.size(), 22u);
        // The format tag follows the 12-byte file header and an 8-byte chunk header. Checking it
        // proves that sox wrote the variant the row is meant to cover: plain PCM, float or
        // extensible.
        EXPECT_EQ(bytes[20] | bytes[21] << 8, c.formatTag);
        ASSERT_TRUE(loadWav(*f.song, 1, 0, path));
        const WaveLayer& layer = f.song->instruments[1].layers[0];
        ASSERT_EQ(layer.length, uint32_t(FRAMES));
        ASSERT_TRUE(layer.stereo);
        for (int i = 0; i < FRAMES; ++i) {
            ASSERT_EQ(layer.dataLeft[i], leftAt(i) + c.offset) << "frame " << i;
            ASSERT_EQ(layer.dataRight[i], rightAt(i) + c.offset) << "frame " << i;
        }
    }
    EXPECT_TRUE(f.messages.messages.empty());
}

TEST_F(SoxSamples, EightSvxLoadsItsBodyPastTheChunksSoxWritesBeforeIt) {
    const std::string path = convert("mono.raw", 1, "-t 8svx -b 8 -e signed", "out.iff");
    ASSERT_TRUE(loadIff(*f.song, 2, 0, path));
    const WaveLayer& layer = f.song->instruments[2].layers[0];
    ASSERT_EQ(layer.length, uint32_t(FRAMES));
    EXPECT_EQ(layer.loopType, LOOP_OFF);
    for (int i = 0; i < FRAMES; ++i) {
        // The 8SVX loader puts the byte into both halves of the sample: -32768 gives byte 0x80,
        // then 0x8080, which is -32640.
        const uint8_t byte = uint8_t(leftAt(i) / 256);
        ASSERT_EQ(layer.dataLeft[i], int16_t(uint16_t(byte * 257))) << "frame " << i;
    }
}

TEST_F(SoxSamples, LosslessFlacAndAiffFilesLoadAsTheFramesSoxWasGiven) {
    // The last row holds float AIFC data under an .aif name. Values that are multiples of 256
    // survive the trip through float exactly.
    const char* cases[][2] = {
        {"-b 16", "out.flac"}, {"-b 24", "out24.flac"}, {"-b 16", "out.aiff"}, {"-b 24", "out.aif"},
        {"-b 32 -e floating-point -t aifc", "float.aifc.aif"},
    };
    for (const auto& [options, name] : cases) {
        SCOPED_TRACE(name);
        const std::string path = convert("stereo.raw", 2, options, name);
        SampleLoadReport report;
        ASSERT_TRUE(loadSoundFile(*f.song, 1, 0, path, &report));
        EXPECT_EQ(report.sampleRate, 44100u);
        const WaveLayer& layer = f.song->instruments[1].layers[0];
        ASSERT_EQ(layer.length, uint32_t(FRAMES));
        ASSERT_TRUE(layer.stereo);
        for (int i = 0; i < FRAMES; ++i) {
            ASSERT_EQ(layer.dataLeft[i], leftAt(i)) << "frame " << i;
            ASSERT_EQ(layer.dataRight[i], rightAt(i)) << "frame " << i;
        }
        EXPECT_EQ(textOf(f.song->instruments[1].name), name);
    }
    EXPECT_TRUE(f.messages.messages.empty());
}

// Vorbis is lossy, so length and loudness are checked within limits and no frame is compared.
TEST_F(SoxSamples, OggVorbisLoadsCloseToTheFramesSoxWasGiven) {
    const std::string path = convert("mono.raw", 1, "-r 22050", "out.ogg");
    SampleLoadReport report;
    ASSERT_TRUE(loadSoundFile(*f.song, 1, 0, path, &report));
    EXPECT_EQ(report.sampleRate, 22050u);
    const WaveLayer& layer = f.song->instruments[1].layers[0];
    EXPECT_FALSE(layer.stereo);
    // sox resamples to 22050 Hz: about half the frames, still the same shape.
    EXPECT_NEAR(double(layer.length), FRAMES / 2.0, 4.0);
    int64_t energy = 0;
    for (uint32_t i = 0; i < layer.length; ++i) energy += std::abs(layer.dataLeft[i]);
    // The source has a mean level of 16384, so an average above 4000 rules out silence or badly
    // scaled data. The max() avoids a division by zero, since the length check above does not stop
    // the test.
    EXPECT_GT(energy / std::max<int64_t>(layer.length, 1), 4000);
}

} // namespace
} // namespace vantor::test
