#pragma once
#include "plugins/presets/preset_target.h"

namespace vantor {

class VstPlugin;

// A VST plug-in as presets see it: values are its 0.0..1.0 parameters scaled to 0..65535, applied
// back as value × 1/65535 through setParameter (which takes the song's lock). User-interface thread.
class VstPresetTarget final : public PresetTarget {
public:
    explicit VstPresetTarget(VstPlugin& plugin) : plugin_(&plugin) {}
    bool isVst() const override { return true; }
    const std::string& libraryPath() const override;
    int32_t parameterCount() const override;
    int32_t presetValue(int32_t index) const override;
    void applyPresetValue(int32_t index, int32_t value) override;

private:
    VstPlugin* plugin_;
};

} // namespace vantor
