#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Master;

// "Master": one horizontal slider 0..256, the Master's output level (`dryLevel`), shown in decibels.
class MasterDialog final : public MachineDialog {
public:
    static constexpr int VOLUME = 0;

    explicit MasterDialog(Master& master);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    std::string sliderText(int slider, int k, int32_t position) const override;

private:
    Master* master_;
};

} // namespace vantor
