/*
 * Ends the pull through the graph: mixes the inputs, scales them into the Song's output block and
 * updates the meters.
 */
#include "engine/song/master.h"

#include "engine/dsp/fast_floor.h"
#include "engine/dsp/peaks.h"
#include "engine/song/song.h"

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

void Master::Work(int32_t count) {
    mixInputs(count);
    // Started after the pull, so only the Master's own scaling is counted.
    const uint64_t start = cpuClock();
    const float gain = static_cast<float>(dryLevel) * 0.0039062f;  // slightly below 1/256, as songs expect
    FallingPeaks peaks{peakLeft, peakRight, false};
    scaleToOutput(left.get(), right.get(), gain, count, song().outputCursor, peaks);
    peakLeft = peaks.left;
    peakRight = peaks.right;
    // Latched: a later chunk without clipping does not clear it; Init does.
    if (peaks.clipped) clipped = true;
    vuLeft = fastFloor(peakLeft);
    vuRight = fastFloor(peakRight);
    // Set here because mixInputs marks only the sources it pulls.
    worked = true;
    addCpu(start, count);
}

} // namespace vantor
