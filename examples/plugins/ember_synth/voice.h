#pragma once
// One note of the synthesiser: two band-limited oscillators, a resonant low-pass filter with its own
// envelope, and an amplitude envelope.
#include <cstdint>

#include "envelope.h"

namespace ember {

enum Wave { SAW, SQUARE, TRIANGLE, SINE, WAVE_COUNT };

// Everything a voice takes from the parameters, prepared once per block.
struct VoiceSettings {
    float sampleRate = 44100.0f;
    int wave1 = SAW;
    int wave2 = SAW;
    float osc2Offset = 0.0f;       // semitones: pitch plus detune
    float mixFrom = 0.5f;          // share of oscillator 2 at the block's start...
    float mixTo = 0.5f;            // ...and at its end: a change of mix ramps over one block
    float cutoff = 2000.0f;        // Hz at the filter envelope's zero and the key-follow reference
    float resonance = 0.0f;        // 0..1
    float envelopeAmount = 0.0f;   // semitones at full filter envelope
    float keyFollow = 0.0f;        // 0..1: semitones of cutoff per semitone of pitch above 440 Hz
    float glideSeconds = 0.0f;     // 0: no glide
    float velocityGlide = 1.0f;    // share of a velocity change taken each sample
    EnvelopeRates filter;  // stepped once per CONTROL_STEP samples
    EnvelopeRates amp;     // stepped every sample
};

// Samples between two updates of pitch and filter cutoff.
constexpr int CONTROL_STEP = 16;

class Voice {
public:
    // Starts a note on `track`. With `legato` the voice keeps its envelopes and phases and, with
    // glide, slides from its current pitch.
    void start(int32_t track, int32_t note, float velocity, bool legato, const VoiceSettings& s, uint32_t age);
    void release() { amp_.noteOff(), filter_.noteOff(); }
    void cut() { amp_.cut(); }
    // The sounding note's velocity glides to a new one over a few milliseconds.
    void setVelocity(float velocity) { velocityTarget_ = velocity; }
    void setPan(float pan);  // 0 left, 0.5 centre, 1 right

    // Adds `count` samples (at most 256) to left and right, scaled by `gain`.
    void render(float* left, float* right, int32_t count, const VoiceSettings& s, float gain);

    bool active() const { return amp_.stage() != Envelope::IDLE; }
    bool gated() const { return amp_.gated(); }
    float level() const { return amp_.level(); }
    int32_t track() const { return track_; }
    uint32_t age() const { return age_; }

private:
    void control(const VoiceSettings& s);

    Envelope amp_;
    Envelope filter_;
    int32_t track_ = -1;
    uint32_t age_ = 0;
    float velocity_ = 1.0f;
    float velocityTarget_ = 1.0f;
    float panLeft_ = 1.0f;
    float panRight_ = 1.0f;
    float pitch_ = 69.0f;  // semitones as MIDI notes count them, 69 = A-5 = 440 Hz
    float targetPitch_ = 69.0f;
    float glidePerStep_ = 0.0f;
    float phase1_ = 0.0f;
    float phase2_ = 0.0f;
    float increment1_ = 0.0f;
    float increment2_ = 0.0f;
    float g_ = 0.0f;       // filter frequency warp at the last control step
    float gTarget_ = 0.0f;
    float k_ = 2.0f;       // filter damping
    float state1_ = 0.0f;  // filter integrators
    float state2_ = 0.0f;
    int toControl_ = 0;
    bool fresh_ = true;
};

} // namespace ember
