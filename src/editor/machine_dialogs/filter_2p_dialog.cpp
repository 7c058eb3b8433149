/*
 * Connects five sliders and a response combo to a Filter2p. Slider moves write through fieldOf and
 * then recompute the filter, while a response choice is only stored. When the dialog opens,
 * machinePosition and machineComboIndex read the same fields to place the controls.
 */
#include "editor/machine_dialogs/filter_2p_dialog.h"

#include "editor/machine_dialogs/dialog_text.h"
#include "machines/filter_2p.h"

namespace vantor {

namespace {
Relaxed<int32_t>& fieldOf(Filter2p& f, int slider) {
    switch (slider) {
    case Filter2pDialog::CUTOFF: return f.filterCutoff;
    case Filter2pDialog::RESONANCE: return f.filterResonance;
    case Filter2pDialog::LFO_SPEED: return f.lfoSpeed;
    case Filter2pDialog::LFO_AMPLITUDE: return f.lfoAmplitude;
    default: return f.lfoPhase;
    }
}
} // namespace

Filter2pDialog::Filter2pDialog(Filter2p& filter) : MachineDialog(instanceName(filter)), filter_(&filter) {
    // The item order matters, because the chosen index is stored directly as responseType. Combos
    // and sliders are numbered separately, which is why RESPONSE and CUTOFF can both be 0.
    addCombo({"Response(1)", {Filter2p::RESPONSE_NAMES[0], Filter2p::RESPONSE_NAMES[1]}});
    addSlider({"Cutoff(2)", 0, 256, 0, SliderOrientation::Horizontal, 0});
    addSlider({"Resonance(3)", 0, 256, 0, SliderOrientation::Horizontal, 0});
    addSlider({"Lfo Speed(4)", 0, 32768, 0, SliderOrientation::Horizontal, 0});
    addSlider({"Amplitude(5)", 0, 256, 0, SliderOrientation::Horizontal, 0});
    addSlider({"Dephase(6)", 0, 256, 0, SliderOrientation::Horizontal, 0});
}

int64_t Filter2pDialog::machinePosition(int slider) const { return fieldOf(*filter_, slider); }

void Filter2pDialog::sliderChanged(int slider, int32_t position) {
    fieldOf(*filter_, slider) = position;
    // Comes after the store so that the filter is worked out from the new value.
    filter_->recompute();
}

// A response a tweak row set outside the list (which silences the filter) shows no item.
int32_t Filter2pDialog::machineComboIndex(int) const { return filter_->responseType; }

void Filter2pDialog::comboChosen(int, int32_t item) { filter_->responseType = item; }

} // namespace vantor
