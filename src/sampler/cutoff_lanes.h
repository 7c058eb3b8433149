#pragma once
#include <cstdint>

#include "sampler/envelope_lane.h"
#include "sampler/filter_bank.h"

namespace vantor {

// The filter envelope of one voice over its block, and the cutoff index each sample takes from it:
// clamp(baseCutoff + fastFloor(amount * value), 0, 127) after the envelope step of that sample.
struct CutoffLane : EnvelopeLane {
    float amount;
    int32_t baseCutoff;
    int32_t count;        // samples
    CutoffChanges* out;   // the indices: the first and where they change
};

// Runs the lanes several at a time in SIMD registers, each with the scalar envelope step's arithmetic;
// leaves every lane's envelope where its block ends.
void runCutoffLanes(CutoffLane* lanes, int32_t laneCount);

// The index of the last sample of a lane's block (of `first` when nothing changes).
inline int32_t lastCutoff(const CutoffChanges& c) { return c.count > 0 ? c.cutoff[c.count - 1] : c.first; }

} // namespace vantor
