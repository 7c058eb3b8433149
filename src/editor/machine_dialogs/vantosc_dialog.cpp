/*
 * Edits four byte fields of the VantOsc through vertical sliders that run opposite to the values.
 * fieldOf links a slider to its field for reading and writing alike, and valueAt turns positions
 * into bytes for both storing and showing.
 */
#include "editor/machine_dialogs/vantosc_dialog.h"

#include "editor/machine_dialogs/dialog_text.h"
#include "engine/song/song.h"
#include "machines/effect_math.h"
#include "machines/vantosc.h"

namespace vantor {

namespace {
Relaxed<uint8_t>& fieldOf(VantOsc& o, int slider) {
    switch (slider) {
    case VantOscDialog::OSC_FREQUENCY: return o.oscFrequency;
    case VantOscDialog::GLIDE_SPEED: return o.glideSpeed;
    case VantOscDialog::LFO_FREQUENCY: return o.lfoFrequency;
    default: return o.lfoAmplitude;
    }
}

// Position 0, the top, gives 129 and position 128 gives 1, so a slider cannot store 0.
uint8_t valueAt(int32_t position) { return static_cast<uint8_t>(VantOscDialog::TOP - position); }
} // namespace

VantOscDialog::VantOscDialog(VantOsc& oscillator)
    : MachineDialog(instanceName(oscillator) + " [VantOsc AM]"), oscillator_(&oscillator) {
    for (const char* label : {"Frequency(1)", "Glide Spd.(2)", "Frequency(3)", "Amplitude(4)"})
        addSlider({label, 0, 128, 16, SliderOrientation::Vertical, 1});
    addCaption("Analog theremin emulator/Ring modulator");
    addGroup("OSC");
    addGroup("LFO");
}

// A stored 0 gives 129 and a stored 255 gives -126, both outside the slider; the range limit in
// moveSlider brings them to 128 and 0.
int64_t VantOscDialog::machinePosition(int slider) const { return TOP - fieldOf(*oscillator_, slider); }

void VantOscDialog::sliderChanged(int slider, int32_t position) {
    // The byte must be stored before recompute, which takes no arguments and so works from the
    // fields.
    fieldOf(*oscillator_, slider) = valueAt(position);
    oscillator_->recompute();
}

std::string VantOscDialog::sliderText(int slider, int, int32_t position) const {
    const float value = valueAt(position);
    // Converts radians per sample to hertz. At 44100 Hz one radian per sample is about 7018.7 Hz,
    // so a frequency value of 129 reads 129 * 0.0025 * 7018.7 = 2263.5 Hz.
    const double hertzPerStep = oscillator_->song().outputRate() / static_cast<double>(TWO_PI);
    switch (slider) {
    case OSC_FREQUENCY: return formatText("%.1f Hz.", hertzPerStep * (value * 0.0025f));
    // The two factors multiply to 100 / 129, so value 64 reads 49.6%; the amplitude text below
    // scales the same way.
    case GLIDE_SPEED: return formatText("%.1f%%", (value * 5e-6f) * 155038.765625);
    case LFO_FREQUENCY: return formatText("%.1f Hz.", hertzPerStep * (value * 0.000025f));
    default: return formatText("%.1f%%", (value * 0.0005f) * 1550.3876);
    }
}

} // namespace vantor
