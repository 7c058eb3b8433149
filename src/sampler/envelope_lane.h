#pragma once
#include <cstdint>
#include <limits>

#include "sampler/voice.h"

namespace vantor {

// An envelope time in samples; a time below 1 counts as 1.
inline float envelopeTime(int32_t samples) { return static_cast<float>(samples < 1 ? 1 : samples); }

// One voice's envelope over its block, as the SIMD lanes of the amplitude and filter envelopes take it.
struct EnvelopeLane {
    EnvelopeStage stage;
    float value;
    float step;
    float sustain;
    int32_t decayTime;  // the instrument's decay, for the end of the attack
};

inline bool envelopeMoves(EnvelopeStage stage) {
    return stage == Attack || stage == Decay || stage == Release || stage == FastRelease;
}

// What the step of a stage adds, and the bounds whose crossing ends the stage (a release below 0; the
// amplitude's also at 0). value - step is value + (-step) exactly.
inline void stageTerms(const EnvelopeLane& lane, float& add, float& above, float& below) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    add = 0.0f;
    above = inf;
    below = -inf;
    switch (lane.stage) {
    case Attack: add = lane.step; above = 1.0f; break;
    case Decay: add = -lane.step; below = lane.sustain; break;
    case Release:
    case FastRelease: add = -lane.step; below = 0.0f; break;
    default: break;
    }
}

// A crossing that a vector step found, settled as the scalar step settles it.
inline void endStage(EnvelopeLane& lane) {
    switch (lane.stage) {
    case Attack:
        lane.value = 1.0f;
        lane.stage = Decay;
        lane.step = (1.0f - lane.sustain) / envelopeTime(lane.decayTime);
        break;
    case Decay:
        lane.value = lane.sustain;
        lane.stage = Sustain;
        break;
    default:
        lane.value = 0.0f;
        lane.stage = Idle;
        break;
    }
}

} // namespace vantor
