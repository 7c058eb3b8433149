/*
 * Converts a peak level to a lit length: 16384 gives d = -15.05, hence 210 of 226 pixels.
 */
#include "editor/main_window/level_meter.h"

#include <algorithm>
#include <cmath>

namespace vantor {

int32_t levelMeterPixels(int32_t level) {
    const double v = std::max(level, 1);
    const double d = 50.0 * std::log10(v / 32768.0);
    if (d < -220.0) return 0;
    return static_cast<int32_t>(std::min(d, 0.0) + LEVEL_METER_WIDTH);
}

} // namespace vantor
