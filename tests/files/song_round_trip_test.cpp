/*
 * Checks that a song written to bytes reads back the same, and that loading and saving once more
 * gives identical bytes. The tests save from one FileFixture and mostly load into a fresh one, so
 * a value found there came from the file or from a new song's defaults. RichSong supplies a song
 * with unusual values in its sections, for the full round trip and for a file cut short. Others
 * cover the stored tick length at different sample rates and a song saved after playing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>

#include "files/song_file_fixture.h"

namespace vantor {
namespace {

using test::FileFixture;

// The tick length is the frames in one line: 44100 × 60 ÷ 125 = 21168 per beat, and a quarter of
// that is 5292.
TEST(SongFile, NewSongIs51593BytesWithTickLength5292AndReadsBackWithFourTicksPerBeat) {
    FileFixture f;
    const auto bytes = f.save();
    EXPECT_EQ(bytes.size(), 51593u);
    EXPECT_EQ(std::memcmp(bytes.data(), "VNT2SONG", 8), 0);
    EXPECT_EQ(test::i32At(bytes, test::AT_TICK_LENGTH), 5292);
    EXPECT_EQ(test::i32At(bytes, test::AT_PATTERN_COUNT), 1);
    EXPECT_EQ(test::i32At(bytes, test::AT_FIRST_PATTERN), 64);

    FileFixture g;
    // A tempo other than the stored one, so that 125 after the load must come from the file.
    g.song->bpm = 90;
    ASSERT_TRUE(g.load(bytes));
    EXPECT_EQ(g.song->bpm, 125);
    EXPECT_EQ(g.song->ticksPerBeat, 4);
    EXPECT_EQ(g.song->samplesPerTick, 5292);
    EXPECT_TRUE(g.messages.messages.empty());
}

// The stored tick length gives the ticks per beat; the line is timed from the tempo at the reading rate.
TEST(SongFile, TickLengthIsStoredAt44100AndTheTempoIsTimedAtTheReadingRate) {
    // The stored length is scaled from the already truncated one of the saving rate. In the last
    // row 22050 × 60 ÷ 33 gives 40090, doubled to 80180, where a direct calculation at 44100 would
    // give 80181. Reading starts from the tempo again: 48000 × 60 ÷ 33 gives 87272, where scaling
    // 80180 would give 87270.
    struct Case {
        int32_t saveRate, bpm, ticksPerBeat, storedTickLength, readRate, readTicksPerBeat, readSamplesPerTick;
    } cases[] = {
        {44100, 125, 4, 5292, 44100, 4, 5292},
        {48000, 125, 4, 5292, 22050, 4, 2646},  // 5760 × 44100 ÷ 48000
        {96000, 140, 8, 2362, 44100, 8, 2362},
        {22050, 33, 1, 80180, 48000, 1, 87272},
    };
    for (const Case& c : cases) {
        FileFixture f(c.saveRate);
        f.song->setTempo(c.bpm, c.ticksPerBeat);
        const auto bytes = f.save();
        EXPECT_EQ(test::i32At(bytes, test::AT_TICK_LENGTH), c.storedTickLength) << c.saveRate;
        FileFixture g(c.readRate);
        ASSERT_TRUE(g.load(bytes));
        EXPECT_EQ(g.song->bpm, c.bpm);
        EXPECT_EQ(g.song->ticksPerBeat, c.readTicksPerBeat) << c.saveRate << " -> " << c.readRate;
        EXPECT_EQ(g.song->samplesPerTick, c.readSamplesPerTick) << c.saveRate << " -> " << c.readRate;
    }
    FileFixture f;
    auto bytes = f.save();
    // A length of zero cannot be divided into a beat. The load must still succeed, with 4 ticks
    // per beat and a usable line length.
    test::setI32At(bytes, test::AT_TICK_LENGTH, 0);
    ASSERT_TRUE(f.load(bytes));
    EXPECT_EQ(f.song->ticksPerBeat, 4);
    EXPECT_EQ(f.song->samplesPerTick, 5292);
}

// A song that uses every section: long texts, a pattern referenced only beyond playLength, an
// instrument with a stereo layer, a stereo layer of several pages before it (whose memory the loader
// gives back as it copies it out), and a chain of machines.
struct RichSong : FileFixture {
    static constexpr uint32_t LONG_FRAMES = 7001;
    int32_t first = 0, second = 0;
    RichSong() {
        Song& s = *song;
        // These three texts are longer than what the file keeps of them: 32, 32 and 128 characters
        // come back.
        std::memset(s.title, 'T', 40);
        std::memset(s.author, 'A', 63);
        std::memset(s.comments, 'C', 200);
        s.tracks = 8;
        s.playLength = 2;
        s.playOrder[1] = 1;
        s.playOrder[9] = 3;  // beyond playLength: still counted and stored
        s.resizePattern(3, "Far away", 16, false);
        // The last line of a 16-line pattern, on track 31 although the song uses 8 tracks: cells
        // beyond the track count are stored too.
        s.cell(3, 15, 31) = PatternEntry{60, 2, 0, 0x0C, 0x40};
        s.cell(0, 0, 0) = PatternEntry{NOTE_OFF, 255, 1, 0, 0};
        s.setTempo(140, 6);
        s.octave = 5;
        s.currentInstrument = 3;
        s.currentLayer = 2;
        Instrument& ins = s.instruments[3];
        std::strcpy(ins.name, "Bass");
        ins.newNoteAction = NoteRelease;
        ins.ampAttack = 100;
        ins.filterRelease = 2000;
        ins.cutoff = 100;
        ins.envelopeAmount = -50;
        ins.filterType = FILTER_BANDPASS;
        ins.pan = 200;
        ins.randomCutoff = true;
        ins.tempoSync = true;
        ins.syncLines = 32;
        WaveLayer& w = ins.layers[2];
        // The layer owns its sample arrays, one per channel. The values include both ends of the
        // 16-bit range.
        w.dataLeft.reset(new int16_t[5]{1, -2, 32767, -32768, 5});
        w.dataRight.reset(new int16_t[5]{9, 8, 7, 6, 5});
        w.length = 5;
        w.stereo = true;
        w.tune = -256;
        w.volume = 300;
        w.loopType = LOOP_FORWARD;
        w.loopStart = 1;
        w.loopEnd = 4;
        std::strcpy(w.name, "wave");
        // Instrument 2 comes before instrument 3 in the file, so a mistake in the size of this
        // layer would also shift the short one behind it. Its 7001 frames take 14002 bytes per
        // channel.
        WaveLayer& longLayer = s.instruments[2].layers[0];
        longLayer.length = LONG_FRAMES;
        longLayer.stereo = true;
        longLayer.dataLeft.reset(new int16_t[LONG_FRAMES]);
        longLayer.dataRight.reset(new int16_t[LONG_FRAMES]);
        for (uint32_t i = 0; i < LONG_FRAMES; ++i) {
            // The channels follow different ramps, so swapped or shifted data shows. The left one
            // wraps: frame 7000 gives 49001, stored as -16535.
            longLayer.dataLeft[i] = static_cast<int16_t>(i * 7 + 1);
            longLayer.dataRight[i] = static_cast<int16_t>(-static_cast<int32_t>(i) * 3 - 1);
        }
        first = addDummy("First", 10, 20);
        second = addDummy("Second", 30, 40);
        // ASSERT_TRUE cannot be used in a constructor, since it returns from the function, so a
        // failed connection is recorded and the setup goes on.
        EXPECT_TRUE(s.connect(first, second) && s.connect(second, 0));
        at(second).inputVolume[MAX_CONNECTIONS - 1] = 0.5f;
        at(0).inputVolume[MAX_CONNECTIONS - 1] = 0.25f;
        at(first).SetPan(32);
        at(second).dryLevel = 200;
        at(second).wirePoints[0] = {7, 8};
        s.effectBus[4] = static_cast<uint8_t>(second);
    }
};

TEST(SongFile, RoundTripKeepsEveryStoredFieldAndRewritesTheSameBytes) {
    RichSong f;
    const auto bytes = f.save();
    FileFixture g;
    ASSERT_TRUE(g.load(bytes));
    Song& s = *g.song;
    EXPECT_EQ(std::string(s.title), std::string(32, 'T'));
    EXPECT_EQ(std::string(s.author), std::string(32, 'A'));
    EXPECT_EQ(std::string(s.comments), std::string(128, 'C'));
    // Patterns are stored up to the highest one in the whole play order: entry 9 names pattern 3,
    // so patterns 0 to 3 make four.
    EXPECT_EQ(test::i32At(bytes, test::AT_PATTERN_COUNT), 4);
    EXPECT_EQ(s.patternLines[3], 16);
    EXPECT_STREQ(s.patternName[3], "Far away");
    EXPECT_EQ(s.cell(3, 15, 31), (PatternEntry{60, 2, 0, 0x0C, 0x40}));
    EXPECT_EQ(s.cell(0, 0, 0), (PatternEntry{NOTE_OFF, 255, 1, 0, 0}));
    EXPECT_EQ(s.tracks, 8);
    EXPECT_EQ(s.playLength, 2);
    EXPECT_EQ(std::tie(s.playOrder[1], s.playOrder[9], s.octave), std::make_tuple(uint8_t(1), uint8_t(3), uint8_t(5)));
    EXPECT_EQ(s.bpm, 140);
    EXPECT_EQ(s.ticksPerBeat, 6);
    EXPECT_EQ(std::tie(s.currentInstrument, s.currentLayer), std::make_tuple(3, 2));

    const Instrument& ins = s.instruments[3];
    EXPECT_STREQ(ins.name, "Bass");
    EXPECT_EQ(std::tie(ins.ampAttack, ins.filterRelease, ins.cutoff, ins.envelopeAmount, ins.filterType, ins.pan,
                       ins.syncLines),
              std::make_tuple(100, 2000, 100, -50, 2, 200, 32));
    EXPECT_EQ(ins.newNoteAction, NoteRelease);
    EXPECT_TRUE(ins.randomCutoff && ins.tempoSync);
    // RichSong never sets this flag, so the neighbouring ones must not spill into it.
    EXPECT_FALSE(ins.randomPan);
    const WaveLayer& w = ins.layers[2];
    ASSERT_EQ(w.length, 5u);
    // These are fatal checks because the lines below index both arrays.
    ASSERT_TRUE(w.stereo && w.dataLeft && w.dataRight);
    EXPECT_EQ(w.tune, -256);
    EXPECT_EQ(w.volume, 300);
    EXPECT_EQ(std::tie(w.loopType, w.loopStart, w.loopEnd), std::make_tuple(uint8_t(1), 1u, 4u));
    EXPECT_STREQ(w.name, "wave");
    EXPECT_EQ(w.dataLeft[3], -32768);
    EXPECT_EQ(w.dataRight[0], 9);
    const WaveLayer& longLayer = s.instruments[2].layers[0];
    ASSERT_EQ(longLayer.length, RichSong::LONG_FRAMES);
    ASSERT_TRUE(longLayer.stereo && longLayer.dataLeft && longLayer.dataRight);
    EXPECT_TRUE(std::equal(longLayer.dataLeft.get(), longLayer.dataLeft.get() + longLayer.length,
                           f.song->instruments[2].layers[0].dataLeft.get()));
    EXPECT_TRUE(std::equal(longLayer.dataRight.get(), longLayer.dataRight.get() + longLayer.length,
                           f.song->instruments[2].layers[0].dataRight.get()));

    const Machine& a = *s.machines[f.first];
    const Machine& b = *s.machines[f.second];
    EXPECT_STREQ(a.name, "First");
    EXPECT_EQ(std::tie(a.x, a.y, b.x, b.y), std::make_tuple(10, 20, 30, 40));
    EXPECT_EQ(a.pan, 32);
    EXPECT_EQ(a.panRight, 0.5f);
    EXPECT_EQ(b.dryLevel, 200);
    EXPECT_EQ(b.wirePoints[0].x, 7);
    // The volumes set in the destinations' last input entries come back as the live volumes of the
    // two wires.
    EXPECT_EQ(g.wireVolume(f.first, f.second), 0.5f);
    EXPECT_EQ(g.wireVolume(f.second, 0), 0.25f);
    EXPECT_EQ(std::tie(a.outputCount, b.inputCount, b.outputCount), std::make_tuple(1, 1, 1));
    EXPECT_EQ(s.effectBus[4], f.second);
    EXPECT_TRUE(g.messages.messages.empty());

    // Comparing bytes also covers stored fields that have no check of their own above.
    EXPECT_EQ(g.save(), bytes);
}

// Tempo commands played from a pattern change the playback state but not the song's own tempo,
// which is what the file stores. The two commands give 1 BPM and 32 ticks per beat while the song
// stays at 140 and 6.
TEST(SongFile, APlayedSongSavesTheSameBytesAsBeforePlaying) {
    FileFixture f;
    Song& song = *f.song;
    song.setTempo(140, 6);
    song.cell(0, 0, 0) = PatternEntry{NOTE_EMPTY, 255, 255, CMD_SET_BPM, 0};  // plays as 1 BPM
    song.cell(0, 0, 1) = PatternEntry{NOTE_EMPTY, 255, 255, CMD_SET_TPB, 32};  // a line of 82687 frames
    // With a single line in the pattern, both commands stand on the first line played.
    song.patternLines[0] = 1;
    const std::vector<uint8_t> before = f.save();
    test::renderBytes(f, 4 * 44100);
    // Without this check the comparison below could pass simply because no command had run.
    EXPECT_EQ(std::tie(song.playback.playingBpm, song.playback.playingTicksPerBeat), std::make_tuple(1, 32)) << "the commands played";
    EXPECT_TRUE(f.save() == before);
    FileFixture g;
    ASSERT_TRUE(g.load(before));
    EXPECT_EQ(std::tie(g.song->bpm, g.song->ticksPerBeat), std::make_tuple(140, 6));
}

TEST(SongFile, FileEndingAfterTheMachineRecordsKeepsNewSongAppendixAndRebuildsEffectBuses) {
    RichSong f;
    // The buses are set in the opposite order to the machines: bus 2 holds the second machine and
    // bus 9 the first. The rebuilt list starts with the first machine, so it follows the machine
    // order and not the old bus numbers.
    f.song->effectBus[4] = 255;
    f.song->effectBus[9] = static_cast<uint8_t>(f.first);
    f.song->effectBus[2] = static_cast<uint8_t>(f.second);
    auto bytes = f.save();
    test::cutAfterMachines(bytes);
    FileFixture g;
    ASSERT_TRUE(g.load(bytes));
    // RichSong gave instrument 3 tempo sync and 32 lines. Both were stored after the machine
    // records, so the cut file gives that instrument a new song's values like the others.
    for (const Instrument& ins : std::span(g.song->instruments.get(), MAX_INSTRUMENTS)) {
        EXPECT_FALSE(ins.tempoSync);
        EXPECT_EQ(ins.syncLines, 16);
    }
    EXPECT_EQ(g.song->effectBus[0], f.first);
    EXPECT_EQ(g.song->effectBus[1], f.second);
    for (int b = 2; b < MAX_BUSES; ++b) EXPECT_EQ(g.song->effectBus[b], EMPTY_BUS);
    // Wire volumes belong to the machine records, so cutting the file after them loses none.
    EXPECT_EQ(g.wireVolume(f.first, f.second), 0.5f);
}

} // namespace
} // namespace vantor
