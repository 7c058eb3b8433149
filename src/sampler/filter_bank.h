#pragma once
#include <cstdint>

#include "engine/song/limits.h"
#include "sampler/filter.h"

namespace vantor {

// The cutoff index of one filtered voice over a block: the index it starts with and the samples at which
// it changes, in ascending order.
struct CutoffChanges {
    int32_t first = 0;  // 0..127
    int32_t count = 0;
    int16_t at[MAX_CHUNK_FRAMES];
    uint8_t cutoff[MAX_CHUNK_FRAMES];
};

// One channel of a filtered voice: Filter::process over data[0..count) in place, with the coefficients of
// row[cutoff] and the channel's own state.
struct FilterLane {
    float* data;
    int32_t count;
    const FilterCoefficients* row;  // the table entry of the voice's type and resonance at cutoff 0
    const CutoffChanges* cutoff;
    Filter::State* state;
};

// The entry of cutoff c in a row (entries of one type and resonance lie FILTER_STEPS apart).
inline const FilterCoefficients& atCutoff(const FilterCoefficients* row, int32_t c) { return row[c * FILTER_STEPS]; }

// Runs every lane, several lanes side by side in SIMD registers, each in the scalar order of operations,
// so that each lane's values and final state are those of the sample-by-sample filter.
void runFilterLanes(const FilterLane* lanes, int32_t laneCount);

} // namespace vantor
