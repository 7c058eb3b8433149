/*
 * Reads a parameter's value before passing the preset value to the wrapped target, so the report
 * carries the old value; an index outside the source's parameters is passed on unreported.
 */
#include "editor/plugin_windows/edited_preset_target.h"

#include "editor/plugin_windows/parameter_edits.h"
#include "editor/plugin_windows/parameter_source.h"

namespace vantor {

void EditedPresetTarget::applyPresetValue(int32_t index, int32_t value) {
    const bool shown = index >= 0 && index < source_->parameterCount();
    const int32_t before = shown ? source_->value(index) : 0;
    const float exactBefore = shown ? source_->exactValue(index) : 0.0f;
    target_->applyPresetValue(index, value);
    if (shown) edits_->report(*source_, index, before, exactBefore);
}

} // namespace vantor
