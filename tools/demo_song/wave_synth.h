#pragma once
#include <cstdint>
#include <vector>

namespace vantor::demo {

constexpr double WAVE_RATE = 44100.0;
// Tonal waves repeat every 168 frames: 262.5 Hz, a little above C-4, which the layers' fine tune
// corrects (-6/256 semitone), so that note 48 sounds C-4.
constexpr int TONE_PERIOD = 168;
constexpr int32_t TONE_TUNE = -6;

// A deterministic noise source in -1..1.
class Noise {
public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_ = 12345u;
};

// A band-limited sawtooth of `harmonics` partials, frequency in cycles per frame, added into `wave`
// at `level`, starting at `phase` (cycles).
void addSaw(std::vector<float>& wave, double cyclesPerFrame, int harmonics, float level, double phase = 0.0);
// A band-limited square (odd partials only).
void addSquare(std::vector<float>& wave, double cyclesPerFrame, int harmonics, float level);

// Scales the wave so that its largest absolute sample is `peak` (in 16-bit units) and converts it.
std::vector<int16_t> toPcm(const std::vector<float>& wave, float peak);

} // namespace vantor::demo
