#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vantor {

class Lv2Plugin;

// A plug-in's own LV2 presets (those its bundles describe), by label.
struct Lv2Preset {
    std::string uri;
    std::string label;
};

// The presets of the loaded plug-in, in label order. User-interface thread.
std::vector<Lv2Preset> lv2Presets(Lv2Plugin& plugin);
// Applies a preset: each control it names is handed to `setControl` (the window sends it as a
// user's change), then the state it holds, if any, is restored under the song's lock. False when
// the preset does not load.
bool applyLv2Preset(Lv2Plugin& plugin, const std::string& uri,
                    const std::function<void(int32_t control, float value)>& setControl);

} // namespace vantor
