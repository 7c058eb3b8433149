/*
 * Passes preset reads and writes on to one PluginMachine, which must outlive this object. Index
 * checks happen there: an index outside the parameters reads as 0 and writes nothing.
 */
#include "plugins/native/native_preset_target.h"

#include "plugins/native/plugin_machine.h"

namespace vantor {

const std::string& NativePresetTarget::libraryPath() const { return machine_->libraryPath(); }
int32_t NativePresetTarget::parameterCount() const { return machine_->description().parameterCount(); }
int32_t NativePresetTarget::presetValue(int32_t index) const { return machine_->parameterValue(index); }
void NativePresetTarget::applyPresetValue(int32_t index, int32_t value) { machine_->setParameter(index, value); }

} // namespace vantor
