#pragma once
#include "editor/plugin_windows/parameter_source.h"

namespace vantor {

class PluginMachine;

// A native plug-in machine's parameters on their own ranges; values are sent through the machine's
// setParameter (ParameterTweak under the song's lock).
class NativeParameterSource final : public ParameterSource {
public:
    NativeParameterSource(PluginMachine& machine, int32_t slot) : machine_(&machine), slot_(slot) {}

    int32_t machineSlot() const override { return slot_; }
    int32_t parameterCount() const override;
    int32_t minValue(int32_t index) const override;
    int32_t maxValue(int32_t index) const override;
    int32_t value(int32_t index) const override;
    std::string name(int32_t index) const override;
    std::string valueText(int32_t index, int32_t value) const override;
    bool canReset() const override { return true; }
    int32_t defaultValue(int32_t index) const override;
    void setValue(int32_t index, int32_t value) override;
    // minValue + random / 32768 x (maxValue - minValue), truncated.
    void setRandom(int32_t index, int32_t random) override;

private:
    PluginMachine* machine_;
    int32_t slot_;
};

} // namespace vantor
