// The VST catalogue's scan of libraries of our own in child processes.
#include <gtest/gtest.h>

#include "engine/song/machine_type.h"
#include "plugins/catalogue/child_scan_prober.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/library/plugin_path_map.h"
#include "plugins/catalogue/scan_cache.h"
#include "plugin_libraries.h"
#include "scan_fixture.h"

namespace vantor {
namespace {

// Given to the child prober as its limit; the library that hangs in its entry is there to run into
// it.
constexpr std::chrono::milliseconds HANG_LIMIT{3000};

// Compares whole paths and returns the first match. A path absent from the missing list gives
// "(listed)", which contains none of the expected fragments, so a wrongly accepted library fails
// the check with its path printed.
std::string reasonFor(const PluginCatalogue& c, const std::string& path) {
    for (const MissingLibrary& m : c.missing())
        if (m.path == path) return m.reason;
    return "(listed)";
}

using VstScan = test::TempDirFixture;

std::string testVst(const std::string& name) { return std::string(VANTOR_TEST_VST_DIR) + "/" + name; }

TEST_F(VstScan, ChildrenListInstrumentsAndEffectsAndSayWhyTheOthersAreNot) {
    // `copy` hands back the path of the copy, which the checks below compare with the catalogue's
    // entries.
    const std::string tone = copy(testVst("vst_tone.so"), "Tone.vst/Tone.so");
    const std::string nameless = copy(testVst("mono_fx_without_name.so"), "more/Quiet.Effect.so");
    const struct {
        std::string path;
        // Only a fragment of the reason, looked for anywhere in the text.
        const char* says;
    } refused[] = {
        {copy(testVst("vst_bad_magic.so"), "magic.so"), "without the VST magic"},
        {copy(testVst("vst_null_entry.so"), "null.so"), "gave no effect"},
        {copy(testVst("vst_no_entry.so"), "no_entry.so"), "no \"main\" or \"VSTPluginMain\""},
        {copy(test::testPlugin("probe_generator.so"), "native.so"), "no \"main\""},
        {file("garbage.so", "not a library"), "does not load"},
        {copy(testVst("vst_crash_entry.so"), "crash.so"), "crashed while loading"},
        {copy(test::testPlugin("vst_hang_in_entry.so"), "hang.so"), "did not finish loading"},
    };
    const std::string cachePath = (dir / "cache" / "vst.cache").string();
    ChildScanProber child(VANTOR_SCAN_HELPER, "--vst", MACHINE_VST_INSTRUMENT, HANG_LIMIT, 4);
    // Sits between the cache and the children, so it records just the probes that the cache could
    // not answer.
    test::CountingProber recording(child);
    CachedProber cached(recording, cachePath);
    PluginPathMap paths;
    PluginCatalogue catalogue(paths);
    catalogue.setProber(MACHINE_VST_INSTRUMENT, &cached);
    // `dir` also contains `more`, yet the count of two below allows the effect to be listed only
    // once.
    catalogue.buildCatalogue("", {(dir / "more").string(), dir.string()});

    ASSERT_EQ(catalogue.count(), 2) << catalogue.missing().size();
    const CatalogueEntry& effect = catalogue.entries()[0];  // its directory is scanned first
    EXPECT_EQ(effect.path, nameless);
    // Both kinds come out under the type the prober was set for; `mode` tells them apart, 1 for
    // the effect and 0 for the instrument.
    EXPECT_EQ(effect.type, MACHINE_VST_INSTRUMENT);
    EXPECT_EQ(effect.mode, 1);
    EXPECT_EQ(effect.name, "Quiet");  // no product name: the file name up to its first dot
    EXPECT_EQ(effect.typeName, "Quiet");
    EXPECT_EQ(effect.description, "VST2 effect by Vantor Tests");
    EXPECT_EQ(effect.version, "1234.0");
    const CatalogueEntry& instrument = catalogue.entries()[1];
    EXPECT_EQ(instrument.path, tone);  // found inside its bundle
    EXPECT_EQ(instrument.mode, 0);
    EXPECT_EQ(instrument.name, "Test Tone Instrument");
    EXPECT_EQ(instrument.typeName, "Test Tone Instrument");
    EXPECT_EQ(instrument.description, "VST2 instrument by Vantor Tests");
    // The map is asked by file name without directory and in another case; a refused library gives
    // an empty path.
    EXPECT_EQ(paths.find("quiet.effect.so", PluginKind::Vst), nameless);
    EXPECT_EQ(paths.find("TONE.SO", PluginKind::Vst), tone);
    EXPECT_EQ(paths.find("magic.so", PluginKind::Vst), "");
    // Equal sizes, together with the loop, leave no room for a missing library that the table does
    // not name.
    ASSERT_EQ(catalogue.missing().size(), std::size(refused));
    for (const auto& r : refused) EXPECT_NE(reasonFor(catalogue, r.path).find(r.says), std::string::npos) << r.path;

    // Next time no unchanged library needs a child.
    recording.scanned.clear();
    // A new catalogue and cache prober share only the cache file and `paths` with the first run.
    // `cached` is still alive, so its results must already be on disk.
    PluginCatalogue again(paths);
    CachedProber cachedAgain(recording, cachePath);
    again.setProber(MACHINE_VST_INSTRUMENT, &cachedAgain);
    again.buildCatalogue("", {(dir / "more").string(), dir.string()});
    EXPECT_EQ(again.count(), 2);
    EXPECT_TRUE(recording.scanned.empty());
    // Indexes 5 and 6 are the crashing and the hanging library, so the table's order matters here.
    EXPECT_NE(reasonFor(again, refused[5].path).find("skipped: crashed"), std::string::npos);
    EXPECT_NE(reasonFor(again, refused[6].path).find("skipped: did not finish"), std::string::npos);
}

} // namespace
} // namespace vantor
