#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/library/catalogue_entry.h"
#include "plugins/catalogue/library_listing.h"

namespace vantor {

class LibraryProber;
class Lv2World;
class PluginPathMap;

// Every plug-in library found in the two plug-in directories, and why each other library there is
// missing. Building fills the path map through which songs find their libraries; the map keeps its
// entries when the catalogue is freed or rebuilt. User-interface thread; scanning runs plug-in code
// only in the probers' child processes and touches no song data.
class PluginCatalogue {
public:
    // More libraries than any system holds, and still a bound on what a scan may add.
    static constexpr int32_t MAX_ENTRIES = 16384;

    explicit PluginCatalogue(PluginPathMap& paths, int32_t maxEntries = MAX_ENTRIES);

    // The scanner of each kind (type 8 native, 9 VST, 11 LV2); a kind without one is scanned by nothing.
    void setProber(int32_t type, LibraryProber* prober);
    // Where the LV2 plug-ins found are made known by their bundle (null: nowhere).
    void setLv2World(Lv2World* world) { lv2World_ = world; }

    // Scans the plug-in directory and then the VST directories when the catalogue is not built;
    // otherwise does nothing.
    void buildCatalogue(const std::string& pluginDir, const std::vector<std::string>& vstDirs);
    void buildCatalogue(const std::string& pluginDir, const std::string& vstDir) {
        buildCatalogue(pluginDir, std::vector<std::string>{vstDir});
    }
    // The same, then the LV2 bundles of these directories.
    void buildCatalogue(const std::string& pluginDir, const std::vector<std::string>& vstDirs,
                        const std::vector<std::string>& lv2Dirs);
    // Forgets every entry; the catalogue is unbuilt again. The path map stays as it is.
    void freeCatalogue();
    // Adds the libraries below a directory (plugins/catalogue/library_listing.h) that the kind's prober finds.
    void scanDirectory(const std::string& directory, int32_t type) { scanDirectories({directory}, type); }
    // The same over several directories, each library listed once; all are probed together.
    void scanDirectories(const std::vector<std::string>& directories, int32_t type);
    // Adds the LV2 plug-ins of every bundle in the directories that the LV2 prober finds; a plug-in it
    // refuses is missing with its reason. LV2 plug-ins do not count against the 256 libraries.
    void scanLv2Directories(const std::vector<std::string>& directories);

    bool built() const { return count_ >= 0; }
    int32_t count() const { return count_; }  // -1 while not built
    const std::vector<CatalogueEntry>& entries() const { return entries_; }
    const std::vector<MissingLibrary>& missing() const { return missing_; }
    // The subdirectories the scans did not enter (hidden ones, other formats' bundles), and why.
    const std::vector<SkippedDirectory>& skipped() const { return skipped_; }
    PluginPathMap& paths() { return *paths_; }

private:
    PluginPathMap* paths_;
    int32_t maxEntries_;
    LibraryProber* native_ = nullptr;
    LibraryProber* vst_ = nullptr;
    Lv2World* lv2World_ = nullptr;
    LibraryProber* lv2_ = nullptr;
    int32_t count_ = -1;
    std::vector<CatalogueEntry> entries_;
    std::vector<MissingLibrary> missing_;
    std::vector<SkippedDirectory> skipped_;
};

} // namespace vantor
