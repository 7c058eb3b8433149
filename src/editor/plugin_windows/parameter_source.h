#pragma once
#include <cstdint>
#include <string>

namespace vantor {

// The parameters of one plug-in machine as a knob panel shows them: each on an integer range of its
// own (native: minValue..maxValue; VST: 0..1000 over the plug-in's 0.0..1.0). User-interface thread;
// the setters reach the audio thread the way the machine's type requires.
class ParameterSource {
public:
    virtual ~ParameterSource() = default;

    // The machine's slot in the song.
    virtual int32_t machineSlot() const = 0;
    virtual int32_t parameterCount() const = 0;
    virtual int32_t minValue(int32_t index) const = 0;
    virtual int32_t maxValue(int32_t index) const = 0;
    // The current value on the shown range.
    virtual int32_t value(int32_t index) const = 0;
    // The value as the machine holds it, unrounded (a VST plug-in's float); the shown value otherwise.
    virtual float exactValue(int32_t index) const { return static_cast<float>(value(index)); }
    virtual std::string name(int32_t index) const = 0;
    // The plug-in's text for `value`, or the value in "%d" form when it gives none.
    virtual std::string valueText(int32_t index, int32_t value) const = 0;

    // "Reset parameters": false where the window has no such action (VST).
    virtual bool canReset() const = 0;
    virtual int32_t defaultValue(int32_t index) const = 0;

    // Sends `value` (on the shown range, already held to it) to the machine.
    virtual void setValue(int32_t index, int32_t value) = 0;
    // Sends the random choice `random` (0..32767) as the machine's type scales it.
    virtual void setRandom(int32_t index, int32_t random) = 0;
};

} // namespace vantor
