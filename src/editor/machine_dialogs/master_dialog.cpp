/*
 * Shows the Master's output level on one slider whose position is the stored level itself, without
 * any mapping.
 */
#include "editor/machine_dialogs/master_dialog.h"

#include <cmath>

#include "editor/machine_dialogs/dialog_text.h"
#include "engine/song/master.h"

namespace vantor {

MasterDialog::MasterDialog(Master& master) : MachineDialog("Master"), master_(&master) {
    addSlider({"", 0, 256, 0, SliderOrientation::Horizontal, 1});
}

int64_t MasterDialog::machinePosition(int) const { return master_->dryLevel; }

void MasterDialog::sliderChanged(int, int32_t position) { master_->dryLevel = position; }

std::string MasterDialog::sliderText(int, int, int32_t position) const {
    // The logarithm of 0 is minus infinity, so silence gets a fixed text. Position 128 reads -6.0
    // dB and 256 reads 0.0 dB.
    if (position == 0) return "-Inf. dB";
    return formatText("%.1f dB", 20.0 * std::log10(position / 256.0));
}

} // namespace vantor
