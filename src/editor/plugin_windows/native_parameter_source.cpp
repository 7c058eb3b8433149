/*
 * Answers a knob panel's questions about a native machine from two places: ranges, names and
 * defaults come from the plug-in's description, current values and their texts from the machine
 * itself. Both setters end in the machine's setParameter.
 */
#include "editor/plugin_windows/native_parameter_source.h"

#include "plugins/native/plugin_machine.h"

namespace vantor {

namespace {

// Null for an index outside the description's list; the callers turn that into 0 or an empty name.
const PluginParameterDescription* parameterOf(const PluginMachine& machine, int32_t index) {
    const auto& parameters = machine.description().parameters;
    return index >= 0 && index < static_cast<int32_t>(parameters.size()) ? &parameters[index] : nullptr;
}

} // namespace

// Zero while the machine is not loaded, whatever its description lists.
int32_t NativeParameterSource::parameterCount() const {
    return machine_->isLoaded() ? machine_->description().parameterCount() : 0;
}

int32_t NativeParameterSource::minValue(int32_t index) const {
    const PluginParameterDescription* p = parameterOf(*machine_, index);
    return p ? p->minValue : 0;
}

int32_t NativeParameterSource::maxValue(int32_t index) const {
    const PluginParameterDescription* p = parameterOf(*machine_, index);
    return p ? p->maxValue : 0;
}

int32_t NativeParameterSource::value(int32_t index) const { return machine_->parameterValue(index); }

std::string NativeParameterSource::name(int32_t index) const {
    const PluginParameterDescription* p = parameterOf(*machine_, index);
    return p ? p->name : std::string();
}

std::string NativeParameterSource::valueText(int32_t index, int32_t value) const {
    return machine_->valueText(index, value);
}

int32_t NativeParameterSource::defaultValue(int32_t index) const {
    const PluginParameterDescription* p = parameterOf(*machine_, index);
    return p ? p->defaultValue : 0;
}

void NativeParameterSource::setValue(int32_t index, int32_t value) { machine_->setParameter(index, value); }

void NativeParameterSource::setRandom(int32_t index, int32_t random) {
    const int32_t low = minValue(index);
    // Taken in 64 bits because the distance between two int32 limits can overflow 32. With a range
    // of 10 to 20, random 16384 gives 10 + 5 = 15 and 32767 gives 10 + 9 = 19.
    const int64_t span = int64_t(maxValue(index)) - low;
    machine_->setParameter(index, static_cast<int32_t>(low + static_cast<int64_t>(random / 32768.0 * double(span))));
}

} // namespace vantor
