/*
 * Packs interleaved float stereo into 32-bit words, right sample in the high half and left in the
 * low. The dithered path advances one shared generator state per sample, right before left, so
 * that order affects the exact output.
 */
#include "audio/sample_conversion.h"

#include <cmath>

namespace vantor {

namespace {
uint32_t gDitherState = DITHER_INITIAL_STATE;

// Round to nearest, ties to even, then limit to 16 bits; NaN counts as silence.
inline uint32_t toWordHalf(float x) {
    if (x != x) return 0;
    if (x < -32768.0f) x = -32768.0f;
    if (x > 32767.0f) x = 32767.0f;
    // The uint16_t step prevents sign extension: -1 becomes 0xFFFF, not 0xFFFFFFFF, which would
    // overwrite the right sample when the halves are combined.
    return static_cast<uint16_t>(static_cast<int16_t>(std::nearbyint(x)));
}
} // namespace

uint32_t ditherState() { return gDitherState; }
void setDitherState(uint32_t state) { gDitherState = state; }

void convertPlain(const float* frames, uint32_t* target, int32_t count) {
    for (int32_t n = 0; n < count; ++n) {
        const uint32_t right = toWordHalf(frames[2 * n + 1]);
        const uint32_t left = toWordHalf(frames[2 * n]);
        target[n] = right << 16 | left;
    }
}

void convertDithered(const float* frames, uint32_t* target, int32_t count) {
    constexpr float SCALE = 1.0f / 2147483647.0f;
    uint32_t state = gDitherState;
    for (int32_t n = 0; n < count; ++n) {
        state = nextDitherState(state);
        const uint32_t right = toWordHalf(frames[2 * n + 1] + static_cast<float>(state) * SCALE);
        state = nextDitherState(state);
        const uint32_t left = toWordHalf(frames[2 * n] + static_cast<float>(state) * SCALE);
        target[n] = right << 16 | left;
    }
    // Saved so that the next block continues the sequence instead of repeating it.
    gDitherState = state;
}

} // namespace vantor
