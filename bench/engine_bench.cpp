// The engine's fixed cost per chunk and per machine: `work` on the Master and N pass-through machines, and on
// a song of one silent Sampler (what a chunk costs besides the voices).
#include <benchmark/benchmark.h>

#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "sampler/sampler.h"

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

// A new song with its player.
struct BenchSong {
    MachineFactory factory;
    EngineSettings settings;
    SilentMessages messages;
    std::unique_ptr<Song> song = std::make_unique<Song>(factory, settings, messages);
    Player player{*song};
    BenchSong() { song->newSong(); }

    // Plays 256 frames per iteration; reports the time per 256 frames and per frame of each of `machines`.
    void run(benchmark::State& state, int32_t machines) {
        player.start(0);
        int32_t frames = 256;
        for (auto _ : state) benchmark::DoNotOptimize(Player::work(&player, frames));
        const auto perEach = [&](double n) {
            return benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        };
        state.counters["per_256_frames"] = perEach(1.0);
        if (machines > 0) state.counters["per_machine_frame"] = perEach(256.0 * machines);
    }
};

// A chain of N pass-through machines into the Master.
void BM_Work(benchmark::State& state) {
    const auto machines = static_cast<int32_t>(state.range(0));
    BenchSong b;
    int32_t previous = -1;
    for (int32_t i = 0; i < machines; ++i) {
        const int32_t slot = b.song->placeMachine(std::make_unique<PassThrough>(*b.song), 0, 0);
        if (previous >= 0) b.song->connect(previous, slot);
        previous = slot;
    }
    if (previous >= 0) b.song->connect(previous, 0);
    b.run(state, machines);
}
BENCHMARK(BM_Work)->Arg(0)->Arg(16)->Arg(64);

// One Sampler with no voice sounding: what a chunk costs besides the voices.
void BM_OneSampler(benchmark::State& state) {
    BenchSong b;
    const int32_t slot = b.song->placeMachine(std::make_unique<Sampler>(*b.song), 0, 0);
    b.song->generatorBus[0] = static_cast<uint8_t>(slot);
    b.song->connect(slot, 0);
    b.run(state, 0);
}
BENCHMARK(BM_OneSampler);

} // namespace

BENCHMARK_MAIN();
