#pragma once
#include <cstdint>

namespace vantor {

// Block peaks of the level meters, as the per-sample folds `peak = max(peak, max(a, b))` (std::max, so a
// NaN is passed over exactly as there: a NaN in `left` also hides that frame's `right`), starting from 0.
float absolutePeak(const float* left, const float* right, int32_t count);  // of |left[n]|, |right[n]|
float signedPeak(const float* left, const float* right, int32_t count);    // of left[n], right[n]

// The Master's falling peak meter over `count` samples x[n] * gain. Per sample: a higher value registers,
// then a peak above 32768 clips (`clipped` set, the peak becomes 32768), one above 9 falls by 8, and any
// other becomes 1. Computed without the per-sample chain where that gives the same value, which is always:
// p - 8 is exact for 9 < p <= 32768, so the peak after the block is the largest of max(v - 8m, 1) over the
// values v that registered m samples before the end.
float fallingPeak(const float* x, float gain, int32_t count, float peak, bool& clipped);

// The same, sample by sample.
float fallingPeakStep(float peak, float sample, bool& clipped);

// The Master's output stage: out (when not null) gets left[n] * gain and right[n] * gain interleaved, and
// the two falling peaks advance over those values as fallingPeak does, in one pass over the buffers.
struct FallingPeaks {
    float left;
    float right;
    bool clipped;
};
void scaleToOutput(const float* left, const float* right, float gain, int32_t count, float* out, FallingPeaks& peaks);

} // namespace vantor
