#pragma once
#include <cstdint>

namespace vantor {

// The recorder's conversion of one value: above 32767 gives 32767, below -32768 gives -32768, otherwise
// fastFloor (NaN gives 0).
int16_t recordedSample(float x);

// The same for n values, four at a time (eight with AVX2).
void recordedSamples(const float* in, int16_t* out, int32_t n);

} // namespace vantor
