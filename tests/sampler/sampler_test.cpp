/*
 * Drives one sampler with single pattern cells and short render blocks, then checks voice state
 * and output against values worked out by hand. The usual path is to fill a layer, send a cell
 * with tick, fetch its voice with started, render with work and look at the result. started finds
 * a voice only while it is in Attack or waiting for a delayed start, so the reference has to be
 * taken before rendering moves the voice on. Ramp data lets an output value tell which frame was
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/disk/file_stream.h"
#include "sampler_fixture.h"

namespace vantor {
namespace {

using test::SamplerFixture;

// The parameter's high digit picks the action and the low digit its time in sixths of a tick: 0xC3
// cuts and 0xD3 delays, both by three sixths.
constexpr uint8_t CMD_EXTENDED = 0x0E;

TEST(Sampler, PitchAndPanGains) {
    struct Case {
        uint8_t note;
        int32_t tune;
        uint64_t speed;
    };
    // Note 48 plays one frame a sample, and each octave doubles or halves that.
    const Case cases[] = {{48, 0, 1ull << 32}, {60, 0, 1ull << 33}, {36, 0, 1ull << 31}};
    for (const Case& c : cases) {
        SamplerFixture f;
        f.fillFlat(0, test::ramp(1000, 3));
        f.tick(0, c.note, 0);
        EXPECT_EQ(f.started(0).speed, c.speed) << int(c.note);
        const std::vector<float> out = f.renderLeft(64);
        // Doubling keeps the half-speed case in whole numbers. For note 36 step is 1, so sample 3
        // expects frame 3 * 1 / 2 = 1: the resampler's default mode holds a frame instead of
        // blending it with the next.
        const uint64_t step = c.speed >> 31;  // frames per sample, doubled
        for (int n = 0; n < 64; ++n) ASSERT_EQ(out[n], float(3 * (n * step / 2)) * 0.5f) << int(c.note) << " " << n;
    }
    // Pan 128 (the default) and pan 0 through command 0x08, scaled by the layer volume.
    SamplerFixture f;
    f.fillFlat(0, test::ramp(100)).volume = 50;
    f.tick(0, 48, 0);
    EXPECT_EQ(f.started(0).gainLeft, 0.5f * 0.5f);
    EXPECT_EQ(f.started(0).gainRight, 0.4999936f * 0.5f);
    // Pan 0 silences the right side but leaves the left gain where it was at pan 128.
    f.tick(1, 48, 0, 0x08, 0);
    EXPECT_EQ(f.started(1).gainLeft, 0.5f * 0.5f);
    EXPECT_EQ(f.started(1).gainRight, 0.0f);
}

TEST(Sampler, TempoSyncLastsSyncLines) {
    SamplerFixture f;
    f.fillFlat(0, test::ramp(10000));
    f.instrument(0).tempoSync = true;
    f.instrument(0).syncLines = 2;
    // 44100 * 60 / (125 * 4) = 5292, so two lines last 10584 samples and the 10000 frames are
    // stretched over them.
    f.song->setTempo(125, 4, 44100);  // 5292 samples a line
    f.tick(0, 72, 0);                // the note does not matter
    Voice& v = f.started(0);
    int32_t rendered = 0;
    // The cap on rendered keeps a voice that never ends from hanging the test.
    while (v.ampStage != Idle && rendered < 20000) {
        f.work(4);
        rendered += 4;
    }
    EXPECT_GE(rendered, 2 * 5292);
    // Counting in blocks of 4 and rounding in the speed can make the end appear slightly late,
    // hence the 8 samples of slack.
    EXPECT_LE(rendered, 2 * 5292 + 8);
}

TEST(Sampler, LoopsEndOnlyPastTheLength) {
    struct Case {
        uint32_t loopEnd;
        bool ends;
    };
    // The wave has 100 frames. A loop end of 100 or 60 jumps back in time, while with 150 the
    // voice reaches the length first and ends.
    for (const Case c : {Case{100, false}, Case{60, false}, Case{150, true}}) {
        SamplerFixture f;
        WaveLayer& w = f.fillFlat(0, test::ramp(100));
        w.loopType = LOOP_FORWARD;
        w.loopStart = 10;
        w.loopEnd = c.loopEnd;
        f.tick(0, 48, 0);
        Voice& v = f.started(0);
        for (int i = 0; i < 10; ++i) f.work(256);
        EXPECT_EQ(v.ampStage == Idle, c.ends) << c.loopEnd;
    }
}

TEST(Sampler, NewNoteActions) {
    struct Case {
        uint8_t action;
        EnvelopeStage first;
    };
    for (const Case c : {Case{NoteCut, FastRelease}, Case{NoteRelease, Release}, Case{NoAction, Sustain}}) {
        SamplerFixture f;
        f.fillFlat(0, test::ramp(10000)).loopType = LOOP_OFF;
        f.instrument(0).newNoteAction = c.action;
        f.tick(3, 48, 0);
        Voice& first = f.started(3);
        // These samples take the first voice out of its one-sample attack. Otherwise started(3)
        // below could return it again instead of the second voice.
        f.work(16);
        f.tick(3, 50, 0);
        Voice& second = f.started(3);
        ASSERT_NE(&first, &second);
        // Sustain in the table stands for a voice left alone; after 16 samples such a voice is
        // still in Decay.
        EXPECT_EQ(first.ampStage, c.first == Sustain ? Decay : c.first) << int(c.action);
        if (c.action == NoAction) {
            // A note-off reaches every voice of the track, including the older one that NoAction
            // left sounding.
            f.tick(3, NOTE_OFF, NO_INSTRUMENT);
            EXPECT_EQ(first.ampStage, Release);
            EXPECT_EQ(second.ampStage, Release);
        }
    }
}

TEST(Sampler, NoteCutAndNoteDelay) {
    SamplerFixture f;
    f.fillFlat(0, test::ramp(20000));
    const int32_t sixth = f.song->samplesPerTick / 6;
    f.tick(0, 48, 0, CMD_EXTENDED, 0xC3);  // with a note: no cut
    Voice& cut = f.started(0);
    EXPECT_EQ(cut.noteOffAt, 0);
    f.tick(0, NOTE_EMPTY, NO_INSTRUMENT, CMD_EXTENDED, 0xC3);
    // Nothing has been rendered yet, so the sample counter is 0 and the due time equals the delay
    // itself.
    EXPECT_EQ(cut.noteOffAt, 3 * sixth);
    int32_t rendered = 0;
    while (cut.ampStage != FastRelease && rendered < 10000) {
        f.work(64);
        rendered += 64;
    }
    // The division rounds up to whole blocks: a due time of 1000 would give 1063 / 64 = 16 blocks,
    // or 1024 samples.
    EXPECT_EQ(rendered, (3 * sixth + 63) / 64 * 64);  // fires at the start of the block that reaches it

    SamplerFixture d;
    d.fillFlat(0, test::ramp(20000));
    d.tick(0, 48, 0, CMD_EXTENDED, 0xD3);
    Voice& delayed = d.started(0);
    // A delayed voice stays Idle and is marked only by startAt, so code looking for a free voice
    // has to check both.
    EXPECT_EQ(delayed.ampStage, Idle);
    EXPECT_EQ(delayed.startAt, 3 * sixth);
    d.tick(1, 50, 0);  // the reserved voice is not taken
    EXPECT_NE(&d.started(1), &delayed);
    EXPECT_EQ(delayed.track, 0);
    int32_t end = 0;
    while (delayed.ampStage == Idle && end < 10000) {
        d.work(100);
        end += 100;
    }
    EXPECT_GE(end, 3 * sixth);
    // The previous block ended before the due time, so the voice started in the first block that
    // reaches it.
    EXPECT_LT(end - 100, 3 * sixth);

    SamplerFixture z;  // 0xD0 is no command
    z.fillFlat(0, test::ramp(100));
    z.tick(0, 48, 0, CMD_EXTENDED, 0xD0);
    EXPECT_EQ(z.started(0).startAt, 0);
}

TEST(Sampler, CommandsWithoutANoteReachTheSoundingVoice) {
    SamplerFixture f;
    f.fillFlat(0, test::ramp(10000));
    f.tick(2, 48, 0);
    Voice& v = f.started(2);
    f.work(8);
    f.tick(2, NOTE_EMPTY, NO_INSTRUMENT, 0x0C, 128);  // volume at once
    // 0.00390625 is 1/256, so volume 128 means 0.5.
    EXPECT_EQ(v.volume, 128.0f * 1.0f * 0.00390625f);
    EXPECT_EQ(v.gainLeft, 0.5f * 0.5f);

    f.tick(2, NOTE_EMPTY, NO_INSTRUMENT, 0x01, 10);  // slide up once per Work, until the next line
    const uint64_t base = v.speed;
    f.work(8);
    f.work(8);
    // One slide unit is 4294967, about a thousandth of 2^32, so each Work call adds 0.01 frames a
    // sample, whatever the block size.
    EXPECT_EQ(v.speed, base + 2 * 10 * 4294967ull);
    f.sampler().LineTick();
    f.work(8);
    EXPECT_EQ(v.speed, base + 2 * 10 * 4294967ull);
    // Ten calls ask for about 2.55 frames a sample in total, while the speed is only about 1.02.
    // It has to stop at 0, since the unsigned value would otherwise wrap to a huge speed.
    f.tick(2, NOTE_EMPTY, NO_INSTRUMENT, 0x02, 255);
    for (int i = 0; i < 10; ++i) f.work(8);
    EXPECT_EQ(v.speed, 0u);
}

TEST(Sampler, SampleOffsetStartsPartWay) {
    SamplerFixture f;
    f.fillFlat(0, test::ramp(1000));
    f.tick(0, 48, 0, 0x09, 128);
    // The offset counts in 256ths of the length: 128 * 1000 / 256 is frame 500, and shifting by 24
    // instead of 32 does the division by 256.
    EXPECT_EQ(f.started(0).samplePosition, uint64_t{128 * 1000} << 24);
    EXPECT_EQ(f.renderLeft(1)[0], 500.0f * 0.5f);
}

TEST(Sampler, NotesWithoutSoundStartNothing) {
    SamplerFixture f;
    f.fill(1, test::ramp(10));
    WaveLayer& other = f.song->instruments[2].layers[3];  // only layer 0 counts
    other.length = 10;
    other.dataLeft.reset(new int16_t[10]());
    f.tick(0, 48, NO_INSTRUMENT);
    f.tick(0, 48, 2);
    f.tick(0, NOTE_TWEAK, 1);
    for (const Voice& v : f.sampler().voices) EXPECT_EQ(v.ampStage, Idle);
}

TEST(Sampler, WaveLoadingSilencesVoicesAndIgnoresNotes) {
    SamplerFixture f;
    f.fillFlat(0, test::ramp(10000));
    f.tick(0, 48, 0);
    // The flag is set with one voice already sounding, so the test covers both the refused note
    // and the voice that Work has to silence.
    f.song->waveLoading = true;
    f.tick(1, 48, 0);
    const std::vector<float> out = f.renderLeft(32);
    for (const Voice& v : f.sampler().voices) EXPECT_TRUE(v.free());
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

TEST(Sampler, EnvelopeTimesBelowOneCountAsOne) {
    SamplerFixture f;
    f.fill(0, test::ramp(1000));
    Instrument& i = f.instrument(0);
    i.ampAttack = 0;
    i.ampDecay = 0;
    i.ampSustain = 100;
    i.filterType = FILTER_LOWPASS;
    i.filterAttack = 0;
    i.filterDecay = 0;
    i.filterSustain = 128;
    f.tick(0, 48, 0);
    Voice& v = f.started(0);
    for (float out : f.renderLeft(64)) ASSERT_TRUE(std::isfinite(out));
    // An attack of 0 must act as one sample; full level is then reached at once and held by
    // sustain 100.
    EXPECT_EQ(v.ampValue, 1.0f);
}

TEST(Sampler, RandomSequenceRepeatsOnAFreshMachine) {
    std::vector<float> pans[2];
    for (auto& seen : pans) {
        SamplerFixture f;
        f.fill(0, test::ramp(100));
        f.instrument(0).randomPan = true;
        f.sampler().polyphony = 16;
        for (int t = 0; t < 16; ++t) f.tick(t, 48, 0);
        for (const Voice& v : f.sampler().voices) seen.push_back(v.gainRight - v.gainLeft);
    }
    // Compared before sorting, because the order of the values is part of the sequence. The sort
    // is needed afterwards, as std::unique drops only neighbouring duplicates.
    EXPECT_EQ(pans[0], pans[1]);
    std::sort(pans[0].begin(), pans[0].end());
    EXPECT_GT(std::unique(pans[0].begin(), pans[0].end()) - pans[0].begin(), 8);
}

TEST(Sampler, StoredPolyphonyAndInterpolation) {
    struct Case {
        int32_t polyphony, mode, loadedPolyphony, loadedMode;
    };
    // Polyphony 2 and 3 load as 8 and 40 is limited to 16; modes 3 and -1 fall back to 0.
    const Case cases[] = {{2, 2, 8, 2}, {3, 1, 8, 1}, {4, 0, 4, 0}, {16, 2, 16, 2}, {40, 3, 16, 0}, {12, -1, 12, 0}};
    for (const Case& c : cases) {
        SamplerFixture f;
        FileStream out;
        out.createMemory();
        f.sampler().polyphony = c.polyphony;
        f.sampler().resampler.setQuality(c.mode);
        ASSERT_TRUE(f.sampler().SaveData(out, {}));
        // The reserved pair follows the 32 reserved bytes; write the damaged values there directly.
        std::vector<uint8_t> bytes = out.written();
        // The terms add up to byte 324. Two little-endian 32-bit values start there, polyphony
        // first and then the mode, so a change to the saved layout has to be followed here.
        const size_t pairAt = 16 + 12 * 4 * 3 + 12 * 2 + 12 * 8 + 3 * 4 + 32;
        for (int k = 0; k < 4; ++k) {
            bytes[pairAt + k] = uint8_t(uint32_t(c.polyphony) >> (8 * k));
            bytes[pairAt + 4 + k] = uint8_t(uint32_t(c.mode) >> (8 * k));
        }
        SamplerFixture g;
        FileStream in;
        in.openMemory(bytes);
        ASSERT_TRUE(g.sampler().LoadData(in));
        EXPECT_EQ(g.sampler().polyphony, c.loadedPolyphony) << c.polyphony;
        EXPECT_EQ(g.sampler().resampler.mode(), c.loadedMode) << c.mode;
    }
}

TEST(Sampler, StopAndPolyphonyChangeReleaseFast) {
    SamplerFixture f;
    f.fillFlat(0, test::ramp(10000));
    f.tick(0, 48, 0);
    Voice& v = f.started(0);
    f.work(64);
    f.sampler().Stop();
    EXPECT_EQ(v.ampStage, FastRelease);
    // The fast release lasts 128 samples, so after the first 64 the voice must still be fading.
    f.work(64);
    EXPECT_EQ(v.ampStage, FastRelease);
    f.work(64);
    EXPECT_EQ(v.ampStage, Idle);  // 128 samples
    f.tick(0, 48, 0);
    Voice& w = f.started(0);
    f.sampler().setPolyphony(1);
    // A request for 1 is raised to 2, and the voice is released although its note has not been
    // rendered yet.
    EXPECT_EQ(f.sampler().polyphony, 2);
    EXPECT_EQ(w.ampStage, FastRelease);
}

// Values only a damaged song file holds: limited where they are used, never overflowing or dividing by 0.
TEST(Sampler, DamagedInstrumentFieldsPlaySafely) {
    struct Case {
        int32_t cutoff, resonance, envelopeAmount, filterType, syncLines;
        bool random, tempoSync;
    };
    // The first two rows pair extreme cutoffs with extreme amounts, whose plain int32 sum would
    // overflow. The others use filter types such as -1 that index no table entry, and sync lengths
    // of 0 and -3.
    const Case cases[] = {{INT32_MAX, -5, INT32_MAX, FILTER_LOWPASS, 16, true, false},
                          {INT32_MIN, 1000, INT32_MIN, FILTER_NOTCH, 16, false, false},
                          {64, 64, 128, 9, 0, false, true},
                          {64, 64, 128, INT32_MAX, 16, false, false},
                          {64, 64, 128, -1, -3, true, true}};
    for (const Case& c : cases) {
        SamplerFixture f;
        f.fill(0, test::ramp(3000));
        Instrument& i = f.instrument(0);
        i.cutoff = c.cutoff;
        i.resonance = c.resonance;
        i.envelopeAmount = c.envelopeAmount;
        i.filterType = c.filterType;
        i.randomCutoff = i.randomResonance = c.random;
        i.tempoSync = c.tempoSync;
        i.syncLines = c.syncLines;
        f.tick(0, 48, 0);
        for (int b = 0; b < 4; ++b)
            for (float v : f.renderLeft(256)) ASSERT_TRUE(std::isfinite(v)) << c.cutoff << " " << c.filterType;
    }
}

} // namespace
} // namespace vantor
