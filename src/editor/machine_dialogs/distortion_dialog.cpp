/*
 * Maps four vertical sliders onto a Distortion's threshold and clamp fields, with positions
 * running opposite to values. The buttons copy one slider's position to another through
 * moveSlider, so the machine follows by the same path as a drag.
 */
#include "editor/machine_dialogs/distortion_dialog.h"

#include "editor/machine_dialogs/dialog_text.h"
#include "machines/distortion.h"

namespace vantor {

namespace {
// Returns a reference so that one mapping serves both reading and writing.
Relaxed<int32_t>& fieldOf(Distortion& d, int slider) {
    switch (slider) {
    case DistortionDialog::POS_THRESHOLD: return d.posThreshold;
    case DistortionDialog::POS_CLAMP: return d.posClamp;
    case DistortionDialog::NEG_THRESHOLD: return d.negThreshold;
    default: return d.negClamp;
    }
}
} // namespace

DistortionDialog::DistortionDialog(Distortion& distortion)
    : MachineDialog(instanceName(distortion)), distortion_(&distortion) {
    for (const char* label : {"Threshold(1)", "Clamp(2)", "Threshold(3)", "Clamp(4)"})
        addSlider({label, 0, TOP, 16, SliderOrientation::Vertical, 0});
    for (const char* label : {"Flat", "Flat", "Do Symmetric", "Randomize"}) addButton({label});
    addCaption("Digital Distortion v1.0");
    addGroup("Positive Field");
    addGroup("Negative Field");
}

int64_t DistortionDialog::machinePosition(int slider) const {
    // Widening before the subtraction keeps an extreme stored value from overflowing; moveSlider
    // then limits the result to the slider's range.
    return TOP - int64_t{fieldOf(*distortion_, slider)};
}

void DistortionDialog::sliderChanged(int slider, int32_t position) { fieldOf(*distortion_, slider) = TOP - position; }

void DistortionDialog::buttonPressed(int button) {
    switch (button) {
    // A threshold of 100 stands at position 28; moving the clamp slider to 28 stores 128 - 28 =
    // 100 there too.
    case FLAT_POSITIVE: moveSlider(POS_CLAMP, position(POS_THRESHOLD)); break;
    case FLAT_NEGATIVE: moveSlider(NEG_CLAMP, position(NEG_THRESHOLD)); break;
    case DO_SYMMETRIC:
        moveSlider(NEG_THRESHOLD, position(POS_THRESHOLD));
        moveSlider(NEG_CLAMP, position(POS_CLAMP));
        break;
    default: break;  // "Randomize" has never done anything
    }
}

} // namespace vantor
