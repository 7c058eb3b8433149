#pragma once
#include <cstdint>

#include "engine/system/relaxed.h"

namespace vantor {

enum InterpolationMode : int32_t { INTERPOLATION_NONE = 0, INTERPOLATION_LINEAR = 1, INTERPOLATION_SPLINE = 2 };

constexpr int32_t RESAMPLER_TABLE_LENGTH = 2048;
constexpr int RESAMPLER_INDEX_SHIFT = 21;  // the top 11 bits of a 32-bit fraction index the tables

// The weight tables shared by every Resampler, indexed by i with x = i / 2048: the linear weight x and
// the four Catmull-Rom weights A..D, kept side by side so that one load fetches all four.
struct ResamplerTables {
    alignas(64) float linear[RESAMPLER_TABLE_LENGTH];
    alignas(64) float spline[RESAMPLER_TABLE_LENGTH][4];
};

// The tables, filled on first use (the polynomials evaluated in double, stored as float).
const ResamplerTables& resamplerTables();

inline uint32_t tableIndex(uint32_t fraction) { return fraction >> RESAMPLER_INDEX_SHIFT; }

// The three interpolations of four neighbouring frames (yPrev at position - 1 .. y2 at position + 2).
// Frames past the end of a layer of `length` frames, and the frame before position 0, count as 0.
float interpolateNone(float yPrev, float y0, float y1, float y2, uint32_t fraction, uint64_t position,
                      uint64_t length);
float interpolateLinear(float yPrev, float y0, float y1, float y2, uint32_t fraction, uint64_t position,
                        uint64_t length);
float interpolateSpline(float yPrev, float y0, float y1, float y2, uint32_t fraction, uint64_t position,
                        uint64_t length);

// One interpolation setting. `setQuality` may be called from the user-interface thread while the audio
// thread renders; the renderer reads `mode` once per block.
class Resampler {
public:
    Resampler();

    // 0 none, 1 linear, 2 spline; any other value is stored but keeps the function in use.
    void setQuality(int32_t quality);
    int32_t quality() const { return quality_; }
    InterpolationMode mode() const { return static_cast<InterpolationMode>(mode_.load()); }

    float interpolate(float yPrev, float y0, float y1, float y2, uint32_t fraction, uint64_t position,
                      uint64_t length) const;

private:
    Relaxed<int32_t> quality_{INTERPOLATION_NONE};
    Relaxed<int32_t> mode_{INTERPOLATION_NONE};
};

} // namespace vantor
