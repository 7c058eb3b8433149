// The Sampler's Work per voice and output sample: each interpolation mode, without and with the voice
// filter, at 1 to 128 voices playing looped 20,000-frame saws at different pitches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "sampler/sampler.h"

namespace {

using namespace vantor;

constexpr int32_t FRAMES = 20000;
constexpr int32_t CHUNK = 256;

void fillSaw(WaveLayer& layer, int32_t period) {
    layer.length = FRAMES;
    layer.dataLeft.reset(new int16_t[FRAMES]);
    for (int32_t i = 0; i < FRAMES; ++i)
        layer.dataLeft[i] = static_cast<int16_t>((2.0 * (i % period) / period - 1.0) * 16000.0);
    layer.loopType = LOOP_FORWARD;
    layer.loopEnd = FRAMES;
}

// Voices in Samplers of 16; filter 0 is off, 1 a low pass whose envelope has reached its sustain, 2 one
// whose envelope moves all the time: every note starts again every 64 blocks, with a filter attack of
// 1000 samples and a decay of 100,000 (the cutoff changes every few samples, then every few hundred).
void BM_SamplerWork(benchmark::State& state) {
    const auto mode = static_cast<int32_t>(state.range(0));
    const auto filter = static_cast<int32_t>(state.range(1));
    const auto voices = static_cast<int32_t>(state.range(2));
    MachineFactory factory;
    EngineSettings settings;
    SilentMessages messages;
    auto song = std::make_unique<Song>(factory, settings, messages);
    song->newSong();
    std::vector<Sampler*> samplers;
    for (int32_t v = 0; v < voices; ++v) {
        if (v % MAX_SAMPLER_VOICES == 0) {
            const int32_t slot = song->placeMachine(std::make_unique<Sampler>(*song), 0, 0);
            samplers.push_back(&static_cast<Sampler&>(*song->machines[slot]));
            samplers.back()->polyphony = MAX_SAMPLER_VOICES;
            samplers.back()->resampler.setQuality(mode);
        }
        Instrument& ins = song->instruments[v];
        fillSaw(ins.layers[0], 80 + 20 * (v % 5));
        ins.filterType = filter != 0 ? FILTER_LOWPASS : FILTER_NONE;
        ins.envelopeAmount = 127;
        ins.filterSustain = 0;
        ins.filterAttack = filter == 2 ? 1000 : 16;
        ins.filterDecay = 100000;
        if (filter == 2) ins.ampSustain = 100;  // the level holds once the attack is over
    }
    const auto start = [&] {
        for (int32_t v = 0; v < voices; ++v) {
            PatternEntry entry{static_cast<uint8_t>(24 + (7 * v) % 37), static_cast<uint8_t>(v), 0, 0, 0};
            samplers[v / MAX_SAMPLER_VOICES]->Tick(v % MAX_SAMPLER_VOICES, entry);
        }
    };
    int64_t blocks = 0;
    const auto work = [&] {
        if (filter == 2 && blocks % 64 == 0) start();
        ++blocks;
        for (Sampler* s : samplers) {
            s->PreWork(CHUNK);
            s->Work(CHUNK);
        }
    };
    start();
    for (int i = 0; i < 2000; ++i) work();  // past the attacks and the amplitude decay
    for (auto _ : state) {
        work();
        benchmark::DoNotOptimize(samplers.back()->left[0]);
    }
    const double voiceSamples = static_cast<double>(state.iterations()) * CHUNK * voices;
    // Seconds per voice and output sample (printed with an SI prefix, "1.3n" is 1.3 ns).
    state.counters["per_voice_sample"] =
        benchmark::Counter(voiceSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SamplerWork)
    ->ArgNames({"mode", "filter", "voices"})
    ->ArgsProduct({{INTERPOLATION_NONE, INTERPOLATION_LINEAR, INTERPOLATION_SPLINE}, {0, 1, 2}, {1, 16, 64, 128}});

} // namespace

BENCHMARK_MAIN();
