#pragma once
#include <cstdint>

namespace vantor {

// dl[n] += sl[n] * gainLeft and dr[n] += sr[n] * gainRight for n < count (a wire's input mixing).
void addScaled(float* dl, float* dr, const float* sl, const float* sr, float gainLeft, float gainRight,
               int32_t count);

// left[n] = right[n] = 0 for n < count (a machine's buffers before the chunk).
void clearBuffers(float* left, float* right, int32_t count);

} // namespace vantor
