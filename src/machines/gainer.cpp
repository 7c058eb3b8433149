/*
 * Scales both channels by a single gain read once per block; a level of 512 almost exactly doubles
 * the signal.
 */
#include "machines/gainer.h"

#include "machines/effect_math.h"

namespace vantor {

void Gainer::tweak(int32_t number, TweakValue value) {
    if (number == PARAM_GAIN) wetLevel = value.wordValue;
}

void Gainer::process(float* l, float* r, int32_t count) {
    const float gain = levelGain(wetLevel);
    for (int32_t n = 0; n < count; ++n) {
        l[n] *= gain;
        r[n] *= gain;
    }
}

} // namespace vantor
