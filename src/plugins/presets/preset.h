#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

constexpr int32_t MAX_PRESETS = 128;   // per dialog and per file
constexpr size_t PRESET_NAME_SIZE = 32;  // NUL-terminated: at most 31 characters

// One named set of parameter values. Native plug-ins store the values themselves; VST plug-ins their
// 0.0..1.0 values scaled to 0..65535.
struct Preset {
    std::string name;  // at most 31 characters
    std::vector<int32_t> values;
};

// The name cut to what a preset keeps.
std::string presetName(std::string_view text);

// The order the preset list shows: alphabetical without regard to ASCII case.
bool presetNameBefore(const std::string& a, const std::string& b);

// A VST parameter's 0.0..1.0 value as a preset stores it (truncated toward zero) and back.
int32_t vstPresetValue(float parameter);
float vstParameterValue(int32_t presetValue);

} // namespace vantor
