/*
 * Clips both channels by replacing samples beyond a threshold with a separate clamp level,
 * independently for the positive and negative sides. The levels are plain integers that process
 * converts to sample units once per block, so a change takes effect from the next block.
 */
#include "machines/distortion.h"

namespace vantor {

namespace {
// A level in steps of 128 sample units; computed wide so that a damaged level cannot overflow.
float levelSamples(int32_t level) { return static_cast<float>(int64_t{level} * 128); }
} // namespace

void Distortion::Init() {
    BuiltinEffect::Init();
    posThreshold = 128;
    posClamp = 128;
    negThreshold = 128;
    negClamp = 128;
}

void Distortion::tweak(int32_t number, TweakValue value) {
    switch (number) {
    case PARAM_POS_THRESHOLD: posThreshold = value.byteValue; break;
    case PARAM_POS_CLAMP: posClamp = value.byteValue; break;
    case PARAM_NEG_THRESHOLD: negThreshold = value.byteValue; break;
    case PARAM_NEG_CLAMP: negClamp = value.byteValue; break;
    default: break;
    }
}

void Distortion::process(float* l, float* r, int32_t count) {
    const float posLimit = levelSamples(posThreshold);
    const float posValue = levelSamples(posClamp);
    const float negLimit = -levelSamples(negThreshold);
    const float negValue = -levelSamples(negClamp);
    auto clip = [&](float x) {
        // The clamp need not equal the threshold: threshold 100 and clamp 50 turn a sample of
        // 13000, above 100 × 128 = 12800, into 6400.
        if (x > posLimit) x = posValue;
        if (x < negLimit) x = negValue;
        return x;
    };
    for (int32_t n = 0; n < count; ++n) {
        l[n] = clip(l[n]);
        r[n] = clip(r[n]);
    }
}

void Distortion::bindParameters(ReservedBinding& b) {
    int32_t* quad = b.reserved.quad;
    b.bind(quad[0], posThreshold);
    b.bind(quad[1], posClamp);
    b.bind(quad[2], negThreshold);
    b.bind(quad[3], negClamp);
}

} // namespace vantor
