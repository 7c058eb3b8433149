/*
 * Holds deep copies of an instrument from before and after an edit and writes either one back to
 * the song. The constructor takes the first copy, `capture` takes the second and reports whether
 * they differ, and `put` restores one of them. The layer run fixed at construction governs
 * copying, comparing, counting and restoring alike. `capture` has to run before `apply`, because
 * `after_` is null until then.
 */
#include "editor/instruments/instrument_change.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/song/song.h"

namespace vantor {

namespace {

// Layers are left out because callers copy only the run they cover. A field added here must also
// be compared in `same`, or a change to that field alone goes unnoticed by `capture`.
void copyFields(Instrument& to, const Instrument& from) {
    std::memcpy(to.name, from.name, sizeof to.name);
    to.tempoSync = from.tempoSync;
    to.syncLines = from.syncLines;
    to.newNoteAction = from.newNoteAction;
    to.ampAttack = from.ampAttack;
    to.ampDecay = from.ampDecay;
    to.ampSustain = from.ampSustain;
    to.ampRelease = from.ampRelease;
    to.filterAttack = from.filterAttack;
    to.filterDecay = from.filterDecay;
    to.filterSustain = from.filterSustain;
    to.filterRelease = from.filterRelease;
    to.cutoff = from.cutoff;
    to.resonance = from.resonance;
    to.envelopeAmount = from.envelopeAmount;
    to.filterType = from.filterType;
    to.pan = from.pan;
    to.randomPan = from.randomPan;
    to.randomCutoff = from.randomCutoff;
    to.randomResonance = from.randomResonance;
}

// `length` counts samples of one channel. A null channel stays null, so a missing channel is still
// told apart from an empty one.
std::unique_ptr<int16_t[]> copySamples(const int16_t* data, uint32_t length) {
    if (!data) return nullptr;
    auto copy = std::make_unique<int16_t[]>(length);
    std::copy(data, data + length, copy.get());
    return copy;
}

void copyLayer(WaveLayer& to, const WaveLayer& from) {
    std::memcpy(to.name, from.name, sizeof to.name);
    to.volume = from.volume;
    to.tune = from.tune;
    to.length = from.length;
    to.dataLeft = copySamples(from.dataLeft.get(), from.length);
    to.dataRight = copySamples(from.dataRight.get(), from.length);
    to.stereo = from.stereo;
    to.loopType = from.loopType;
    to.loopStart = from.loopStart;
    to.loopEnd = from.loopEnd;
}

// With either pointer null, the two match only if both are null.
bool sameSamples(const int16_t* a, const int16_t* b, uint32_t length) {
    if (!a || !b) return a == b;
    return std::equal(a, a + length, b);
}

// The order matters: lengths are compared before the samples, so `sameSamples` never reads past
// the end of a shorter `b`. Names are compared over the whole buffer, so bytes after the
// terminator count too.
bool sameLayer(const WaveLayer& a, const WaveLayer& b) {
    return std::memcmp(a.name, b.name, sizeof a.name) == 0 && a.volume == b.volume && a.tune == b.tune &&
           a.length == b.length && a.stereo == b.stereo && a.loopType == b.loopType && a.loopStart == b.loopStart &&
           a.loopEnd == b.loopEnd && sameSamples(a.dataLeft.get(), b.dataLeft.get(), a.length) &&
           sameSamples(a.dataRight.get(), b.dataRight.get(), a.length);
}

// Two bytes per sample for each channel present: 1000 samples with both channels count as 4000
// bytes.
size_t sampleBytes(const WaveLayer& layer) {
    return (layer.dataLeft ? layer.length : 0) * 2u + (layer.dataRight ? layer.length : 0) * 2u;
}

} // namespace

// The run is half open and cut to the bank: first layer 14 with a count of 5 covers layers 14 and
// 15. A count of 0 covers the fields alone. `before_` must stay declared after the index members,
// since `copy` reads them during construction.
InstrumentChange::InstrumentChange(Song& song, int32_t instrument, int32_t firstLayer, int32_t layerCount)
    : Change(nullptr, UNDO_REFRESH_INSTRUMENTS), song_(song),
      instrument_(std::clamp<int32_t>(instrument, 0, MAX_INSTRUMENTS - 1)),
      firstLayer_(std::clamp<int32_t>(firstLayer, 0, MAX_WAVE_LAYERS)),
      endLayer_(std::clamp<int32_t>(firstLayer + layerCount, firstLayer_, MAX_WAVE_LAYERS)), before_(copy()) {}

// Layers outside the run keep their default state in the copy, so nothing may compare or restore
// them from it.
std::unique_ptr<Instrument> InstrumentChange::copy() const {
    const Instrument& from = song_.instruments[instrument_];
    auto state = std::make_unique<Instrument>();
    copyFields(*state, from);
    for (int32_t l = firstLayer_; l < endLayer_; ++l) copyLayer(state->layers[l], from.layers[l]);
    return state;
}

bool InstrumentChange::same(const Instrument& a, const Instrument& b) const {
    if (std::memcmp(a.name, b.name, sizeof a.name) != 0 || a.tempoSync != b.tempoSync || a.syncLines != b.syncLines ||
        a.newNoteAction != b.newNoteAction || a.ampAttack != b.ampAttack || a.ampDecay != b.ampDecay ||
        a.ampSustain != b.ampSustain || a.ampRelease != b.ampRelease || a.filterAttack != b.filterAttack ||
        a.filterDecay != b.filterDecay || a.filterSustain != b.filterSustain || a.filterRelease != b.filterRelease ||
        a.cutoff != b.cutoff || a.resonance != b.resonance || a.envelopeAmount != b.envelopeAmount ||
        a.filterType != b.filterType || a.pan != b.pan || a.randomPan != b.randomPan ||
        a.randomCutoff != b.randomCutoff || a.randomResonance != b.randomResonance)
        return false;
    for (int32_t l = firstLayer_; l < endLayer_; ++l)
        if (!sameLayer(a.layers[l], b.layers[l])) return false;
    return true;
}

bool InstrumentChange::capture() {
    after_ = copy();
    return !same(*before_, *after_);
}

// Both `Instrument` blocks are counted from the start, but the samples of `after_` only once
// `capture` has made it.
size_t InstrumentChange::bytes() const {
    size_t total = sizeof(*this) + 2 * sizeof(Instrument);
    for (int32_t l = firstLayer_; l < endLayer_; ++l)
        total += sampleBytes(before_->layers[l]) + (after_ ? sampleBytes(after_->layers[l]) : 0);
    return total;
}

void InstrumentChange::put(const Instrument& state) {
    WaveLayer fresh[MAX_WAVE_LAYERS];
    // Allocating and copying samples can take long, so it happens before the lock is taken. The
    // stored state is copied, not moved out, so the same step can be undone and redone repeatedly.
    for (int32_t l = firstLayer_; l < endLayer_; ++l) copyLayer(fresh[l], state.layers[l]);
    {
        std::lock_guard guard(song_.songLock);
        Instrument& ins = song_.instruments[instrument_];
        copyFields(ins, state);
        // Swapping exchanges whole layers, so length, loop points and sample pointers change
        // together under the lock.
        for (int32_t l = firstLayer_; l < endLayer_; ++l) std::swap(ins.layers[l], fresh[l]);
    }
    // `fresh` now holds the replaced sample memory and frees it here, outside the lock.
}

} // namespace vantor
