#pragma once
#include "machines/builtin_effect.h"

namespace vantor {

// A resonant two-pole low-pass or high-pass filter ("2p Filter") whose cutoff a sine LFO sweeps once
// per block, with the right channel's LFO shifted in phase.
class Filter2p final : public BuiltinEffect {
public:
    static constexpr int32_t PARAM_RESPONSE = 1;    // byte value
    static constexpr int32_t PARAM_CUTOFF = 2;      // byte value
    static constexpr int32_t PARAM_RESONANCE = 3;   // byte value
    static constexpr int32_t PARAM_LFO_SPEED = 4;   // word value
    static constexpr int32_t PARAM_LFO_AMPLITUDE = 5;  // byte value
    static constexpr int32_t PARAM_LFO_PHASE = 6;   // byte value

    static constexpr int32_t LOW_PASS = 0;
    static constexpr int32_t HIGH_PASS = 1;  // any other response is silent
    static const char* const RESPONSE_NAMES[2];

    explicit Filter2p(Song& song) : BuiltinEffect(song, MACHINE_FILTER_2P, "2p Filter") {}
    void Init() override;
    const char* GetName() const override { return "2p Filter"; }
    void tweak(int32_t number, TweakValue value) override;
    // Derives the coefficients; call after changing cutoff, resonance or any LFO parameter.
    void recompute() override;

    // The cutoff coefficient f of the next block (after the 0.01..0.99 limit).
    float blockCutoff(int channel) const;
    float lfoPhaseNow() const { return lfo_; }

    Relaxed<int32_t> responseType{LOW_PASS};
    Relaxed<int32_t> filterCutoff{128};
    Relaxed<int32_t> filterResonance{128};
    Relaxed<int32_t> lfoSpeed{0};
    Relaxed<int32_t> lfoAmplitude{0};
    Relaxed<int32_t> lfoPhase{0};

protected:
    void process(float* left, float* right, int32_t count) override;
    void bindParameters(ReservedBinding& binding) override;  // ten-field block, fields 5..10

private:
    struct Stage {
        float b0 = 0.0f;
        float b1 = 0.0f;
    };

    Relaxed<float> cutoff_{0.5f};
    Relaxed<float> resonance_{0.5f};
    Relaxed<float> depth_{0.0f};
    Relaxed<float> phaseStep_{0.0f};
    Relaxed<float> phaseOffset_{0.0f};
    Stage stages_[2];
    float lfo_ = 0.0f;
};

} // namespace vantor
