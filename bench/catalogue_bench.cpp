// The plug-in scan: a directory of 50 libraries scanned for the first time (each in its own child
// process, side by side) and scanned again with nothing changed (every result from the scan cache);
// then the same for every VST 2 library installed in the system's VST directories, and for every
// LV2 bundle installed in LV2's search path.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "config/vst_search_path.h"
#include "engine/song/machine_type.h"
#include "plugins/catalogue/child_scan_prober.h"
#include "plugins/catalogue/library_listing.h"
#include "plugins/lv2/lv2_bundles.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/library/plugin_path_map.h"
#include "plugins/catalogue/scan_cache.h"

namespace {

namespace fs = std::filesystem;
// Serves both as the number of copies made and as the count that each scan must return; any other
// count ends the benchmark with an error.
constexpr int LIBRARIES = 50;

// Members are initialised before the constructor body runs, so both paths are set by the time the
// copies are made: plugin0.so to plugin49.so, all from one built library.
struct ScanDirectory {
    ScanDirectory() {
        // A leftover directory under the same process id has to go first, because copy_file throws
        // when its target already exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int i = 0; i < LIBRARIES; ++i)
            fs::copy_file(VANTOR_BENCH_PLUGIN, dir / ("plugin" + std::to_string(i) + ".so"));
    }
    // The cache file lies below dir, so this removes it along with the copies.
    ~ScanDirectory() { fs::remove_all(dir); }
    // Must stay declared above cache, whose initialiser reads it. The process id keeps two runs at
    // the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("vantor-scan-bench-" + std::to_string(getpid()));
    std::string cache = (dir / "cache" / "scan.cache").string();
};

// The system's VST directories (/usr/local/lib and /usr/lib), without the user's.
std::vector<std::string> systemVstDirectories() { return vantor::vstSearchDirectories("", {}); }

// One catalogue build of the kind's directories through a fresh helper and the cache file.
int64_t scan(const char* kindOption, int32_t type, const std::vector<std::string>& directories,
             const std::string& cachePath) {
    // The prober, its cache wrapper, the path map and the catalogue are all local to the call, so
    // what one scan passes on to the next is the file at cachePath. They are declared in order of
    // use: cached wraps child, and the catalogue is given a pointer to cached.
    vantor::ChildScanProber child(VANTOR_SCAN_HELPER, kindOption, type, vantor::ChildScanProber::DEFAULT_TIME_LIMIT,
                                  vantor::ChildScanProber::defaultParallel());
    vantor::CachedProber cached(child, cachePath);
    vantor::PluginPathMap paths;
    vantor::PluginCatalogue catalogue(paths);
    catalogue.setProber(type, &cached);
    if (type == vantor::MACHINE_LV2_INSTRUMENT) catalogue.scanLv2Directories(directories);
    else catalogue.scanDirectories(directories, type);
    return catalogue.count();
}

int64_t scanOnce(const std::string& directory, const std::string& cachePath) {
    return scan("--native", vantor::MACHINE_PLUGIN, {directory}, cachePath);
}

// The directory list is built anew on each call, so that small cost is part of the timed scan.
int64_t scanVstOnce(const std::string& cachePath) {
    return scan("--vst", vantor::MACHINE_VST_INSTRUMENT, systemVstDirectories(), cachePath);
}

void BM_FirstScanOf50Libraries(benchmark::State& state) {
    ScanDirectory d;
    for (auto _ : state) {
        // Deleting the cache file makes every iteration a first scan; the pause keeps the deletion
        // out of the result.
        state.PauseTiming();
        fs::remove(d.cache);
        state.ResumeTiming();
        if (scanOnce(d.dir.string(), d.cache) != LIBRARIES) state.SkipWithError("not every library was found");
    }
    state.counters["parallel"] = vantor::ChildScanProber::defaultParallel();
}
// Real time is measured because the probing happens in child processes, whose work the benchmark's
// own CPU time would miss.
BENCHMARK(BM_FirstScanOf50Libraries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedScanOf50Libraries(benchmark::State& state) {
    ScanDirectory d;
    // An untimed scan fills the cache, so that even the first timed iteration finds it ready.
    scanOnce(d.dir.string(), d.cache);
    for (auto _ : state)
        if (scanOnce(d.dir.string(), d.cache) != LIBRARIES) state.SkipWithError("not every library was found");
}
BENCHMARK(BM_UnchangedScanOf50Libraries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstScanOfInstalledVst(benchmark::State& state) {
    // Counted once, outside the timed loop, and from the directory listing alone, so it can differ
    // from `found`, which comes from the catalogue.
    const size_t libraries = vantor::listPluginLibraries(systemVstDirectories()).libraries.size();
    const std::string cache = (fs::temp_directory_path() / ("vantor-vst-bench-" + std::to_string(getpid()))).string();
    int64_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(cache);
        state.ResumeTiming();
        found = scanVstOnce(cache);
    }
    fs::remove(cache);
    // With nothing installed the loop has only timed scans of empty directories, so the result is
    // reported as an error.
    if (libraries == 0) state.SkipWithError("no VST 2 library is installed (dpf-plugins-vst puts some in /usr/lib/vst)");
    state.counters["libraries"] = static_cast<double>(libraries);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FirstScanOfInstalledVst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedScanOfInstalledVst(benchmark::State& state) {
    const std::string cache = (fs::temp_directory_path() / ("vantor-vst-bench-" + std::to_string(getpid()))).string();
    // Fills the cache before timing starts; the file is deleted after the loop.
    int64_t found = scanVstOnce(cache);
    for (auto _ : state) found = scanVstOnce(cache);
    fs::remove(cache);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_UnchangedScanOfInstalledVst)->Unit(benchmark::kMillisecond)->UseRealTime();

// LV2: every bundle of the search path (LV2_PATH, else ~/.lv2, /usr/local/lib/lv2, /usr/lib/lv2),
// each in a child that reads it and instantiates its plug-ins; `found` counts plug-ins.
int64_t scanLv2Once(const std::string& cachePath) {
    return scan("--lv2", vantor::MACHINE_LV2_INSTRUMENT, vantor::processLv2SearchDirectories(), cachePath);
}

void BM_FirstScanOfInstalledLv2(benchmark::State& state) {
    // Counts bundles, and one bundle can hold several plug-ins, so `found` may be the larger
    // number.
    const size_t bundles = vantor::listLv2Bundles(vantor::processLv2SearchDirectories()).size();
    const std::string cache = (fs::temp_directory_path() / ("vantor-lv2-bench-" + std::to_string(getpid()))).string();
    int64_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(cache);
        state.ResumeTiming();
        found = scanLv2Once(cache);
    }
    fs::remove(cache);
    if (bundles == 0) state.SkipWithError("no LV2 bundle is installed (mda-lv2 puts some in /usr/lib/lv2)");
    state.counters["bundles"] = static_cast<double>(bundles);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FirstScanOfInstalledLv2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedScanOfInstalledLv2(benchmark::State& state) {
    const std::string cache = (fs::temp_directory_path() / ("vantor-lv2-bench-" + std::to_string(getpid()))).string();
    // The untimed first scan pays for the child processes; the loop then repeats it against the
    // filled cache.
    int64_t found = scanLv2Once(cache);
    for (auto _ : state) found = scanLv2Once(cache);
    fs::remove(cache);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_UnchangedScanOfInstalledLv2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
