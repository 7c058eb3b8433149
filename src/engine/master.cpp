/*
 * Mixes the machine's inputs, scales both channels by dryLevel and writes them interleaved at the
 * song's outputCursor. The peaks are carried between Work calls in members, so the meters fall
 * evenly across chunk borders.
 */
#include "engine/master.h"

#include "engine/clock.h"
#include "engine/fast_floor.h"
#include "engine/song.h"

namespace vantor {

Master::Master(Song& song) : Machine(song, MACHINE_MASTER, MODE_MASTER, "Master") {}

void Master::Init() {
    Machine::Init();
    vuLeft = 1;
    vuRight = 1;
    peakLeft = 1.0f;
    peakRight = 1.0f;
    clipped = false;
}

namespace {
// Per sample: a new higher peak registers, then the peak falls by 8 (or clips at full scale).
inline float decayPeak(float peak, float sample, bool& clip) {
    if (sample > peak) peak = sample;
    if (peak > 32768.0f) {
        clip = true;
        return 32768.0f;
    }
    // A peak of 100 leaves as 92; from 9 down it rests at 1, never at zero.
    return peak > 9.0f ? peak - 8.0f : 1.0f;
}
} // namespace

void Master::Work(int32_t count) {
    mixInputs(count);
    const uint64_t start = clockNow();
    const float gain = static_cast<float>(dryLevel) * 0.0039062f;  // slightly below 1/256, as songs expect
    float* out = song().outputCursor;
    const float* l = left.get();
    const float* r = right.get();
    float pl = peakLeft;
    float pr = peakRight;
    bool clip = false;
    for (int n = 0; n < count; ++n) {
        const float ol = l[n] * gain;
        const float orr = r[n] * gain;
        // With no output cursor the samples go nowhere, but the meters still follow them.
        if (out) {
            out[2 * n] = ol;
            out[2 * n + 1] = orr;
        }
        pl = decayPeak(pl, ol, clip);
        pr = decayPeak(pr, orr, clip);
    }
    peakLeft = pl;
    peakRight = pr;
    // Only set, never cleared here, so a quiet chunk does not erase an earlier clip.
    if (clip) clipped = true;
    vuLeft = fastFloor(peakLeft);
    vuRight = fastFloor(peakRight);
    worked = true;
    addCpu(start, count);
}

} // namespace vantor
