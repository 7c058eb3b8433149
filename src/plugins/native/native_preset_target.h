#pragma once
#include "plugins/presets/preset_target.h"

namespace vantor {

class PluginMachine;

// A native plug-in machine as presets see it: values are the parameter values themselves, applied
// through setParameter (held to the range, under the song's lock). User-interface thread.
class NativePresetTarget final : public PresetTarget {
public:
    explicit NativePresetTarget(PluginMachine& machine) : machine_(&machine) {}
    bool isVst() const override { return false; }
    const std::string& libraryPath() const override;
    int32_t parameterCount() const override;
    int32_t presetValue(int32_t index) const override;
    void applyPresetValue(int32_t index, int32_t value) override;

private:
    PluginMachine* machine_;
};

} // namespace vantor
