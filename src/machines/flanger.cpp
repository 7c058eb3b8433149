/*
 * Sends each channel through its own delay line, with a delay that a sine LFO moves from block to
 * block. The integer parameters are the source; recompute derives the LFO step, depth and phase
 * offset from them, and blockDelay combines these into a whole number of samples. Both lines share
 * one write index and one LFO phase, which process advances at the end of a block.
 */
#include "machines/flanger.h"

#include <algorithm>
#include <cmath>

#include "machines/effect_math.h"

namespace vantor {

namespace {
struct Preset {
    int32_t delay, amplitude, speed, feedbackLeft, phase, feedbackRight, dry, wet;
};
constexpr Preset PRESETS[Flanger::PRESET_COUNT] = {
    {75, 246, 3748, 65, 32, 49, 256, 256},
    {227, 246, 23543, 28, 112, -24, 236, 256},
    {325, 100, 12973, 64, 124, 65, 144, 256},
};
} // namespace

const char* const Flanger::PRESET_NAMES[PRESET_COUNT] = {"Flanger Sweeper [Default]", "Chorus 1", "Chorus 2"};

void Flanger::Init() {
    BuiltinEffect::Init();
    applyPreset(0);
    for (DelayLine& line : lines_) line.clear();
    write_ = 0;
    lfo_ = 0.0f;
}

void Flanger::applyPreset(int32_t n) {
    // An index outside the table leaves the current settings untouched.
    if (n < 0 || n >= PRESET_COUNT) return;
    const Preset& p = PRESETS[n];
    flangerDelay = p.delay;
    amplitude = p.amplitude;
    lfoSpeed = p.speed;
    feedbackLeft = p.feedbackLeft;
    lfoPhase = p.phase;
    feedbackRight = p.feedbackRight;
    dryLevel = p.dry;
    wetLevel = p.wet;
    recompute();
}

// The depth is scaled from the delay minus 1, so an amplitude up to 256 keeps the swept delay at 1
// or more. The default preset gives 74 × 246 / 256 ≈ 71.1, so its delay of 75 sweeps from 3 to 146
// samples after truncation.
void Flanger::recompute() {
    phaseStep_ = static_cast<float>(lfoSpeed) * 3e-9f;
    // In floats, so that damaged values cannot overflow; the product of sane values is exact.
    depth_ = static_cast<float>(int64_t{flangerDelay} - 1) * static_cast<float>(amplitude) * 0.00390625f;
    phaseOffset_ = static_cast<float>(lfoPhase) * 0.0122718f;
}

void Flanger::tweak(int32_t number, TweakValue value) {
    switch (number) {
    case PARAM_DELAY: flangerDelay = value.wordValue; break;
    case PARAM_AMPLITUDE: amplitude = value.byteValue; break;
    case PARAM_LFO_SPEED: lfoSpeed = value.wordValue; break;
    // Feedbacks and levels are read directly by process, so these cases return without
    // recomputing.
    case PARAM_FEEDBACK_LEFT: feedbackLeft = value.byteValue - 100; return;
    case PARAM_LFO_PHASE: lfoPhase = value.byteValue; break;
    case PARAM_FEEDBACK_RIGHT: feedbackRight = value.byteValue - 100; return;
    // Words below 256 give a negative level, which inverts the delayed signal.
    case PARAM_WET: wetLevel = value.wordValue - 256; return;
    case PARAM_DRY: dryLevel = value.byteValue; return;
    default: return;
    }
    recompute();
}

int32_t Flanger::blockDelay(int channel) const {
    const float phase = channel == 0 ? lfo_ : lfo_ + phaseOffset_;
    return truncateSaturating(static_cast<float>(flangerDelay) + depth_ * std::sin(phase));
}

void Flanger::process(float* l, float* r, int32_t count) {
    const int32_t delayL = blockDelay(0);
    const int32_t delayR = blockDelay(1);
    const float dry = levelGain(dryLevel);
    const float wet = levelGain(wetLevel);
    // The result is dropped on purpose: the right line must start from the same index, and with an
    // equal count it returns the same value, which is then kept for both.
    lines_[0].run(l, count, write_, delayL, percentGain(feedbackLeft), dry, wet);
    write_ = lines_[1].run(r, count, write_, delayR, percentGain(feedbackRight), dry, wet);
    lfo_ = stepPhase(lfo_, phaseStep_, count);
}

void Flanger::bindParameters(ReservedBinding& b) {
    int32_t* ten = b.reserved.ten;
    b.bind(ten[0], flangerDelay);
    b.bind(ten[2], feedbackLeft);
    b.bind(ten[3], feedbackRight);
    b.bind(ten[6], lfoSpeed);
    b.bind(ten[7], amplitude);
    b.bind(ten[8], lfoPhase);
    // The centre delay indexes the line: a damaged value is kept inside it.
    if (b.restoring()) flangerDelay = std::clamp<int32_t>(flangerDelay, 1, DelayLine::MAX_DELAY);
}

} // namespace vantor
