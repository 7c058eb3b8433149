/*
 * Puts the Delay's two times, two feedbacks and two output levels behind six sliders, with twelve
 * buttons that set a time in song lines. Moves and presses write into the machine, and
 * machinePosition reads the same fields back when the dialog opens or a button has changed a time.
 * Controls are known only by index, so the constructor must add them in the order of the header's
 * constants.
 */
#include "editor/machine_dialogs/delay_dialog.h"

#include <algorithm>

#include "editor/machine_dialogs/dialog_text.h"
#include "engine/song/song.h"
#include "machines/delay.h"

namespace vantor {

DelayDialog::DelayDialog(Delay& delay) : MachineDialog(instanceName(delay)), delay_(&delay) {
    addSlider({"Time(1)", 1, 65535, 4096, SliderOrientation::Horizontal, 2});
    addSlider({"FeedBack(2)", -100, 100, 10, SliderOrientation::Horizontal, 1});
    addSlider({"Time(3)", 1, 65535, 4096, SliderOrientation::Horizontal, 2});
    addSlider({"FeedBack(4)", -100, 100, 10, SliderOrientation::Horizontal, 1});
    addSlider({"Dry(5)", -256, 256, 0, SliderOrientation::Horizontal, 1});
    addSlider({"Wet(6)", -256, 256, 0, SliderOrientation::Horizontal, 1});
    // Adds the six left buttons before the six right ones; buttonPressed tells the sides apart by
    // that order.
    for (int side = 0; side < 2; ++side)
        for (int n = 1; n <= LINE_BUTTONS; ++n) addButton({formatText("x%d", n)});
    addGroup("Left Channel Delay");
    addGroup("Right Channel Delay");
    addGroup("Output");
}

int64_t DelayDialog::machinePosition(int slider) const {
    switch (slider) {
    case TIME_LEFT: return delay_->delayLeft;
    case FEEDBACK_LEFT: return delay_->feedbackLeft;
    case TIME_RIGHT: return delay_->delayRight;
    case FEEDBACK_RIGHT: return delay_->feedbackRight;
    case DRY: return delay_->dryLevel;
    default: return delay_->wetLevel;
    }
}

void DelayDialog::sliderChanged(int slider, int32_t position) {
    switch (slider) {
    // setTimes takes left time, right time, left feedback, right feedback, which is not the order
    // of the sliders.
    case TIME_LEFT: delay_->setTimes(position, 0, 0, 0); break;
    case FEEDBACK_LEFT: delay_->setTimes(0, 0, position, 0); break;
    case TIME_RIGHT: delay_->setTimes(0, position, 0, 0); break;
    case FEEDBACK_RIGHT: delay_->setTimes(0, 0, 0, position); break;
    case DRY: delay_->dryLevel = position; break;
    default: delay_->wetLevel = position; break;
    }
}

std::string DelayDialog::sliderText(int slider, int k, int32_t position) const {
    switch (slider) {
    case TIME_LEFT:
    case TIME_RIGHT:
        if (k == 0) return formatText("%d", position);
        // 4096 samples at 44100 Hz read 92.88 ms; the floor of 1 keeps a zero rate from dividing.
        return formatText("%.2f", position * 1000.0 / std::max(1, delay_->song().outputRate()));
    case FEEDBACK_LEFT:
    case FEEDBACK_RIGHT: return formatText("%d%%", position);
    default: return levelPercentText(position, 1);
    }
}

void DelayDialog::buttonPressed(int button) {
    const bool left = button < RIGHT_LINES;
    // Button 8 gives 8 % 6 + 1 = 3 lines, on the right side.
    const int64_t lines = button % LINE_BUTTONS + 1;
    // The speed at the moment of the press; the Delay limits what it cannot hold.
    const auto samples = static_cast<int32_t>(std::min<int64_t>(lines * delay_->song().samplesPerTick, INT32_MAX));
    if (left) {
        delay_->setTimes(samples, 0, 0, 0);
        // Reads the time back from the machine, so the slider shows what the Delay took, not what
        // was asked.
        followMachine(TIME_LEFT);
    } else {
        delay_->setTimes(0, samples, 0, 0);
        followMachine(TIME_RIGHT);
    }
}

} // namespace vantor
