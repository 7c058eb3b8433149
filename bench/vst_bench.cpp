// The VST and LV2 hosts' own cost around a plug-in's processing, with a plug-in whose processing
// does nothing: a chunk through each machine type, against the plug-in's process (run) function
// called alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/long_lived_objects.h"
#include "engine/song/song.h"
#include "plugins/native/plugin_host.h"
#include "plugins/lv2/lv2_effect.h"
#include "plugins/lv2/lv2_world.h"
#include "plugins/vst/vst_effect.h"
#include "plugins/vst/vst_instrument.h"

namespace {

using namespace vantor;

const std::string SILENT = std::string(VANTOR_TEST_VST_DIR) + "/vst_silent.so";

struct Host {
    SilentMessages messages;
    Studio studio{messages};
    template <typename T>
    std::unique_ptr<T> load(benchmark::State& state) {
        auto machine = std::make_unique<T>(studio.song(), studio.pluginHost().vst());
        if (machine->load(SILENT) != VstPlugin::LOADED) {
            state.SkipWithError(("cannot load " + SILENT).c_str());
            return nullptr;
        }
        machine->Init();
        return machine;
    }
};

benchmark::Counter perChunk(benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// PreWork and Work of one 256-frame chunk, as the player calls them, per iteration.
void timeChunksAroundWork(benchmark::State& state, Machine& machine) {
    for (auto _ : state) {
        machine.PreWork(256);
        machine.Work(256);
        benchmark::DoNotOptimize(machine.leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] = perChunk(state);
}

template <typename T>
void BM_VstHostAroundWork(benchmark::State& state) {
    Host host;
    auto machine = host.load<T>(state);
    if (!machine) return;
    timeChunksAroundWork(state, *machine);
}
BENCHMARK(BM_VstHostAroundWork<VstEffect>)->Name("BM_VstHostAroundWork/effect");
BENCHMARK(BM_VstHostAroundWork<VstInstrument>)->Name("BM_VstHostAroundWork/instrument");

// The same chunk without the host: PreWork and the plug-in's replacing function called directly.
void BM_VstProcessAlone(benchmark::State& state) {
    Host host;
    auto machine = host.load<VstEffect>(state);
    if (!machine) return;
    vst::Effect* effect = machine->plugin().effect();
    float* inputs[2] = {machine->leftBuffer(), machine->rightBuffer()};
    float* outputs[2] = {machine->leftBuffer(), machine->rightBuffer()};
    for (auto _ : state) {
        machine->PreWork(256);
        effect->processReplacing(effect, inputs, outputs, 256);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] = perChunk(state);
}
BENCHMARK(BM_VstProcessAlone);

// A chunk of an instrument with two events to send.
void BM_VstInstrumentWithEvents(benchmark::State& state) {
    Host host;
    auto machine = host.load<VstInstrument>(state);
    if (!machine) return;
    uint8_t note = 0;
    for (auto _ : state) {
        machine->plugin().queueNoteOn(0, note, 100);  // ends the track's previous note first
        note = static_cast<uint8_t>((note + 1) % 120);
        machine->PreWork(256);
        machine->Work(256);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] = perChunk(state);
}
BENCHMARK(BM_VstInstrumentWithEvents);

// LV2: a chunk through the effect machine around the do-nothing plug-in, and its run alone.
struct Lv2Host {
    SilentMessages messages;
    Studio studio{messages};
    Lv2World world{VANTOR_TEST_LV2_DIR};
    std::unique_ptr<Lv2Effect> load(benchmark::State& state) {
        auto machine = std::make_unique<Lv2Effect>(studio.song(), world);
        if (machine->load("urn:vantor:test:nothing") != Lv2Plugin::LOADED) {
            state.SkipWithError("cannot load the do-nothing LV2 plug-in");
            return nullptr;
        }
        machine->Init();
        return machine;
    }
};

void BM_Lv2HostAroundWork(benchmark::State& state) {
    Lv2Host host;
    auto machine = host.load(state);
    if (!machine) return;
    timeChunksAroundWork(state, *machine);
}
BENCHMARK(BM_Lv2HostAroundWork)->Name("BM_Lv2HostAroundWork/effect");

void BM_Lv2RunAlone(benchmark::State& state) {
    Lv2Host host;
    auto machine = host.load(state);
    if (!machine) return;
    LilvInstance* instance = machine->plugin().instance();
    for (auto _ : state) {
        machine->PreWork(256);
        lilv_instance_run(instance, 256);
        benchmark::DoNotOptimize(machine->leftBuffer()[0]);
    }
    state.counters["ns_per_chunk"] = perChunk(state);
}
BENCHMARK(BM_Lv2RunAlone);

} // namespace

BENCHMARK_MAIN();
