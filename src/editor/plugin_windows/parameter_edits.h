#pragma once
#include <cstdint>
#include <functional>

namespace vantor {

class ParameterSource;

// One change a user made to a plug-in parameter from a window, on the parameter's shown range.
struct ParameterChange {
    int32_t slot = 0;
    int32_t index = 0;
    int32_t before = 0;
    int32_t after = 0;
    // The same values as the machine holds them (ParameterSource::exactValue).
    float exactBefore = 0.0f;
    float exactAfter = 0.0f;
};

// The one way every change a user makes in a plug-in's windows reaches the parameter: values are held
// to the range, sent, and reported to `changed` (where undo records them). User-interface thread.
class ParameterEdits {
public:
    void set(ParameterSource& source, int32_t index, int64_t value);
    void setRandom(ParameterSource& source, int32_t index, int32_t random);
    // A change already sent another way (a preset): only reported, with the values read before it.
    void report(const ParameterSource& source, int32_t index, int32_t before, float exactBefore);

    // Called after every change, with the value read back from the machine.
    std::function<void(const ParameterChange&)> changed;
};

} // namespace vantor
