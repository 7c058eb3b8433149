// The plug-in scan: a directory of 50 libraries scanned for the first time (each in its own child
// process, side by side) and scanned again with nothing changed (every result from the scan cache).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/machine_type.h"
#include "plugins/child_scan_prober.h"
#include "plugins/plugin_catalogue.h"
#include "plugins/plugin_path_map.h"
#include "plugins/scan_cache.h"

namespace {

namespace fs = std::filesystem;
constexpr int LIBRARIES = 50;

struct ScanDirectory {
    ScanDirectory() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int i = 0; i < LIBRARIES; ++i)
            fs::copy_file(VANTOR_BENCH_PLUGIN, dir / ("plugin" + std::to_string(i) + ".so"));
    }
    ~ScanDirectory() { fs::remove_all(dir); }
    fs::path dir = fs::temp_directory_path() / ("vantor-scan-bench-" + std::to_string(getpid()));
    std::string cache = (dir / "cache" / "scan.cache").string();
};

int64_t scanOnce(const std::string& directory, const std::string& cachePath) {
    vantor::ChildScanProber child(VANTOR_SCAN_HELPER, "--native", vantor::MACHINE_PLUGIN,
                                  vantor::ChildScanProber::DEFAULT_TIME_LIMIT,
                                  vantor::ChildScanProber::defaultParallel());
    vantor::CachedProber cached(child, cachePath);
    vantor::PluginPathMap paths;
    vantor::PluginCatalogue catalogue(paths);
    catalogue.setProber(vantor::MACHINE_PLUGIN, &cached);
    catalogue.buildCatalogue(directory, "");
    return catalogue.count();
}

void BM_FirstScanOf50Libraries(benchmark::State& state) {
    ScanDirectory d;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(d.cache);
        state.ResumeTiming();
        if (scanOnce(d.dir.string(), d.cache) != LIBRARIES) state.SkipWithError("not every library was found");
    }
    state.counters["parallel"] = vantor::ChildScanProber::defaultParallel();
}
BENCHMARK(BM_FirstScanOf50Libraries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedScanOf50Libraries(benchmark::State& state) {
    ScanDirectory d;
    scanOnce(d.dir.string(), d.cache);
    for (auto _ : state)
        if (scanOnce(d.dir.string(), d.cache) != LIBRARIES) state.SkipWithError("not every library was found");
}
BENCHMARK(BM_UnchangedScanOf50Libraries)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
