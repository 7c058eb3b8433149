/*
 * Passes each preset call on to the wrapped plug-in with the index as given; vstPresetValue
 * converts values on the way out and vstParameterValue on the way in.
 */
#include "plugins/vst/vst_preset_target.h"

#include "plugins/presets/preset.h"
#include "plugins/vst/vst_plugin.h"

namespace vantor {

const std::string& VstPresetTarget::libraryPath() const { return plugin_->libraryPath(); }
int32_t VstPresetTarget::parameterCount() const { return plugin_->parameterCount(); }
int32_t VstPresetTarget::presetValue(int32_t index) const { return vstPresetValue(plugin_->getParameter(index)); }
void VstPresetTarget::applyPresetValue(int32_t index, int32_t value) {
    plugin_->setParameter(index, vstParameterValue(value));
}

} // namespace vantor
