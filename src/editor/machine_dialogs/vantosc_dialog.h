#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class VantOsc;

// The VantOsc AM's dialog ("%s [VantOsc AM]"): groups "OSC" and "LFO", four vertical sliders 0..128
// whose top is 129 (value = 129 − position as an unsigned byte, so they cover 1..129). Each move
// stores its byte and recomputes the oscillator; the texts show the frequencies in hertz at the
// output rate, the glide and the vibrato depth as percentages (129 reads 100%).
class VantOscDialog final : public MachineDialog {
public:
    static constexpr int OSC_FREQUENCY = 0;
    static constexpr int GLIDE_SPEED = 1;
    static constexpr int LFO_FREQUENCY = 2;
    static constexpr int LFO_AMPLITUDE = 3;

    static constexpr int OSC_GROUP = 0;
    static constexpr int LFO_GROUP = 1;

    static constexpr int32_t TOP = 129;

    explicit VantOscDialog(VantOsc& oscillator);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    std::string sliderText(int slider, int k, int32_t position) const override;

private:
    VantOsc* oscillator_;
};

} // namespace vantor
