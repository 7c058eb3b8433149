/*
 * Builds small FORM files in memory, sends them through loadSampleBytes with decodeIff and
 * compares what ends up in the song's wave layer. One table holds files that must load and the
 * layer each must give; the other holds files that must be refused without touching the layer
 * loaded before them. Every test makes its own SongFixture, so no song state passes from case to
 * case.
 */
#include <gtest/gtest.h>

#include "engine/song/text_field.h"
#include "files/iff_loader.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"

namespace vantor::test {
namespace {

// As 8-bit data each byte fills both halves of a 16-bit sample: 0x7F gives 0x7F7F = 32639, 0x80
// gives 0x8080 = -32640 and 0x01 gives 257. As 16-bit data the second byte is the high one, so 00
// 7F gives 0x7F00 and 80 FF gives -128.
const Bytes BODY = {0x00, 0x7F, 0x80, 0xFF, 0x01, 0x02, 0x03, 0x04};
const Bytes NAME22 = cat({text("Snare"), repeatByte(0, 17)});

struct IffCase {
    const char* name;
    Bytes file;
    uint32_t length;
    // May not outnumber length, because the test copies this many samples out of the layer.
    std::vector<int16_t> samples;  // the first ones
    uint8_t loopType;
    uint32_t loopStart, loopEnd;
    const char* layerName;
};

std::vector<IffCase> loadingCases() {
    // A loop runs from the repeat count to repeat plus cycle, so 1000 and 500 give 1000 to 1500,
    // while equal counts mean no loop. In a 16SV file the header counts bytes, so 8, 4 and 2
    // become length 4 and a loop from 2 to 3. A header claiming 0x7FFFFFFF samples yields the 8
    // that the body holds.
    return {
        {"NamedEightBit",
         iffFile("8SVX", cat({iffChunk("NAME", NAME22), iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("BODY", BODY)})),
         8,
         {0, 32639, -32640, -1, 257},
         LOOP_OFF,
         0,
         0,
         "Snare"},
        {"EqualRepeatAndCycleGiveNoLoop",
         iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(8, 500, 500)), iffChunk("BODY", BODY)})),
         8,
         {0},
         LOOP_OFF,
         0,
         0,
         "empty"},
        {"DifferentCountsLoop",
         iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(8, 1000, 500)), iffChunk("BODY", BODY)})),
         8,
         {0},
         LOOP_FORWARD,
         1000,
         1500,
         "empty"},
        {"SixteenBitHalvesTheHeader",
         iffFile("16SV", cat({iffChunk("VHDR", vhdrBody(8, 4, 2)), iffChunk("BODY", BODY)})),
         4,
         {0x7F00, -1 - 0x7F, 0x0201, 0x0403},
         LOOP_FORWARD,
         2,
         3,
         "empty"},
        {"ChunksBetweenHeaderAndBody",
         iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(4, 0, 0)), iffChunk("ANNO", text("File created by")),
                              iffChunk("AUTH", text("me")), iffChunk("CHAN", be32(2)), iffChunk("(c) ", text("2026")),
                              iffChunk("BODY", BODY)})),
         4,
         {0, 32639, -32640, -1},
         LOOP_OFF,
         0,
         0,
         "empty"},
        {"LongNameCutTo31",
         iffFile("8SVX", cat({iffChunk("NAME", text("A name that runs well past thirty-one")),
                              iffChunk("VHDR", vhdrBody(1, 0, 0)), iffChunk("BODY", BODY)})),
         1,
         {0},
         LOOP_OFF,
         0,
         0,
         "A name that runs well past thir"},
        {"BodyShorterThanHeaderYieldsWhatIsThere",
         iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(0x7FFFFFFF, 0, 0)), iffChunk("BODY", BODY)})),
         8,
         {0, 32639},
         LOOP_OFF,
         0,
         0,
         "empty"},
        {"UnknownTypeReadsEightBit",
         iffFile("XXXX", cat({iffChunk("VHDR", vhdrBody(2, 0, 0)), iffChunk("BODY", BODY)})),
         2,
         {0, 32639},
         LOOP_OFF,
         0,
         0,
         "empty"},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IffCase.
void PrintTo(const IffCase& c, std::ostream* os) { *os << c.name; }

class IffLoading : public ::testing::TestWithParam<IffCase> {};

