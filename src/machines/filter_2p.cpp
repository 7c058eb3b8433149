#include "machines/filter_2p.h"

#include <cmath>

#include "machines/effect_math.h"

namespace vantor {

const char* const Filter2p::RESPONSE_NAMES[2] = {"Lo Pass 2 Pole Filter [-12db]", "Hi Pass 2 Pole Filter [-12db]"};

void Filter2p::Init() {
    BuiltinEffect::Init();
    filterCutoff = 128;
    filterResonance = 128;
    lfoSpeed = 0;
    lfoAmplitude = 0;
    lfoPhase = 0;
    responseType = LOW_PASS;
    lfo_ = 0.0f;
    stages_[0] = Stage{};
    stages_[1] = Stage{};
    recompute();
}

void Filter2p::recompute() {
    cutoff_ = static_cast<float>(filterCutoff) * 0.00390625f;
    resonance_ = static_cast<float>(filterResonance) * 0.00390625f;
    depth_ = static_cast<float>(lfoAmplitude) * 0.00390625f;
    phaseStep_ = static_cast<float>(lfoSpeed) * 3e-8f;
    phaseOffset_ = static_cast<float>(lfoPhase) * 0.0122718f;
}

void Filter2p::tweak(int32_t number, TweakValue value) {
    switch (number) {
    case PARAM_RESPONSE: responseType = value.byteValue; return;
    case PARAM_CUTOFF: filterCutoff = value.byteValue; break;
    case PARAM_RESONANCE: filterResonance = value.byteValue; break;
    case PARAM_LFO_SPEED: lfoSpeed = value.wordValue; break;
    case PARAM_LFO_AMPLITUDE: lfoAmplitude = value.byteValue; break;
    case PARAM_LFO_PHASE: lfoPhase = value.byteValue; break;
    default: return;
    }
    recompute();
}

float Filter2p::blockCutoff(int channel) const {
    const float phase = channel == 0 ? lfo_ : lfo_ + phaseOffset_;
    float f = cutoff_ + depth_ * std::sin(phase);
    if (f < 0.01f) f = 0.01f;
    if (f > 0.99f) f = 0.99f;
    return f;
}

void Filter2p::runChannel(float* buffer, int32_t count, Stage& stage, float f, int32_t response) const {
    const float g = 1.0f - f;
    const float k = resonance_ * (1.0f + 1.0f / g);
    float b0 = stage.b0;
    float b1 = stage.b1;
    for (int32_t n = 0; n < count; ++n) {
        const float x = buffer[n] + 1.0f;  // a constant offset of one unit in the 16-bit scale
        b0 = g * b0 + f * (x + k * (b0 - b1));
        b1 = g * b1 + f * b0;
        buffer[n] = response == LOW_PASS ? b1 : response == HIGH_PASS ? x - b1 : 0.0f;
    }
    stage.b0 = b0;
    stage.b1 = b1;
}

void Filter2p::process(float* l, float* r, int32_t count) {
    const int32_t response = responseType;
    const float fL = blockCutoff(0);
    const float fR = blockCutoff(1);
    runChannel(l, count, stages_[0], fL, response);
    runChannel(r, count, stages_[1], fR, response);
    lfo_ = stepPhase(lfo_, phaseStep_, count);
}

void Filter2p::bindParameters(ReservedBinding& b) {
    int32_t* ten = b.reserved.ten;
    b.bind(ten[4], filterCutoff);
    b.bind(ten[5], filterResonance);
    b.bind(ten[6], lfoSpeed);
    b.bind(ten[7], lfoAmplitude);
    b.bind(ten[8], lfoPhase);
    b.bind(ten[9], responseType);
}

} // namespace vantor
