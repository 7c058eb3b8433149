/*
 * Connects eight sliders and a preset combo to a Flanger. A slider move writes one field through
 * fieldOf and recomputes only if shapesTheSweep says so. A preset runs the other way: the machine
 * takes its values first, then every slider is moved to match.
 */
#include "editor/machine_dialogs/flanger_dialog.h"

#include "editor/machine_dialogs/dialog_text.h"
#include "machines/flanger.h"

namespace vantor {

namespace {
Relaxed<int32_t>& fieldOf(Flanger& f, int slider) {
    switch (slider) {
    case FlangerDialog::DELAY: return f.flangerDelay;
    case FlangerDialog::AMPLITUDE: return f.amplitude;
    case FlangerDialog::SPEED: return f.lfoSpeed;
    case FlangerDialog::FEEDBACK_LEFT: return f.feedbackLeft;
    case FlangerDialog::PHASE: return f.lfoPhase;
    case FlangerDialog::FEEDBACK_RIGHT: return f.feedbackRight;
    case FlangerDialog::DRY: return f.dryLevel;
    default: return f.wetLevel;
    }
}

// The feedback, dry and wet sliders are left out, so their moves are stored without a recompute.
bool shapesTheSweep(int slider) {
    return slider == FlangerDialog::DELAY || slider == FlangerDialog::AMPLITUDE || slider == FlangerDialog::SPEED ||
           slider == FlangerDialog::PHASE;
}
} // namespace

FlangerDialog::FlangerDialog(Flanger& flanger) : MachineDialog(instanceName(flanger)), flanger_(&flanger) {
    const auto H = SliderOrientation::Horizontal;
    addSlider({"Delay(1)", 1, 1024, 0, H, 1});
    addSlider({"Ampl.(2)", 1, 256, 0, H, 1});
    addSlider({"Speed(3)", 0, 32768, 0, H, 1});
    addSlider({"Fdbck(4)", -100, 100, 0, H, 1});
    addSlider({"Phase(5)", 0, 256, 0, H, 1});
    addSlider({"Fdbck(6)", -100, 100, 0, H, 1});
    addSlider({"Dry(7)", -256, 256, 0, H, 1});
    addSlider({"Wet(8)", -256, 256, 0, H, 1});
    ComboSpec presets{"Preset", {}};
    // Items keep the order of PRESET_NAMES, so the chosen index can go straight to applyPreset.
    for (const char* name : Flanger::PRESET_NAMES) presets.items.emplace_back(name);
    addCombo(std::move(presets));
    addButton({"OK", true});
    addGroup("Left");
    addGroup("Right");
    addGroup("Output");
}

int64_t FlangerDialog::machinePosition(int slider) const { return fieldOf(*flanger_, slider); }

void FlangerDialog::sliderChanged(int slider, int32_t position) {
    fieldOf(*flanger_, slider) = position;
    if (shapesTheSweep(slider)) flanger_->recompute();
}

std::string FlangerDialog::sliderText(int slider, int, int32_t position) const {
    switch (slider) {
    // Amplitude is a level in 1/256 steps, so 128 reads as 50.00%.
    case AMPLITUDE: return levelPercentText(position, 2);
    case FEEDBACK_LEFT:
    case FEEDBACK_RIGHT: return formatText("%d%%", position);
    case DRY:
    case WET: return levelPercentText(position, 1);
    default: return formatText("%d", position);
    }
}

void FlangerDialog::comboChosen(int, int32_t item) {
    flanger_->applyPreset(item);
    // Each call also reports the move, so sliderChanged writes the value back, limited to the
    // slider's range, and the four sweep sliders recompute again. This must follow applyPreset, or
    // the sliders would be placed at the old values.
    for (int slider = 0; slider < SLIDER_COUNT; ++slider) followMachine(slider);
}

} // namespace vantor
