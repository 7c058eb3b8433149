/*
 * Filters each channel through two one-pole stages in series with resonance feedback between them.
 * Parameter changes pass through recompute, which turns the integers into the floats that process
 * reads. The LFO is sampled once at the start of a block, so the cutoff is constant within it,
 * while the stage values and the LFO phase carry over to the next block.
 */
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

// Levels are scaled by 1/256, so a cutoff of 128 gives 0.5. The phase offset is scaled by about
// π/256, so 128 shifts the right channel by a quarter turn.
void Filter2p::recompute() {
    cutoff_ = static_cast<float>(filterCutoff) * 0.00390625f;
    resonance_ = static_cast<float>(filterResonance) * 0.00390625f;
    depth_ = static_cast<float>(lfoAmplitude) * 0.00390625f;
    phaseStep_ = static_cast<float>(lfoSpeed) * 3e-8f;
    phaseOffset_ = static_cast<float>(lfoPhase) * 0.0122718f;
}

void Filter2p::tweak(int32_t number, TweakValue value) {
    switch (number) {
    // The response has no derived value, since process reads it directly, so recompute is skipped.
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
    // The upper limit keeps 1 − f at about 0.01 or more, which process needs because it divides by
    // that difference.
    if (f < 0.01f) f = 0.01f;
    if (f > 0.99f) f = 0.99f;
    return f;
}

namespace {
// One channel's coefficients and its two one-pole stages.
struct Channel {
    float f, g, k, b0, b1;
    // x = input + 1.0 (a constant offset of one unit in the 16-bit scale); returns the low-pass output.
    float step(float input, float& x) {
        x = input + 1.0f;
        // The feedback uses b1 from the previous sample, while the second stage takes the b0 just
        // computed; swapping the two lines would change the filter.
        b0 = g * b0 + f * (x + k * (b0 - b1));
        b1 = g * b1 + f * b0;
        return b1;
    }
};

inline float respond(int32_t response, float x, float lowPass) {
    return response == Filter2p::LOW_PASS ? lowPass : response == Filter2p::HIGH_PASS ? x - lowPass : 0.0f;
}
} // namespace

void Filter2p::process(float* l, float* r, int32_t count) {
    const int32_t response = responseType;
    const float resonance = resonance_;
    auto channel = [&](int c) {
        const float f = blockCutoff(c);
        const float g = 1.0f - f;
        // The values follow the field order of Channel. A cutoff of 0.5 and a resonance of 0.5
        // give k = 0.5 × (1 + 1 / 0.5) = 1.5.
        return Channel{f, g, resonance * (1.0f + 1.0f / g), stages_[c].b0, stages_[c].b1};
    };
    Channel cl = channel(0);
    Channel cr = channel(1);
    // Both channels in one loop, so that their two recurrences overlap.
    for (int32_t n = 0; n < count; ++n) {
        float xl, xr;
        const float yl = cl.step(l[n], xl);
        const float yr = cr.step(r[n], xr);
        l[n] = respond(response, xl, yl);
        r[n] = respond(response, xr, yr);
    }
    stages_[0] = Stage{cl.b0, cl.b1};
    stages_[1] = Stage{cr.b0, cr.b1};
    // Advanced only after both channels have taken their cutoff from the same phase.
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
