#pragma once
#include <chrono>
#include <cstdint>

namespace vantor {

// The monotonic clock behind every CPU figure; its frequency is known, so nothing is calibrated.
constexpr uint32_t CLOCK_TICKS_PER_SECOND = 1'000'000'000u;

inline uint64_t clockNow() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Cost of rendering `frames` frames in `elapsed` clock ticks, in thousandths of their real-time duration.
// 64-bit arithmetic, both divisions truncating, so it never wraps.
inline int32_t cpuThousandths(uint64_t elapsed, int32_t frames, int32_t sampleRate, uint32_t ticksPerSecond) {
    if (frames <= 0 || sampleRate <= 0) return 0;
    const uint64_t ticksPerFrame = ticksPerSecond / static_cast<uint64_t>(sampleRate);
    const uint64_t divisor = static_cast<uint64_t>(frames) * ticksPerFrame;
    if (divisor == 0) return 0;
    const uint64_t figure = elapsed * 1000u / divisor;
    return figure > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(figure);
}

} // namespace vantor
