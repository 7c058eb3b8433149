#pragma once
// Small pieces the example machines share: parameter mappings in musical units, their texts, a
// denormal guard and a parameter smoother. Only the public plug-in header and the standard library.
#include <cmath>
#include <cstdint>
#include <cstdio>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "vantor_plugin.h"

namespace example {

constexpr float PI = 3.14159265358979f;

// Flushes denormal numbers to zero while a Work call runs, so that decaying feedback never slows
// to a crawl; restores the caller's mode afterwards.
class DenormalGuard {
public:
#if defined(__SSE__)
    DenormalGuard() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // flush-to-zero, denormals-are-zero
    ~DenormalGuard() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

// Explicit flush for feedback states, for processors without the guard.
inline float flushTiny(float x) { return std::fabs(x) < 1e-20f ? 0.0f : x; }

// lo * (hi / lo) ^ (v / top): knob positions 0..top spread evenly over octaves.
inline float exponential(int32_t v, int32_t top, float lo, float hi) {
    return lo * std::pow(hi / lo, static_cast<float>(v) / static_cast<float>(top));
}

// Output levels 0..127: 0 is silence, 100 is unity, one step is 0.4 dB (127 is +10.8 dB).
inline float levelDecibels(int32_t v) { return (static_cast<float>(v) - 100.0f) * 0.4f; }
inline float levelGain(int32_t v) { return v <= 0 ? 0.0f : std::pow(10.0f, levelDecibels(v) / 20.0f); }

inline void describeLevel(char* text, int32_t v) {
    if (v <= 0) std::snprintf(text, vantor::sdk::PLUGIN_DESCRIBE_SIZE, "-inf dB");
    else std::snprintf(text, vantor::sdk::PLUGIN_DESCRIBE_SIZE, "%+.1f dB", levelDecibels(v));
}

inline void describeTime(char* text, float milliseconds) {
    if (milliseconds < 1000.0f) std::snprintf(text, vantor::sdk::PLUGIN_DESCRIBE_SIZE, "%.0f ms", milliseconds);
    else std::snprintf(text, vantor::sdk::PLUGIN_DESCRIBE_SIZE, "%.2f s", milliseconds / 1000.0f);
}

inline void describeFrequency(char* text, float hertz) {
    if (hertz < 1000.0f) std::snprintf(text, vantor::sdk::PLUGIN_DESCRIBE_SIZE, "%.0f Hz", hertz);
    else std::snprintf(text, vantor::sdk::PLUGIN_DESCRIBE_SIZE, "%.2f kHz", hertz / 1000.0f);
}

inline void describePercent(char* text, int32_t v) {
    std::snprintf(text, vantor::sdk::PLUGIN_DESCRIBE_SIZE, "%d %%", v);
}

// Moves towards a target with a time constant, one sample at a time: parameter changes glide
// instead of stepping.
class Smoother {
public:
    void setTime(float seconds, float sampleRate) {
        coefficient_ = 1.0f - std::exp(-1.0f / (seconds * sampleRate));
    }
    // The most the value may move in one sample (a delay length gliding at most this fast bends
    // the pitch by at most that share).
    void setLimit(float perSample) { limit_ = perSample; }
    void jump(float value) { value_ = target_ = value; }
    void setTarget(float value) { target_ = value; }
    float next() {
        const float step = (target_ - value_) * coefficient_;
        value_ += step > limit_ ? limit_ : step < -limit_ ? -limit_ : step;
        return value_;
    }
    float value() const { return value_; }
    float target() const { return target_; }

private:
    float value_ = 0.0f;
    float target_ = 0.0f;
    float coefficient_ = 1.0f;
    float limit_ = 1e30f;
};

// The plug-in data the examples store: a four-letter tag and a version, so that a later version
// can tell its own data apart and add to it.
inline void writeDataTag(vantor::sdk::PluginStream* stream, const char (&tag)[5], uint32_t version) {
    const unsigned char bytes[8] = {uint8_t(tag[0]), uint8_t(tag[1]), uint8_t(tag[2]), uint8_t(tag[3]),
                                    uint8_t(version), uint8_t(version >> 8), uint8_t(version >> 16),
                                    uint8_t(version >> 24)};
    stream->Write(bytes, sizeof bytes);
}

// The stored version, or 0 when the data is not this plug-in's.
inline uint32_t readDataTag(vantor::sdk::PluginStream* stream, const char (&tag)[5]) {
    unsigned char bytes[8] = {};
    if (!stream->Read(bytes, sizeof bytes)) return 0;
    for (int i = 0; i < 4; ++i)
        if (bytes[i] != uint8_t(tag[i])) return 0;
    return uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
}

} // namespace example
