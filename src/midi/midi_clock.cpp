#include "midi/midi_clock.h"

#include <ctime>

namespace vantor {

int64_t monotonicMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

uint32_t monotonicMs() { return static_cast<uint32_t>(monotonicMicros() / 1000); }

} // namespace vantor
