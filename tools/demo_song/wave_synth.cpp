/*
 * Mixes waveforms, built as sums of sines, into a float buffer and converts the result to 16-bit
 * samples. Callers can layer several calls on one buffer before toPcm() scales it.
 */
#include "wave_synth.h"

#include <algorithm>
#include <cmath>

namespace vantor::demo {

namespace {
constexpr double TAU = 6.283185307179586;
}

// `phase` is in cycles, so 0.25 starts a quarter of the way in. The top partial, harmonics *
// cyclesPerFrame, must stay below 0.5 or it aliases.
void addSaw(std::vector<float>& wave, double cyclesPerFrame, int harmonics, float level, double phase) {
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = (static_cast<double>(n) * cyclesPerFrame + phase) * TAU;
        double sum = 0.0;
        for (int k = 1; k <= harmonics; ++k) {
            // A gentle roll-off near the top partial keeps the edge from ringing.
            const double taper = std::cos(0.5 * 3.141592653589793 * (k - 1) / harmonics);
            sum += std::sin(k * t) * taper / k;
        }
        wave[n] += static_cast<float>(sum * level);
    }
}

// `harmonics` is the highest harmonic number, not a count: 9 gives the five partials 1, 3, 5, 7
// and 9.
void addSquare(std::vector<float>& wave, double cyclesPerFrame, int harmonics, float level) {
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = static_cast<double>(n) * cyclesPerFrame * TAU;
        double sum = 0.0;
        for (int k = 1; k <= harmonics; k += 2) sum += std::sin(k * t) / k;
        wave[n] += static_cast<float>(sum * level);
    }
}

std::vector<int16_t> toPcm(const std::vector<float>& wave, float peak) {
    float largest = 0.0f;
    for (float v : wave) largest = std::max(largest, std::fabs(v));
    // Scaling by the largest sample means the levels set only the balance between parts. A silent
    // wave gets scale 0 instead of a division by zero.
    const float scale = largest > 0.0f ? peak / largest : 0.0f;
    std::vector<int16_t> pcm(wave.size());
    for (size_t n = 0; n < wave.size(); ++n)
        pcm[n] = static_cast<int16_t>(std::lrint(std::clamp(wave[n] * scale, -32767.0f, 32767.0f)));
    return pcm;
}

} // namespace vantor::demo
