#pragma once
#include <string>

#include "plugins/presets/preset_target.h"

namespace vantor {

class Lv2Plugin;

// An LV2 plug-in as the ".prs" preset files see it: a value is the control's place across its range
// as a pattern tweak gives it (0..65535). The file lives in `directory`, named after the plug-in's
// URI (bundles are often not the user's to write in). User-interface thread.
class Lv2PresetTarget final : public PresetTarget {
public:
    Lv2PresetTarget(Lv2Plugin& plugin, const std::string& directory);
    bool isVst() const override { return false; }
    const std::string& libraryPath() const override { return path_; }
    int32_t parameterCount() const override;
    int32_t presetValue(int32_t index) const override;
    void applyPresetValue(int32_t index, int32_t value) override;

private:
    Lv2Plugin* plugin_;
    std::string path_;  // the preset file's path without ".prs"
};

} // namespace vantor
