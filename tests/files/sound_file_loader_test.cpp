// AIFF files built by hand (loops, widths, damage) through the libsndfile path.
#include <gtest/gtest.h>

#include "engine/song/text_field.h"
#include "files/sample_preview.h"
#include "files/sound_file_loader.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"

namespace vantor::test {
namespace {

// Decodes from memory into instrument 3, layer 0, the place that layer() looks at. The path
// supplies the name that the layer and the instrument get, here "pad.aiff".
bool load(SongFixture& f, const Bytes& file, const char* path = "/samples/pad.aiff") {
    return loadSampleBytes(*f.song, 3, 0, ByteReader(file.data(), file.size()), path, decodeSoundFile);
}

const WaveLayer& layer(SongFixture& f) { return f.song->instruments[3].layers[0]; }

// The instrument chunk turns the loop on and names markers 1 and 2, which stand at frames 1 and 3,
// so the loop runs from 1 to 3. The eight interleaved values make four stereo frames: left 10, 30,
// 50, 70 and right 20, 40, 60, 80.
TEST(SoundFileLoader, AiffSustainLoopBecomesTheLayersForwardLoop) {
    SongFixture f;
    const Bytes frames = samplesBE16({10, 20, 30, 40, 50, 60, 70, 80});
    const Bytes file = aiffFile(cat({iffChunk("COMM", commBody(2, 4, 16, 22050)), iffChunk("MARK", markBody({{1, 1}, {2, 3}})),
                                     iffChunk("INST", instBody(1, 1, 2)), iffChunk("SSND", ssndBody(frames))}));
    ASSERT_TRUE(load(f, file));
    const WaveLayer& l = layer(f);
    ASSERT_EQ(l.length, 4u);
    ASSERT_TRUE(l.stereo);
    EXPECT_EQ(l.dataLeft[1], 30);
    EXPECT_EQ(l.dataRight[3], 80);
    EXPECT_EQ(l.loopType, LOOP_FORWARD);
    EXPECT_EQ(l.loopStart, 1u);
    EXPECT_EQ(l.loopEnd, 3u);
    EXPECT_EQ(textOf(l.name), "pad.aiff");
    EXPECT_EQ(textOf(f.song->instruments[3].name), "pad.aiff");
}

TEST(SoundFileLoader, AiffWithoutALoopOrWithItsLoopOffHasNone) {
    SongFixture f;
    const Bytes frames = samplesBE16({1, 2, 3, 4});
    // The first round has no loop chunks; the second has markers and an instrument chunk whose
    // loop mode is 0, so markers alone must not start a loop.
    for (const Bytes& extra : {Bytes{}, cat({iffChunk("MARK", markBody({{1, 0}, {2, 2}})), iffChunk("INST", instBody(0, 1, 2))})}) {
        ASSERT_TRUE(load(f, aiffFile(cat({iffChunk("COMM", commBody(1, 4, 16, 44100)), extra,
                                          iffChunk("SSND", ssndBody(frames))}))));
        EXPECT_EQ(layer(f).loopType, LOOP_OFF);
        EXPECT_EQ(layer(f).length, 4u);
    }
}

// AIFF bytes are signed and are multiplied by 256: 0x7F becomes 0x7F00, 0x80 becomes -32768 and
// 0xFF, which is -1, becomes -256.
TEST(SoundFileLoader, EightBitAiffKeepsItsSignedValuesInTheTopByte) {
    SongFixture f;
    ASSERT_TRUE(load(f, aiffFile(cat({iffChunk("COMM", commBody(1, 4, 8, 8000)),
                                      iffChunk("SSND", ssndBody({0x00, 0x7F, 0x80, 0xFF}))}))));
    const int16_t expected[] = {0, 0x7F00, -32768, -256};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layer(f).dataLeft[i], expected[i]) << i;
}

TEST(SoundFileLoader, FilesItCannotLoadLeaveTheLayerAsItWas) {
    SongFixture f;
    const Bytes good = aiffFile(cat({iffChunk("COMM", commBody(1, 2, 16, 44100)), iffChunk("SSND", ssndBody(samplesBE16({5, 6})))}));
    ASSERT_TRUE(load(f, good));
    // Comparing the address and not just the contents shows that a failed load neither replaces
    // nor reloads the layer's buffer.
    const int16_t* before = layer(f).dataLeft.get();
    struct Case {
        const char* what;
        Bytes file;
        bool message;  // refused with a message rather than not recognised
    };
    // Files this decoder does not recognise, a WAV among them, fail without a message. Well-formed
    // AIFF files with three channels or no frames are recognised and give one. The cut header
    // keeps 20 bytes: 12 of the file header and the 8-byte head of the first chunk, without its
    // body.
    const Case cases[] = {
        {"empty", {}, false},
        {"text", text("just some notes, not a sample"), false},
        {"a WAV file", wavFile(cat({riffChunk("fmt ", fmtBody(1, 1, 16)), riffChunk("data", samples16({1, 2}))})), false},
        {"header cut", Bytes(good.begin(), good.begin() + 20), false},
        {"three channels", aiffFile(cat({iffChunk("COMM", commBody(3, 2, 16, 44100)),
                                         iffChunk("SSND", ssndBody(samplesBE16({1, 2, 3, 4, 5, 6})))})), true},
        {"no frames", aiffFile(cat({iffChunk("COMM", commBody(1, 0, 16, 44100)), iffChunk("SSND", ssndBody({}))})), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.messages.messages.clear();
        EXPECT_FALSE(load(f, c.file));
        EXPECT_EQ(layer(f).dataLeft.get(), before);
        EXPECT_EQ(f.messages.messages.size(), c.message ? 1u : 0u);
        // The loading flag must be down again after a failure too.
        EXPECT_FALSE(f.song->waveLoading);
    }
}

// Letter case does not matter, but the extension must match in full: "aifc" and "oga" are not
// taken although "aif" and "ogg" are.
TEST(SoundFileLoader, TheLoadCommandChoosesItByExtension) {
    const std::pair<const char*, SampleFileKind> cases[] = {
        {"a.flac", SampleFileKind::SoundFile}, {"B.AIFF", SampleFileKind::SoundFile},
        {"c.Aif", SampleFileKind::SoundFile},  {"d.ogg", SampleFileKind::SoundFile},
        {"e.aifc", SampleFileKind::Other},     {"f.oga", SampleFileKind::Other},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(sampleFileKind(path), kind) << path;
}

} // namespace
} // namespace vantor::test
