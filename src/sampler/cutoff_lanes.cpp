#include "sampler/cutoff_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/dsp/fast_floor.h"
#include "engine/dsp/simd.h"
#include "sampler/lane_groups.h"

namespace vantor {

namespace {

using namespace simd;

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr double ROUNDING = 6755399441055744.0;  // 1.5 * 2^52: adding and taking it away rounds to an integer

int32_t cutoffIndex(const CutoffLane& lane) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{lane.baseCutoff} + fastFloor(lane.amount * lane.value), 0, 127));
}

// fastFloor(x) + base clamped to 0..127 for W products x: x - 0.5 in double with fastFloor's NaN and
// saturation rules and rounding to even, then the base and the clamp, all exact in double. The doubles
// run four lanes at a time.
template <int W>
struct CutoffIndex {
    using F = typename Lanes<W>::Float;
    using I = typename Lanes<W>::Int;
    using D = typename Lanes<4>::Double;
    using F4 = typename Lanes<4>::Float;
    using I4 = typename Lanes<4>::Int;

    D base[W / 4];

    VANTOR_KERNEL I4 four(F4 x, D b) const {
        D d = __builtin_convertvector(x, D) - 0.5;
        const auto nan = d != d;
        d = minOf(maxOf(d, splat<D>(-2147483648.0)), splat<D>(2147483647.0));
        d = (d + ROUNDING) - ROUNDING;
        d = nan ? splat<D>(0.0) : d;
        d = minOf(maxOf(d + b, splat<D>(0.0)), splat<D>(127.0));
        return __builtin_convertvector(d, I4);
    }

    VANTOR_KERNEL I operator()(F x) const {
        if constexpr (W == 4) {
            return four(x, base[0]);
        } else {
            const I4 low = four(__builtin_shufflevector(x, x, 0, 1, 2, 3), base[0]);
            const I4 high = four(__builtin_shufflevector(x, x, 4, 5, 6, 7), base[1]);
            return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
        }
    }
};

// The products x that keep cutoff index c for a lane of base b: every float with low < x < high gives c.
// fastFloor(x) is the nearest integer of x - 0.5, so it is f throughout (f, f + 1); at the clamps the index
// holds on beyond that. The bounds are rounded inwards to floats, so that none admits a float outside;
// when no float fits (|f| beyond the floats' integers) every x lies outside and is computed in full.
void keepingBounds(int32_t c, int32_t base, float& low, float& high) {
    const double f = double(c) - double(base);
    const double lo = c == 0 ? -double(INF) : f;
    const double hi = c == 127 ? double(INF) : f + 1.0;
    low = static_cast<float>(lo);
    if (double(low) < lo) low = std::nextafter(low, INF);
    high = static_cast<float>(hi);
    if (double(high) > hi) high = std::nextafter(high, -INF);
}

