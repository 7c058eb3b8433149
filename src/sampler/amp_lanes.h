#pragma once
#include <cstdint>

#include "sampler/envelope_lane.h"

namespace vantor {

// The amplitude envelope of one voice over at most `count` samples: out[k] is the level after sample k's
// step. The envelope may end (its release reaches 0): `sounding` tells how many samples sound.
struct AmpLane : EnvelopeLane {
    int32_t count;
    float* out;        // room for MAX_CHUNK_FRAMES levels, which the lanes may use as scratch past `sounding`
    int32_t sounding;  // set by runAmpLanes
};

// Runs the lanes several at a time in SIMD registers, each with the scalar envelope step's arithmetic;
// leaves every lane's envelope where its block ends.
void runAmpLanes(AmpLane* lanes, int32_t laneCount);

} // namespace vantor
