// Discovery of LV2 plug-ins in the catalogue's child-process scan, with our bundles and Debian's.
#include <gtest/gtest.h>

#include <algorithm>

#include "lv2_fixture.h"
#include "plugins/catalogue/child_scan_prober.h"
#include "plugins/lv2/lv2_bundles.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/library/plugin_path_map.h"
#include "plugins/catalogue/scan_cache.h"
#include "plugins/scan_fixture.h"

namespace vantor {
namespace {

using Lv2Scan = test::TempDirFixture;

// A chain of probers, each holding on to the one before it: the cache passes on what it cannot
// answer, the counter notes what gets that far, and the child process does the scan. An empty
// counting.scanned therefore means that the cache answered everything. Members are built in the
// order they are declared, so a prober has to stand after the one it wraps, and the catalogue
// after its paths.
struct Scanner {
    explicit Scanner(const std::string& cachePath)
        : child(VANTOR_SCAN_HELPER, "--lv2", MACHINE_LV2_INSTRUMENT, std::chrono::seconds(20), 4),
          counting(child), cached(counting, cachePath), catalogue(paths) {
        // One prober is set, under the instrument type, yet effects are listed through it as well.
        catalogue.setProber(MACHINE_LV2_INSTRUMENT, &cached);
    }
    ChildScanProber child;
    test::CountingProber counting;
    CachedProber cached;
    PluginPathMap paths;
    PluginCatalogue catalogue;
};

// Scans a good directory together with one whose bundle crashes. The crash happens in the child
// process, so it comes back as a refusal and the other bundle is still listed.
TEST_F(Lv2Scan, ListsWhatRunsSaysWhyTheRestIsRefusedAndRemembersABundleThatCrashed) {
    const std::string cache = (dir / "lv2.cache").string();
    const std::vector<std::string> dirs = {VANTOR_TEST_LV2_DIR, VANTOR_TEST_LV2_CRASH_DIR};
    Scanner first(cache);
    first.catalogue.buildCatalogue("", {}, dirs);
    std::vector<std::string> listed;
    for (const CatalogueEntry& e : first.catalogue.entries()) {
        // Type 11 is an instrument and 12 an effect. The lists are sorted before comparing, so the
        // test does not depend on the order of discovery.
        listed.push_back(e.uri + " " + std::to_string(e.type) + " " + e.name);
        EXPECT_EQ(e.path, std::string(VANTOR_TEST_LV2_DIR) + "/vantor-test.lv2");
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"urn:vantor:test:filer 12 Vantor Test Filer",
                                                "urn:vantor:test:gain 12 Vantor Test Gain",
                                                "urn:vantor:test:nothing 12 Vantor Test Nothing",
                                                "urn:vantor:test:stateful 11 Vantor Test Stateful",
                                                "urn:vantor:test:tone 11 Vantor Test Tone"}));
    std::vector<std::string> refused;
    for (const MissingLibrary& m : first.catalogue.missing()) refused.push_back(m.uri + ": " + m.reason);
    std::sort(refused.begin(), refused.end());
    // Two plug-ins of the good bundle and one entry for the crashed bundle, which sorts before the
    // "urn:" texts.
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_NE(refused[0].find("crashed while loading"), std::string::npos) << refused[0];  // the whole bundle
    EXPECT_EQ(refused[1], "urn:vantor:test:null: refused: its instantiate returned nothing");
    EXPECT_EQ(refused[2],
              "urn:vantor:test:refused: refused: requires the feature urn:vantor:test:missing-feature");

    // Nothing changed: nothing is scanned again, and the crashed bundle is skipped.
    Scanner second(cache);
    // The first scanner is still alive here, so its results must have reached the cache file by
    // the end of its buildCatalogue, not in a destructor.
    second.catalogue.buildCatalogue("", {}, dirs);
    EXPECT_TRUE(second.counting.scanned.empty());
    EXPECT_EQ(second.catalogue.count(), 5);
    ASSERT_EQ(second.catalogue.missing().size(), 3u);
    bool skipped = false;
    for (const MissingLibrary& m : second.catalogue.missing()) skipped = skipped || m.reason.find("skipped") == 0;
    EXPECT_TRUE(skipped);
}

