/*
 * Loads a single LV2 bundle into a private world and tries out the plug-ins it describes by really
 * instantiating them at 44100 Hz. A bundle that cannot be loaded ends the probe at once with a
 * reason. Otherwise each of its plug-ins adds a part, and the bundle counts as found even if all
 * of them were refused.
 */
#include "plugins/lv2/lv2_probe.h"

#include "plugins/lv2/lv2_plugin.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

namespace {
// Takes over the node and frees it, so the caller must not use it afterwards; a null node gives an
// empty string.
std::string text(LilvNode* node) {
    std::string t = node ? lilvApi().node_as_string(node) : "";
    lilvApi().node_free(node);
    return t;
}
} // namespace

ProbeResult probeLv2Bundle(const std::string& bundle) {
    ProbeResult result;
    Lv2World world("/nonexistent-lv2-path");  // nothing but this bundle
    world.threadedWorker = false;
    if (!world.loadBundle(bundle)) {
        result.reason = world.available() ? "not an LV2 bundle lilv can read" : lv2UnavailableReason();
        return result;
    }
    const LilvPlugins* plugins = lilvApi().world_get_all_plugins(world.lilv());
    VANTOR_LILV_FOREACH(plugins, i, plugins) {
        const LilvPlugin* plugin = lilvApi().plugins_get(plugins, i);
        // Compared as exact text, so `bundle` must be spelled the way bundleOf spells it.
        if (Lv2World::bundleOf(plugin) != bundle) continue;
        ProbeResult part;
        part.entry.uri = lilvApi().node_as_uri(lilvApi().plugin_get_uri(plugin));
        Lv2Plugin instance(world);
        const int loaded = instance.load(part.entry.uri, 44100.0);
        if (loaded != Lv2Plugin::LOADED) {
            part.reason = loaded == Lv2Plugin::NOT_FOUND ? "lilv does not find it" : "refused: " + instance.refusal();
        } else {
            part.status = ProbeResult::Status::Found;
            part.entry.mode = instance.isInstrument() ? 0 : 1;
            part.entry.name = instance.name();
            part.entry.typeName = instance.name();
            const std::string author = text(lilvApi().plugin_get_author_name(plugin));
            part.entry.description = author.empty() ? instance.name() : instance.name() + " by " + author;
            part.entry.version = "LV2";
        }
        result.parts.push_back(std::move(part));
    }
    // A bundle of LV2 extensions or presets only is found, with nothing to list.
    result.status = ProbeResult::Status::Found;
    return result;
}

} // namespace vantor
