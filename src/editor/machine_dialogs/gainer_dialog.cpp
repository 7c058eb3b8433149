/*
 * Shows a Gainer's wetLevel on one vertical slider, where position and gain add up to MAX_GAIN in
 * both directions.
 */
#include "editor/machine_dialogs/gainer_dialog.h"

#include "editor/machine_dialogs/dialog_text.h"
#include "machines/gainer.h"

namespace vantor {

GainerDialog::GainerDialog(Gainer& gainer) : MachineDialog(instanceName(gainer)), gainer_(&gainer) {
    addSlider({"", 0, MAX_GAIN, 64, SliderOrientation::Vertical, 1});
    addButton({"OK", true});
}

int64_t GainerDialog::machinePosition(int) const { return MAX_GAIN - int64_t{gainer_->wetLevel}; }

void GainerDialog::sliderChanged(int, int32_t position) { gainer_->wetLevel = MAX_GAIN - position; }

std::string GainerDialog::sliderText(int, int, int32_t position) const {
    // Turns the position back into a gain first: 768 is a gain of 256, shown as 100.00%.
    return levelPercentText(MAX_GAIN - position, 2);
}

} // namespace vantor
