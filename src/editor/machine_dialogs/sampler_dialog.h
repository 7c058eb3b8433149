#pragma once
#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Sampler;

// The Sampler's dialog: "Polyphony" 2..16 and the "Sample Interpolation Method" combo, "OK", and the
// texts "Vantor Sampler" and "- Profesional -". Every report of the polyphony slider, the first
// drawing included, releases all 16 voices fast (they fall silent within 128 samples); once ready it
// also stores the polyphony.
class SamplerDialog final : public MachineDialog {
public:
    static constexpr int POLYPHONY = 0;
    static constexpr int INTERPOLATION = 0;  // the combo

    explicit SamplerDialog(Sampler& sampler);

protected:
    int64_t machinePosition(int slider) const override;
    void sliderChanged(int slider, int32_t position) override;
    // The voices are the audio thread's own state, so the release happens under the song's lock.
    void sliderReported(int slider) override;
    std::string sliderText(int slider, int k, int32_t position) const override;
    int32_t machineComboIndex(int combo) const override;
    void comboChosen(int combo, int32_t item) override;

private:
    Sampler* sampler_;
};

} // namespace vantor
