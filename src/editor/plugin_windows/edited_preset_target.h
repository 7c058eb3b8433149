#pragma once
#include "plugins/presets/preset_target.h"

namespace vantor {

class ParameterEdits;
class ParameterSource;

// A preset dialog's target whose every applied value is reported to ParameterEdits, as the window's
// own changes are. `source` shows the same machine's parameters.
class EditedPresetTarget final : public PresetTarget {
public:
    EditedPresetTarget(PresetTarget& target, const ParameterSource& source, ParameterEdits& edits)
        : target_(&target), source_(&source), edits_(&edits) {}

    bool isVst() const override { return target_->isVst(); }
    const std::string& libraryPath() const override { return target_->libraryPath(); }
    int32_t parameterCount() const override { return target_->parameterCount(); }
    int32_t presetValue(int32_t index) const override { return target_->presetValue(index); }
    void applyPresetValue(int32_t index, int32_t value) override;

private:
    PresetTarget* target_;
    const ParameterSource* source_;
    ParameterEdits* edits_;
};

} // namespace vantor
