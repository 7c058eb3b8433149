/*
 * Carries out each edit in the same order: check the index, read the old value, send the new one,
 * then report both. An unknown index is ignored without a report, while an edit that leaves the
 * value as it was is still reported.
 */
#include "editor/plugin_windows/parameter_edits.h"

#include <algorithm>

#include "editor/plugin_windows/parameter_source.h"

namespace vantor {

namespace {

bool valid(const ParameterSource& source, int32_t index) { return index >= 0 && index < source.parameterCount(); }

} // namespace

void ParameterEdits::set(ParameterSource& source, int32_t index, int64_t value) {
    if (!valid(source, index)) return;
    const int32_t low = source.minValue(index);
    const int32_t high = source.maxValue(index);
    // A plug-in may describe a range upside down; the lower bound wins then.
    const int64_t held = std::max<int64_t>(low, std::min<int64_t>(high, value));
    // Both old values must be read before the send, as the source holds only the current one
    // afterwards.
    const int32_t before = source.value(index);
    const float exactBefore = source.exactValue(index);
    // The held value lies between two 32-bit bounds, so the narrowing loses nothing.
    source.setValue(index, static_cast<int32_t>(held));
    report(source, index, before, exactBefore);
}

void ParameterEdits::setRandom(ParameterSource& source, int32_t index, int32_t random) {
    if (!valid(source, index)) return;
    const int32_t before = source.value(index);
    const float exactBefore = source.exactValue(index);
    source.setRandom(index, random);
    report(source, index, before, exactBefore);
}

void ParameterEdits::report(const ParameterSource& source, int32_t index, int32_t before, float exactBefore) {
    // The listener is optional, and outside callers may pass an index that was never checked.
    if (changed && valid(source, index))
        changed({source.machineSlot(), index, before, source.value(index), exactBefore, source.exactValue(index)});
}

} // namespace vantor
