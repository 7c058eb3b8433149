/*
 * Owns the lilv world and answers questions about the plug-ins in it: where one is, whether the
 * host can run it, whether it is an instrument. The world is made on first need by open, which
 * loadAll, loadBundle and find all go through. find looks among the bundles already read, then
 * reads the bundle recorded by addBundle or, failing that, perhaps the whole search path. Only the
 * table of recorded bundles has a lock; the world and the load flags have none and belong to one
 * thread.
 */
#include "plugins/lv2/lv2_world.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

namespace vantor {

namespace {

// The features the host hands every instance (lv2_plugin.cpp builds them).
constexpr const char* SUPPORTED_FEATURES[] = {
    LV2_URID__map,          LV2_URID__unmap,           LV2_OPTIONS__options,     LV2_BUF_SIZE__boundedBlockLength,
    LV2_WORKER__schedule,   LV2_LOG__log,              LV2_STATE__mapPath,       LV2_STATE__freePath,
    LV2_CORE__inPlaceBroken, LV2_CORE_PREFIX "isLive",
};

// Plug-in messages go nowhere: a plug-in may log from run, where no output may be written.
int discardLog(LV2_Log_Handle, LV2_URID, const char*, ...) { return 0; }
int discardLogV(LV2_Log_Handle, LV2_URID, const char*, va_list) { return 0; }

} // namespace

// urids_ maps its URIs through map_ while being built, so map_ must stay declared before it.
Lv2World::Lv2World(std::string searchPath) : searchPath_(std::move(searchPath)), urids_(map_) {
    log_ = {this, discardLog, discardLogV};
}

bool Lv2World::open() {
    if (opened_) return world_ != nullptr;
    // Set before the attempt, so a failure is final: later calls return false without trying to
    // open lilv again.
    opened_ = true;
    if (!lilvLibrary()) return false;
    const LilvLibrary& l = lilvApi();
    world_ = l.world_new();
    if (!world_) return false;
    if (!searchPath_.empty()) {
        LilvNode* path = l.new_string(world_, searchPath_.c_str());
        // Has to happen before world_load_all, which reads the path from this option.
        l.world_set_option(world_, LILV_OPTION_LV2_PATH, path);
        l.node_free(path);
    }
    // A node added to Nodes needs a line here and a place in the destructor's list.
    const auto uri = [this, &l](const char* u) { return l.new_uri(world_, u); };
    nodes_.audioPort = uri(LV2_CORE__AudioPort);
    nodes_.controlPort = uri(LV2_CORE__ControlPort);
    nodes_.cvPort = uri(LV2_CORE__CVPort);
    nodes_.atomPort = uri(LV2_ATOM__AtomPort);
    nodes_.inputPort = uri(LV2_CORE__InputPort);
    nodes_.outputPort = uri(LV2_CORE__OutputPort);
    nodes_.midiEvent = uri(LV2_MIDI__MidiEvent);
    nodes_.connectionOptional = uri(LV2_CORE__connectionOptional);
    nodes_.toggled = uri(LV2_CORE__toggled);
    nodes_.integer = uri(LV2_CORE__integer);
    nodes_.enumeration = uri(LV2_CORE__enumeration);
    nodes_.logarithmic = uri(LV2_PORT_PROPS__logarithmic);
    nodes_.sampleRate = uri(LV2_CORE__sampleRate);
    nodes_.unit = uri(LV2_UNITS__unit);
    nodes_.unitSymbol = uri(LV2_UNITS__symbol);
    nodes_.instrument = uri(LV2_CORE__InstrumentPlugin);
    nodes_.timePosition = uri(LV2_TIME__Position);
    nodes_.workerInterface = uri(LV2_WORKER__interface);
    nodes_.statePreset = uri(LV2_PRESETS__Preset);
    nodes_.rdfsLabel = uri("http://www.w3.org/2000/01/rdf-schema#label");
    nodes_.rdfType = uri("http://www.w3.org/1999/02/22-rdf-syntax-ns#type");
    return true;
}

Lv2World::~Lv2World() {
    // Without a world no nodes were made. Otherwise they are freed first, as lilv nodes depend on
    // the world that made them.
    if (!world_) return;
    for (LilvNode* node : {nodes_.audioPort, nodes_.controlPort, nodes_.cvPort, nodes_.atomPort, nodes_.inputPort,
                           nodes_.outputPort, nodes_.midiEvent, nodes_.connectionOptional, nodes_.toggled,
                           nodes_.integer, nodes_.enumeration, nodes_.logarithmic, nodes_.sampleRate, nodes_.unit,
                           nodes_.unitSymbol, nodes_.instrument, nodes_.timePosition, nodes_.workerInterface,
                           nodes_.statePreset, nodes_.rdfsLabel, nodes_.rdfType})
        lilvApi().node_free(node);
    lilvApi().world_free(world_);
}

void Lv2World::loadAll() {
    // When open fails, allLoaded_ stays false. Once it is true, loadBundle has nothing left to
    // read and returns true for any directory.
    if (allLoaded_ || !open()) return;
    allLoaded_ = true;
    lilvApi().world_load_all(world_);
}

bool Lv2World::loadBundle(const std::string& directory) {
    if (!open()) return false;
    if (allLoaded_) return true;
    // Entered as false and turned true only at the end, so a directory whose URI could not be made
    // is remembered as failed and not tried again.
    const auto [it, added] = loadedBundles_.try_emplace(directory, false);
    if (!added) return it->second;
    // Before the first single bundle, the LV2 specifications and plug-in classes are loaded once.
    // world_load_all does this by itself, but world_load_bundle does not.
    if (loadedBundles_.size() == 1) {
        lilvApi().world_load_specifications(world_);
        lilvApi().world_load_plugin_classes(world_);
    }
    std::string withSlash = directory;
    // lilv expects a bundle URI to end in a slash: "/a/x.lv2" becomes "/a/x.lv2/".
    if (withSlash.empty() || withSlash.back() != '/') withSlash += '/';
    LilvNode* bundle = lilvApi().new_file_uri(world_, nullptr, withSlash.c_str());
    if (!bundle) return false;
    lilvApi().world_load_bundle(world_, bundle);
    lilvApi().node_free(bundle);
    return it->second = true;
}

void Lv2World::addBundle(const std::string& uri, const std::string& bundle) {
    std::lock_guard guard(bundlesMutex_);
    // A second call for the same URI replaces the directory. It has no effect on a plug-in that
    // find already sees in the world.
    bundles_[uri] = bundle;
}

const LilvPlugin* Lv2World::find(const std::string& uri) {
    // Runs before the lock below is taken, so the callback may call addBundle. It must not call
    // find, which would wait on this same once-flag.
    std::call_once(filled_, [this] {
        if (fill_) fill_();
    });
    if (!open()) return nullptr;
    LilvNode* node = lilvApi().new_uri(world_, uri.c_str());
    if (!node) return nullptr;
    const auto lookUp = [&] { return lilvApi().plugins_get_by_uri(lilvApi().world_get_all_plugins(world_), node); };
    const LilvPlugin* plugin = lookUp();
    if (!plugin) {
        std::string bundle;
        {
            // The path is copied and the lock released before loading, so a slow read does not
            // hold up addBundle on other threads.
            std::lock_guard guard(bundlesMutex_);
            const auto known = bundles_.find(uri);
            if (known != bundles_.end()) bundle = known->second;
        }
        // A recorded bundle rules out the full search: if the plug-in turns out not to be in it,
        // the second look-up gives null even with loadAllWhenUnknown set.
        if (!bundle.empty()) loadBundle(bundle);
        else if (loadAllWhenUnknown) loadAll();
        plugin = lookUp();
    }
    lilvApi().node_free(node);
    return plugin;
}

// Checks required features first, then ports, and reports the first obstacle it meets. It uses
// nodes_, which are filled by the time a plug-in can have been found.
std::string Lv2World::refusal(const LilvPlugin* plugin) const {
    if (!plugin) return "not found";
    std::string reason;
    LilvNodes* required = lilvApi().plugin_get_required_features(plugin);
    VANTOR_LILV_FOREACH(nodes, i, required) {
        const char* feature = lilvApi().node_as_uri(lilvApi().nodes_get(required, i));
        bool supported = false;
        for (const char* s : SUPPORTED_FEATURES) supported = supported || std::strcmp(s, feature) == 0;
        // Keeps the first unsupported feature but runs the loop to its end, so the list is freed
        // in one place. The text is copied, as `feature` belongs to that list.
        if (!supported && reason.empty()) reason = std::string("requires the feature ") + feature;
    }
    lilvApi().nodes_free(required);
    if (!reason.empty()) return reason;
    const uint32_t ports = lilvApi().plugin_get_num_ports(plugin);
    for (uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilvApi().plugin_get_port_by_index(plugin, p);
        const auto is = [&](const LilvNode* kind) { return lilvApi().port_is_a(plugin, port, kind); };
        const bool known = is(nodes_.audioPort) || is(nodes_.controlPort) || is(nodes_.cvPort) || is(nodes_.atomPort);
        const bool direction = is(nodes_.inputPort) || is(nodes_.outputPort);
        // A port needs both a known kind and a direction. One that lacks either is tolerated only
        // if it is marked connectionOptional, since it may then be left unconnected.
        if ((!known || !direction) && !lilvApi().port_has_property(plugin, port, nodes_.connectionOptional))
            return std::string("has a port of a kind the host does not know: ") +
                   lilvApi().node_as_string(lilvApi().port_get_symbol(plugin, port));
    }
    return {};
}

bool Lv2World::isInstrument(const LilvPlugin* plugin) const {
    // Asked of the plug-in's own types, so that it holds where lv2core's class data is not loaded.
    const LilvNode* cls = lilvApi().plugin_class_get_uri(lilvApi().plugin_get_class(plugin));
    if (cls && lilvApi().node_equals(cls, nodes_.instrument)) return true;
    // The class lilv reports may be something else, so the data is also asked whether the plug-in
    // is stated to have the instrument type.
    return lilvApi().world_ask(world_, lilvApi().plugin_get_uri(plugin), nodes_.rdfType, nodes_.instrument);
}

std::string lv2FilePath(const LilvNode* uri) {
    char* path = uri ? lilvApi().file_uri_parse(lilvApi().node_as_uri(uri), nullptr) : nullptr;
    std::string out = path ? path : "";
    // The parsed path is allocated by lilv, so it goes back through lilv's own free, after the
    // copy; null is accepted.
    lilvApi().free(path);
    return out;
}

// Strips every trailing slash but leaves "/" itself alone. loadBundle adds the slash again when it
// needs one.
std::string Lv2World::bundleOf(const LilvPlugin* plugin) {
    std::string bundle = lv2FilePath(lilvApi().plugin_get_bundle_uri(plugin));
    while (bundle.size() > 1 && bundle.back() == '/') bundle.pop_back();
    return bundle;
}

} // namespace vantor
