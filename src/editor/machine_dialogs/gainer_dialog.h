#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Gainer;

// The Gainer's dialog: a vertical slider 0..1024 whose top is loud (gain = 1024 − position), the gain
// as a percentage below it, and "OK".
class GainerDialog final : public MachineDialog {
public:
    static constexpr int GAIN = 0;
    static constexpr int32_t MAX_GAIN = 1024;

    explicit GainerDialog(Gainer& gainer);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    std::string sliderText(int slider, int k, int32_t position) const override;

private:
    Gainer* gainer_;
};

} // namespace vantor
