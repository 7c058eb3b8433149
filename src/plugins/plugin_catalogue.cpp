/*
 * Builds the list of plug-ins by scanning directories, probing the libraries found and sorting
 * them into listed and missing. Listed ones also enter the shared path map. A count of -1 means
 * not built yet; the first scan that has a prober, or buildCatalogue, ends that state, and
 * freeCatalogue restores it.
 */
#include "plugins/plugin_catalogue.h"

#include <iterator>

#include "engine/machine_type.h"
#include "plugins/library_prober.h"
#include "plugins/plugin_path_map.h"

namespace vantor {

PluginCatalogue::PluginCatalogue(PluginPathMap& paths, int32_t maxEntries) : paths_(&paths), maxEntries_(maxEntries) {}

void PluginCatalogue::setProber(int32_t type, LibraryProber* prober) {
    if (type == MACHINE_PLUGIN) native_ = prober;
    if (type == MACHINE_VST_INSTRUMENT) vst_ = prober;
}

void PluginCatalogue::buildCatalogue(const std::string& pluginDir, const std::vector<std::string>& vstDirs) {
    if (count_ != -1) return;
    // Set before scanning, so the catalogue counts as built even when nothing is found or no
    // prober is set.
    count_ = 0;
    scanDirectory(pluginDir, MACHINE_PLUGIN);
    scanDirectories(vstDirs, MACHINE_VST_INSTRUMENT);
}

// Lets buildCatalogue scan again; paths already added to paths_ stay there.
void PluginCatalogue::freeCatalogue() {
    entries_.clear();
    missing_.clear();
    skipped_.clear();
    count_ = -1;
}

void PluginCatalogue::scanDirectories(const std::vector<std::string>& directories, int32_t type) {
    LibraryProber* prober = type == MACHINE_PLUGIN ? native_ : type == MACHINE_VST_INSTRUMENT ? vst_ : nullptr;
    // Without a prober for the type nothing is scanned, and the count keeps its value, even -1.
    if (!prober) return;
    if (count_ < 0) count_ = 0;
    LibraryListing listing = listPluginLibraries(directories);
    skipped_.insert(skipped_.end(), std::make_move_iterator(listing.skipped.begin()),
                    std::make_move_iterator(listing.skipped.end()));
    const std::vector<std::string>& libraries = listing.libraries;
    if (libraries.empty()) return;
    const std::vector<ProbeResult> results = prober->probe(libraries);
    for (size_t i = 0; i < libraries.size(); ++i) {
        // Results match libraries by position. If the prober returns 3 results for 5 libraries,
        // the last two are recorded as "not scanned".
        const ProbeResult* r = i < results.size() ? &results[i] : nullptr;
        if (!r || r->status != ProbeResult::Status::Found) {
            missing_.push_back({libraries[i], r ? r->reason : "not scanned"});
            continue;
        }
        // The limit covers both types together: with a maximum of 2, a third usable library goes
        // to missing_ and not to the path map.
        if (count_ >= maxEntries_) {
            missing_.push_back({libraries[i], "not listed: the catalogue holds " + std::to_string(maxEntries_) +
                                                  " libraries at most"});
            continue;
        }
        CatalogueEntry entry = fittedEntry(r->entry);
        // Path and type come from this scan, not from the probe result, so the entry and the path
        // map hold the same path.
        entry.path = libraries[i];
        entry.type = type;
        paths_->add(entry.path, type == MACHINE_PLUGIN ? PluginKind::Native : PluginKind::Vst);
        entries_.push_back(std::move(entry));
        count_ = static_cast<int32_t>(entries_.size());
    }
}

} // namespace vantor
