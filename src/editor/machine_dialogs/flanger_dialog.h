#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Flanger;

// The Flanger's dialog: groups "Left", "Right" and "Output" with eight sliders, the "Preset" combo and
// "OK". Moving the delay, amplitude, speed or phase slider recomputes the sweep; choosing a preset
// applies it and moves all eight sliders to its values.
class FlangerDialog final : public MachineDialog {
public:
    static constexpr int DELAY = 0;
    static constexpr int AMPLITUDE = 1;
    static constexpr int SPEED = 2;
    static constexpr int FEEDBACK_LEFT = 3;
    static constexpr int PHASE = 4;
    static constexpr int FEEDBACK_RIGHT = 5;
    static constexpr int DRY = 6;
    static constexpr int WET = 7;
    static constexpr int SLIDER_COUNT = 8;

    static constexpr int PRESET = 0;  // the combo
    static constexpr int OK = 0;

    static constexpr int LEFT_GROUP = 0;
    static constexpr int RIGHT_GROUP = 1;
    static constexpr int OUTPUT_GROUP = 2;

    explicit FlangerDialog(Flanger& flanger);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    std::string sliderText(int slider, int k, int32_t position) const override;
    void comboChosen(int combo, int32_t item) override;

private:
    Flanger* flanger_;
};

} // namespace vantor
