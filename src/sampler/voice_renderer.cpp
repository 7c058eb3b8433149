#include "sampler/voice_renderer.h"

#include <algorithm>

#include "engine/fast_floor.h"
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

// Advances the position by one sample: the loop jump keeps the fraction; past the end the voice stops.
inline uint64_t advancePosition(Voice& v, uint64_t position, uint32_t length) {
    position += v.speed;
    if (v.loop && (position >> 32) >= v.loopEnd) position = (uint64_t{v.loopStart} << 32) | (position & 0xFFFFFFFFu);
    if ((position >> 32) >= length) v.ampStage = Idle;
    return position;
}

// The envelope and position pass; returns the number of samples the voice sounds in this block.
int32_t planBlock(Voice& v, const Instrument& ins, uint32_t length, int32_t count, VoiceBlock& b) {
    uint64_t position = v.samplePosition;
    int32_t n = 0;
    if (v.filter.active()) {
        for (; n < count && v.ampStage != Idle; ++n) {
            b.frame[n] = static_cast<uint32_t>(position >> 32);
            b.fraction[n] = static_cast<uint32_t>(position);
            advanceFilterEnvelope(v, ins);
            const int32_t cutoff = std::clamp(v.baseCutoff + fastFloor(v.envelopeAmount * v.filterValue), 0, 127);
            b.coefficients[n] = filterTableIndex(v.filter.type, cutoff, v.filter.resonance);
            advanceAmpEnvelope(v, ins);
            b.amp[n] = v.ampValue;
            position = advancePosition(v, position, length);
        }
    } else if (v.ampStage == Sustain) {
        const float level = v.ampValue;
        for (; n < count && v.ampStage != Idle; ++n) {
            b.frame[n] = static_cast<uint32_t>(position >> 32);
            b.fraction[n] = static_cast<uint32_t>(position);
            b.amp[n] = level;
            position = advancePosition(v, position, length);
        }
    } else {
        for (; n < count && v.ampStage != Idle; ++n) {
            b.frame[n] = static_cast<uint32_t>(position >> 32);
            b.fraction[n] = static_cast<uint32_t>(position);
            advanceAmpEnvelope(v, ins);
            b.amp[n] = v.ampValue;
            position = advancePosition(v, position, length);
        }
    }
    v.samplePosition = position;
    return n;
}

// Interpolates one channel for the block, with the edge rules where a frame lies near either end.
void interpolateBlock(InterpolationMode mode, const int16_t* wave, uint32_t length, const VoiceBlock& b,
                      int32_t n, float* out) {
    uint32_t lowest = UINT32_MAX;
    uint32_t highest = 0;
    for (int32_t k = 0; k < n; ++k) {
        lowest = std::min(lowest, b.frame[k]);
        highest = std::max(highest, b.frame[k]);
    }
    const uint64_t end = uint64_t{highest} + (mode == INTERPOLATION_SPLINE ? 3 : mode == INTERPOLATION_LINEAR ? 2 : 1);
    if (end <= length && (mode != INTERPOLATION_SPLINE || lowest >= 1)) {
        interpolateInterior(mode, wave, b.frame, b.fraction, n, out);
        return;
    }
    const auto at = [wave, length](uint64_t i) { return i < length ? static_cast<float>(wave[i]) : 0.0f; };
    for (int32_t k = 0; k < n; ++k) {
        const uint64_t f = b.frame[k];
        const float before = f == 0 ? 0.0f : at(f - 1);
        const float y0 = at(f), y1 = at(f + 1), y2 = at(f + 2);
        switch (mode) {
        case INTERPOLATION_SPLINE: out[k] = interpolateSpline(before, y0, y1, y2, b.fraction[k], f, length); break;
        case INTERPOLATION_LINEAR: out[k] = interpolateLinear(before, y0, y1, y2, b.fraction[k], f, length); break;
        default: out[k] = interpolateNone(before, y0, y1, y2, b.fraction[k], f, length); break;
        }
    }
}

void filterBlock(Filter& filter, const int32_t* coefficients, int32_t n, float* signal, Filter::State& state) {
    const FilterCoefficients* table = filter.table();
    for (int32_t k = 0; k < n; ++k) signal[k] = Filter::process(table[coefficients[k]], state, signal[k]);
    if (n > 0) filter.coefficients = table[coefficients[n - 1]];
}

} // namespace

void renderVoice(Voice& v, const Instrument& ins, const LayerView& layer, InterpolationMode mode, int32_t count,
                 VoiceBlock& b, float* outLeft, float* outRight) {
    const bool stereo = v.stereo;
    if (!layer.left || (stereo && !layer.right) || (v.samplePosition >> 32) >= layer.length) {
        v.ampStage = Idle;
        return;
    }
    const int32_t n = planBlock(v, ins, layer.length, count, b);
    interpolateBlock(mode, layer.left, layer.length, b, n, b.left);
    if (stereo) interpolateBlock(mode, layer.right, layer.length, b, n, b.right);
    if (v.filter.active()) {
        filterBlock(v.filter, b.coefficients, n, b.left, v.filter.left);
        if (stereo) filterBlock(v.filter, b.coefficients, n, b.right, v.filter.right);
    }
    addScaled(outLeft, b.left, v.gainLeft, b.amp, n);
    addScaled(outRight, stereo ? b.right : b.left, v.gainRight, b.amp, n);
}

} // namespace vantor
