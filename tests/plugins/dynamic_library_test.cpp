/*
 * Checks the wrapper that loads a shared library and the map that turns a file name and plug-in
 * kind into a full path. The library tests open a probe plug-in and reach its log through an
 * exported function, so state inside the library shows whether two holders share one load. The map
 * tests work on path strings alone and create none of the files they add.
 */
#include <gtest/gtest.h>

#include "plugin_libraries.h"
#include "plugins/library/dynamic_library.h"
#include "plugins/library/plugin_path_map.h"
#include "probe_log.h"

namespace vantor {
namespace {

TEST(DynamicLibrary, OpensFindsSymbolsAndSharesOneLoadBetweenHolders) {
    DynamicLibrary a;
    ASSERT_TRUE(a.open(test::testPlugin("probe_effect.so"))) << a.lastError();
    EXPECT_NE(a.symbol("GetInfo"), nullptr);
    EXPECT_NE(a.symbol("CreateMachine"), nullptr);
    EXPECT_EQ(a.symbol("NoSuchSymbol"), nullptr);
    auto logOf = a.function<ProbeLog* (*)()>("ProbeLogOf");
    ASSERT_NE(logOf, nullptr);
    // Written into the library's own memory: a separate second load would show the initial 0
    // instead of 7.
    logOf()->works = 7;
    {
        DynamicLibrary b;
        ASSERT_TRUE(b.open(test::testPlugin("probe_effect.so")));
        EXPECT_EQ(b.function<ProbeLog* (*)()>("ProbeLogOf")()->works, 7);  // the same loaded library
    }
    // The end of the block destroyed `b`; had that unloaded the library, `logOf` would point at
    // code no longer mapped.
    EXPECT_EQ(logOf()->works, 7);  // still loaded: `a` holds its own reference
    DynamicLibrary moved = std::move(a);
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(moved.isOpen());
}

TEST(DynamicLibrary, RefusesWhatIsNotALibraryOrNotAPath) {
    const std::string cases[] = {test::testPlugin("garbage.so"), test::testPlugin("absent.so"),
                                 "libm.so.6",  // a bare name would search the system's library path
                                 ""};
    for (const std::string& path : cases) {
        DynamicLibrary library;
        EXPECT_FALSE(library.open(path)) << path;
        EXPECT_FALSE(library.isOpen());
        EXPECT_FALSE(library.lastError().empty());
        EXPECT_EQ(library.symbol("GetInfo"), nullptr);
    }
}

TEST(PluginPathMap, KeysAreLowerCasedFileNamesAndTheLastPathAddedWins) {
    PluginPathMap map;
    map.add("/plugins/Synths/Ember.SO", PluginKind::Native);
    map.add("/plugins/Echo.so", PluginKind::Native);
    EXPECT_EQ(PluginPathMap::keyOf("/a/b/Ember.SO"), "ember.so");
    // Only the key is lower-cased; the path keeps its case, which a case-sensitive file system
    // needs.
    EXPECT_EQ(map.find("ember.so", PluginKind::Native), "/plugins/Synths/Ember.SO");
    EXPECT_EQ(map.find("EMBER.so", PluginKind::Native), "/plugins/Synths/Ember.SO");
    map.add("/other/ember.so", PluginKind::Native);  // a second directory holding the same file name
    EXPECT_EQ(map.find("Ember.so", PluginKind::Native), "/other/ember.so");
    // Three adds leave two keys, since the second ember.so replaced the first.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find("unknown.so", PluginKind::Native), "");
    EXPECT_EQ(map.find("Synths/Ember.SO", PluginKind::Native), "");  // names with a directory part are never keys
    EXPECT_EQ(map.find("", PluginKind::Native), "");
    // Each kind finds only its own libraries.
    EXPECT_EQ(map.find("ember.so", PluginKind::Vst), "");
    map.add("/vst/ember.so", PluginKind::Vst);
    EXPECT_EQ(map.find("ember.so", PluginKind::Vst), "/vst/ember.so");
    EXPECT_EQ(map.find("ember.so", PluginKind::Native), "/other/ember.so");
}

} // namespace
} // namespace vantor
