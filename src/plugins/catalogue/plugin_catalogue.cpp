/*
 * Builds the list of usable plug-ins in two similar passes: native and VST libraries through
 * scanDirectories, LV2 bundles through scanLv2Directories. Each pass lists candidates, hands them
 * to the kind's prober in one batch and sorts the answers into entries_ or, with a reason,
 * missing_. count_ doubles as the state: -1 means not built, and any scan that has a prober raises
 * it to at least 0. Probers must be set before building, since a kind without one is passed over
 * silently.
 */
#include "plugins/catalogue/plugin_catalogue.h"

#include <iterator>

#include "engine/song/machine_type.h"
#include "plugins/library/library_prober.h"
#include "plugins/lv2/lv2_bundles.h"
#include "plugins/lv2/lv2_library.h"
#include "plugins/lv2/lv2_world.h"
#include "plugins/library/plugin_path_map.h"

namespace vantor {

PluginCatalogue::PluginCatalogue(PluginPathMap& paths, int32_t maxEntries) : paths_(&paths), maxEntries_(maxEntries) {}

void PluginCatalogue::setProber(int32_t type, LibraryProber* prober) {
    // Only these three types select a prober; any other type changes nothing.
    if (type == MACHINE_PLUGIN) native_ = prober;
    if (type == MACHINE_VST_INSTRUMENT) vst_ = prober;
    if (type == MACHINE_LV2_INSTRUMENT) lv2_ = prober;
}

void PluginCatalogue::buildCatalogue(const std::string& pluginDir, const std::vector<std::string>& vstDirs,
                                     const std::vector<std::string>& lv2Dirs) {
    // Tested here as well because the inner call returns silently when the catalogue is built, and
    // the LV2 scan would then add its plug-ins a second time.
    if (count_ != -1) return;
    buildCatalogue(pluginDir, vstDirs);
    scanLv2Directories(lv2Dirs);
}

void PluginCatalogue::scanLv2Directories(const std::vector<std::string>& directories) {
    if (!lv2_) return;
    if (count_ < 0) count_ = 0;
    const std::vector<std::string> bundles = listLv2Bundles(directories);
    if (bundles.empty()) return;
    // Without lilv nothing of them can run: each is listed with the reason, no child is started.
    if (const std::string reason = lv2UnavailableReason(); !reason.empty()) {
        for (const std::string& bundle : bundles) missing_.push_back({bundle, {}, reason});
        count_ = static_cast<int32_t>(entries_.size());
        return;
    }
    const std::vector<ProbeResult> results = lv2_->probe(bundles);
    for (size_t i = 0; i < bundles.size(); ++i) {
        // A prober may return fewer results than bundles; those without one are listed as "not
        // scanned".
        const ProbeResult* r = i < results.size() ? &results[i] : nullptr;
        if (!r || r->status != ProbeResult::Status::Found) {
            missing_.push_back({bundles[i], {}, r ? r->reason : "not scanned"});
            continue;
        }
        // One bundle can hold several plug-ins, so each part is accepted or refused by itself,
        // under its own URI.
        for (const ProbeResult& part : r->parts) {
            if (part.status != ProbeResult::Status::Found) {
                missing_.push_back({bundles[i], part.entry.uri, part.reason});
                continue;
            }
            // Compares the size of entries_, as count_ is only brought up to date after the loop.
            if (static_cast<int32_t>(entries_.size()) >= maxEntries_) {
                missing_.push_back({bundles[i], part.entry.uri, "not listed: the catalogue holds " +
                                                                    std::to_string(maxEntries_) + " entries at most"});
                continue;
            }
            CatalogueEntry entry = fittedEntry(part.entry);
            // The bundle path and the type are set here whatever the prober reported. The world is
            // told before the entry is moved away.
            entry.path = bundles[i];
            if (lv2World_) lv2World_->addBundle(entry.uri, entry.path);
            // Mode 0 is an instrument and mode 1 an effect, so one LV2 prober serves both machine
            // types.
            entry.type = entry.mode == 0 ? MACHINE_LV2_INSTRUMENT : MACHINE_LV2_EFFECT;
            entries_.push_back(std::move(entry));
        }
    }
    count_ = static_cast<int32_t>(entries_.size());
}

void PluginCatalogue::buildCatalogue(const std::string& pluginDir, const std::vector<std::string>& vstDirs) {
    if (count_ != -1) return;
    count_ = 0;
    scanDirectory(pluginDir, MACHINE_PLUGIN);
    scanDirectories(vstDirs, MACHINE_VST_INSTRUMENT);
}

void PluginCatalogue::freeCatalogue() {
    entries_.clear();
    missing_.clear();
    skipped_.clear();
    // Back to -1, which lets buildCatalogue run again. The probers stay set.
    count_ = -1;
}

void PluginCatalogue::scanDirectories(const std::vector<std::string>& directories, int32_t type) {
    // LV2 types get no prober here and return at once; they go through scanLv2Directories.
    LibraryProber* prober = type == MACHINE_PLUGIN ? native_ : type == MACHINE_VST_INSTRUMENT ? vst_ : nullptr;
    if (!prober) return;
    if (count_ < 0) count_ = 0;
    LibraryListing listing = listPluginLibraries(directories);
    // Kept before the test for an empty list, so skipped directories are reported even where no
    // library was found.
    skipped_.insert(skipped_.end(), std::make_move_iterator(listing.skipped.begin()),
                    std::make_move_iterator(listing.skipped.end()));
    const std::vector<std::string>& libraries = listing.libraries;
    if (libraries.empty()) return;
    const std::vector<ProbeResult> results = prober->probe(libraries);
    for (size_t i = 0; i < libraries.size(); ++i) {
        const ProbeResult* r = i < results.size() ? &results[i] : nullptr;
        if (!r || r->status != ProbeResult::Status::Found) {
            missing_.push_back({libraries[i], {}, r ? r->reason : "not scanned"});
            continue;
        }
        // The loop goes on past the limit so that each further library is named in missing_: with
        // a limit of 2 and three good libraries, the third lands there.
        if (count_ >= maxEntries_) {
            missing_.push_back({libraries[i], {}, "not listed: the catalogue holds " + std::to_string(maxEntries_) +
                                                      " libraries at most"});
            continue;
        }
        CatalogueEntry entry = fittedEntry(r->entry);
        entry.path = libraries[i];
        entry.type = type;
        // Must come before the move below, which empties entry.path.
        paths_->add(entry.path, type == MACHINE_PLUGIN ? PluginKind::Native : PluginKind::Vst);
        entries_.push_back(std::move(entry));
        count_ = static_cast<int32_t>(entries_.size());
    }
}

} // namespace vantor
