/*
 * Delays each stereo channel through its own line, with its own time and feedback. Changes to
 * these from Init, tweak rows and loading all pass through setTimes, where 0 means leave as it is;
 * process then runs each channel's line and keeps its write position for the next block.
 */
#include "machines/delay.h"

#include <algorithm>

#include "machines/effect_math.h"

namespace vantor {

void Delay::Init() {
    BuiltinEffect::Init();
    for (Channel& c : channels_) c.line.clear();
    setTimes(11050, 11050, 50, 50);
}

void Delay::tweak(int32_t number, TweakValue value) {
    const int32_t word = value.wordValue;
    switch (number) {
    case PARAM_DELAY_LEFT: setTimes(word, 0, 0, 0); break;
    case PARAM_DELAY_RIGHT: setTimes(0, word, 0, 0); break;
    case PARAM_FEEDBACK_LEFT: setTimes(0, 0, word, 0); break;
    case PARAM_FEEDBACK_RIGHT: setTimes(0, 0, 0, word); break;
    // The offset lets a tweak row carry a negative level: 40 sets -60.
    case PARAM_DRY: dryLevel = word - 100; break;
    case PARAM_WET: wetLevel = word - 100; break;
    default: break;
    }
}

void Delay::setTime(Relaxed<int32_t>& time, Channel& channel, int32_t value) {
    if (value == 0) return;
    // A time from a damaged file may be negative or huge; above 65535 acts as 65535 in any case.
    value = std::clamp(value, 1, DelayLine::MAX_DELAY);
    // An unchanged time returns early, because going on would move the write position.
    if (value == time) return;
    time = value;
    channel.write = DelayLine::MAX_DELAY;
}

void Delay::setTimes(int32_t timeLeft, int32_t timeRight, int32_t feedbackLeft_, int32_t feedbackRight_) {
    setTime(delayLeft, channels_[0], timeLeft);
    setTime(delayRight, channels_[1], timeRight);
    if (feedbackLeft_ != 0) feedbackLeft = feedbackLeft_;
    if (feedbackRight_ != 0) feedbackRight = feedbackRight_;
}

int32_t Delay::readIndex(int channel) const {
    const int32_t time = channel == 0 ? delayLeft : delayRight;
    // The mask wraps a negative difference back into the line.
    return (channels_[channel].write - time) & DelayLine::MASK;
}

void Delay::process(float* l, float* r, int32_t count) {
    const float dry = levelGain(dryLevel);
    const float wet = levelGain(wetLevel);
    Channel& cl = channels_[0];
    Channel& cr = channels_[1];
    cl.write = cl.line.run(l, count, cl.write, delayLeft, percentGain(feedbackLeft), dry, wet);
    cr.write = cr.line.run(r, count, cr.write, delayRight, percentGain(feedbackRight), dry, wet);
}

void Delay::bindParameters(ReservedBinding& b) {
    // Copies, so that loading does not write the fields directly and skip the clamp and the write
    // position reset in setTime.
    Relaxed<int32_t> values[4] = {delayLeft, delayRight, feedbackLeft, feedbackRight};
    for (int i = 0; i < 4; ++i) b.bind(b.reserved.ten[i], values[i]);
    // Loading goes through setTimes, so zeros and unchanged times have no effect.
    if (b.restoring()) setTimes(values[0], values[1], values[2], values[3]);
}

} // namespace vantor
