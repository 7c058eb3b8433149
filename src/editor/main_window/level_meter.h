#pragma once
#include <cstdint>

namespace vantor {

// The Master's level meter on the control bar: two bars of LEVEL_METER_WIDTH by LEVEL_METER_HEIGHT
// pixels, 2.5 pixels per decibel, the last 220 pixels covering -88 dB .. 0 dB.
constexpr int32_t LEVEL_METER_WIDTH = 226;
constexpr int32_t LEVEL_METER_HEIGHT = 5;

// The lit length in pixels for a Master level (a peak in 16-bit scale; values below 1 count as 1):
// d = 50 log10(level / 32768); min(d, 0) + 226 when d >= -220, else 0.
int32_t levelMeterPixels(int32_t level);

} // namespace vantor
