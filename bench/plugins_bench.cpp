// The native plug-in host's own cost around a plug-in's Work (a plug-in that does nothing), and the
// Ember synthesiser's cost per voice and sample.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/long_lived_objects.h"
#include "engine/song/song.h"
#include "plugins/native/plugin_host.h"
#include "plugins/native/plugin_machine.h"

namespace {

using namespace vantor;

struct Host {
    SilentMessages messages;
    Studio studio{messages};
    // The machine of the library at `path`, or null (the benchmark then reports an error).
    std::unique_ptr<PluginMachine> load(benchmark::State& state, const std::string& path) {
        auto machine = std::make_unique<PluginMachine>(studio.song(), studio.pluginHost());
        if (!machine->loadLibrary(path)) {
            state.SkipWithError(("cannot load " + path).c_str());
            return nullptr;
        }
        machine->Init();
        return machine;
    }
};

benchmark::Counter perItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::string NOTHING = std::string(VANTOR_TEST_PLUGIN_DIR) + "/nothing.so";

void BM_HostAroundWork(benchmark::State& state) {
    Host host;
    auto machine = host.load(state, NOTHING);
    if (!machine) return;
    for (auto _ : state) {
        machine->PreWork(256);
        machine->Work(256);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] = perItem(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HostAroundWork);

// The same chunk without the host: PreWork and the plug-in's Work called directly.
void BM_PluginWorkAlone(benchmark::State& state) {
    Host host;
    auto machine = host.load(state, NOTHING);
    if (!machine) return;
    sdk::PluginInterface* plugin = machine->plugin();
    for (auto _ : state) {
        machine->PreWork(256);
        plugin->Work(machine->leftBuffer(), machine->rightBuffer(), 256, 16);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] = perItem(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PluginWorkAlone);

// N held notes of Ember at its default sound (two detuned saws through the resonant filter).
void BM_EmberVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Host host;
    auto machine = host.load(state, std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/ember_synth.so");
    if (!machine) return;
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
    state.counters["ns_per_voice_sample"] = perItem(static_cast<double>(state.iterations()) * voices * 256);
}
BENCHMARK(BM_EmberVoices)->Arg(1)->Arg(8)->Arg(32);

} // namespace

BENCHMARK_MAIN();
