/*
 * Checks the WAV loader with files assembled in memory from chunks. One table lists files that
 * must load, with the frames and loop expected; another lists files that must be refused, with
 * whether a message is due. Both run through loadSampleBytes with decodeWav, so most cases need no
 * file on disk. The tests at the end cover the names given to a layer, paths and targets that do
 * not exist, and loading over a layer already in use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/song/text_field.h"
#include "support/sample_fixtures.h"
#include "files/wav_loader.h"
#include "support/test_song.h"

namespace vantor::test {
namespace {

// What a layer must hold after loading. The sample lists may be shorter than the sound, as only
// the frames listed are compared. The loop fields default to no loop, so rows without one leave
// them out.
struct Expected {
    uint32_t length;
    bool stereo;
    std::vector<int16_t> left;  // the first frames
    std::vector<int16_t> right;
    uint8_t loopType = LOOP_OFF;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
};

// The name becomes part of the test's name, so it must be unique in its table and made of letters,
// digits and underscores.
struct WavCase {
    const char* name;
    Bytes file;
    Expected expected;
};

// Twelve bytes: six mono or three stereo frames at 16 bits.
const Bytes FRAMES = samples16({100, -100, 200, -200, 300, -300});

// The plainest layout: a PCM format chunk, then the data, then whatever chunks the caller adds
// behind it.
Bytes canonical(uint16_t channels, uint16_t bits, const Bytes& data, const Bytes& after = {}) {
    return wavFile(cat({riffChunk("fmt ", fmtBody(1, channels, bits)), riffChunk("data", data), after}));
}

// Works on its own copy, so the source bytes stay intact, and at() throws if the position lies
// outside the file.
Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Covers sample widths, chunk orders and sizes that do not match the data. An 8-bit byte b loads
// as b * 256 - 32767, so 0x80 gives 1 and 0xFF gives 32513. Wider PCM keeps its top 16 bits: the
// bytes FF 34 12 give 0x1234. Floats are scaled by 32768 and limited: 0.5 gives 16384, 2.0 gives
// 32767, and a NaN gives 0.
std::vector<WavCase> loadingCases() {
    Bytes stereo4000;
    // Builds 1000 frames of 4 bytes, with the right channel the negative of the left, so mixed-up
    // channels show.
    for (int i = 0; i < 1000; ++i) stereo4000 = cat({stereo4000, le16(uint16_t(i)), le16(uint16_t(-i))});
    // Bytes 8 to 11 hold the letters WAVE. Written backwards they must still be accepted, while
    // the refusal table shows that one wrong letter is not.
    const Bytes reversed =
        withByte(withByte(withByte(withByte(canonical(1, 16, FRAMES), 8, 'E'), 9, 'V'), 10, 'A'), 11, 'W');
    // In the row with a LIST chunk, the samples start at 12 + 24 + 34 + 8 = 78. A chunk of odd
    // length is followed by a padding byte, which the loader must step over to find the next one.
    // The last row claims far more data than the file has: its five samples make two stereo frames
    // and a half, and the missing right sample loads as 0.
    return {
        {"StereoFramesFromDataSize", canonical(2, 16, stereo4000), {1000, true, {0, 1, 2}, {0, -1, -2}}},
        {"EightBitMonoWithListAtOffset78",
         wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 8)), riffChunk("LIST", repeatByte('i', 26)),
                      riffChunk("data", {0x80, 0x00, 0xFF, 0x81})})),
         {4, false, {1, -32767, 32513, 257}, {}}},
        {"EightBitStereo", canonical(2, 8, {0x80, 0x00, 0xFF, 0x80}), {2, true, {1, 32513}, {-32767, 1}}},
        {"ReversedWaveLetters", reversed, {6, false, {100, -100, 200}, {}}},
        {"SingleLoopAfterData",
         canonical(1, 16, FRAMES, riffChunk("smpl", smplBody({{1, 4}}))),
         {6, false, {100}, {}, LOOP_FORWARD, 1, 4}},
        {"TwoLoopsGiveNoLoop",
         canonical(1, 16, FRAMES, riffChunk("smpl", smplBody({{1, 4}, {2, 5}}))),
         {6, false, {100}, {}}},
        {"ChunksBeforeData",
         wavFile(cat({riffChunk("JUNK", repeatByte(0, 28)), riffChunk("fmt ", fmtBody(1, 2, 16)),
                      riffChunk("bext", repeatByte(' ', 602)), riffChunk("fact", le32(3)),
                      riffChunk("cue ", repeatByte(0, 28)), riffChunk("data", FRAMES)})),
         {3, true, {100, 200, 300}, {-100, -200, -300}}},
        {"LoopBeforeData",
         wavFile(cat(
             {riffChunk("fmt ", fmtBody(1, 1, 16)), riffChunk("smpl", smplBody({{2, 5}})), riffChunk("data", FRAMES)})),
         {6, false, {100, -100}, {}, LOOP_FORWARD, 2, 5}},
        {"OddListPaddedToEven",
         wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 16)), riffChunk("LIST", repeatByte('i', 25)),
                      riffChunk("data", FRAMES)})),
         {6, false, {100, -100}, {}}},
        {"LoopAfterOddData",
         wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 8)), riffChunk("data", {0x80, 0x80, 0x80}),
                      riffChunk("smpl", smplBody({{0, 2}}))})),
         {3, false, {1, 1, 1}, {}, LOOP_FORWARD, 0, 2}},
        {"LongFormatChunk",
         wavFile(cat({riffChunk("fmt ", cat({fmtBody(1, 1, 16), le16(0)})), riffChunk("data", FRAMES)})),
         {6, false, {100, -100}, {}}},
        {"ExtensiblePcm16",
         wavFile(cat(
             {riffChunk("fmt ", extensibleFmtBody(1, 2, 16)), riffChunk("fact", le32(3)), riffChunk("data", FRAMES)})),
         {3, true, {100, 200}, {-100, -200}}},
        {"Pcm24KeepsTopBits",
         canonical(1, 24, {0xFF, 0x34, 0x12, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF}),
         {3, false, {0x1234, -32768, -1}, {}}},
        {"Pcm32KeepsTopBits",
         canonical(1, 32, cat({le32(0x7FFFFFFF), le32(0x80000000), le32(0x00010000)})),
         {3, false, {32767, -32768, 1}, {}}},
        {"ExtensibleFloat",
         wavFile(
             cat({riffChunk("fmt ", extensibleFmtBody(3, 1, 32)),
                  riffChunk("data", cat({le32(0x3F000000), le32(0xBF800000), le32(0x40000000), le32(0x7FC00000)}))})),
         {4, false, {16384, -32768, 32767, 0}, {}}},
        {"Float",
         wavFile(cat(
             {riffChunk("fmt ", fmtBody(3, 1, 32)), riffChunk("fact", le32(1)), riffChunk("data", le32(0xBF000000))})),
         {1, false, {-16384}, {}}},
        {"DataPastTheEndYieldsWhatIsThere",
         wavFile(
             cat({riffChunk("fmt ", fmtBody(1, 2, 16)), text("data"), le32(0x7FFFFFF0), samples16({1, 2, 3, 4, 5})})),
         {3, true, {1, 3, 5}, {2, 4, 0}}},
    };
}

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

class WavLoading : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavLoading, LoadsTheSoundItHolds) {
    SongFixture f;
    const WavCase& c = GetParam();
    // Goes to layer 2, not the first, so a loader that ignored the layer index would fail here.
    ASSERT_TRUE(loadSampleBytes(*f.song, 3, 2, ByteReader(c.file.data(), c.file.size()), "sample.wav", decodeWav));
    const WaveLayer& layer = f.song->instruments[3].layers[2];
    const Expected& e = c.expected;
    // Length and stereo are fatal checks because the comparisons below read straight from the
    // buffers.
    ASSERT_EQ(layer.length, e.length);
    ASSERT_EQ(layer.stereo, e.stereo);
    ASSERT_TRUE(layer.dataLeft);
    // A mono sound must leave the right buffer null, not merely unused.
    EXPECT_EQ(layer.dataRight != nullptr, e.stereo);
    // Takes as many frames as the row lists, so a row must not list more than its length.
    EXPECT_EQ(std::vector<int16_t>(layer.dataLeft.get(), layer.dataLeft.get() + e.left.size()), e.left);
    if (e.stereo) {
        EXPECT_EQ(std::vector<int16_t>(layer.dataRight.get(), layer.dataRight.get() + e.right.size()), e.right);
    }
    EXPECT_EQ(layer.loopType, e.loopType);
    EXPECT_EQ(layer.loopStart, e.loopStart);
    EXPECT_EQ(layer.loopEnd, e.loopEnd);
    EXPECT_EQ(layer.volume, 100);
    EXPECT_EQ(layer.tune, 0);
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_FALSE(f.song->waveLoading);
}

// Turns each table row into a test of its own, named after the row.
INSTANTIATE_TEST_SUITE_P(Files, WavLoading, ::testing::ValuesIn(loadingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file to be refused, and whether the user is told why.
struct RefusalCase {
    const char* name;
    Bytes file;
    bool reported;  // a message names the problem
};

// Bytes that are not a WAV file fail quietly, so that no message appears for a file of another
// kind. A WAV file with an unsupported format, a missing chunk or no complete sample is reported.
// In the last row a single byte remains of a 16-bit mono sample; that makes no frame, unlike the
// half stereo frame that the loading table fills up with 0.
std::vector<RefusalCase> refusalCases() {
    return {
        {"NotWave", withByte(canonical(1, 16, FRAMES), 8, 'X'), false},
        {"ShortFile", text("RIFF"), false},
        {"Adpcm", wavFile(cat({riffChunk("fmt ", fmtBody(2, 1, 4)), riffChunk("data", FRAMES)})), true},
        {"ExtensibleAdpcm", wavFile(cat({riffChunk("fmt ", extensibleFmtBody(2, 1, 16)), riffChunk("data", FRAMES)})),
         true},
        {"DoubleFloat", wavFile(cat({riffChunk("fmt ", fmtBody(3, 1, 64)), riffChunk("data", FRAMES)})), true},
        {"ThreeChannels", canonical(3, 16, FRAMES), true},
        {"NoFormatChunk", wavFile(riffChunk("data", FRAMES)), true},
        {"NoDataChunk", wavFile(riffChunk("fmt ", fmtBody(1, 1, 16))), true},
        {"EmptyData", canonical(1, 16, {}), true},
        {"DataCutBeforeOneSample", wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 16)), text("data"), le32(100), {7}})),
         true},
    };
}

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class WavRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WavRefusal, FailsAndLeavesTheLayerAsItWas) {
    SongFixture f;
    const Bytes good = canonical(1, 16, FRAMES);
    // Fills the target first, so that there is a sound and a name to lose.
    ASSERT_TRUE(loadSampleBytes(*f.song, 0, 0, ByteReader(good.data(), good.size()), "kept.wav", decodeWav));
    const int16_t* kept = f.song->instruments[0].layers[0].dataLeft.get();

    const RefusalCase& c = GetParam();
    EXPECT_FALSE(loadSampleBytes(*f.song, 0, 0, ByteReader(c.file.data(), c.file.size()), "bad.wav", decodeWav));
    const WaveLayer& layer = f.song->instruments[0].layers[0];
    // The same address means that the old buffer was neither freed nor replaced during the failed
    // load.
    EXPECT_EQ(layer.dataLeft.get(), kept);
    EXPECT_EQ(layer.length, 6u);
    EXPECT_EQ(textOf(layer.name), "kept.wav");
    EXPECT_EQ(textOf(f.song->instruments[0].name), "kept.wav");
    EXPECT_FALSE(f.song->waveLoading);
    // Fatal, since the lines below read the first message.
    ASSERT_EQ(f.messages.messages.size(), c.reported ? 1u : 0u);
    if (c.reported) {
        EXPECT_EQ(f.messages.messages[0].caption, "Loading Error");
        EXPECT_NE(f.messages.messages[0].text.find("bad.wav"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WavRefusal, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A name keeps at most 31 bytes, and a character that does not fit whole is dropped. Thirty digits
// plus a two-byte character would need 32, so 30 bytes remain; 28 digits plus a four-byte one also
// need 32, so 28 remain.
TEST(WavFile, NamesLayerAndInstrumentAfterTheFileNameCutToWholeCharacters) {
    SongFixture f;
    TempDir dir;
    const Bytes bytes = canonical(1, 16, FRAMES);
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {
        {"kick.wav", "kick.wav"},
        {"a-rather-long-sample-name-for-the-test.wav", "a-rather-long-sample-name-for-t"},
        // 30 bytes, then a two-byte character that would be cut in half, then a four-byte one.
        {"012345678901234567890123456789\xC3\xA9.wav", "012345678901234567890123456789"},
        {"0123456789012345678901234567\xF0\x9F\x8E\xB9.wav", "0123456789012345678901234567"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.file);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The cases share one layer, so each load must replace the name left by the one before.
        ASSERT_TRUE(loadWav(*f.song, 7, 0, path));
        EXPECT_EQ(textOf(f.song->instruments[7].layers[0].name), c.name);
        EXPECT_EQ(textOf(f.song->instruments[7].name), c.name);
    }
}

TEST(WavFile, EmptyPathMissingFileAndBadTargetsFailQuietly) {
    SongFixture f;
    TempDir dir;
    EXPECT_FALSE(loadWav(*f.song, 0, 0, ""));
    EXPECT_FALSE(loadWav(*f.song, 0, 0, dir.file("missing.wav")));
    // A path that exists but is a directory must fail like a missing file.
    EXPECT_FALSE(loadWav(*f.song, 0, 0, dir.path()));
    const Bytes bytes = canonical(1, 16, FRAMES);
    // The bytes are a good WAV file, so the target is the only reason to refuse: one past the last
    // instrument, one past the last layer, and a negative index.
    EXPECT_FALSE(
        loadSampleBytes(*f.song, MAX_INSTRUMENTS, 0, ByteReader(bytes.data(), bytes.size()), "x.wav", decodeWav));
    EXPECT_FALSE(
        loadSampleBytes(*f.song, 0, MAX_WAVE_LAYERS, ByteReader(bytes.data(), bytes.size()), "x.wav", decodeWav));
    EXPECT_FALSE(loadSampleBytes(*f.song, -1, 0, ByteReader(bytes.data(), bytes.size()), "x.wav", decodeWav));
    EXPECT_EQ(f.song->instruments[0].layers[0].length, 0u);
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_FALSE(f.song->waveLoading);
}

TEST(WavFile, ReloadReplacesStereoByMonoAndResetsVolumeAndTune) {
    SongFixture f;
    const Bytes stereo = canonical(2, 16, FRAMES, riffChunk("smpl", smplBody({{0, 2}})));
    const Bytes mono = canonical(1, 8, {0x80, 0x90});
    ASSERT_TRUE(loadSampleBytes(*f.song, 1, 0, ByteReader(stereo.data(), stereo.size()), "s.wav", decodeWav));
    // The reference stays in use across the second load, because a load fills the layer in place.
    WaveLayer& layer = f.song->instruments[1].layers[0];
    // Values as a user might have set them; they belong to the old sound and must not carry over
    // to the new one.
    layer.volume = 300;
    layer.tune = -40;
    // The new sound is shorter, mono and has no loop, so anything left of the stereo one shows up
    // in the checks below.
    ASSERT_TRUE(loadSampleBytes(*f.song, 1, 0, ByteReader(mono.data(), mono.size()), "m.wav", decodeWav));
    EXPECT_EQ(layer.length, 2u);
    EXPECT_FALSE(layer.stereo);
    EXPECT_FALSE(layer.dataRight);
    EXPECT_EQ(layer.loopType, LOOP_OFF);
    EXPECT_EQ(layer.loopEnd, 0u);
    EXPECT_EQ(layer.volume, 100);
    EXPECT_EQ(layer.tune, 0);
}

} // namespace
} // namespace vantor::test
