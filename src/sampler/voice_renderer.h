#pragma once
#include <cstdint>

#include "engine/song/instrument.h"
#include "engine/song/limits.h"
#include "sampler/amp_lanes.h"
#include "sampler/cutoff_lanes.h"
#include "sampler/filter_bank.h"
#include "sampler/resampler.h"
#include "sampler/voice.h"

namespace vantor {

// The sample arrays of a voice's layer 0 as they are at this block.
struct LayerView {
    const int16_t* left = nullptr;
    const int16_t* right = nullptr;
    uint32_t length = 0;
};

// Scratch of one voice's block: what the envelope pass decides per sample, and the signal.
struct VoiceBlock {
    alignas(16) float amp[MAX_CHUNK_FRAMES];
    alignas(16) float left[MAX_CHUNK_FRAMES];
    alignas(16) float right[MAX_CHUNK_FRAMES];
};

// A sounding voice renders up to `count` samples of a block, added to the Sampler's output. Per sample, in
// order: interpolation, filter envelope and filter (types 0..3), amplitude envelope, panned output,
// position advance with the loop; the voice becomes Idle at the end of the wave. The work is done in
// passes over the block (positions with interpolation, envelopes, filter, mixing) that give the same
// values as the sample-by-sample order, and the envelopes and filters of several voices run side by side
// in SIMD lanes. A voice whose position lies beyond the layer as it is now stops.
//
// The steps for a block: prepareVoice (interpolation into the voice's own block; the position moves past
// it), runAmpLanes over the `amp` lanes of the voices whose level moves (ampMoves), settleLevel (the
// envelope back into the voice, and the samples that sound); for a filtered voice prepareFilter,
// runCutoffLanes over the `cutoff` lanes, settleCutoffs and runFilterLanes over the `lanes`; last, voice
// by voice in order, finishVoice adds the output. A mono voice at a held level without filter
// (rendersDirect) renders in one step, renderDirect, at its turn in that last pass.
struct PreparedVoice {
    int32_t interpolated;  // samples before the end of the wave
    int32_t sounding;      // samples that sound
    bool ended;            // the wave ends with the last interpolated sample
    bool held;             // one level for the block, `level`; otherwise the block's amp
    float level;
    uint64_t start;  // the position before the block
    uint32_t length;
    AmpLane amp;
    const FilterCoefficients* row;
    CutoffLane cutoff;
    FilterLane lanes[2];
    int32_t laneCount;
};

// The amplitude level holds for the whole block: sustain, or a decay that cannot fall.
inline bool levelHolds(const Voice& v) {
    return v.ampStage == Sustain || (v.ampStage == Decay && v.ampStep == 0.0f && v.ampValue >= v.ampSustainLevel);
}
inline bool rendersDirect(const Voice& v) { return !v.filter.active() && !v.stereo && levelHolds(v); }
void renderDirect(Voice& voice, const LayerView& layer, InterpolationMode mode, int32_t count, VoiceBlock& block,
                  float* outLeft, float* outRight);

PreparedVoice prepareVoice(Voice& voice, const Instrument& instrument, const LayerView& layer, InterpolationMode mode,
                           int32_t count, VoiceBlock& block);
inline bool ampMoves(const PreparedVoice& p) { return !p.held && p.interpolated > 0; }
void settleLevel(Voice& voice, PreparedVoice& prepared);
void prepareFilter(Voice& voice, const Instrument& instrument, PreparedVoice& prepared, VoiceBlock& block,
                   CutoffChanges& cutoff);
void settleCutoffs(Voice& voice, const PreparedVoice& prepared);
void finishVoice(const Voice& voice, const PreparedVoice& prepared, const VoiceBlock& block, float* outLeft,
                 float* outRight);

// The envelope steps, one sample each (envelopeTime: a time below 1 counts as 1).
void advanceAmpEnvelope(Voice& voice, const Instrument& instrument);
void advanceFilterEnvelope(Voice& voice, const Instrument& instrument);

} // namespace vantor
