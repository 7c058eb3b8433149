/*
 * Plays one synthesiser note and adds it to the caller's stereo buffers. start() sets the targets
 * and triggers the envelopes; render() then runs oscillators, filter and amplitude per sample, and
 * calls control() every CONTROL_STEP samples for glide, filter envelope and cutoff. The countdown
 * to the next control step is kept in the voice, so the spacing holds across block borders.
 * Rendering stops when the amplitude envelope goes idle.
 */
#include "voice.h"

#include <algorithm>
#include <cmath>

#include "example_dsp.h"

namespace ember {

namespace {

// The correction that turns a unit step at phase 0 into a band-limited one (two-sample polynomial).
inline float polyBlep(float t, float dt) {
    // The phase step dt must stay below 0.5, or the windows on both sides of the jump would
    // overlap. At t = 0 the result is -1, which lifts the saw from -1 to 0, the middle of its
    // jump.
    if (t < dt) {
        const float x = t / dt;
        return x + x - x * x - 1.0f;
    }
    if (t > 1.0f - dt) {
        const float x = (t - 1.0f) / dt;
        return x * x + x + x + 1.0f;
    }
    return 0.0f;
}

inline float oscillator(int wave, float t, float dt) {
    switch (wave) {
    case SQUARE: {
        float half = t + 0.5f;
        if (half >= 1.0f) half -= 1.0f;
        return (t < 0.5f ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(half, dt);
    }
    case TRIANGLE: return 1.0f - 4.0f * std::fabs(t - 0.5f);
    case SINE: return std::sin(2.0f * example::PI * t);
    default: return 2.0f * t - 1.0f - polyBlep(t, dt);
    }
}

// Pattern note n is MIDI note n: 69 is 440 Hz.
constexpr float A440_NOTE = 69.0f;
inline float frequencyOf(float semitones) { return 440.0f * std::exp2((semitones - A440_NOTE) / 12.0f); }

} // namespace

void Voice::start(int32_t track, int32_t note, float velocity, bool legato, const VoiceSettings& s, uint32_t age) {
    const bool sounding = active();
    const bool slide = sounding && legato && s.glideSeconds > 0.0f;
    track_ = track;
    age_ = age;
    velocityTarget_ = velocity;
    if (!sounding) velocity_ = velocity;
    targetPitch_ = static_cast<float>(note);
    if (slide) {
        // At 44100 Hz a glide of 0.1 s takes about 276 control steps, so an octave moves about
        // 0.044 semitones in each.
        const float steps = std::fmax(s.glideSeconds * s.sampleRate / CONTROL_STEP, 1.0f);
        glidePerStep_ = (targetPitch_ - pitch_) / steps;
    } else {
        pitch_ = targetPitch_;
        glidePerStep_ = 0.0f;
    }
    if (!sounding) {
        // A silent voice starts clean; its attack rises from zero, so the start never clicks.
        amp_.reset();
        filter_.reset();
        phase1_ = phase2_ = 0.0f;
        state1_ = state2_ = 0.0f;
        fresh_ = true;
    }
    // A slide over a held note keeps its envelopes (legato), unless the note has decayed to silence.
    if (!(slide && gated() && amp_.level() > 1e-3f)) {
        amp_.noteOn();
        filter_.noteOn();
    }
    // Makes the next rendered sample run control(), so the new pitch does not wait for the current
    // step to end.
    toControl_ = 0;
}

void Voice::setPan(float pan) {
    pan = std::clamp(pan, 0.0f, 1.0f);
    // The nearer side stays at full gain: pan 0.25 gives left 1 and right 0.5.
    panLeft_ = std::fmin(2.0f - 2.0f * pan, 1.0f);
    panRight_ = std::fmin(2.0f * pan, 1.0f);
}

void Voice::control(const VoiceSettings& s) {
    if (glidePerStep_ != 0.0f) {
        pitch_ += glidePerStep_;
        // True once the pitch has reached or passed the target in its direction of travel; the
        // snap removes any overshoot.
        if ((glidePerStep_ > 0.0f) == (pitch_ >= targetPitch_)) {
            pitch_ = targetPitch_;
            glidePerStep_ = 0.0f;
        }
    }
    const float nyquistShare = 0.45f;
    increment1_ = std::fmin(frequencyOf(pitch_) / s.sampleRate, nyquistShare);
    increment2_ = std::fmin(frequencyOf(pitch_ + s.osc2Offset) / s.sampleRate, nyquistShare);
    filter_.setRates(s.filter);
    amp_.setRates(s.amp);
    // The filter envelope advances once here, so its rates must count control steps, not samples.
    // The shift is in semitones: 24 from the envelope plus 12 from the key is three octaves, or 8
    // times the cutoff.
    const float shift = s.envelopeAmount * filter_.next() + s.keyFollow * (pitch_ - A440_NOTE);
    const float cutoff = std::clamp(s.cutoff * std::exp2(shift / 12.0f), 20.0f, nyquistShare * s.sampleRate);
    // Starting from the previous target keeps the coefficient free of jumps; a fresh voice has
    // none and starts at its own.
    g_ = fresh_ ? std::tan(example::PI * cutoff / s.sampleRate) : gTarget_;
    gTarget_ = std::tan(example::PI * cutoff / s.sampleRate);
    k_ = 2.0f - 1.96f * s.resonance;
    fresh_ = false;
}

void Voice::render(float* left, float* right, int32_t count, const VoiceSettings& s, float gain) {
    const float drive = 1.0f - 0.5f * s.resonance;  // keeps a resonant peak from towering
    const float mixStep = (s.mixTo - s.mixFrom) / static_cast<float>(count);
    for (int32_t n = 0; n < count && active(); ++n) {
        const float mix2 = s.mixFrom + mixStep * static_cast<float>(n);
        if (toControl_ == 0) {
            control(s);
            toControl_ = CONTROL_STEP;
        }
        // With toControl_ at 16 this is g_, at 8 it is halfway, and the next control step
        // continues from gTarget_.
        const float g = gTarget_ + (g_ - gTarget_) * (static_cast<float>(toControl_) / CONTROL_STEP);
        --toControl_;

        const float x = (oscillator(s.wave1, phase1_, increment1_) * (1.0f - mix2) +
                         oscillator(s.wave2, phase2_, increment2_) * mix2) * drive;
        // A state-variable low-pass in trapezoidal form: stable at every cutoff and resonance.
        const float a1 = 1.0f / (1.0f + g * (g + k_));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - state2_;
        const float v1 = a1 * state1_ + a2 * v3;
        const float v2 = state2_ + a2 * state1_ + a3 * v3;
        state1_ = 2.0f * v1 - state1_;
        state2_ = 2.0f * v2 - state2_;

        velocity_ += (velocityTarget_ - velocity_) * s.velocityGlide;
        const float out = v2 * amp_.next() * velocity_ * gain;
        left[n] += out * panLeft_;
        right[n] += out * panRight_;

        phase1_ += increment1_;
        // One subtraction is enough, as control() holds both increments to 0.45.
        if (phase1_ >= 1.0f) phase1_ -= 1.0f;
        phase2_ += increment2_;
        if (phase2_ >= 1.0f) phase2_ -= 1.0f;
    }
    state1_ = example::flushTiny(state1_);
    state2_ = example::flushTiny(state2_);
}

} // namespace ember
