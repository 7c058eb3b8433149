// The Sampler's Work per voice and output sample: each interpolation mode, without and with the voice
// filter, at 1, 8 and 16 voices playing looped 20,000-frame saws at different pitches.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/machine_factory.h"
#include "engine/messages.h"
#include "engine/song.h"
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

void BM_SamplerWork(benchmark::State& state) {
    const auto mode = static_cast<int32_t>(state.range(0));
    const bool filtered = state.range(1) != 0;
    const auto voices = static_cast<int32_t>(state.range(2));
    MachineFactory factory;
    EngineSettings settings;
    SilentMessages messages;
    auto song = std::make_unique<Song>(factory, settings, messages);
    song->newSong();
    const int32_t slot = song->placeMachine(std::make_unique<Sampler>(*song), 0, 0);
    auto& sampler = static_cast<Sampler&>(*song->machines[slot]);
    sampler.polyphony = 16;
    sampler.resampler.setQuality(mode);
    for (int32_t v = 0; v < voices; ++v) {
        Instrument& ins = song->instruments[v];
        fillSaw(ins.layers[0], 80 + 20 * (v % 5));
        ins.filterType = filtered ? FILTER_LOWPASS : FILTER_NONE;
        ins.filterDecay = 100000;
        PatternEntry entry{static_cast<uint8_t>(24 + (7 * v) % 37), static_cast<uint8_t>(v), 0, 0, 0};
        sampler.Tick(v, entry);
    }
    for (int i = 0; i < 2000; ++i) {  // past the attack and most of the decay
        sampler.PreWork(CHUNK);
        sampler.Work(CHUNK);
    }
    for (auto _ : state) {
        sampler.PreWork(CHUNK);
        sampler.Work(CHUNK);
        benchmark::DoNotOptimize(sampler.left[0]);
    }
    const double voiceSamples = static_cast<double>(state.iterations()) * CHUNK * voices;
    // Seconds per voice and output sample (printed with an SI prefix, "1.3n" is 1.3 ns).
    state.counters["per_voice_sample"] =
        benchmark::Counter(voiceSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SamplerWork)
    ->ArgNames({"mode", "filter", "voices"})
    ->ArgsProduct({{INTERPOLATION_NONE, INTERPOLATION_LINEAR, INTERPOLATION_SPLINE}, {0, 1}, {1, 8, 16}});

} // namespace

BENCHMARK_MAIN();
