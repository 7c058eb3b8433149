#pragma once
#include "machines/builtin_effect.h"

namespace vantor {

// A ring modulator ("VantOsc AM"): multiplies its input by a sine oscillator whose pitch glides toward
// a target and wobbles with a vibrato LFO. The modulator's amplitude is its phase step, so lower
// frequencies are also quieter.
class VantOsc final : public BuiltinEffect {
public:
    // Byte values.
    static constexpr int32_t PARAM_OSC_FREQUENCY = 1;
    static constexpr int32_t PARAM_GLIDE_SPEED = 2;
    static constexpr int32_t PARAM_LFO_FREQUENCY = 3;
    static constexpr int32_t PARAM_LFO_AMPLITUDE = 4;

    explicit VantOsc(Song& song) : BuiltinEffect(song, MACHINE_VANTOSC, "Vantosc") {}
    void Init() override;
    const char* GetName() const override { return "VantOsc AM"; }
    void tweak(int32_t number, TweakValue value) override;
    // Derives the target, glide step, vibrato step and depth; call after any parameter change.
    void recompute() override;

    float oscillatorPhase() const { return oscPhase_; }

    Relaxed<uint8_t> oscFrequency{50};
    Relaxed<uint8_t> glideSpeed{50};
    Relaxed<uint8_t> reservedByte{128};  // stored and loaded, no other effect
    Relaxed<uint8_t> lfoFrequency{50};
    Relaxed<uint8_t> lfoAmplitude{50};
    Relaxed<float> currentFrequency{1.0f};  // the oscillator's phase step in use, radians per sample

protected:
    void process(float* left, float* right, int32_t count) override;
    void bindParameters(ReservedBinding& binding) override;  // the five-byte block

private:
    Relaxed<float> target_{0.0f};
    Relaxed<float> glideStep_{0.0f};
    Relaxed<float> vibratoStep_{0.0f};
    Relaxed<float> vibratoDepth_{0.0f};
    float oscPhase_ = 0.0f;
    float lfoPhase_ = 0.0f;
};

} // namespace vantor
