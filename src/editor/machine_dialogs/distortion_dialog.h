#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Distortion;

// The Distortion's dialog: "Positive Field" and "Negative Field", each a threshold and a clamp slider
// 0..128 whose top is 128 (value = 128 − position), without value texts; "Flat" under each field, "Do
// Symmetric" and "Randomize" (which does nothing).
class DistortionDialog final : public MachineDialog {
public:
    // Sliders.
    static constexpr int POS_THRESHOLD = 0;
    static constexpr int POS_CLAMP = 1;
    static constexpr int NEG_THRESHOLD = 2;
    static constexpr int NEG_CLAMP = 3;
    // Buttons.
    static constexpr int FLAT_POSITIVE = 0;
    static constexpr int FLAT_NEGATIVE = 1;
    static constexpr int DO_SYMMETRIC = 2;
    static constexpr int RANDOMIZE = 3;

    static constexpr int POSITIVE_GROUP = 0;
    static constexpr int NEGATIVE_GROUP = 1;

    static constexpr int32_t TOP = 128;

    explicit DistortionDialog(Distortion& distortion);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    std::string sliderText(int, int, int32_t) const override { return {}; }
    void buttonPressed(int button) override;

private:
    Distortion* distortion_;
};

} // namespace vantor
