#pragma once
// A circular delay line of a power-of-two size, allocated once (on the user-interface thread).
#include <cmath>
#include <cstdint>
#include <vector>

namespace example {

class DelayLine {
public:
    // Room for at least `samples` samples of delay.
    void allocate(int32_t samples) {
        uint32_t size = 1;
        while (size < static_cast<uint32_t>(samples) + 4) size <<= 1;
        buffer_.assign(size, 0.0f);
        mask_ = size - 1;
        write_ = 0;
    }
    void clear() { std::fill(buffer_.begin(), buffer_.end(), 0.0f); }
    int32_t capacity() const { return static_cast<int32_t>(mask_) - 3; }

    void push(float x) {
        buffer_[write_] = x;
        write_ = (write_ + 1) & mask_;
    }
    // The sample pushed `delay` pushes ago (1 is the last one).
    float tap(int32_t delay) const { return buffer_[(write_ - static_cast<uint32_t>(delay)) & mask_]; }
    // A fractional delay of at least 1, read between its two nearest samples.
    float tapLinear(float delay) const {
        const float whole = std::floor(delay);
        const int32_t d = static_cast<int32_t>(whole);
        const float a = tap(d);
        return a + (tap(d + 1) - a) * (delay - whole);
    }
    // A fractional delay of at least 1, read with a cubic through the four nearest samples.
    float tapCubic(float delay) const {
        const float whole = std::floor(delay);
        const float f = delay - whole;
        const int32_t d = static_cast<int32_t>(whole);
        const float y0 = tap(d - 1 < 1 ? 1 : d - 1);
        const float y1 = tap(d);
        const float y2 = tap(d + 1);
        const float y3 = tap(d + 2);
        const float c1 = 0.5f * (y2 - y0);
        const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
        return ((c3 * f + c2) * f + c1) * f + y1;
    }

private:
    std::vector<float> buffer_;
    uint32_t mask_ = 0;
    uint32_t write_ = 0;
};

} // namespace example
