#pragma once
#include <cstdint>

namespace vantor {

// The Sampler's pseudo-random numbers 0..32767: a linear congruential generator with a fixed seed, so
// every fresh machine draws the same sequence and renders are repeatable.
class SamplerRandom {
public:
    int32_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_ = 1;
};

} // namespace vantor
