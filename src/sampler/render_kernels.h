#pragma once
#include <cstdint>

#include "sampler/resampler.h"

namespace vantor {

// The vector kernels of the voice renderer. Each computes exactly what the scalar formulas compute, in the
// same order of operations, so the output bytes do not depend on the instruction set.

// out[k] = interpolation of `wave` at frame[k] + fraction[k] for k < n, for a block whose frames all lie
// where the mode needs no edge rule: none any frame, linear frame + 2 <= length, spline also frame >= 1.
void interpolateInterior(InterpolationMode mode, const int16_t* wave, const uint32_t* frame,
                         const uint32_t* fraction, int32_t n, float* out);

// out[k] += signal[k] * gain * amp[k] for k < n.
void addScaled(float* out, const float* signal, float gain, const float* amp, int32_t n);

} // namespace vantor
