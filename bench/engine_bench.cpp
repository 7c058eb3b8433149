// The engine's fixed cost per chunk and per machine: `work` on the Master and N pass-through machines.
#include <benchmark/benchmark.h>

#include "engine/machine_factory.h"
#include "engine/messages.h"
#include "engine/player.h"
#include "engine/song.h"

namespace {

using namespace vantor;

// A pass-through effect: mixes its inputs and meters them, like the simplest built-in effects.
class PassThrough final : public Machine {
public:
    explicit PassThrough(Song& song) : Machine(song, MACHINE_DUMMY, MODE_EFFECT, "Pass") {}
    void Work(int32_t count) override {
        mixInputs(count);
        levelUpdate(count, LevelForm::Effect);
    }
    const char* GetName() const override { return "Pass"; }
};

void BM_Work(benchmark::State& state) {
    const int machines = static_cast<int>(state.range(0));
    MachineFactory factory;
    EngineSettings settings;
    SilentMessages messages;
    auto song = std::make_unique<Song>(factory, settings, messages);
    song->newSong();
    Player player(*song);
    // A chain of N pass-through machines into the Master.
    int32_t previous = -1;
    for (int i = 0; i < machines; ++i) {
        const int32_t slot = song->placeMachine(std::make_unique<PassThrough>(*song), 0, 0);
        if (previous >= 0) song->connect(previous, slot);
        previous = slot;
    }
    if (previous >= 0) song->connect(previous, 0);
    player.start(0);
    int32_t frames = 256;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Player::work(&player, frames));
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Work)->Arg(0)->Arg(16)->Arg(64);

} // namespace

BENCHMARK_MAIN();
