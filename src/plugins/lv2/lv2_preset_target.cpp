/*
 * Presents a plug-in's controls to the preset files as 16-bit values, converting with the same
 * tweakOf and tweakValue pair in both directions.
 */
#include "plugins/lv2/lv2_preset_target.h"

#include "plugins/lv2/lv2_plugin.h"

namespace vantor {

namespace {
// A file name from a URI: letters, digits, '.', '-' and '_' stay, anything else becomes '_'.
std::string fileNameOf(const std::string& uri) {
    std::string name = uri;
    for (char& c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_';
        if (!keep) c = '_';
    }
    // Every replaced character becomes one underscore, so "urn:amp:one" gives "urn_amp_one"; the
    // cut at 200 keeps long URIs within usual file name limits.
    return name.substr(0, 200);
}
} // namespace

Lv2PresetTarget::Lv2PresetTarget(Lv2Plugin& plugin, const std::string& directory)
    : plugin_(&plugin), path_(directory + "/" + fileNameOf(plugin.uri())) {}

int32_t Lv2PresetTarget::parameterCount() const { return plugin_->controlCount(); }

int32_t Lv2PresetTarget::presetValue(int32_t index) const {
    return plugin_->tweakOf(index, plugin_->controlValue(index));
}

// Goes through setControl, which takes the song's lock, so the caller must not hold it already.
void Lv2PresetTarget::applyPresetValue(int32_t index, int32_t value) {
    plugin_->setControl(index, plugin_->tweakValue(index, value));
}

} // namespace vantor
