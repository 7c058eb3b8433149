#include "sampler/amp_lanes.h"

#include <algorithm>
#include <limits>

#include "engine/song/limits.h"
#include "engine/dsp/simd.h"
#include "sampler/lane_groups.h"

namespace vantor {

namespace {

using namespace simd;

// One lane alone, step by step, a stage at a time, with the envelope in registers.
void runLane(AmpLane& lane) {
    EnvelopeLane e = lane;
    float* out = lane.out;
    const int32_t count = lane.count;
    int32_t k = 0;
    while (k < count) {
        if (!envelopeMoves(e.stage)) {  // the value holds; an Idle envelope sounds for one sample
            if (e.stage == Idle) {
                out[k++] = e.value;
                break;
            }
            for (; k < count; ++k) out[k] = e.value;
            break;
        }
        float add, above, below;
        stageTerms(e, add, above, below);
        // A release also ends at 0 (v <= 0: never for NaN, as the scalar tests); nothing else does.
        const float atOrBelow =
            e.stage == Release || e.stage == FastRelease ? 0.0f : std::numeric_limits<float>::quiet_NaN();
        float v = e.value;
        for (; k < count; ++k) {
            v += add;
            if (v > above || v < below || v <= atOrBelow) break;
            out[k] = v;
        }
        e.value = v;
        if (k == count) break;
        endStage(e);
        out[k++] = e.value;
        if (e.stage == Idle) break;
    }
    lane.stage = e.stage;
    lane.value = e.value;
    lane.step = e.step;
    lane.sounding = k;
}

// Rows r[0..W) of W steps of W lanes into W rows of one lane's W steps each.
template <typename F>
VANTOR_KERNEL void transpose(F (&r)[4]) {
    const F t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5), t1 = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7);
    const F t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5), t3 = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
    r[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    r[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    r[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    r[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}
template <typename F>
VANTOR_KERNEL void transpose(F (&r)[8]) {
    F t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 1] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[i + 2] = __builtin_shufflevector(t[i + 1], t[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[i + 3] = __builtin_shufflevector(t[i + 1], t[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        r[i + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// W lanes (fewer are padded with lanes that do not step). Each step's levels go to a row of `steps`; every
// W steps the rows turn into W levels of each lane, stored at once. A lane whose envelope ends stops
// stepping; its levels past the end are scratch.
template <int W>
VANTOR_KERNEL void runGroup(AmpLane* lanes, int32_t n) {
    using F = typename Lanes<W>::Float;
    using I = typename Lanes<W>::Int;
    float value[W] = {}, add[W] = {}, above[W], below[W];
    int32_t count[W] = {}, stepping[W] = {}, zeroEnds[W] = {};
    float scratch[MAX_CHUNK_FRAMES];
    float* out[W];
    int32_t end = 0;
    const auto terms = [&](int l) {
        stageTerms(lanes[l], add[l], above[l], below[l]);
        stepping[l] = envelopeMoves(lanes[l].stage) ? -1 : 0;
        zeroEnds[l] = lanes[l].stage == Release || lanes[l].stage == FastRelease ? -1 : 0;
    };
    for (int l = 0; l < W; ++l) {
        out[l] = scratch;
        above[l] = 1.0f;
        below[l] = -1.0f;
        if (l >= n) continue;
        value[l] = lanes[l].value;
        count[l] = std::min(lanes[l].count, MAX_CHUNK_FRAMES);
        lanes[l].sounding = lanes[l].stage == Idle ? std::min(count[l], 1) : count[l];  // as the scalar step
        out[l] = lanes[l].out;
        end = std::max(end, count[l]);
        terms(l);
    }
    F v = load<F>(value), a = load<F>(add), hi = load<F>(above), lo = load<F>(below);
    I steps = load<I>(stepping), zero = load<I>(zeroEnds);
    const I counts = load<I>(count);
    I k8{};
    F rows[W];
    for (int32_t k = 0; k < end; ++k, k8 += 1) {
        const I live = k8 < counts;
        v = (live & steps) ? v + a : v;
        const I crossed = ((v > hi) | (v < lo) | ((v == 0.0f) & zero)) & live;
        if (anyLane(crossed)) {
            store(value, v);
            for (int l = 0; l < n; ++l) {
                if (!crossed[l]) continue;
                lanes[l].value = value[l];
                endStage(lanes[l]);
                value[l] = lanes[l].value;
                if (lanes[l].stage == Idle) lanes[l].sounding = k + 1;
                terms(l);
            }
            v = load<F>(value);
            a = load<F>(add);
            hi = load<F>(above);
            lo = load<F>(below);
            steps = load<I>(stepping);
            zero = load<I>(zeroEnds);
        }
        rows[k % W] = v;
        if (k % W == W - 1) {
            transpose(rows);
            for (int l = 0; l < W; ++l) store(out[l] + (k - (W - 1)), rows[l]);
        }
    }
    for (int32_t k = end - end % W; k < end; ++k)
        for (int l = 0; l < W; ++l) out[l][k] = rows[k % W][l];
    store(value, v);
    for (int l = 0; l < n; ++l) lanes[l].value = value[l];
}

struct AmpKernels {
    static void lane(AmpLane& l) { runLane(l); }
    template <int W>
    VANTOR_KERNEL static void group(AmpLane* lanes, int32_t n) {
        runGroup<W>(lanes, n);
    }
};

void runPlain(AmpLane* lanes, int32_t laneCount) { runLaneGroups<4, AmpKernels>(lanes, laneCount); }
VANTOR_AVX2 void runWide(AmpLane* lanes, int32_t laneCount) { runLaneGroups<8, AmpKernels>(lanes, laneCount); }

} // namespace

void runAmpLanes(AmpLane* lanes, int32_t laneCount) {
    if (laneCount <= 0) return;
    if (useAvx2()) runWide(lanes, laneCount);
    else runPlain(lanes, laneCount);
}

} // namespace vantor
