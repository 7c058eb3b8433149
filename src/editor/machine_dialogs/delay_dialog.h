#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Delay;

// The Delay's dialog: groups "Left Channel Delay", "Right Channel Delay" and "Output". Times and
// feedbacks change only through the Delay's setTimes, so a feedback slider at 0 leaves the feedback
// as it was. The "x1".."x6" buttons under "Ticks" set the time to that many lines at the song's
// current speed (above 65535 samples the Delay takes 65535) and move the time slider there.
class DelayDialog final : public MachineDialog {
public:
    static constexpr int TIME_LEFT = 0;
    static constexpr int FEEDBACK_LEFT = 1;
    static constexpr int TIME_RIGHT = 2;
    static constexpr int FEEDBACK_RIGHT = 3;
    static constexpr int DRY = 4;
    static constexpr int WET = 5;

    static constexpr int LINE_BUTTONS = 6;  // x1..x6
    static constexpr int LEFT_LINES = 0;    // buttons 0..5
    static constexpr int RIGHT_LINES = 6;   // buttons 6..11

    static constexpr int LEFT_GROUP = 0;
    static constexpr int RIGHT_GROUP = 1;
    static constexpr int OUTPUT_GROUP = 2;
    static constexpr const char* TICKS = "Ticks";

    explicit DelayDialog(Delay& delay);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    // Time sliders: samples "%d" (text 0) and milliseconds "%.2f" at the output rate (text 1).
    std::string sliderText(int slider, int k, int32_t position) const override;
    void buttonPressed(int button) override;

private:
    Delay* delay_;
};

} // namespace vantor
