#pragma once
#include "editor/plugin_windows/parameter_source.h"

namespace vantor {

class Lv2Plugin;

// An LV2 plug-in's controls on the knob panel: integer, toggled and enumerated controls on their own
// whole range; every other control on 0..1000 across its range as a pattern tweak spans it
// (logarithmic where the port says so). Value texts are the scale point's label where the value has
// one, else the value and the unit's symbol.
class Lv2ParameterSource final : public ParameterSource {
public:
    static constexpr int32_t RANGE = 1000;

    Lv2ParameterSource(Lv2Plugin& plugin, int32_t slot) : plugin_(&plugin), slot_(slot) {}

    int32_t machineSlot() const override { return slot_; }
    int32_t parameterCount() const override;
    int32_t minValue(int32_t index) const override;
    int32_t maxValue(int32_t index) const override;
    int32_t value(int32_t index) const override;
    float exactValue(int32_t index) const override;
    std::string name(int32_t index) const override;
    std::string valueText(int32_t index, int32_t value) const override;
    bool canReset() const override { return true; }
    int32_t defaultValue(int32_t index) const override;
    void setValue(int32_t index, int32_t value) override;
    void setRandom(int32_t index, int32_t random) override;

    // The control's value a shown value stands for.
    float controlValueOf(int32_t index, int32_t shown) const;

private:
    bool discrete(int32_t index) const;
    int32_t shownOf(int32_t index, float value) const;

    Lv2Plugin* plugin_;
    int32_t slot_;
};

} // namespace vantor
