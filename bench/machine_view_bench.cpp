// The machine view's drawing at 1920 x 1080 with 64 machines and 128 wires on the offscreen
// platform: a full redraw of the scene, the widget's full repaint, and the 10 ms level-meter update
// with every meter moving.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "engine/song/song.h"
#include "ui/artwork/fixed_text.h"
#include "ui/artwork/machine_atlas.h"
#include "ui/editor_view.h"
#include "ui/machines/machine_scene.h"

using namespace vantor;

namespace {

constexpr QSize CLIENT(1920, 1080);

// 32 generators in two columns on the left, 31 effects in a grid beside them, the Master on the
// right: every generator into two effects, every effect into the Master, 33 effects into a later one.
struct Graph {
    Graph() : studio(messages, std::make_unique<MemorySettings>()) {
        Song& song = studio.song();
        song.machine(0)->x = 1740;
        song.machine(0)->y = 520;
        int32_t generators[32], effects[31];
        for (int32_t i = 0; i < 32; ++i) {
            song.createMachine(MACHINE_SAMPLER, 20 + (i % 2) * 170, 20 + (i / 2) * 64, nullptr);
            generators[i] = song.selectedMachine;
        }
        for (int32_t j = 0; j < 31; ++j) {
            song.createMachine(MACHINE_GAINER, 420 + (j % 6) * 210, 40 + (j / 6) * 170, nullptr);
            effects[j] = song.selectedMachine;
        }
        for (int32_t i = 0; i < 32; ++i) {
            wires += song.connect(generators[i], effects[i % 31]);
            wires += song.connect(generators[i], effects[(i + 7) % 31]);
        }
        for (int32_t j = 0; j < 31; ++j) wires += song.connect(effects[j], 0);
        for (int32_t j = 0; j < 31 && wires < 128; ++j) {
            wires += song.connect(effects[j], effects[(j + 1) % 31]);
            if (wires < 128 && j + 3 < 31) wires += song.connect(effects[j], effects[j + 3]);
        }
        for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) machines += song.isActive(slot);
    }
    void moveMeters(int32_t step) {
        Song& song = studio.song();
        for (int32_t slot = 1; slot < MAX_MACHINES; ++slot)
            if (Machine* m = song.machine(slot)) m->vu = (slot * 997 + step * 1777) % 21312;
    }
    SilentMessages messages;
    Studio studio;
    int32_t wires = 0;
    int32_t machines = 0;
};

void counters(benchmark::State& state, const Graph& graph) {
    state.counters["machines"] = graph.machines;
    state.counters["wires"] = graph.wires;
}

void BM_MachineViewFullRedraw(benchmark::State& state) {
    Graph graph;
    const qreal ratio = static_cast<qreal>(state.range(0));
    MachineAtlas atlas(ratio);
    FixedText text;
    MachineScene scene({graph.studio.song(), atlas, text});
    const uint32_t background = graph.studio.configuration().machineBackgroundColour;
    for (auto _ : state) {
        scene.renderFull(CLIENT, ratio, QPixmap(), background);
        benchmark::DoNotOptimize(scene.image().constBits());
    }
    counters(state, graph);
}

std::unique_ptr<CEditorView> shownView(Graph& graph) {
    auto view = std::make_unique<CEditorView>(graph.studio.song(), graph.studio.player(), graph.studio.configuration(),
                                              graph.messages);
    view->resize(CLIENT);
    view->show();
    view->showMachineView();
    QApplication::processEvents();
    view->repaint();
    return view;
}

// The widget's way: the full request, the scene, and the paint of the whole client.
void BM_MachineViewFullRepaint(benchmark::State& state) {
    Graph graph;
    auto view = shownView(graph);
    for (auto _ : state) {
        view->requestRedraw(RedrawKind::Full);
        view->repaint();
    }
    counters(state, graph);
}

// The periodic update in the machine view: 63 meters change; only their strips are repainted.
void BM_LevelMeterUpdate(benchmark::State& state) {
    Graph graph;
    auto view = shownView(graph);
    int32_t step = 0;
    for (auto _ : state) {
        graph.moveMeters(++step);
        view->drawLevelMeters();
        QApplication::processEvents();
    }
    counters(state, graph);
}

BENCHMARK(BM_MachineViewFullRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineViewFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelMeterUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
