/*
 * Holds the rules for preset names and VST values: names are cut and ordered, and parameters are
 * scaled to whole numbers and back.
 */
#include "plugins/presets/preset.h"

#include <algorithm>

namespace vantor {

namespace {
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

std::string presetName(std::string_view text) {
    // Without a NUL, find gives npos, so the size or 31 wins.
    const size_t end = std::min({text.find('\0'), text.size(), PRESET_NAME_SIZE - 1});
    return std::string(text.substr(0, end));
}

bool presetNameBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerAscii(x) < lowerAscii(y); });
}

int32_t vstPresetValue(float parameter) {
    const float clamped = std::clamp(parameter, 0.0f, 1.0f);  // NaN compares false: becomes 0 below
    const float scaled = clamped * 65535.0f;
    // Truncation turns 0.5 (32767.5) into 32767.
    return scaled >= 0.0f ? static_cast<int32_t>(scaled) : 0;
}

float vstParameterValue(int32_t presetValue) { return static_cast<float>(presetValue) * 1.5259022e-05f; }

} // namespace vantor