// Debian's LV2 packages, whichever are installed: every plug-in is listed or refused with a reason,
// and an installed instrument through an installed effect sounds and saves the same bytes again.
TEST_F(Lv2Scan, InstalledPluginsAreListedOrRefusedAndPlayInASongThatRoundTrips) {
    // What this test covers depends on the computer it runs on. The refusal reasons are checked in
    // any case; the song needs at least one instrument and one effect.
    const std::vector<std::string> dirs = processLv2SearchDirectories();
    Scanner scan((dir / "lv2.cache").string());
    scan.catalogue.buildCatalogue("", {}, dirs);
    for (const MissingLibrary& m : scan.catalogue.missing()) EXPECT_FALSE(m.reason.empty()) << m.path << " " << m.uri;
    const CatalogueEntry* instrument = nullptr;
    std::vector<const CatalogueEntry*> effects;
    test::Lv2Fixture f(lv2SearchPath(dirs).c_str());
    for (const CatalogueEntry& e : scan.catalogue.entries()) {
        f.world.addBundle(e.uri, e.path);
        // These pointers lead into the catalogue's own entries, so it must not be rebuilt while
        // they are in use.
        if (e.type == MACHINE_LV2_INSTRUMENT && !instrument) instrument = &e;
        if (e.type == MACHINE_LV2_EFFECT) effects.push_back(&e);
    }
    if (!instrument || effects.empty()) GTEST_SKIP() << "no LV2 instrument and effect installed";

    Song& song = *f.song;
    const int32_t synth = f.add(MACHINE_LV2_INSTRUMENT, instrument->uri);
    ASSERT_GT(synth, 0) << instrument->uri;
    song.generatorBus[0] = uint8_t(synth);
    for (int32_t line = 0; line < 16; line += 4) song.cell(0, line, 0) = PatternEntry{uint8_t(48 + line), 0, 0, 0, 0};
    song.patternLines[0] = 16;
    // The first effect that lets the instrument through (some, a gate say, are silent as they start).
    int32_t fx = -1;
    std::vector<uint8_t> rendered;
    // At most 24 effects are tried, which bounds the time on a computer with many installed. A
    // candidate that fails to load is passed over, and a silent one is deleted again, so the saved
    // song holds just the instrument and the effect that sounded.
    for (size_t k = 0; k < effects.size() && k < 24 && fx < 0; ++k) {
        const int32_t candidate = f.add(MACHINE_LV2_EFFECT, effects[k]->uri);
        if (candidate < 0) continue;
        ASSERT_TRUE(song.connect(synth, candidate) && song.connect(candidate, 0));
        rendered = test::renderBytes(f, 16 * 5292);
        // Silence means that every rendered byte is zero.
        if (std::count(rendered.begin(), rendered.end(), uint8_t(0)) != std::ptrdiff_t(rendered.size())) fx = candidate;
        else song.deleteMachine(candidate);
    }
    ASSERT_GE(fx, 0) << "no installed effect sounds with " << instrument->uri;

    const std::vector<uint8_t> saved = f.save();
    test::Lv2Fixture g(lv2SearchPath(dirs).c_str());
    // This fixture has a world of its own, which must know the bundles before the load looks for
    // the plug-ins.
    for (const CatalogueEntry& e : scan.catalogue.entries()) g.world.addBundle(e.uri, e.path);
    ASSERT_TRUE(g.load(saved));
    EXPECT_TRUE(g.messages.messages.empty());
    EXPECT_EQ(g.at(synth).type, MACHINE_LV2_INSTRUMENT);
    EXPECT_EQ(g.at(fx).type, MACHINE_LV2_EFFECT);
    // Saving the loaded song again shows that controls and state came back in full, whatever the
    // installed plug-ins store.
    EXPECT_EQ(g.save(), saved) << instrument->uri << " through " << f.plugin(fx).uri();
}

} // namespace
} // namespace vantor
