/*
 * Translates between the plug-in's float values and the whole numbers the knob panel and slider
 * use, asking the plug-in afresh on each call.
 */
#include "editor/vst_editor/vst_parameter_source.h"

#include <algorithm>

#include "editor/machine_dialogs/dialog_text.h"
#include "editor/vst_editor/vst_controls.h"

namespace vantor {

int32_t VstParameterSource::machineSlot() const { return plugin_->machineSlot(); }
// A negative count is reported as none.
int32_t VstParameterSource::parameterCount() const { return std::max(0, plugin_->parameterCount()); }

float VstParameterSource::exactValue(int32_t index) const { return plugin_->parameter(index); }

int32_t VstParameterSource::value(int32_t index) const {
    // A plug-in may answer outside 0..1 (or NaN); the panel shows the nearest end.
    const float v = plugin_->parameter(index);
    // NaN fails the comparison and gives 0; 1.7 is cut to 1.0 and gives 1000.
    return v >= 0.0f ? static_cast<int32_t>(std::min(v, 1.0f) * RANGE) : 0;
}

std::string VstParameterSource::name(int32_t index) const { return plugin_->parameterName(index); }

std::string VstParameterSource::valueText(int32_t index, int32_t value) const {
    std::string text;
    // The plug-in's text is asked for by index alone, so the value passed in matters only for the
    // fallback.
    return plugin_->parameterText(index, text) ? text : formatText("%d", value);
}

void VstParameterSource::setValue(int32_t index, int32_t value) {
    plugin_->setParameter(index, static_cast<float>(value) * 0.001f);
}

void VstParameterSource::setRandom(int32_t index, int32_t random) {
    // The largest choice, 32767, stays just below 1.0.
    plugin_->setParameter(index, static_cast<float>(random) / 32768.0f);
}

} // namespace vantor
