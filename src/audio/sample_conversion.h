#pragma once
#include <cstdint>

namespace vantor {

// Float frames (±32768 full scale) to 32-bit words: left in the low 16 bits, right in the high 16,
// rounded to nearest with ties to even and clipped to 16 bits. `target` receives count words.
void convertPlain(const float* frames, uint32_t* target, int32_t count);
// The same with a fresh offset in [0, 1) from the shared dither generator added to each sample
// before rounding (right sample first). Only the one running feeding thread calls it.
void convertDithered(const float* frames, uint32_t* target, int32_t count);

// The process-wide dither generator: state = (state * 1103515245 + 12345) mod 2^31.
uint32_t ditherState();
void setDitherState(uint32_t state);
constexpr uint32_t DITHER_INITIAL_STATE = 381296920u;
inline uint32_t nextDitherState(uint32_t state) { return (12345u - state * 1043968403u) & 0x7FFFFFFFu; }

} // namespace vantor
