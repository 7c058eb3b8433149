#pragma once
#include "editor/plugin_windows/parameter_source.h"

namespace vantor {

class VstControls;

// A VST plug-in's parameters on the knob panel's range 0..1000: the plug-in's 0.0..1.0 × 1000,
// truncated; a value v is sent as v × 0.001 and a random choice r (0..32767) as r / 32768.
class VstParameterSource final : public ParameterSource {
public:
    static constexpr int32_t RANGE = 1000;

    explicit VstParameterSource(VstControls& plugin) : plugin_(&plugin) {}

    int32_t machineSlot() const override;
    int32_t parameterCount() const override;
    int32_t minValue(int32_t) const override { return 0; }
    int32_t maxValue(int32_t) const override { return RANGE; }
    int32_t value(int32_t index) const override;
    float exactValue(int32_t index) const override;
    std::string name(int32_t index) const override;
    // The plug-in's value text and label, or "%d" of the shown value when it has none.
    std::string valueText(int32_t index, int32_t value) const override;
    bool canReset() const override { return false; }
    int32_t defaultValue(int32_t) const override { return 0; }
    void setValue(int32_t index, int32_t value) override;
    void setRandom(int32_t index, int32_t random) override;

private:
    VstControls* plugin_;
};

} // namespace vantor
