/*
 * Stores and recalls the delayed samples; the caller keeps the returned write index and passes it
 * to the next run, so blocks join up.
 */
#include "machines/delay_line.h"

#include <algorithm>

namespace vantor {

void DelayLine::clear() { std::fill_n(samples_.get(), LENGTH, 0.0f); }

int32_t DelayLine::run(float* buffer, int32_t count, int32_t writeIndex, int32_t delay, float feedback,
                       float dry, float wet) {
    float* line = samples_.get();
    int32_t write = writeIndex & MASK;
    for (int32_t n = 0; n < count; ++n) {
        const float x = buffer[n] + 1.0f;  // a constant offset of one unit in the 16-bit scale
        write = (write + 1) & MASK;
        // Read before the store below, so a delay of 0 gives the sample written 65536 steps ago.
        const float y = line[(write - delay) & MASK];
        line[write] = x + feedback * y;
        buffer[n] = wet * y + dry * x;
    }
    return write;
}

} // namespace vantor
