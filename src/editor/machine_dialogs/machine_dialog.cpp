/*
 * Holds the state of a dialog's controls and passes user actions to the derived dialog's hooks.
 * Controls are added first, then open places them from the machine's values. After that, a move,
 * choice or press runs its hook inside recorded, which hands the machine's state to the undo step
 * before the edit.
 */
#include "editor/machine_dialogs/machine_dialog.h"

#include <algorithm>

#include "editor/machines/machine_changes.h"
#include "editor/undo/undo_step.h"

namespace vantor {

int MachineDialog::addSlider(SliderSpec spec) {
    // Grows together with sliders_, so one index serves both; open replaces this starting value.
    positions_.push_back(spec.minimum);
    sliders_.push_back(std::move(spec));
    return static_cast<int>(sliders_.size()) - 1;
}

int MachineDialog::addCombo(ComboSpec spec) {
    combos_.push_back(std::move(spec));
    comboIndices_.push_back(-1);
    return static_cast<int>(combos_.size()) - 1;
}

int MachineDialog::addButton(ButtonSpec spec) {
    buttons_.push_back(std::move(spec));
    return static_cast<int>(buttons_.size()) - 1;
}

template <typename Edit>
void MachineDialog::recorded(uint64_t mergeKey, Edit edit) {
    UndoStep step(song_ ? history_ : nullptr, "Machine Parameters", mergeKey);
    if (song_) recordMachineState(step, *song_, slot_);
    edit();
}

void MachineDialog::open() {
    // While this is off, followMachine only places the sliders. A stored value of 300 on a slider
    // that ends at 256 shows as 256 but stays 300 in the machine.
    ready_ = false;
    for (size_t c = 0; c < combos_.size(); ++c) {
        const int32_t item = machineComboIndex(static_cast<int>(c));
        const auto count = static_cast<int32_t>(combos_[c].items.size());
        comboIndices_[c] = item >= 0 && item < count ? item : -1;
    }
    for (size_t s = 0; s < sliders_.size(); ++s) followMachine(static_cast<int>(s));
    ready_ = true;
}

void MachineDialog::moveSlider(int slider, int64_t reported) {
    const SliderSpec& spec = sliders_.at(slider);
    const auto position = static_cast<int32_t>(std::clamp<int64_t>(reported, spec.minimum, spec.maximum));
    positions_[slider] = position;
    // The key joins slot and slider, so only moves of the same slider in the same slot share one:
    // slot 3, slider 2 gives 0x38002.
    if (ready_)
        recorded(undoMergeKey(UNDO_RUN_SLIDER, static_cast<uint64_t>(slot_) << 16 | 0x8000u | uint64_t(slider)),
                 [&] { sliderChanged(slider, position); });
    sliderReported(slider);
}

std::string MachineDialog::textAt(int slider, int k, int32_t position) const {
    if (k < 0 || k >= sliders_.at(slider).textCount) return {};
    return sliderText(slider, k, position);
}

void MachineDialog::chooseComboItem(int combo, int32_t item) {
    const auto count = static_cast<int32_t>(combos_.at(combo).items.size());
    if (item < 0 || item >= count) return;
    comboIndices_[combo] = item;
    if (ready_) recorded(0, [&] { comboChosen(combo, item); });
}

void MachineDialog::pressButton(int button) {
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return;
    if (ready_) recorded(0, [&] { buttonPressed(button); });
}

} // namespace vantor
