#include "sampler/voice_renderer.h"

#include <algorithm>

#include "engine/dsp/fast_floor.h"
#include "sampler/render_kernels.h"

namespace vantor {

namespace {

// One envelope step. The amplitude release ends at a level of 0 or below, the filter release only below 0.
inline void stepEnvelope(EnvelopeStage& stage, float& value, float& step, float sustainLevel, int32_t decayTime,
                         bool releaseEndsAtZero) {
    switch (stage) {
    case Attack:
        value += step;
        if (value > 1.0f) {
            value = 1.0f;
            stage = Decay;
            step = (1.0f - sustainLevel) / envelopeTime(decayTime);
        }
        break;
    case Decay:
        value -= step;
        if (value < sustainLevel) {
            value = sustainLevel;
            stage = Sustain;
        }
        break;
    case Release:
    case FastRelease:
        value -= step;
        if (value < 0.0f || (releaseEndsAtZero && value == 0.0f)) {
            value = 0.0f;
            stage = Idle;
        }
        break;
    default: break;
    }
}

} // namespace

void advanceAmpEnvelope(Voice& v, const Instrument& ins) {
    stepEnvelope(v.ampStage, v.ampValue, v.ampStep, v.ampSustainLevel, ins.ampDecay, true);
}

void advanceFilterEnvelope(Voice& v, const Instrument& ins) {
    stepEnvelope(v.filterStage, v.filterValue, v.filterStep, v.filterSustainLevel, ins.filterDecay, false);
}

namespace {

// How a voice moves through its layer this block. The next event is the first sample whose advance
// reaches the loop end (a jump back) or the end of the wave; between events the positions are
// position + j * speed, so a run of samples needs no per-sample checks.
struct Motion {
    uint64_t speed;
    bool loop;
    uint32_t loopStart;
    uint32_t loopEnd;
    uint32_t length;
    uint64_t limit;  // 32.32 fixed point

    Motion(const Voice& v, uint32_t layerLength)
        : speed(v.speed), loop(v.loop), loopStart(v.loopStart), loopEnd(v.loopEnd), length(layerLength),
          limit(uint64_t{v.loop ? std::min(v.loopEnd, layerLength) : layerLength} << 32) {}

