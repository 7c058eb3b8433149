/*
 * Edits the Sampler's voice limit and interpolation method. A polyphony move first stores the new
 * limit in sliderChanged, then sliderReported releases the voices; on opening only the release
 * happens.
 */
#include "editor/machine_dialogs/sampler_dialog.h"

#include <mutex>

#include "editor/machine_dialogs/dialog_text.h"
#include "engine/song/song.h"
#include "sampler/sampler.h"

namespace vantor {

SamplerDialog::SamplerDialog(Sampler& sampler) : MachineDialog(instanceName(sampler)), sampler_(&sampler) {
    addSlider({"Polyphony", 2, MAX_SAMPLER_VOICES, 0, SliderOrientation::Horizontal, 1});
    addCombo({"Sample Interpolation Method",
              {"None [Lowest quality]", "Linear [Medium quality]", "Spline [Higher Quality]"}});
    addButton({"OK", true});
    addCaption("Vantor Sampler");
    addCaption("- Profesional -");
}

int64_t SamplerDialog::machinePosition(int) const { return sampler_->polyphony; }

void SamplerDialog::sliderChanged(int, int32_t position) { sampler_->polyphony = position; }

// Goes through the whole voice array, not just the first `polyphony` voices, so voices above a
// lowered limit are released too.
void SamplerDialog::sliderReported(int) {
    std::lock_guard lock(sampler_->song().songLock);
    for (Voice& voice : sampler_->voices) sampler_->fastRelease(voice);
}

std::string SamplerDialog::sliderText(int, int, int32_t position) const { return formatText("%d", position); }

// The resampler's mode serves directly as the item number, and comboChosen passes the item back
// unchanged, so the order of the combo's texts must match the resampler's numbering.
int32_t SamplerDialog::machineComboIndex(int) const { return sampler_->resampler.mode(); }

void SamplerDialog::comboChosen(int, int32_t item) { sampler_->resampler.setQuality(item); }

} // namespace vantor
