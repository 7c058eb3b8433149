#pragma once
#include <cstdint>

namespace vantor {

// Milliseconds of the monotonic clock, wrapping at 2^32; the time base of every MIDI timestamp.
uint32_t monotonicMs();
// Microseconds of the same clock.
int64_t monotonicMicros();

} // namespace vantor