    // Samples up to and including the one whose advance reaches the limit; any value above `within` when
    // none of the next `within` advances reaches it (which needs no division).
    uint64_t samplesToEvent(uint64_t position, int32_t within) const {
        if (position >= limit) return 1;
        uint64_t span;
        if (!__builtin_mul_overflow(uint64_t(within), speed, &span) && span <= limit - position - 1)
            return uint64_t(within) + 1;
        return (limit - position - 1) / speed + 1;
    }
    // The checks after an advance: the loop jump keeps the fraction; true when the wave has ended.
    bool settle(uint64_t& position) const {
        if (loop && (position >> 32) >= loopEnd) position = (uint64_t{loopStart} << 32) | (position & 0xFFFFFFFFu);
        return (position >> 32) >= length;
    }
};

// Samples the voice sounds before its position passes the end of the wave, at most `count`.
int32_t samplesBeforeEnd(uint64_t position, const Motion& m, int32_t count) {
    int32_t n = 0;
    while (n < count) {
        const uint64_t run = m.samplesToEvent(position, count - n);
        if (run > uint64_t(count - n)) return count;
        n += static_cast<int32_t>(run);
        position += run * m.speed;  // wraps as the per-sample additions would
        if (m.settle(position)) return n;
    }
    return count;
}

// The position after n samples that do not reach the end of the wave.
uint64_t positionAfter(uint64_t position, const Motion& m, int32_t n) {
    while (n > 0) {
        const uint64_t run = m.samplesToEvent(position, n);
        if (run > uint64_t(n)) return position + uint64_t(n) * m.speed;
        position += run * m.speed;
        n -= static_cast<int32_t>(run);
        m.settle(position);
    }
    return position;
}

// A run near either end of the layer: frames outside it count as 0.
void interpolateEdgeRun(InterpolationMode mode, const int16_t* wave, uint32_t length, uint64_t position,
                        uint64_t speed, int32_t n, float* out) {
    const auto at = [wave, length](uint64_t i) { return i < length ? static_cast<float>(wave[i]) : 0.0f; };
    for (int32_t k = 0; k < n; ++k, position += speed) {
        const uint64_t f = position >> 32;
        const uint32_t fraction = static_cast<uint32_t>(position);
        const float before = f == 0 ? 0.0f : at(f - 1);
        const float y0 = at(f), y1 = at(f + 1), y2 = at(f + 2);
        switch (mode) {
        case INTERPOLATION_SPLINE: out[k] = interpolateSpline(before, y0, y1, y2, fraction, f, length); break;
        case INTERPOLATION_LINEAR: out[k] = interpolateLinear(before, y0, y1, y2, fraction, f, length); break;
        default: out[k] = interpolateNone(before, y0, y1, y2, fraction, f, length); break;
        }
    }
}

// How many leading samples of a run need the edge rules (spline at frame 0), and how many follow them
// inside the layer; the rest of the run lies near the end. Positions rise through a run.
struct RunParts {
    int32_t head;
    int32_t body;
};

RunParts splitRun(InterpolationMode mode, uint32_t length, uint64_t position, uint64_t speed, int32_t n) {
    const uint64_t after = mode == INTERPOLATION_SPLINE ? 3 : mode == INTERPOLATION_LINEAR ? 2 : 1;
    if (length < after) return {n, 0};
    const auto samplesBelow = [&](uint64_t bound) -> int32_t {  // samples whose position lies below bound
        if (position >= bound) return 0;
        uint64_t span;
        if (!__builtin_mul_overflow(uint64_t(n - 1), speed, &span) && span <= bound - position - 1) return n;
        const uint64_t count = (bound - position - 1) / speed + 1;
        return count < uint64_t(n) ? static_cast<int32_t>(count) : n;
    };
    const int32_t head = mode == INTERPOLATION_SPLINE ? samplesBelow(uint64_t{1} << 32) : 0;
    const int32_t inside = samplesBelow(uint64_t{length - after + 1} << 32);
    return {head, std::max(inside - head, 0)};
}

// A mono voice at a held level without filter adds its output while it interpolates.
struct DirectOutput {
    float* left;
    float* right;
    float gainLeft;
    float gainRight;
    float amp;
};

// One piece of a run, interior or at an edge, into the block or straight into the output.
void interpolatePiece(InterpolationMode mode, const LayerView& layer, bool stereo, uint64_t position, uint64_t speed,
                      int32_t n, bool interior, float* left, float* right, const DirectOutput* direct, int32_t offset) {
    if (n <= 0) return;
    if (direct && interior) {
        mixInterior(mode, layer.left, position, speed, n, direct->left + offset, direct->right + offset,
                    direct->gainLeft, direct->gainRight, direct->amp);
        return;
    }
    const auto channel = [&](const int16_t* wave, float* out) {
        if (interior) interpolateInterior(mode, wave, position, speed, n, out);
        else interpolateEdgeRun(mode, wave, layer.length, position, speed, n, out);
    };
    channel(layer.left, left);
    if (direct) {
        addPanned(direct->left + offset, direct->right + offset, left, left, direct->gainLeft, direct->gainRight,
                  direct->amp, n);
    } else if (stereo) {
        channel(layer.right, right);
    }
}

// The position pass over n samples: interpolates run by run (into the block, or straight into the output)
// and applies the events. True when the wave ended with the last sample.
bool advanceAndInterpolate(Voice& v, const Motion& m, InterpolationMode mode, const LayerView& layer, int32_t n,
                           VoiceBlock& b, const DirectOutput* direct) {
    uint64_t position = v.samplePosition;
    bool ended = false;
    int32_t k = 0;
    while (k < n) {
        const uint64_t toEvent = m.samplesToEvent(position, n - k);
        const int32_t run = toEvent < uint64_t(n - k) ? static_cast<int32_t>(toEvent) : n - k;
        const RunParts parts = splitRun(mode, m.length, position, m.speed, run);
        const int32_t pieces[3] = {parts.head, parts.body, run - parts.head - parts.body};
        for (int32_t p = 0; p < 3; ++p) {
            interpolatePiece(mode, layer, v.stereo, position, m.speed, pieces[p], p == 1, b.left + k, b.right + k,
                             direct, k);
            position += uint64_t(pieces[p]) * m.speed;
            k += pieces[p];
        }
        if (uint64_t(run) == toEvent && m.settle(position)) ended = true;
    }
    v.samplePosition = position;
    return ended;
}

// Most blocks: no loop jump or end within them, and every frame they read inside the layer. Such a block
// is one interior run, interpolated at once; passInteriorBlock then moves the voice past it.
bool interiorBlock(const Motion& m, InterpolationMode mode, uint64_t position, int32_t count) {
    if (m.samplesToEvent(position, count) <= uint64_t(count)) return false;
    // No event within the block, so count * speed stays below the limit: the last position does not wrap.
    const uint64_t last = position + uint64_t(count - 1) * m.speed;
    const uint64_t after = mode == INTERPOLATION_SPLINE ? 3 : mode == INTERPOLATION_LINEAR ? 2 : 1;
    if (mode == INTERPOLATION_SPLINE && (position >> 32) == 0) return false;
    return (last >> 32) + after <= m.length;
}

void passInteriorBlock(Voice& v, const Motion& m, int32_t count) { v.samplePosition += uint64_t(count) * m.speed; }

} // namespace

namespace {

bool layerServes(const Voice& v, const LayerView& layer) {
    return layer.left && (!v.stereo || layer.right) && (v.samplePosition >> 32) < layer.length;
}

} // namespace

namespace {

// A direct voice's block with a loop jump, the end of the wave or an edge in it: run by run.
[[gnu::noinline]] void renderDirectRuns(Voice& v, const LayerView& layer, InterpolationMode mode, int32_t count,
                                        VoiceBlock& b, float* outLeft, float* outRight) {
    const Motion motion(v, layer.length);
    const int32_t n = samplesBeforeEnd(v.samplePosition, motion, count);
    const DirectOutput direct{outLeft, outRight, v.gainLeft, v.gainRight, v.ampValue};
    if (advanceAndInterpolate(v, motion, mode, layer, n, b, &direct)) v.ampStage = Idle;
}

} // namespace

void renderDirect(Voice& v, const LayerView& layer, InterpolationMode mode, int32_t count, VoiceBlock& b,
                  float* outLeft, float* outRight) {
    if (!layerServes(v, layer)) {
        v.ampStage = Idle;
        return;
    }
    const Motion motion(v, layer.length);
    if (!interiorBlock(motion, mode, v.samplePosition, count)) {
        renderDirectRuns(v, layer, mode, count, b, outLeft, outRight);
        return;
    }
    mixInterior(mode, layer.left, v.samplePosition, motion.speed, count, outLeft, outRight, v.gainLeft, v.gainRight,
                v.ampValue);
    passInteriorBlock(v, motion, count);
}

PreparedVoice prepareVoice(Voice& v, const Instrument& ins, const LayerView& layer, InterpolationMode mode,
                           int32_t count, VoiceBlock& b) {
    PreparedVoice p{};
    p.held = true;
    if (!layerServes(v, layer)) {
        v.ampStage = Idle;
        return p;
    }
    const Motion motion(v, layer.length);
    p.length = layer.length;
    p.start = v.samplePosition;
    if (interiorBlock(motion, mode, v.samplePosition, count)) {
        interpolateInterior(mode, layer.left, v.samplePosition, motion.speed, count, b.left);
        if (v.stereo) interpolateInterior(mode, layer.right, v.samplePosition, motion.speed, count, b.right);
        passInteriorBlock(v, motion, count);
        p.interpolated = count;
        p.ended = false;
    } else {
        p.interpolated = samplesBeforeEnd(v.samplePosition, motion, count);
        p.ended = advanceAndInterpolate(v, motion, mode, layer, p.interpolated, b, nullptr);
    }
    p.sounding = p.interpolated;
    // The amplitude envelope does not depend on the filter: it runs first and tells how many samples sound.
    p.held = levelHolds(v);
    p.amp = {{v.ampStage, v.ampValue, v.ampStep, v.ampSustainLevel, ins.ampDecay}, p.interpolated, b.amp, 0};
    return p;
}

void settleLevel(Voice& v, PreparedVoice& p) {
    if (ampMoves(p)) {
        v.ampStage = p.amp.stage;
        v.ampValue = p.amp.value;
        v.ampStep = p.amp.step;
        p.sounding = p.amp.sounding;
    }
    // When the envelope ends first, the position is where that sample left it.
    if (p.sounding < p.interpolated) v.samplePosition = positionAfter(p.start, Motion(v, p.length), p.sounding);
    else if (p.ended) v.ampStage = Idle;
    p.level = v.ampValue;
}

void prepareFilter(Voice& v, const Instrument& ins, PreparedVoice& p, VoiceBlock& b, CutoffChanges& cutoff) {
    p.row = v.filter.table() + filterTableIndex(v.filter.type, 0, v.filter.resonance);
    p.cutoff = {{v.filterStage, v.filterValue, v.filterStep, v.filterSustainLevel, ins.filterDecay},
                v.envelopeAmount,
                v.baseCutoff,
                p.sounding,
                &cutoff};
    p.lanes[0] = {b.left, p.sounding, p.row, &cutoff, &v.filter.left};
    p.lanes[1] = {b.right, p.sounding, p.row, &cutoff, &v.filter.right};
    p.laneCount = p.sounding == 0 ? 0 : v.stereo ? 2 : 1;
}

void settleCutoffs(Voice& v, const PreparedVoice& p) {
    if (p.sounding == 0) return;
    v.filterStage = p.cutoff.stage;
    v.filterValue = p.cutoff.value;
    v.filterStep = p.cutoff.step;
    v.filter.coefficients = atCutoff(p.row, lastCutoff(*p.cutoff.out));
}

void finishVoice(const Voice& v, const PreparedVoice& p, const VoiceBlock& b, float* outLeft, float* outRight) {
    const float* right = v.stereo ? b.right : b.left;
    if (p.held) addPanned(outLeft, outRight, b.left, right, v.gainLeft, v.gainRight, p.level, p.sounding);
    else addPanned(outLeft, outRight, b.left, right, v.gainLeft, v.gainRight, b.amp, p.sounding);
}

} // namespace vantor
