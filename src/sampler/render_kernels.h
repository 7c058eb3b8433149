#pragma once
#include <cstdint>

#include "sampler/resampler.h"

namespace vantor {

// The vector kernels of the voice renderer. Each computes exactly what the scalar formulas compute, in the
// same order of operations, so the output bytes do not depend on the instruction set.

// out[k] = interpolation of `wave` at position + k * speed (32.32 fixed point) for k < n, for a run whose
// frames all lie where the mode needs no edge rule: none any frame in the layer, linear frame + 2 <= length,
// spline also frame >= 1.
void interpolateInterior(InterpolationMode mode, const int16_t* wave, uint64_t position, uint64_t speed, int32_t n,
                         float* out);
// The same values added at once to the buffers as a mono voice's panned output with a held level.
void mixInterior(InterpolationMode mode, const int16_t* wave, uint64_t position, uint64_t speed, int32_t n,
                 float* outLeft, float* outRight, float gainLeft, float gainRight, float amp);

// The panned output of a voice added to the buffers, for k < n:
// outLeft[k] += left[k] * gainLeft * amp[k] and outRight[k] += right[k] * gainRight * amp[k]
// (amp a per-sample level, or one level for the whole run).
void addPanned(float* outLeft, float* outRight, const float* left, const float* right, float gainLeft,
               float gainRight, const float* amp, int32_t n);
void addPanned(float* outLeft, float* outRight, const float* left, const float* right, float gainLeft,
               float gainRight, float amp, int32_t n);

} // namespace vantor
