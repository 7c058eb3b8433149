#pragma once
// How the envelope lanes are split into SIMD groups (amp_lanes.cpp and cutoff_lanes.cpp); internal.
#include <algorithm>
#include <cstdint>

#include "engine/dsp/simd.h"

namespace vantor {

// Groups of W lanes; a last group of one or two lanes runs lane by lane, one of up to four four-wide.
// `Kernels` gives `lane(Lane&)` and `group<G>(Lane*, n)`, a group of n <= G lanes.
template <int W, typename Kernels, typename Lane>
VANTOR_KERNEL void runLaneGroups(Lane* lanes, int32_t laneCount) {
    for (int32_t first = 0; first < laneCount; first += W) {
        const int32_t n = std::min(W, laneCount - first);
        if (n <= 2) for (int32_t l = 0; l < n; ++l) Kernels::lane(lanes[first + l]);
        else if (n <= 4) Kernels::template group<4>(lanes + first, n);
        else Kernels::template group<W>(lanes + first, n);
    }
}

} // namespace vantor
