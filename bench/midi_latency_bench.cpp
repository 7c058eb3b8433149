// The delay from a MIDI message's frame to the first sound of the note it plays, through a private
// JACK server (dummy driver, 44100 Hz, 256-frame periods): JACK MIDI in, JACK Output out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "audio/jack_messages.h"
#include "audio/jack_server.h"
#include "midi/jack_note_loop.h"

namespace vantor {
namespace {

constexpr int32_t HEADROOM_MS = 100;

void BM_MidiNoteToSound(benchmark::State& state) {
    routeJackMessages(false);
    test::JackServer jack;
    if (!jack.available()) {
        state.SkipWithError("jackd is not installed");
        return;
    }
    test::JackStudio studio(HEADROOM_MS);
    test::NoteSender sender;
    if (!sender.ready() || !studio.connect(sender)) {
        state.SkipWithError("cannot wire the JACK clients");
        return;
    }
    const int32_t notes = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sender.play(notes, 4410, 1323);  // one every 30 ms, sounding for half of it
        while (!sender.finished() && std::chrono::steady_clock::now() - start < std::chrono::seconds(notes / 10 + 10))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const std::vector<int64_t> delays = sender.delays();
    if (delays.empty()) return;
    const double toMs = 1000.0 / 44100.0;
    const double mean = double(std::accumulate(delays.begin(), delays.end(), int64_t(0))) / double(delays.size());
    state.counters["notes_heard"] = double(delays.size());  // all of them, or the pairing is off
    state.counters["headroom_ms"] = HEADROOM_MS;
    state.counters["mean_ms"] = mean * toMs;
    state.counters["worst_ms"] = double(*std::max_element(delays.begin(), delays.end())) * toMs;
    state.counters["best_ms"] = double(*std::min_element(delays.begin(), delays.end())) * toMs;
    state.counters["events_lost"] = double(studio.midi.eventsLost.load());
}
BENCHMARK(BM_MidiNoteToSound)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace vantor

BENCHMARK_MAIN();
