// The native plug-in host's own cost around a plug-in's Work (a plug-in that does nothing), and the
// Ember synthesiser's cost per voice and sample.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/studio.h"
#include "engine/song.h"
#include "plugins/plugin_host.h"
#include "plugins/plugin_machine.h"

namespace {

using namespace vantor;

struct Host {
    SilentMessages messages;
    Studio studio{messages};
    std::unique_ptr<PluginMachine> load(const std::string& path) {
        auto machine = std::make_unique<PluginMachine>(studio.song(), studio.pluginHost());
        if (!machine->loadLibrary(path)) return nullptr;
        machine->Init();
        return machine;
    }
};

void BM_HostAroundWork(benchmark::State& state) {
    Host host;
    auto machine = host.load(std::string(VANTOR_TEST_PLUGIN_DIR) + "/nothing.so");
    if (!machine) {
        state.SkipWithError("nothing.so does not load");
        return;
    }
    for (auto _ : state) {
        machine->PreWork(256);
        machine->Work(256);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HostAroundWork);

// The same chunk without the host: PreWork and the plug-in's Work called directly.
void BM_PluginWorkAlone(benchmark::State& state) {
    Host host;
    auto machine = host.load(std::string(VANTOR_TEST_PLUGIN_DIR) + "/nothing.so");
    if (!machine) {
        state.SkipWithError("nothing.so does not load");
        return;
    }
    sdk::PluginInterface* plugin = machine->plugin();
    for (auto _ : state) {
        machine->PreWork(256);
        plugin->Work(machine->leftBuffer(), machine->rightBuffer(), 256, 16);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PluginWorkAlone);

// N held notes of Ember at its default sound (two detuned saws through the resonant filter).
void BM_EmberVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Host host;
    auto machine = host.load(std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/ember_synth.so");
    if (!machine) {
        state.SkipWithError("ember_synth.so does not load");
        return;
    }
    machine->setParameter(15, 100);  // full sustain: the notes hold
    for (int t = 0; t < voices; ++t) {
        PatternEntry note{uint8_t(36 + t), 0, 0, 0, 0};
        machine->Tick(t, note);
    }
    for (auto _ : state) {
        machine->PreWork(256);
        machine->Work(256);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_voice_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * voices * 256,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmberVoices)->Arg(1)->Arg(8)->Arg(32);

} // namespace

BENCHMARK_MAIN();
