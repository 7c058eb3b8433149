/*
 * Reads CLOCK_MONOTONIC, which setting the wall clock does not move, and supplies MidiBackend's
 * default nowMs(); the 32-bit milliseconds wrap about every 49.7 days.
 */
#include "midi/midi_clock.h"

#include <ctime>

#include "midi/midi_backend.h"

namespace vantor {

int64_t monotonicMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

uint32_t monotonicMs() { return static_cast<uint32_t>(monotonicMicros() / 1000); }

uint32_t MidiBackend::nowMs() const { return monotonicMs(); }

} // namespace vantor