template <int W>
VANTOR_KERNEL void runGroup(CutoffLane* lanes, int32_t n) {
    using F = typename Lanes<W>::Float;
    using I = typename Lanes<W>::Int;
    int32_t end = 0;
    bool anyMoves = false;
    for (int32_t l = 0; l < n; ++l) {
        end = std::max(end, lanes[l].count);
        anyMoves = anyMoves || (envelopeMoves(lanes[l].stage) && lanes[l].count > 0);
        lanes[l].out->count = 0;
    }
    if (!anyMoves) {  // every envelope holds: one index each
        for (int32_t l = 0; l < n; ++l) lanes[l].out->first = cutoffIndex(lanes[l]);
        return;
    }
    float value[W] = {}, add[W] = {}, above[W], below[W], amount[W] = {};
    double base[W] = {};  // the lanes' baseCutoff, exact as doubles
    int32_t count[W] = {}, stepping[W] = {};
    for (int l = 0; l < W; ++l) {
        above[l] = INF;
        below[l] = -INF;
        if (l >= n) continue;
        value[l] = lanes[l].value;
        amount[l] = lanes[l].amount;
        base[l] = lanes[l].baseCutoff;
        count[l] = lanes[l].count;
        stageTerms(lanes[l], add[l], above[l], below[l]);
        stepping[l] = envelopeMoves(lanes[l].stage) ? -1 : 0;
    }
    F v = load<F>(value), a = load<F>(add), hi = load<F>(above), lo = load<F>(below);
    I steps = load<I>(stepping);  // the lanes whose stage changes the value (held ones keep its bits)
    const F amounts = load<F>(amount);
    CutoffIndex<W> cutoffIndex;
    std::memcpy(cutoffIndex.base, base, sizeof cutoffIndex.base);
    const I counts = load<I>(count);
    I k8{};  // the step's index in every lane
    I previous{};
    // Between the bounds of each lane's product the index holds, so that it is computed only when a
    // product leaves them (or a stage ends).
    float keptLow[W], keptHigh[W];
    F xLow = splat<F>(INF), xHigh = splat<F>(-INF);
    const auto setBounds = [&](const I& index, const I& which) {
        store(keptLow, xLow);
        store(keptHigh, xHigh);
        for (int l = 0; l < n; ++l)
            if (which[l]) keepingBounds(index[l], lanes[l].baseCutoff, keptLow[l], keptHigh[l]);
        xLow = load<F>(keptLow);
        xHigh = load<F>(keptHigh);
    };
    // The crossings a step finds are settled as the scalar step settles them, before the index is taken.
    const auto settle = [&](const I& crossed) {
        store(value, v);
        for (int l = 0; l < n; ++l) {
            if (!crossed[l]) continue;
            lanes[l].value = value[l];
            endStage(lanes[l]);
            value[l] = lanes[l].value;
            stageTerms(lanes[l], add[l], above[l], below[l]);
            stepping[l] = envelopeMoves(lanes[l].stage) ? -1 : 0;
        }
        steps = load<I>(stepping);
        v = load<F>(value);
        a = load<F>(add);
        hi = load<F>(above);
        lo = load<F>(below);
    };
    for (int32_t k = 0; k < end; ++k, k8 += 1) {
        const I live = k8 < counts;
        v = (live & steps) ? v + a : v;
        const I crossed = ((v > hi) | (v < lo)) & live;
        if (k == 0) {
            if (anyLane(crossed)) settle(crossed);
            const I index = cutoffIndex(amounts * v);
            for (int l = 0; l < n; ++l) lanes[l].out->first = index[l];
            previous = index;
            setBounds(index, live);
            continue;
        }
        const F x = amounts * v;
        const I kept = (x > xLow) & (x < xHigh);
        // One test for both rare events: a crossing, or a product outside its bounds.
        if (anyLane(crossed | (live & ~kept))) {
            if (anyLane(crossed)) settle(crossed);
            const I index = cutoffIndex(amounts * v);
            const I changed = (index != previous) & live;
            if (anyLane(changed)) setBounds(index, changed);
            for (int l = 0; l < n; ++l) {
                if (!changed[l]) continue;
                CutoffChanges& out = *lanes[l].out;
                out.at[out.count] = static_cast<int16_t>(k);
                out.cutoff[out.count++] = static_cast<uint8_t>(index[l]);
            }
            previous = live ? index : previous;
        }
    }
    store(value, v);
    for (int32_t l = 0; l < n; ++l) lanes[l].value = value[l];
}

// One lane alone, step by step: the same arithmetic, without the cost of a whole group. The envelope,
// the bounds and the count of changes stay in registers (stores into the byte array of indices could
// otherwise reach any field).
void runLane(CutoffLane& lane) {
    CutoffChanges& out = *lane.out;
    out.count = 0;
    if (lane.count <= 0 || !envelopeMoves(lane.stage)) {
        out.first = cutoffIndex(lane);
        return;
    }
    EnvelopeLane e = lane;
    const float amount = lane.amount;
    const int32_t base = lane.baseCutoff, count = lane.count;
    float add, above, below;
    stageTerms(e, add, above, below);
    bool moves = true;
    float v = e.value;
    int32_t previous = 0, changes = 0;
    float low = INF, high = -INF;
    for (int32_t k = 0; k < count; ++k) {
        if (moves) v += add;
        bool recompute = k == 0;
        if (v > above || v < below) {
            e.value = v;
            endStage(e);
            v = e.value;
            stageTerms(e, add, above, below);
            moves = envelopeMoves(e.stage);
            recompute = true;
        }
        const float x = amount * v;
        if (!recompute && x > low && x < high) continue;
        const auto index = static_cast<int32_t>(std::clamp<int64_t>(int64_t{base} + fastFloor(x), 0, 127));
        if (k == 0) {
            out.first = index;
        } else if (index != previous) {
            out.at[changes] = static_cast<int16_t>(k);
            out.cutoff[changes++] = static_cast<uint8_t>(index);
        }
        if (k == 0 || index != previous) keepingBounds(index, base, low, high);
        previous = index;
    }
    out.count = changes;
    lane.stage = e.stage;
    lane.value = v;
    lane.step = e.step;
}

struct CutoffKernels {
    static void lane(CutoffLane& l) { runLane(l); }
    template <int W>
    VANTOR_KERNEL static void group(CutoffLane* lanes, int32_t n) {
        runGroup<W>(lanes, n);
    }
};

void runPlain(CutoffLane* lanes, int32_t laneCount) { runLaneGroups<4, CutoffKernels>(lanes, laneCount); }
VANTOR_AVX2 void runWide(CutoffLane* lanes, int32_t laneCount) { runLaneGroups<8, CutoffKernels>(lanes, laneCount); }

} // namespace

void runCutoffLanes(CutoffLane* lanes, int32_t laneCount) {
    if (laneCount <= 0) return;
    if (useAvx2()) runWide(lanes, laneCount);
    else runPlain(lanes, laneCount);
}

} // namespace vantor
