#pragma once
// An ADSR envelope: a linear attack from wherever the level stands (so a retriggered note never
// jumps), then exponential decay to the sustain level and exponential release. Times are the time
// to reach the target (attack) or to fall by 60 dB (decay, release).
#include <cmath>

namespace ember {

// An envelope's settings as steps: computed once for all voices whenever a parameter changes.
struct EnvelopeRates {
    // `stepsPerSecond`: how often next() is called (the sample rate, or a control rate).
    void set(float attack, float decay, float sustainLevel, float release, float stepsPerSecond) {
        attackStep = 1.0f / std::fmax(attack * stepsPerSecond, 1.0f);
        decayFactor = fallFactor(decay, stepsPerSecond);
        sustain = sustainLevel;
        releaseFactor = fallFactor(release, stepsPerSecond);
        fastFactor = fallFactor(0.005f, stepsPerSecond);
    }
    static float fallFactor(float seconds, float stepsPerSecond) {
        return std::exp(-6.9077553f / std::fmax(seconds * stepsPerSecond, 1.0f));  // ln(1000)
    }

    float attackStep = 1.0f;
    float decayFactor = 0.0f;
    float sustain = 1.0f;
    float releaseFactor = 0.0f;
    float fastFactor = 0.0f;
};

class Envelope {
public:
    enum Stage { IDLE, ATTACK, DECAY, SUSTAIN, RELEASE };

    void setRates(const EnvelopeRates& rates) {
        attackStep_ = rates.attackStep;
        decayFactor_ = rates.decayFactor;
        sustain_ = rates.sustain;
        releaseFactor_ = rates.releaseFactor;
        fastFactor_ = rates.fastFactor;
    }
    void noteOn() { stage_ = ATTACK; fast_ = false; }
    void noteOff() {
        if (stage_ != IDLE) stage_ = RELEASE;
    }
    // A release of 5 ms, for a voice that must fall silent now.
    void cut() {
        noteOff();
        fast_ = true;
    }
    void reset() {
        stage_ = IDLE;
        level_ = 0.0f;
        fast_ = false;
    }

    float next() {
        switch (stage_) {
        case ATTACK:
            level_ += attackStep_;
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                stage_ = DECAY;
            }
            break;
        case DECAY:
            level_ = sustain_ + (level_ - sustain_) * decayFactor_;
            if (std::fabs(level_ - sustain_) < 1e-4f) {
                level_ = sustain_;
                stage_ = SUSTAIN;
            }
            break;
        case SUSTAIN: level_ = sustain_; break;
        case RELEASE:
            level_ *= fast_ ? fastFactor_ : releaseFactor_;
            if (level_ < 1e-4f) reset();
            break;
        case IDLE: break;
        }
        return level_;
    }

    Stage stage() const { return stage_; }
    bool gated() const { return stage_ == ATTACK || stage_ == DECAY || stage_ == SUSTAIN; }
    float level() const { return level_; }

private:
    Stage stage_ = IDLE;
    float level_ = 0.0f;
    float attackStep_ = 1.0f;
    float decayFactor_ = 0.0f;
    float sustain_ = 1.0f;
    float releaseFactor_ = 0.0f;
    float fastFactor_ = 0.0f;
    bool fast_ = false;
};

} // namespace ember
