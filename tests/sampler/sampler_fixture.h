#pragma once
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "engine/dsp/simd.h"
#include "sampler/sampler.h"
#include "support/test_song.h"

namespace vantor::test {

// A song with one Sampler and helpers to fill layers, send cells and render blocks directly.
struct SamplerFixture : SongFixture {
    explicit SamplerFixture(int32_t rate = 44100) : SongFixture(rate) {
        slot = song->placeMachine(std::make_unique<Sampler>(*song), 0, 0);
    }
    Sampler& sampler() { return at<Sampler>(slot); }
    Instrument& instrument(int32_t i) { return song->instruments[i]; }

    // Fills layer 0 of an instrument with `frames` (mono, or left = right = frames when stereo).
    WaveLayer& fill(int32_t ins, const std::vector<int16_t>& frames, bool stereo = false) {
        song->resetLayer(ins, 0);
        WaveLayer& w = song->instruments[ins].layers[0];
        w.length = static_cast<uint32_t>(frames.size());
        w.dataLeft.reset(new int16_t[frames.size()]);
        std::memcpy(w.dataLeft.get(), frames.data(), frames.size() * sizeof(int16_t));
        if (stereo) {
            w.stereo = true;
            w.dataRight.reset(new int16_t[frames.size()]);
            for (size_t i = 0; i < frames.size(); ++i) w.dataRight[i] = static_cast<int16_t>(-frames[i] / 2);
        }
        return w;
    }
    // An instrument whose envelope is at full level from the first sample on: attack 1, sustain 100.
    WaveLayer& fillFlat(int32_t ins, const std::vector<int16_t>& frames) {
        Instrument& i = instrument(ins);
        i.ampAttack = 1;
        i.ampSustain = 100;
        return fill(ins, frames);
    }

    void tick(int32_t track, uint8_t note, uint8_t ins, uint8_t command = 0, uint8_t parameter = 0) {
        PatternEntry e{note, ins, 0, command, parameter};
        sampler().Tick(track, e);
    }
    // One block as the player renders it: PreWork, then Work.
    void work(int32_t count) {
        sampler().PreWork(count);
        sampler().Work(count);
    }
    std::vector<float> renderLeft(int32_t count) {
        work(count);
        return {sampler().left.get(), sampler().left.get() + count};
    }

    // The voice a note on `track` started last: the chooser prefers the last free voice, so indices count down.
    Voice& started(int32_t track) {
        for (Voice& v : sampler().voices)
            if (v.track == track && (v.ampStage == Attack || v.startAt != 0)) return v;
        ADD_FAILURE() << "no voice started on track " << track;
        return sampler().voices[0];
    }

    int32_t slot = -1;
};

// A test run with both builds of the kernels: the one chosen for this processor ("Chosen") and the
// baseline ("Baseline"), which any processor runs.
class BothKernelBuilds : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { simd::forceBaseline(GetParam()); }
    void TearDown() override { simd::forceBaseline(false); }
};
#define VANTOR_BOTH_KERNEL_BUILDS(Prefix, Suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Prefix, Suite, ::testing::Values(false, true),                              \
                             [](const auto& info) { return info.param ? "Baseline" : "Chosen"; })

inline std::vector<int16_t> ramp(int32_t frames, int32_t step = 1) {
    std::vector<int16_t> out(frames);
    for (int32_t i = 0; i < frames; ++i) out[i] = static_cast<int16_t>((i * step) % 30000);
    return out;
}

} // namespace vantor::test
