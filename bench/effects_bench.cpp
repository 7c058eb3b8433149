// The built-in effects' Work per stereo frame, on a block of 256 frames of a busy signal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "engine/song/machine.h"
#include "engine/song/song.h"

namespace {

using namespace vantor;

void BM_EffectWork(benchmark::State& state) {
    const auto type = static_cast<int32_t>(state.range(0));
    const MachineFactory factory = studioMachineFactory();
    EngineSettings settings;
    SilentMessages messages;
    Song song(factory, settings, messages);
    song.newSong();
    song.createMachine(type, 0, 0, nullptr);
    Machine& fx = *song.machines[song.selectedMachine];
    state.SetLabel(fx.GetName());

    // A chord with some noise, at about a quarter of full scale; refilled before every block so that
    // each block sees a real signal (the copy costs well under a nanosecond a frame).
    constexpr int32_t FRAMES = 256;
    std::vector<float> inputL(FRAMES), inputR(FRAMES);
    uint32_t seed = 1;
    for (int n = 0; n < FRAMES; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 9) / 8388608.0f - 1.0f;
        inputL[n] = 6000.0f * std::sin(n * 0.05f) + 3000.0f * std::sin(n * 0.13f) + 500.0f * noise;
        inputR[n] = 6000.0f * std::sin(n * 0.07f) + 3000.0f * std::sin(n * 0.11f) - 500.0f * noise;
    }
    for (auto _ : state) {
        std::copy(inputL.begin(), inputL.end(), fx.left.get());
        std::copy(inputR.begin(), inputR.end(), fx.right.get());
        fx.Work(FRAMES);
        benchmark::DoNotOptimize(fx.left[FRAMES - 1]);
    }
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * FRAMES),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EffectWork)
    ->ArgName("type")
    ->Arg(MACHINE_GAINER)
    ->Arg(MACHINE_DISTORTION)
    ->Arg(MACHINE_DELAY)
    ->Arg(MACHINE_FLANGER)
    ->Arg(MACHINE_FILTER_2P)
    ->Arg(MACHINE_VANTOSC);

} // namespace

BENCHMARK_MAIN();
