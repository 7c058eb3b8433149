/*
 * Translates between a plug-in's float control values and the whole numbers a knob works with.
 * Discrete controls are only rounded, while the others pass through the plug-in's 0..65535 tweak
 * scale onto 0..1000. Values are read from the plug-in on each call, so a change made elsewhere
 * shows at the next read.
 */
#include "editor/lv2_window/lv2_parameter_source.h"

#include <cmath>

#include "editor/machine_dialogs/dialog_text.h"
#include "plugins/lv2/lv2_plugin.h"

namespace vantor {

int32_t Lv2ParameterSource::parameterCount() const { return plugin_->controlCount(); }

bool Lv2ParameterSource::discrete(int32_t index) const {
    const Lv2ControlPort& c = plugin_->control(index);
    return c.integer || c.toggled || c.enumeration;
}

int32_t Lv2ParameterSource::minValue(int32_t index) const {
    return discrete(index) ? static_cast<int32_t>(std::lround(plugin_->control(index).minimum)) : 0;
}

int32_t Lv2ParameterSource::maxValue(int32_t index) const {
    return discrete(index) ? static_cast<int32_t>(std::lround(plugin_->control(index).maximum)) : RANGE;
}

int32_t Lv2ParameterSource::shownOf(int32_t index, float value) const {
    if (discrete(index)) return static_cast<int32_t>(std::lround(value));
    // A tweak of 32768 shows as 500, and `controlValueOf` turns 500 back into 32768. Many tweaks
    // share one knob position, so the exact float cannot in general be recovered from it.
    return static_cast<int32_t>(std::lround(plugin_->tweakOf(index, value) * double(RANGE) / 65535.0));
}

float Lv2ParameterSource::controlValueOf(int32_t index, int32_t shown) const {
    if (discrete(index)) return static_cast<float>(shown);
    return plugin_->tweakValue(index, static_cast<int32_t>(std::lround(shown * 65535.0 / RANGE)));
}

int32_t Lv2ParameterSource::value(int32_t index) const { return shownOf(index, plugin_->controlValue(index)); }

float Lv2ParameterSource::exactValue(int32_t index) const { return plugin_->controlValue(index); }

std::string Lv2ParameterSource::name(int32_t index) const { return plugin_->control(index).name; }

std::string Lv2ParameterSource::valueText(int32_t index, int32_t shown) const {
    const Lv2ControlPort& c = plugin_->control(index);
    // The value the control holds where the knob stands on it, else the one the knob stands for.
    const float held = plugin_->controlValue(index);
    const float v = shown == shownOf(index, held) ? held : controlValueOf(index, shown);
    // Labels need exact equality, so a value merely close to a scale point is shown as a number.
    for (const auto& [point, label] : c.scalePoints)
        if (point == v) return label;
    // Four significant digits: 1234.56 with the unit Hz reads "1235 Hz".
    std::string text = formatText("%.4g", static_cast<double>(v));
    return c.unit.empty() ? text : text + " " + c.unit;
}

int32_t Lv2ParameterSource::defaultValue(int32_t index) const {
    // Rounded the same way as `value`, so `setValue` can compare knob positions directly.
    return shownOf(index, plugin_->control(index).defaultValue);
}

void Lv2ParameterSource::setValue(int32_t index, int32_t shown) {
    // A knob left where the control stands keeps its exact value; at the default's place it takes
    // the default itself.
    if (shown == value(index)) return;
    const Lv2ControlPort& c = plugin_->control(index);
    plugin_->setControl(index, shown == defaultValue(index) ? c.defaultValue : controlValueOf(index, shown));
}

void Lv2ParameterSource::setRandom(int32_t index, int32_t random) {
    const int32_t low = minValue(index), high = maxValue(index);
    // Expects `random` in 0..32767. Adding 1 to the span lets `high` be reached without being
    // passed: on 0..1000, 16384 gives 500 and 32767 gives 1000. The 64-bit arithmetic keeps the
    // product from overflowing on wide integer ranges.
    setValue(index, low + static_cast<int32_t>(int64_t(random) * (int64_t(high) - low + 1) / 32768));
}

} // namespace vantor
