/*
 * Interpolates between wave frames with weights looked up by the fraction of the position, from
 * tables built once and shared by the whole program. The edge rules live in the interpolation
 * functions, which replace neighbours outside the layer with silence before weighting them.
 */
#include "sampler/resampler.h"

namespace vantor {
namespace {

// The spline weights are those of a Catmull-Rom curve and sum to 1. Index 0 gives 0, 1, 0, 0, so a
// whole position returns y0; index 1024 gives -0.0625, 0.5625, 0.5625, -0.0625.
ResamplerTables buildTables() {
    ResamplerTables t{};
    for (int i = 0; i < RESAMPLER_TABLE_LENGTH; ++i) {
        const double x = i * 0.00048828125;
        const double x2 = x * x;
        const double x3 = x2 * x;
        t.linear[i] = static_cast<float>(x);
        t.spline[i][0] = static_cast<float>(-0.5 * x3 + x2 - 0.5 * x);
        t.spline[i][1] = static_cast<float>(1.5 * x3 - 2.5 * x2 + 1.0);
        t.spline[i][2] = static_cast<float>(-1.5 * x3 + 2.0 * x2 + 0.5 * x);
        t.spline[i][3] = static_cast<float>(0.5 * x3 - 0.5 * x2);
    }
    return t;
}

} // namespace

const ResamplerTables& resamplerTables() {
    static const ResamplerTables tables = buildTables();
    return tables;
}

float interpolateNone(float, float y0, float, float, uint32_t, uint64_t, uint64_t) { return y0; }

float interpolateLinear(float, float y0, float y1, float, uint32_t fraction, uint64_t position, uint64_t length) {
    // position is a whole frame index here. With length 10, position 9 has no next frame and fades
    // towards 0. Adding to position avoids the unsigned wrap that length - 2 would have for short
    // layers.
    if (position + 2 > length) y1 = 0.0f;
    return y0 + (y1 - y0) * resamplerTables().linear[tableIndex(fraction)];
}

float interpolateSpline(float yPrev, float y0, float y1, float y2, uint32_t fraction, uint64_t position,
                        uint64_t length) {
    if (position == 0) yPrev = 0.0f;
    if (position + 2 > length) y1 = 0.0f;
    if (position + 3 > length) y2 = 0.0f;
    const float* w = resamplerTables().spline[tableIndex(fraction)];
    return yPrev * w[0] + y0 * w[1] + y1 * w[2] + y2 * w[3];
}

// Builds the tables now, so that the first interpolation does not have to.
Resampler::Resampler() { resamplerTables(); }

// An out-of-range quality is remembered, but the mode in use stays as it was.
void Resampler::setQuality(int32_t quality) {
    quality_ = quality;
    if (quality >= INTERPOLATION_NONE && quality <= INTERPOLATION_SPLINE) mode_ = quality;
}

float Resampler::interpolate(float yPrev, float y0, float y1, float y2, uint32_t fraction, uint64_t position,
                             uint64_t length) const {
    switch (mode()) {
    case INTERPOLATION_LINEAR: return interpolateLinear(yPrev, y0, y1, y2, fraction, position, length);
    case INTERPOLATION_SPLINE: return interpolateSpline(yPrev, y0, y1, y2, fraction, position, length);
    default: return interpolateNone(yPrev, y0, y1, y2, fraction, position, length);
    }
}

} // namespace vantor