TEST_P(IffLoading, LoadsTheBody) {
    SongFixture f;
    const IffCase& c = GetParam();
    ASSERT_TRUE(loadSampleBytes(*f.song, 5, 1, ByteReader(c.file.data(), c.file.size()), "drum.iff", decodeIff));
    const WaveLayer& layer = f.song->instruments[5].layers[1];
    ASSERT_EQ(layer.length, c.length);
    ASSERT_TRUE(layer.dataLeft);
    EXPECT_FALSE(layer.stereo);
    EXPECT_FALSE(layer.dataRight);
    EXPECT_EQ(std::vector<int16_t>(layer.dataLeft.get(), layer.dataLeft.get() + c.samples.size()), c.samples);
    EXPECT_EQ(layer.loopType, c.loopType);
    EXPECT_EQ(layer.loopStart, c.loopStart);
    EXPECT_EQ(layer.loopEnd, c.loopEnd);
    EXPECT_EQ(textOf(layer.name), c.layerName);
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_FALSE(f.song->waveLoading);
}

INSTANTIATE_TEST_SUITE_P(Files, IffLoading, ::testing::ValuesIn(loadingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A NAME chunk decides whether the instrument gets named, but the name is the file's. The first
// load has no such chunk and leaves "empty", the second sets "second.iff" rather than "Snare", and
// the third finds a name in place and keeps it.
TEST(IffFile, NameChunkNamesAnUnnamedInstrumentAfterTheFile) {
    SongFixture f;
    const Bytes named =
        iffFile("8SVX", cat({iffChunk("NAME", NAME22), iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("BODY", BODY)}));
    const Bytes unnamed = iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("BODY", BODY)}));
    ASSERT_TRUE(
        loadSampleBytes(*f.song, 0, 0, ByteReader(unnamed.data(), unnamed.size()), "/samples/first.iff", decodeIff));
    EXPECT_EQ(textOf(f.song->instruments[0].name), "empty");
    ASSERT_TRUE(
        loadSampleBytes(*f.song, 0, 0, ByteReader(named.data(), named.size()), "/samples/second.iff", decodeIff));
    EXPECT_EQ(textOf(f.song->instruments[0].name), "second.iff");
    ASSERT_TRUE(
        loadSampleBytes(*f.song, 0, 1, ByteReader(named.data(), named.size()), "/samples/third.iff", decodeIff));
    EXPECT_EQ(textOf(f.song->instruments[0].name), "second.iff");
}

struct IffRefusal {
    const char* name;
    Bytes file;
    // True when one message must appear. Only the file under eight bytes is turned down silently;
    // FORM plus its size is exactly eight and gets a message.
    bool reported;
};

void PrintTo(const IffRefusal& c, std::ostream* os) { *os << c.name; }

class IffRefusing : public ::testing::TestWithParam<IffRefusal> {};

TEST_P(IffRefusing, FailsAndLeavesTheLayerAsItWas) {
    SongFixture f;
    const Bytes good = iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("BODY", BODY)}));
    ASSERT_TRUE(loadSampleBytes(*f.song, 2, 0, ByteReader(good.data(), good.size()), "kept.iff", decodeIff));
    // The address is kept because equal contents would not show whether the layer's memory was
    // replaced.
    const int16_t* kept = f.song->instruments[2].layers[0].dataLeft.get();
    const IffRefusal& c = GetParam();
    EXPECT_FALSE(loadSampleBytes(*f.song, 2, 0, ByteReader(c.file.data(), c.file.size()), "bad.iff", decodeIff));
    EXPECT_EQ(f.song->instruments[2].layers[0].dataLeft.get(), kept);
    EXPECT_EQ(f.song->instruments[2].layers[0].length, 8u);
    EXPECT_FALSE(f.song->waveLoading);
    EXPECT_EQ(f.messages.messages.size(), c.reported ? 1u : 0u);
}

// The one-byte 16SV body is refused like the empty one, as it holds no whole sample.
INSTANTIATE_TEST_SUITE_P(
    Files, IffRefusing,
    ::testing::Values(IffRefusal{"ShorterThanEightBytes", text("FORM"), false},
                      IffRefusal{"HeaderOnly", cat({text("FORM"), be32(4)}), true},
                      IffRefusal{"NoHeaderBeforeBody", iffFile("8SVX", iffChunk("BODY", BODY)), true},
                      IffRefusal{"HeaderWithoutBody", iffFile("8SVX", iffChunk("VHDR", vhdrBody(8, 0, 0))), true},
                      IffRefusal{"EmptyBody",
                                 iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("BODY", {})})),
                                 true},
                      IffRefusal{"HalfASixteenBitSample",
                                 iffFile("16SV", cat({iffChunk("VHDR", vhdrBody(8, 0, 0)), iffChunk("BODY", {1})})),
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor::test
