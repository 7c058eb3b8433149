// What saving costs: a song with 30 MB of sample data written to a file, and a new song written into
// memory (the song-reader fuzz target writes one for every input).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/core/long_lived_objects.h"
#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "files/song_file.h"

namespace {

using namespace vantor;

// 15 mono layers of a million frames each: 30 MB of samples, as a song with a few long recordings.
void fillThirtyMegabytes(Song& song) {
    constexpr uint32_t FRAMES = 1000000;
    for (int32_t i = 0; i < 15; ++i) {
        WaveLayer& w = song.instruments[i].layers[0];
        w.dataLeft.reset(new int16_t[FRAMES]);
        for (uint32_t f = 0; f < FRAMES; ++f) w.dataLeft[f] = static_cast<int16_t>(f * 7 + i);
        w.length = FRAMES;
    }
}

std::string benchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantor-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_SaveThirtyMegabyteSong(benchmark::State& state) {
    SilentMessages messages;
    Studio studio(messages);
    fillThirtyMegabytes(studio.song());
    const std::string dir = benchDirectory();
    const std::string path = dir + "/big.vnt";
    for (auto _ : state)
        if (!saveSong(studio.song(), path)) state.SkipWithError("the save failed");
    unlink(path.c_str());
    rmdir(dir.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(30000000));
}
BENCHMARK(BM_SaveThirtyMegabyteSong)->Unit(benchmark::kMillisecond);

void BM_WriteNewSongToMemory(benchmark::State& state) {
    SilentMessages messages;
    Studio studio(messages);
    for (auto _ : state) {
        FileStream file;
        file.createMemory();
        benchmark::DoNotOptimize(writeSong(studio.song(), file));
    }
}
BENCHMARK(BM_WriteNewSongToMemory)->Unit(benchmark::kMicrosecond);

void BM_NewSong(benchmark::State& state) {
    SilentMessages messages;
    Studio studio(messages);
    for (auto _ : state) studio.song().newSong();
}
BENCHMARK(BM_NewSong)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
