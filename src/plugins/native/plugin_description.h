#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/sdk/vantor_plugin.h"

namespace vantor {

// The most parameters a plug-in may declare; a description announcing more is refused.
constexpr int32_t MOST_PLUGIN_PARAMETERS = 1024;
// Texts a plug-in hands over are read up to this many bytes, terminated or not.
constexpr size_t MOST_PLUGIN_TEXT = 255;

struct PluginParameterDescription {
    std::string name;
    int32_t minValue = 0;
    int32_t maxValue = 0;      // never below minValue
    int32_t defaultValue = 0;  // within the range
};

// A checked copy of a library's PluginInfo: what the host relies on, taken once at load.
struct PluginDescription {
    bool generator = false;  // kind 3
    std::string name;
    std::string shortName;
    std::string author;
    std::string commandLabel;
    int32_t columns = 1;  // at least 1
    std::vector<PluginParameterDescription> parameters;

    int32_t parameterCount() const { return static_cast<int32_t>(parameters.size()); }
    // A value held to parameter p's range.
    int32_t clampValue(int32_t p, int64_t value) const;
};

// Fills `out` from a library's record. Everything in it is outside input: texts are read up to
// MOST_PLUGIN_TEXT bytes, a range whose minimum exceeds its maximum is turned round, defaults are
// held to their ranges and columns below 1 count as 1. False (out unchanged) for a record the host
// cannot use at all: none, a negative or oversized parameter count, or missing parameter entries.
bool describePlugin(const sdk::PluginInfo* info, PluginDescription& out);

} // namespace vantor
