#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Filter2p;

// The 2p Filter's dialog: the "Response(1)" combo and five sliders without value texts; every move
// stores its value and recomputes the filter.
class Filter2pDialog final : public MachineDialog {
public:
    static constexpr int RESPONSE = 0;  // the combo
    static constexpr int CUTOFF = 0;
    static constexpr int RESONANCE = 1;
    static constexpr int LFO_SPEED = 2;
    static constexpr int LFO_AMPLITUDE = 3;
    static constexpr int LFO_PHASE = 4;

    explicit Filter2pDialog(Filter2p& filter);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    std::string sliderText(int, int, int32_t) const override { return {}; }
    int32_t machineComboIndex(int combo) const override;
    void comboChosen(int combo, int32_t item) override;

private:
    Filter2p* filter_;
};

} // namespace vantor
