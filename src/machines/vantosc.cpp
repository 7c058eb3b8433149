/*
 * Multiplies both channels by one shared sine whose phase step glides linearly toward a target.
 * recompute derives the target and the per-sample steps from the byte parameters, and process
 * takes them once per block. The current step and both phases are kept between blocks, so the
 * oscillator continues without a jump.
 */
#include "machines/vantosc.h"

#include <cmath>

#include "machines/effect_math.h"

namespace vantor {

void VantOsc::Init() {
    BuiltinEffect::Init();
    oscFrequency = 50;
    glideSpeed = 50;
    lfoFrequency = 50;
    lfoAmplitude = 50;
    reservedByte = 128;
    // Starts above the default target of 50 × 0.0025 = 0.125, so after Init the pitch falls by
    // 0.00025 per sample for about 3500 samples.
    currentFrequency = 1.0f;
    oscPhase_ = 0.0f;
    lfoPhase_ = 0.0f;
    recompute();
}

void VantOsc::recompute() {
    target_ = static_cast<float>(oscFrequency) * 0.0025f;
    glideStep_ = static_cast<float>(glideSpeed) * 5e-6f;
    vibratoStep_ = static_cast<float>(lfoFrequency) * 0.000025f;
    vibratoDepth_ = static_cast<float>(lfoAmplitude) * 0.0005f;
}

void VantOsc::tweak(int32_t number, TweakValue value) {
    const auto byte = static_cast<uint8_t>(value.byteValue);
    switch (number) {
    case PARAM_OSC_FREQUENCY: oscFrequency = byte; break;
    case PARAM_GLIDE_SPEED: glideSpeed = byte; break;
    case PARAM_LFO_FREQUENCY: lfoFrequency = byte; break;
    case PARAM_LFO_AMPLITUDE: lfoAmplitude = byte; break;
    default: return;
    }
    recompute();
}

void VantOsc::process(float* l, float* r, int32_t count) {
    const float target = target_;
    const float glide = glideStep_;
    const float vibratoStep = vibratoStep_;
    const float vibratoDepth = vibratoDepth_;
    float frequency = currentFrequency;
    float osc = oscPhase_;
    float lfo = lfoPhase_;
    for (int32_t n = 0; n < count; ++n) {
        const float m = std::sin(osc) * frequency;
        l[n] *= m;
        r[n] *= m;
        // Vibrato shifts only the phase step; the amplitude above uses the gliding frequency
        // without it.
        osc += frequency + vibratoDepth * std::sin(lfo);
        lfo = stepPhase(lfo, vibratoStep);
        if (frequency > target) {
            frequency -= glide;
            // Stopping exactly on the target prevents overshoot, and keeps the upward branch below
            // from undoing this step.
            if (frequency < target) frequency = target;
        }
        if (frequency < target) {
            frequency += glide;
            if (frequency > target) frequency = target;
        }
        if (osc > TWO_PI) osc -= TWO_PI;
    }
    currentFrequency = frequency;
    oscPhase_ = osc;
    lfoPhase_ = lfo;
}

void VantOsc::bindParameters(ReservedBinding& b) {
    uint8_t* bytes = b.reserved.bytes;
    b.bind(bytes[0], oscFrequency);
    b.bind(bytes[1], glideSpeed);
    b.bind(bytes[2], reservedByte);
    b.bind(bytes[3], lfoFrequency);
    b.bind(bytes[4], lfoAmplitude);
}

} // namespace vantor
