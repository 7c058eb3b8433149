#pragma once
#include <cmath>
#include <cstdint>

namespace vantor {

// 2π as the 32-bit float the oscillators wrap their phases with.
constexpr float TWO_PI = 6.2831854820251465f;

// A level in 1/256 steps as a gain: the float nearest 0.0039062, slightly below 1/256, so 256 gives
// 0.9999872, as stored songs expect.
inline float levelGain(int32_t level) { return static_cast<float>(level) * 0.0039062f; }

// A percentage as a gain.
inline float percentGain(int32_t percent) { return static_cast<float>(percent) * 0.01f; }

// One oscillator step: adds `step` and wraps once when the phase passes 2π.
inline float stepPhase(float phase, float step) {
    phase += step;
    if (phase > TWO_PI) phase -= TWO_PI;
    return phase;
}

// `count` oscillator steps, one per sample, exactly as a per-sample loop would take them.
inline float stepPhase(float phase, float step, int32_t count) {
    for (int32_t n = 0; n < count; ++n) phase = stepPhase(phase, step);
    return phase;
}

// Truncation toward zero of a float that may come from damaged parameters: values beyond what any
// delay line could use saturate instead of overflowing the conversion; NaN gives 0.
inline int32_t truncateSaturating(float value) {
    if (!(value > -1073741824.0f)) return value != value ? 0 : -1073741824;
    if (!(value < 1073741824.0f)) return 1073741824;
    return static_cast<int32_t>(value);
}

} // namespace vantor
