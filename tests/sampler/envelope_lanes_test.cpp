#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/dsp/fast_floor.h"
#include "sampler/amp_lanes.h"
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

class EnvelopeLanes : public test::BothKernelBuilds {};
VANTOR_BOTH_KERNEL_BUILDS(EnvelopeLanes, EnvelopeLanes);

// Lane counts that take every path: one or two lanes alone, a group of four, of eight, and the rest.
constexpr int32_t LANE_COUNTS[] = {1, 2, 3, 4, 5, 8, 11};

TEST_P(EnvelopeLanes, CutoffsMatchTheScalarEnvelopeAndIndex) {
    constexpr int32_t caseCount = int32_t(std::size(CASES));
    for (int32_t lanes : LANE_COUNTS) {
        for (int32_t shift = 0; shift < caseCount; ++shift) {
            std::vector<CutoffLane> group(lanes);
            const auto changes = std::make_unique<CutoffChanges[]>(lanes);
            for (int32_t l = 0; l < lanes; ++l) {
                const LaneCase& c = CASES[(l + shift) % caseCount];
                group[l] = {{c.stage, c.value, c.step, c.sustain, c.decayTime}, c.amount, c.base, c.count, &changes[l]};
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

struct AmpCase {
    EnvelopeStage stage;
    float value, step, sustain;
    int32_t decayTime, count;
};

// Stage ends on the step and past it, a release that reaches 0 exactly, ends within short blocks, and
// stages that hold.
const AmpCase AMP_CASES[] = {
    {Attack, 0.0f, 1.0f / 64, 0.5f, 32, 256},   // 1 exactly at 64, then a decay to the sustain
    {Release, 1.0f, 1.0f / 64, 0.0f, 1, 256},   // 0 exactly at 64: the envelope ends there
    {FastRelease, 0.3f, 0.3f / 128, 0.0f, 1, 256},
    {Release, 0.01f, 0.004f, 0.0f, 1, 5},
    {Decay, 0.2f, 0.0f, 0.5f, 1, 100},          // below its sustain: settles on the first step
    {Attack, 0.0f, 1.0f, 0.8f, 1, 1},           // a one-sample attack in a one-sample block
    {Attack, 0.2f, 0.003f, 0.1f, 1000, 256},
    {Sustain, 0.6f, 0.0f, 0.6f, 1, 256},
    {Decay, 0.9f, 0.001f, 0.0f, 1, 37},
};

TEST_P(EnvelopeLanes, LevelsMatchTheScalarEnvelope) {
    constexpr int32_t caseCount = int32_t(std::size(AMP_CASES));
    for (int32_t lanes : LANE_COUNTS) {
        for (int32_t shift = 0; shift < caseCount; ++shift) {
            std::vector<AmpLane> group(lanes);
            std::vector<std::vector<float>> levels(lanes, std::vector<float>(MAX_CHUNK_FRAMES));
            for (int32_t l = 0; l < lanes; ++l) {
                const AmpCase& c = AMP_CASES[(l + shift) % caseCount];
                group[l] = {{c.stage, c.value, c.step, c.sustain, c.decayTime}, c.count, levels[l].data(), -1};
            }
            runAmpLanes(group.data(), lanes);
            for (int32_t l = 0; l < lanes; ++l) {
                const AmpCase& c = AMP_CASES[(l + shift) % caseCount];
                SCOPED_TRACE(testing::Message() << lanes << " lanes, case " << (l + shift) % caseCount);
                Voice v(44100);
                Instrument ins;
                ins.ampDecay = c.decayTime;
                v.ampStage = c.stage;
                v.ampValue = c.value;
                v.ampStep = c.step;
                v.ampSustainLevel = c.sustain;
                int32_t sounding = 0;
                while (sounding < c.count) {
                    advanceAmpEnvelope(v, ins);
                    EXPECT_EQ(levels[l][sounding], v.ampValue) << sounding;
                    ++sounding;
                    if (v.ampStage == Idle) break;
                }
                EXPECT_EQ(group[l].sounding, sounding);
                EXPECT_EQ(group[l].stage, v.ampStage);
                EXPECT_EQ(group[l].value, v.ampValue);
                EXPECT_EQ(group[l].step, v.ampStep);
            }
        }
    }
}

} // namespace
} // namespace vantor
