#pragma once
#include <cstdint>

#include "sampler/filter.h"

namespace vantor {

enum EnvelopeStage : int32_t { Idle = 0, Attack = 1, Decay = 2, Sustain = 3, Release = 4, FastRelease = 5 };

// One Sampler voice. It keeps the instrument slot it plays, never the layer's sample arrays: the
// renderer looks layer 0 up at every block, so a layer whose arrays were replaced is never read stale.
struct Voice {
    explicit Voice(int32_t sampleRate) : filter(sampleRate) {}

    bool free() const { return ampStage == Idle && startAt == 0; }
    bool sounding() const { return ampStage == Attack || ampStage == Decay || ampStage == Sustain; }

    // Clears the envelopes, the filter state and the pending times (Init and construction).
    void clear() {
        ampStage = Idle;
        filterStage = Idle;
        ampSustainLevel = 0.0f;
        filterSustainLevel = 0.0f;
        filter.reset();
        noteOffAt = 0;
        startAt = 0;
    }

    EnvelopeStage filterStage = Idle;
    float filterValue = 0.0f;
    float filterStep = 0.0f;
    float filterSustainLevel = 0.0f;
    EnvelopeStage ampStage = Idle;
    float ampValue = 0.0f;
    float ampStep = 0.0f;
    float ampSustainLevel = 0.0f;
    int32_t noteOffAt = 0;
    int32_t startAt = 0;
    int32_t instrumentIndex = 0;
    bool stereo = false;
    uint64_t samplePosition = 0;  // 32.32 fixed point frames
    uint64_t speed = 0;           // 32.32 fixed point frames per output sample
    bool loop = false;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint32_t length = 0;
    float volume = 0.0f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    Filter filter;
    int32_t baseCutoff = 0;
    float envelopeAmount = 0.0f;
    int32_t track = 0;
    int32_t slideSpeed = 0;
    int32_t effect = 0;
};

} // namespace vantor
