#pragma once
#include <cstdint>

#include "engine/instrument.h"
#include "engine/limits.h"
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

// Renders up to `count` samples of a sounding voice and adds them to `outLeft` and `outRight`. Per sample,
// in order: interpolation, filter envelope and filter (types 0..3), amplitude envelope, panned output,
// position advance with the loop; the voice becomes Idle at the end of the wave. The work is done in
// passes over the block (positions with interpolation, envelopes, filter, mixing) that give the same
// values as the sample-by-sample order. A voice whose position lies beyond the layer as it is now stops.
void renderVoice(Voice& voice, const Instrument& instrument, const LayerView& layer, InterpolationMode mode,
                 int32_t count, VoiceBlock& block, CutoffChanges& cutoff, float* outLeft, float* outRight);

// renderVoice of a filtered voice in steps, so that the envelopes and filters of several voices can run
// side by side: prepare (interpolation and amplitude envelope into the voice's own block; the position
// and level move past the block), runCutoffLanes over the `cutoff` lanes of the voices that sound, then
// settleCutoffs (the filter envelope and coefficients back into the voice), runFilterLanes over their
// `lanes`, and finish (the output added).
struct FilteredVoice {
    int32_t sounding;  // samples that sound
    bool held;         // one level for the block, `level`; otherwise the block's amp
    float level;
    const FilterCoefficients* row;
    CutoffLane cutoff;
    FilterLane lanes[2];
    int32_t laneCount;
};
FilteredVoice prepareFilteredVoice(Voice& voice, const Instrument& instrument, const LayerView& layer,
                                   InterpolationMode mode, int32_t count, VoiceBlock& block, CutoffChanges& cutoff);
void settleCutoffs(Voice& voice, const FilteredVoice& filtered);
void finishFilteredVoice(const Voice& voice, const FilteredVoice& filtered, const VoiceBlock& block, float* outLeft,
                         float* outRight);

// The envelope steps, one sample each; a time below 1 counts as 1.
void advanceAmpEnvelope(Voice& voice, const Instrument& instrument);
void advanceFilterEnvelope(Voice& voice, const Instrument& instrument);

inline float envelopeTime(int32_t samples) { return static_cast<float>(samples < 1 ? 1 : samples); }

} // namespace vantor
