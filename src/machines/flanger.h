#pragma once
#include "machines/builtin_effect.h"
#include "machines/delay_line.h"

namespace vantor {

// A short delay swept by a sine LFO, with the right channel's LFO shifted in phase.
class Flanger final : public BuiltinEffect {
public:
    static constexpr int32_t PARAM_DELAY = 1;           // word value
    static constexpr int32_t PARAM_AMPLITUDE = 2;       // byte value
    static constexpr int32_t PARAM_LFO_SPEED = 3;       // word value
    static constexpr int32_t PARAM_FEEDBACK_LEFT = 4;   // byte value − 100
    static constexpr int32_t PARAM_LFO_PHASE = 5;       // byte value
    static constexpr int32_t PARAM_FEEDBACK_RIGHT = 6;  // byte value − 100
    static constexpr int32_t PARAM_WET = 7;             // word value − 256
    static constexpr int32_t PARAM_DRY = 8;             // byte value

    static constexpr int PRESET_COUNT = 3;
    static const char* const PRESET_NAMES[PRESET_COUNT];

    explicit Flanger(Song& song) : BuiltinEffect(song, MACHINE_FLANGER, "Flanger") {}
    void Init() override;
    const char* GetName() const override { return "Flanger"; }
    void tweak(int32_t number, TweakValue value) override;

    // Sets every parameter from preset n (0..2), then recomputes.
    void applyPreset(int32_t n);
    // Derives the phase step, the depth and the phase offset; call after changing delay, amplitude,
    // speed or phase.
    void recompute() override;

    // The delays of the current block, before any sample is processed.
    int32_t blockDelay(int channel) const;
    float lfoPhaseNow() const { return lfo_; }

    Relaxed<int32_t> flangerDelay{1};
    Relaxed<int32_t> amplitude{0};
    Relaxed<int32_t> lfoSpeed{0};
    Relaxed<int32_t> lfoPhase{0};
    Relaxed<int32_t> feedbackLeft{0};
    Relaxed<int32_t> feedbackRight{0};

protected:
    void process(float* left, float* right, int32_t count) override;
    void bindParameters(ReservedBinding& binding) override;  // ten-field block

private:
    Relaxed<float> phaseStep_{0.0f};
    Relaxed<float> depth_{0.0f};
    Relaxed<float> phaseOffset_{0.0f};
    DelayLine lines_[2];
    int32_t write_ = 0;
    float lfo_ = 0.0f;
};

} // namespace vantor
