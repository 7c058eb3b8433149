#include "sampler/filter_bank.h"

#include <algorithm>

#include "engine/dsp/simd.h"

namespace vantor {

namespace {

using namespace simd;

template <int W>
struct Group {
    using F = typename Lanes<W>::Float;
    // Coefficients and state lane by lane between runs; the runs keep them in registers.
    float c[5][W];
    float x1[W], x2[W], y1[W], y2[W];
    float* data[W];
    int32_t next[W];  // the next cutoff change of each lane

    VANTOR_KERNEL void setCoefficients(int l, const FilterCoefficients& e) {
        c[0][l] = e.c0;
        c[1][l] = e.c1;
        c[2][l] = e.c2;
        c[3][l] = e.c3;
        c[4][l] = e.c4;
    }

    VANTOR_KERNEL F input(int32_t k) const {
        if constexpr (W == 4) return F{data[0][k], data[1][k], data[2][k], data[3][k]};
        else return F{data[0][k], data[1][k], data[2][k], data[3][k], data[4][k], data[5][k], data[6][k], data[7][k]};
    }

    // Samples from..to-1 with the coefficients held.
    VANTOR_KERNEL void run(int32_t from, int32_t to) {
        F a1 = load<F>(x1), a2 = load<F>(x2), b1 = load<F>(y1), b2 = load<F>(y2);
        const F c0 = load<F>(c[0]), c1 = load<F>(c[1]), c2 = load<F>(c[2]), c3 = load<F>(c[3]), c4 = load<F>(c[4]);
        for (int32_t k = from; k < to; ++k) {
            const F x = input(k);
            const F y = c0 * x + c1 * a1 + c2 * a2 + c3 * b1 + c4 * b2;
            a2 = a1;
            a1 = x;
            b2 = b1;
            b1 = y;
            for (int l = 0; l < W; ++l) data[l][k] = y[l];
        }
        store(x1, a1);
        store(x2, a2);
        store(y1, b1);
        store(y2, b2);
    }

    VANTOR_KERNEL void saveState(int l, Filter::State& s) const { s = {x1[l], x2[l], y1[l], y2[l]}; }
};

// W lanes (fewer are padded with lanes of no samples). Between events (a lane's cutoff changes, or a lane
// reaches its count and its state is kept) the coefficients hold; lanes past their count run on unused
// samples of their buffers.
template <int W>
VANTOR_KERNEL void runGroup(const FilterLane* lanes) {
    Group<W> g;
    int32_t end = 0;
    for (int l = 0; l < W; ++l) {
        const FilterLane& lane = lanes[l];
        g.data[l] = lane.data;
        g.next[l] = 0;
        g.setCoefficients(l, atCutoff(lane.row, lane.cutoff->first));
        g.x1[l] = lane.state->x1;
        g.x2[l] = lane.state->x2;
        g.y1[l] = lane.state->y1;
        g.y2[l] = lane.state->y2;
        end = std::max(end, lane.count);
    }
    int32_t k = 0;
    for (;;) {
        for (int l = 0; l < W; ++l) {
            const FilterLane& lane = lanes[l];
            const CutoffChanges& changes = *lane.cutoff;
            if (g.next[l] < changes.count && changes.at[g.next[l]] == k)
                g.setCoefficients(l, atCutoff(lane.row, changes.cutoff[g.next[l]++]));
            if (lane.count == k) g.saveState(l, *lane.state);
        }
        if (k >= end) break;
        int32_t until = end;
        for (int l = 0; l < W; ++l) {
            const FilterLane& lane = lanes[l];
            if (g.next[l] < lane.cutoff->count) until = std::min<int32_t>(until, lane.cutoff->at[g.next[l]]);
            if (lane.count > k) until = std::min(until, lane.count);
        }
        g.run(k, until);
        k = until;
    }
}

// One group of n <= W lanes, padded with lanes of no samples.
template <int W>
VANTOR_KERNEL void runPadded(const FilterLane* lanes, int32_t n) {
    static const FilterCoefficients none{};
    static const CutoffChanges still{};
    float spare[MAX_CHUNK_FRAMES] = {};  // padding lanes filter silence with zero coefficients
    Filter::State spareStates[W];
    FilterLane group[W];
    for (int l = 0; l < W; ++l) group[l] = l < n ? lanes[l] : FilterLane{spare, 0, &none, &still, &spareStates[l]};
    runGroup<W>(group);
}

// Groups of W lanes; a last group of up to four lanes runs four-wide.
template <int W>
VANTOR_KERNEL void runAll(const FilterLane* lanes, int32_t laneCount) {
    int32_t first = 0;
    for (; first + W <= laneCount; first += W) runGroup<W>(lanes + first);
    const int32_t rest = laneCount - first;
    if (rest > 4) runPadded<W>(lanes + first, rest);
    else if (rest > 0) runPadded<4>(lanes + first, rest);
}

void runPlain(const FilterLane* lanes, int32_t laneCount) { runAll<4>(lanes, laneCount); }
VANTOR_AVX2 void runWide(const FilterLane* lanes, int32_t laneCount) { runAll<8>(lanes, laneCount); }

} // namespace

void runFilterLanes(const FilterLane* lanes, int32_t laneCount) {
    if (laneCount <= 0) return;
    if (useAvx2()) runWide(lanes, laneCount);
    else runPlain(lanes, laneCount);
}

} // namespace vantor
