/*
 * Turns the record a plug-in library exposes into a copy the host owns and can rely on.
 * describePlugin checks and repairs it once, and clampValue later uses the ordered ranges to hold
 * values from songs, patterns and windows.
 */
#include "plugins/native/plugin_description.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantor {

namespace {

std::string pluginText(const char* text) { return text ? std::string(text, strnlen(text, MOST_PLUGIN_TEXT)) : ""; }

} // namespace

// Takes 64 bits so that a sum beyond int32 is clamped instead of wrapping. With a range of -10 to
// 10, a value of 300 gives 10; an unknown parameter gives 0.
int32_t PluginDescription::clampValue(int32_t p, int64_t value) const {
    if (p < 0 || p >= parameterCount()) return 0;
    const PluginParameterDescription& d = parameters[p];
    return static_cast<int32_t>(std::clamp<int64_t>(value, d.minValue, d.maxValue));
}

bool describePlugin(const sdk::PluginInfo* info, PluginDescription& out) {
    if (!info) return false;
    const int32_t count = info->parameterCount;
    // A null parameter table is accepted only when the count is 0.
    if (count < 0 || count > MOST_PLUGIN_PARAMETERS || (count > 0 && !info->parameters)) return false;
    PluginDescription d;
    d.parameters.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        const sdk::PluginParameter* p = info->parameters[i];
        if (!p) return false;
        PluginParameterDescription& q = d.parameters.emplace_back();
        q.name = pluginText(p->name);
        // A range given as 100 to 0 becomes 0 to 100; std::clamp needs its bounds in this order.
        q.minValue = std::min(p->minValue, p->maxValue);
        q.maxValue = std::max(p->minValue, p->maxValue);
        q.defaultValue = std::clamp(p->defaultValue, q.minValue, q.maxValue);
    }
    d.generator = info->kind == sdk::PLUGIN_GENERATOR;
    d.name = pluginText(info->name);
    d.shortName = pluginText(info->shortName);
    d.author = pluginText(info->author);
    d.commandLabel = pluginText(info->commandLabel);
    d.columns = std::max(info->columns, 1);
    // Built aside and moved at the end, so a record refused halfway leaves `out` as it was.
    out = std::move(d);
    return true;
}

} // namespace vantor
