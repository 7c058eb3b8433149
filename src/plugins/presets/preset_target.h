#pragma once
#include <cstdint>
#include <string>

namespace vantor {

// The plug-in machine a preset dialog works on, in the values a preset stores (native: the parameter
// values; VST: 0.0..1.0 scaled to 0..65535). User-interface thread.
class PresetTarget {
public:
    virtual ~PresetTarget() = default;
    virtual bool isVst() const = 0;
    virtual const std::string& libraryPath() const = 0;
    virtual int32_t parameterCount() const = 0;
    virtual int32_t presetValue(int32_t index) const = 0;
    // Native: ParameterTweak(index, value); VST: setParameter(index, value / 65535).
    virtual void applyPresetValue(int32_t index, int32_t value) = 0;
};

} // namespace vantor
