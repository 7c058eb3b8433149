#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/fast_floor.h"
#include "sampler/cutoff_lanes.h"
#include "sampler/voice_renderer.h"
#include "sampler_fixture.h"

namespace vantor {
namespace {

struct LaneCase {
    EnvelopeStage stage;
    float value, step, sustain;
    int32_t decayTime;
    float amount;
    int32_t base, count;
};

// Products that land on whole numbers and halves (the ties of fastFloor), the clamps at both ends,
// stage ends within the block, and a damaged file's saturating base and amount.
const LaneCase CASES[] = {
    {Attack, 0.0f, 1.0f / 64, 0.5f, 32, 64.0f, 0, 256},     // x = 0, 1, 2 ... then a decay by 1/64
    {Attack, 0.0f, 1.0f / 64, 0.25f, 64, -64.0f, 127, 200},  // the same, falling from 127
    {Release, 1.0f, 1.0f / 128, 0.0f, 1, 64.0f, 30, 256},    // x = 64, 63.5, 63 ...
    {Decay, 1.0f, 1.0f / 100, 0.3f, 1, 127.0f, 0, 256},
    {Attack, 0.5f, 0.01f, 0.0f, 500, 127.0f, 100, 256},       // reaches the top clamp
    {Release, 0.7f, 0.002f, 0.0f, 1, -127.0f, 20, 256},       // leaves the bottom clamp
    {Attack, 0.0f, 0.03f, 0.6f, 10, -2147483647.0f, 2000000000, 256},
    {Sustain, 0.4f, 0.0f, 0.4f, 1, 90.0f, 10, 256},
    {Release, 0.02f, 0.005f, 0.0f, 1, 64.0f, 64, 3},         // ends within a short block
};

// The scalar filter envelope and index, sample by sample, as the voice renderer defines them.
CutoffChanges reference(const LaneCase& c, Voice& v) {
    Instrument ins;
    ins.filterDecay = c.decayTime;
    v.filterStage = c.stage;
    v.filterValue = c.value;
    v.filterStep = c.step;
    v.filterSustainLevel = c.sustain;
    CutoffChanges out;
    int32_t previous = 0;
    for (int32_t k = 0; k < c.count; ++k) {
        advanceFilterEnvelope(v, ins);
        const auto index = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{c.base} + fastFloor(c.amount * v.filterValue), 0, 127));
        if (k == 0) {
            out.first = index;
        } else if (index != previous) {
            out.at[out.count] = static_cast<int16_t>(k);
            out.cutoff[out.count++] = static_cast<uint8_t>(index);
        }
        previous = index;
    }
    return out;
}

class CutoffLanes : public test::BothKernelBuilds {};
VANTOR_BOTH_KERNEL_BUILDS(CutoffLanes, CutoffLanes);

// Lane counts that take every path: one or two lanes alone, a group of four, of eight, and the rest.
TEST_P(CutoffLanes, MatchTheScalarEnvelopeAndIndex) {
    constexpr int32_t caseCount = int32_t(std::size(CASES));
    for (int32_t lanes : {1, 2, 3, 4, 5, 8, 11}) {
        for (int32_t shift = 0; shift < caseCount; ++shift) {
            std::vector<CutoffLane> group(lanes);
            const auto changes = std::make_unique<CutoffChanges[]>(lanes);
            for (int32_t l = 0; l < lanes; ++l) {
                const LaneCase& c = CASES[(l + shift) % caseCount];
                group[l] = {c.stage, c.value, c.step, c.sustain, c.decayTime, c.amount, c.base, c.count, &changes[l]};
            }
            runCutoffLanes(group.data(), lanes);
            for (int32_t l = 0; l < lanes; ++l) {
                const LaneCase& c = CASES[(l + shift) % caseCount];
                Voice v(44100);
                const CutoffChanges want = reference(c, v);
                const CutoffChanges& got = changes[l];
                SCOPED_TRACE(testing::Message() << lanes << " lanes, case " << (l + shift) % caseCount);
                EXPECT_EQ(got.first, want.first);
                ASSERT_EQ(got.count, want.count);
                for (int32_t i = 0; i < want.count; ++i) {
                    EXPECT_EQ(got.at[i], want.at[i]) << i;
                    EXPECT_EQ(got.cutoff[i], want.cutoff[i]) << i;
                }
                EXPECT_EQ(group[l].stage, v.filterStage);
                EXPECT_EQ(group[l].value, v.filterValue);
                EXPECT_EQ(group[l].step, v.filterStep);
            }
        }
    }
}

} // namespace
} // namespace vantor
