/*
 * Checks the sampler's output bit for bit against a plain per-sample model. The model has its own
 * copy of the voices and its own sample counter, while both sides read the same instruments and
 * wave data, and after each block the two outputs are compared as raw bytes. The copy has to be
 * taken after the notes are sent and before the first block, and later note events must go to both
 * sides. Two further tests replace wave data under a sounding voice and render a whole song twice,
 * expecting identical bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/dsp/fast_floor.h"
#include "engine/player/player.h"
#include "sampler_fixture.h"

namespace vantor {
namespace {

using test::SamplerFixture;

// The renderer as written sample by sample, for one Work call over the voices in order.
void referenceWork(Sampler& s, std::array<Voice, MAX_SAMPLER_VOICES>& voices, int32_t& counter, int32_t count,
                   float* outL, float* outR) {
    Resampler r;
    r.setQuality(s.resampler.mode());
    // The counter moves to the end of the block before any voice looks at it, so a delayed start
    // or a cut that falls inside this block takes effect at the block's first sample.
    counter += count;
    for (int32_t i = 0; i < s.polyphony; ++i) {
        Voice& v = voices[i];
        s.performSlide(v);
        // A voice waiting for its delayed start is still Idle, so the start has to be tested
        // before the Idle skip. A voice started here does not look at noteOffAt until the next
        // call.
        if (v.startAt != 0 && counter >= v.startAt) {
            v.startAt = 0;
            v.ampStage = Attack;
        } else if (v.ampStage == Idle) {
            continue;
        } else if (v.noteOffAt != 0 && counter >= v.noteOffAt) {
            v.noteOffAt = 0;
            s.fastRelease(v);
        }
        const Instrument& ins = s.song().instruments[v.instrumentIndex];
        const WaveLayer& w = ins.layers[0];
        const uint64_t len = w.length;
        // Frames past the length read as 0, so the four-point window from p - 1 to p + 2 can run
        // over the end of the data.
        const auto at = [len](const int16_t* d, uint64_t k) { return k < len ? float(d[k]) : 0.0f; };
        const auto channel = [&](const int16_t* d, uint64_t p, uint32_t frac) {
            return r.interpolate(p == 0 ? 0.0f : at(d, p - 1), at(d, p), at(d, p + 1), at(d, p + 2), frac, p, len);
        };
        for (int32_t n = 0; n < count && v.ampStage != Idle; ++n) {
            // Positions are 32.32 fixed point: the upper half is the frame, the lower half the
            // fraction between frames.
            const uint64_t p = v.samplePosition >> 32;
            const uint32_t frac = uint32_t(v.samplePosition);
            float L = channel(w.dataLeft.get(), p, frac);
            float R = v.stereo ? channel(w.dataRight.get(), p, frac) : 0.0f;
            if (v.filter.active()) {
                advanceFilterEnvelope(v, ins);
                v.filter.cutoff = std::clamp(v.baseCutoff + fastFloor(v.envelopeAmount * v.filterValue), 0, 127);
                v.filter.update();
                L = v.filter.processLeft(L);
                if (v.stereo) R = v.filter.processRight(R);
            }
            // The envelope steps before its value is used. If this step turns the voice Idle, the
            // sample is still added and the loop stops after it.
            advanceAmpEnvelope(v, ins);
            // Float products depend on their grouping, so gain comes before envelope level here;
            // another order could change the last bit and fail the byte comparison.
            const float outRight = (v.stereo ? R : L) * v.gainRight * v.ampValue;
            const float outLeft = L * v.gainLeft * v.ampValue;
            v.samplePosition += v.speed;
            // The jump keeps the fraction but drops whole frames of overshoot: with loopStart 50
            // and loopEnd 600, position 601.25 becomes 50.25. It precedes the length test, so a
            // loop ending exactly at the length wraps instead of stopping the voice.
            if (v.loop && (v.samplePosition >> 32) >= v.loopEnd)
                v.samplePosition = (uint64_t(v.loopStart) << 32) | (v.samplePosition & 0xFFFFFFFFu);
            if ((v.samplePosition >> 32) >= len) v.ampStage = Idle;
            outL[n] += outLeft;
            outR[n] += outRight;
        }
    }
}

std::vector<int16_t> noise(int32_t frames, uint32_t seed) {
    std::vector<int16_t> out(frames);
    for (auto& v : out) {
        seed = seed * 1664525u + 1013904223u;
        v = int16_t(seed >> 16);
    }
    // Both int16 extremes are forced in, since the generated values need not contain them.
    out[0] = 32767;
    out[frames - 1] = -32768;
    return out;
}

struct RenderCase {
    int32_t mode;
    int32_t filterType;
    bool stereo;
    bool loop;
    int32_t voices;
};

class SamplerKernels : public test::BothKernelBuilds {};
VANTOR_BOTH_KERNEL_BUILDS(SamplerRender, SamplerKernels);

TEST_P(SamplerKernels, MatchesTheSampleBySampleAlgorithm) {
    std::vector<RenderCase> cases;
    // Three modes, three filter types, mono or stereo, loop on or off and three voice counts give
    // 108 cases.
    for (int32_t mode : {0, 1, 2})
        for (int32_t filterType : {FILTER_NONE, FILTER_LOWPASS, FILTER_BANDPASS})
            for (bool stereo : {false, true})
                for (bool loop : {false, true})
                    for (int32_t voices : {1, 3, 6}) cases.push_back({mode, filterType, stereo, loop, voices});
    // Uneven sizes, down to a single sample, shift where stage ends, loop jumps and wave ends fall
    // within a block.
    const int32_t blocks[] = {256, 37, 1, 256, 100, 3, 255, 256, 64, 256};
    for (const RenderCase& c : cases) {
        SamplerFixture f;
        Sampler& s = f.sampler();
        s.resampler.setQuality(c.mode);
        s.polyphony = 8;
        for (int32_t i = 0; i < c.voices; ++i) {
            WaveLayer& w = f.fill(i, noise(700 + 300 * i, 7 + i), c.stereo);
            w.loopType = c.loop ? LOOP_FORWARD : LOOP_OFF;
            w.loopStart = 50 + i;
            w.loopEnd = 600 + 10 * i;
            if (i == 3) w.loopStart = w.loopEnd + 5;  // a jump past the loop end: every sample jumps
            if (i == 4) w.loopEnd = w.length + 50;    // ends at the length
            if (i == 5) w.loopStart = w.loopEnd - 2;  // several jumps in a block
            w.tune = 37 * i - 60;
            Instrument& ins = f.instrument(i);
            ins.filterType = c.filterType;
            ins.cutoff = i == 4 ? 2000000000 : 20 + 15 * i;  // a damaged file's base and amount saturate
            ins.resonance = 100 - 11 * i;
            ins.envelopeAmount = i == 5 ? -2147483647 : 90 - 40 * i;
            ins.filterAttack = 40;
            ins.filterDecay = 300;
            ins.ampAttack = 30 + 50 * i;
            ins.ampDecay = 500;
            ins.ampRelease = 200;
            if (i == 0) ins.ampSustain = 100;  // held at a level of exactly 1
            ins.pan = 40 * i;
            // Voice 1 plays five frames a sample, the others under three.
            f.tick(i, uint8_t(i == 1 ? 76 : 40 + 5 * i), uint8_t(i), i == 2 ? 0x09 : 0, 60);
        }
        std::array<Voice, MAX_SAMPLER_VOICES> reference = s.voices;
        int32_t counter = s.sampleCounter;
        float refL[MAX_CHUNK_FRAMES], refR[MAX_CHUNK_FRAMES];
        for (size_t b = 0; b < std::size(blocks); ++b) {
            // Blocks 0 to 4 add up to 650 samples, so the even voices are released there, in the
            // model's copy as well, or the two sides would part from here on.
            if (b == 5)
                for (int32_t i = 0; i < c.voices; i += 2) {
                    s.noteOff(s.voices[i]);
                    s.noteOff(reference[i]);
                }
            const int32_t count = blocks[b];
            // referenceWork adds to its buffers, so they have to be zero at the start of each
            // block.
            std::fill_n(refL, count, 0.0f);
            std::fill_n(refR, count, 0.0f);
            referenceWork(s, reference, counter, count, refL, refR);
            f.work(count);
            // Equal bytes are stricter than ==: even 0.0f against -0.0f fails.
            ASSERT_EQ(std::memcmp(refL, s.left.get(), count * sizeof(float)), 0)
                << c.mode << " " << c.filterType << " " << c.stereo << " " << c.loop << " " << c.voices << " block "
                << b;
            ASSERT_EQ(std::memcmp(refR, s.right.get(), count * sizeof(float)), 0);
            // Without this check two silent buffers would pass as a match.
            if (b == 0) {
                EXPECT_NE(refL[200], 0.0f);
            }
        }
    }
}

// A voice playing the preview slot while the loader swaps new arrays into it between chunks (under the
// song lock, as the audio thread renders chunk by chunk): it reads only the arrays that are there now and
// stops when its position lies beyond their length.
TEST(SamplerRender, PreviewSlotReplacedBetweenChunks) {
    struct Case {
        int32_t newLength;
        bool keepsSounding;
    };
    // Note 60 plays two frames a sample, so the voice stands at frame 1024 when the arrays change.
    // Lengths 0 and 100 lie below that and end it; 5000 still covers frame 2048, reached after two
    // more blocks.
    for (const Case c : {Case{0, false}, Case{100, false}, Case{5000, true}, Case{40000, true}}) {
        SamplerFixture f;
        f.sampler().resampler.setQuality(INTERPOLATION_SPLINE);
        f.fillFlat(PREVIEW_INSTRUMENT, test::ramp(20000));
        f.tick(0, 60, PREVIEW_INSTRUMENT);
        Voice& v = f.started(0);
        f.work(256);
        f.work(256);
        {
            std::lock_guard guard(f.song->songLock);
            f.song->resetLayer(PREVIEW_INSTRUMENT, 0);
            if (c.newLength > 0) f.fill(PREVIEW_INSTRUMENT, std::vector<int16_t>(c.newLength, 1000));
        }
        f.work(256);
        f.work(256);
        EXPECT_EQ(v.ampStage != Idle, c.keepsSounding) << c.newLength;
        if (c.keepsSounding) {
            // Every frame is now 1000, so the position no longer matters; the 0.5 is the left gain
            // at the default pan.
            EXPECT_EQ(f.sampler().left[100], 1000.0f * 0.5f);
        }
    }
}

std::vector<float> renderSong() {
    test::SongFixture f;
    Song& song = *f.song;
    const int32_t slot = song.placeMachine(std::make_unique<Sampler>(song), 0, 0);
    song.generatorBus[0] = uint8_t(slot);
    EXPECT_TRUE(song.connect(slot, 0));
    Sampler& s = f.at<Sampler>(slot);
    s.resampler.setQuality(INTERPOLATION_SPLINE);
    s.polyphony = 16;
    for (int i = 0; i < 3; ++i) {
        song.resetLayer(i, 0);
        WaveLayer& layer = song.instruments[i].layers[0];
        const std::vector<int16_t> frames = noise(3000, 11 + i);
        layer.length = 3000;
        layer.dataLeft.reset(new int16_t[3000]);
        std::copy(frames.begin(), frames.end(), layer.dataLeft.get());
        layer.loopType = LOOP_FORWARD;
        layer.loopEnd = 3000;
        // Random pan brings the sampler's random sequence into the comparison, so that too has to
        // repeat on a fresh song.
        song.instruments[i].randomPan = i == 1;
        song.instruments[i].filterType = i == 2 ? FILTER_LOWPASS : FILTER_NONE;
    }
    for (int line = 0; line < 16; line += 2)
        for (int t = 0; t < 3; ++t) song.cell(0, line, t) = {uint8_t(30 + 3 * line + t), uint8_t(t), 0, 0, 0};
    f.player->start(0);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        int32_t count = 4000;
        const float* block = f.player->render(count);
        out.insert(out.end(), block, block + 2 * count);
    }
    return out;
}

TEST(SamplerRender, SongRendersTheSameTwice) {
    const std::vector<float> first = renderSong();
    const std::vector<float> second = renderSong();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // A silent song would also render the same twice; a largest sample other than 0 rules that
    // out.
    EXPECT_NE(*std::max_element(first.begin(), first.end()), 0.0f);
}

} // namespace
} // namespace vantor
