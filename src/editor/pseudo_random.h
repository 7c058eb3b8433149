#pragma once
#include <cstdint>

namespace vantor {

// The studio's small pseudo-random generator: a linear congruential sequence of values 0..32767,
// the same from every start.
class PseudoRandom {
public:
    static constexpr int32_t MAX = 32767;
    explicit PseudoRandom(uint32_t seed = 1) : state_(seed) {}
    int32_t next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFFu);
    }

private:
    uint32_t state_;
};

} // namespace vantor
