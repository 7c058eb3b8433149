/*
 * Checks when the studio builds its plug-in catalogue: on the first look-up, or in the background
 * with later look-ups waiting for the result. Each block makes its own studio over a private
 * folder holding one plug-in, so the expected count is 1 throughout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "engine/system/settings_store.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/native/plugin_host.h"
#include "plugins/library/plugin_path_map.h"
#include "support/test_song.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// A studio over in-memory settings naming a plug-in folder, with its scan cache in a private place.
struct StudioWithPlugins {
    // The variables and the plug-in folder are set up before the studio is made, so it cannot see
    // the user's own folders or cache.
    StudioWithPlugins() {
        setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
        setenv("LXVST_PATH", dir.file("vst").c_str(), 1);
        setenv("LV2_PATH", dir.file("lv2").c_str(), 1);
        fs::create_directories(plugins);
        fs::copy_file(std::string(VANTOR_TEST_PLUGIN_DIR) + "/probe_generator.so", plugins + "/probe_generator.so");
        auto store = std::make_unique<MemorySettings>();
        store->createKey(SETTINGS_ROOT_KEY);
        store->createKey(SETTINGS_KEY);
        store->writeText(SETTINGS_KEY, "PluginDir", plugins);
        studio = std::make_unique<Studio>(messages, std::move(store));
    }
    ~StudioWithPlugins() {
        // The studio goes first, while its variables are still set and the temporary directory
        // still exists.
        studio.reset();
        unsetenv("XDG_CACHE_HOME");
        unsetenv("LXVST_PATH");
        unsetenv("LV2_PATH");
    }
    // Must stay above plugins, whose initial value is made from it.
    test::TempDir dir;
    std::string plugins = dir.file("plugins");
    test::RecordedMessages messages;
    std::unique_ptr<Studio> studio;
};

TEST(StudioCatalogue, IsBuiltOnlyWhenFirstNeededAndABackgroundBuildIsWaitedFor) {
    {
        StudioWithPlugins s;
        // Building the studio alone must not scan. The look-up below also shows that letter case
        // is ignored.
        EXPECT_FALSE(s.studio->catalogue().built());
        // A song naming a library: the look-up builds the catalogue first.
        EXPECT_EQ(s.studio->pluginHost().pathMap().find("PROBE_GENERATOR.SO", PluginKind::Native), s.plugins + "/probe_generator.so");
        EXPECT_EQ(s.studio->catalogue().count(), 1);
    }
    {
        StudioWithPlugins s;
        s.studio->buildCatalogueInBackground();
        EXPECT_EQ(s.studio->pluginHost().pathMap().find("probe_generator.so", PluginKind::Native), s.plugins + "/probe_generator.so");
        EXPECT_EQ(s.studio->catalogue().count(), 1);
        // A refresh must not list the same plug-in twice.
        s.studio->refreshCatalogue();
        EXPECT_EQ(s.studio->catalogue().count(), 1);
        EXPECT_TRUE(s.messages.messages.empty());
    }
    {
        StudioWithPlugins s;
        // Destroying the studio must cope with a build that may still be running.
        s.studio->buildCatalogueInBackground();  // and the studio goes before it is used
    }
}

} // namespace
} // namespace vantor
