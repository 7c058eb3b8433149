/*
 * Lists the presets lilv knows for a plug-in and applies one by its URI. Applying builds a
 * LilvState from the preset, hands its port values to the caller's callback as control indices,
 * then lets the plug-in restore its own properties.
 */
#include "plugins/lv2/lv2_presets.h"

#include <algorithm>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>

#include "plugins/lv2/lv2_plugin.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

std::vector<Lv2Preset> lv2Presets(Lv2Plugin& plugin) {
    std::vector<Lv2Preset> out;
    const LilvPlugin* p = plugin.lilvPlugin();
    if (!p) return out;
    Lv2World& world = plugin.world();
    LilvNodes* presets = lilvApi().plugin_get_related(p, world.nodes().statePreset);
    VANTOR_LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilvApi().nodes_get(presets, i);
        // The preset's own data must be loaded before the search below can find its label.
        lilvApi().world_load_resource(world.lilv(), preset);
        LilvNodes* labels = lilvApi().world_find_nodes(world.lilv(), preset, world.nodes().rdfsLabel, nullptr);
        const LilvNode* label = labels ? lilvApi().nodes_get_first(labels) : nullptr;
        const char* uri = lilvApi().node_as_uri(preset);
        // A preset without a label is listed under its URI.
        out.push_back({uri, label ? lilvApi().node_as_string(label) : uri});
        lilvApi().nodes_free(labels);
    }
    lilvApi().nodes_free(presets);
    std::sort(out.begin(), out.end(), [](const Lv2Preset& a, const Lv2Preset& b) { return a.label < b.label; });
    return out;
}

namespace {
struct Apply {
    Lv2Plugin* plugin;
    const std::function<void(int32_t, float)>* setControl;
    LV2_URID atomFloat, atomDouble, atomInt;
};

// Lilv calls this once per port value. Values of a type other than float, double or int, or of the
// wrong size, are skipped, as are symbols that match no control input.
void setPortValue(const char* symbol, void* data, const void* value, uint32_t size, uint32_t type) {
    const auto* a = static_cast<Apply*>(data);
    float v = 0.0f;
    if (type == a->atomFloat && size == sizeof(float)) std::memcpy(&v, value, sizeof v);
    else if (type == a->atomDouble && size == sizeof(double)) v = static_cast<float>(*static_cast<const double*>(value));
    else if (type == a->atomInt && size == sizeof(int32_t)) v = static_cast<float>(*static_cast<const int32_t*>(value));
    else return;
    const int32_t control = a->plugin->controlIndex(symbol);
    if (control >= 0) (*a->setControl)(control, v);
}
} // namespace

bool applyLv2Preset(Lv2Plugin& plugin, const std::string& uri,
                    const std::function<void(int32_t, float)>& setControl) {
    if (!plugin.isLoaded()) return false;
    Lv2World& world = plugin.world();
    LilvNode* node = lilvApi().new_uri(world.lilv(), uri.c_str());
    if (!node) return false;
    lilvApi().world_load_resource(world.lilv(), node);
    // The state is a separate object, so the node can be freed at once; the state itself is freed
    // at the end.
    LilvState* state = lilvApi().state_new_from_world(world.lilv(), world.uridMap().mapFeature(), node);
    lilvApi().node_free(node);
    if (!state) return false;
    const Lv2Urids& u = world.urids();
    Apply apply{&plugin, &setControl, u.atomFloat, u.atomDouble, u.atomInt};
    // Port values first, through the window; a preset that keeps plug-in state as well gets it restored.
    lilvApi().state_restore(state, nullptr, setPortValue, &apply, 0, nullptr);
    // The call above passed no instance and so delivered port values only; this one restores only
    // properties, and the two do not overlap.
    if (lilvApi().state_get_num_properties(state) > 0) plugin.restorePresetState(state);
    lilvApi().state_free(state);
    return true;
}

} // namespace vantor
