/*
 * Finds both ends of one wire and reads, changes or removes its volume, which is stored at the
 * destination's input. The constructor resolves the input slot and the scale factor once; the
 * other methods look the machines up again by slot, since either may be gone by then. setPosition
 * goes through setGain, so both clamp and record alike.
 */
#include "editor/machines/wire_volume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "editor/machines/machine_changes.h"
#include "editor/undo/undo_step.h"
#include "engine/song/song.h"

namespace vantor {

// From a VST source to another machine, a sample of 0.5 must arrive as 16384, hence the factor
// 32768; the other way it is the inverse.
float WireVolume::scaleFactor(bool sourceIsVst, bool destinationIsVst) {
    if (sourceIsVst == destinationIsVst) return 1.0f;
    return sourceIsVst ? 32768.0f : 1.0f / 32768.0f;
}

WireVolume::WireVolume(Song& song, int32_t source, int32_t outputSlot)
    : song_(&song), source_(source), outputSlot_(outputSlot) {
    const Machine* s = song.machine(source);
    if (!s || outputSlot < 0 || outputSlot >= MAX_CONNECTIONS || !s->outputConnected[outputSlot]) return;
    const Machine* d = song.machine(s->outputs[outputSlot]);
    if (!d) return;
    for (int32_t i = 0; i < MAX_CONNECTIONS; ++i) {
        if (d->inputConnected[i] && d->inputs[i] == source) {
            inputSlot_ = i;
            break;
        }
    }
    // Without a matching input the wire stays invalid, and destination_ keeps its -1.
    if (inputSlot_ < 0) return;
    destination_ = s->outputs[outputSlot];
    k_ = scaleFactor(s->isFloatScale(), d->isFloatScale());
    // A stored volume of 16384 with k_ 32768 is a gain of 0.5 and opens the slider at 64.
    const float position = static_cast<float>(SLIDER_MAX) * d->inputVolume[inputSlot_] / k_;
    // Volumes set by pattern commands may lie outside what the slider shows.
    initialPosition_ = std::isfinite(position) ? static_cast<int32_t>(std::clamp(position, 0.0f, 128.0f)) : 0;
}

std::string WireVolume::caption() const {
    const Machine* s = song_->machine(source_);
    const Machine* d = song_->machine(destination_);
    if (!s || !d) return {};
    char text[64];
    std::snprintf(text, sizeof text, "[%d] %s -> %s", outputSlot_, s->name, d->name);
    return text;
}

void WireVolume::setPosition(int32_t position) {
    setGain(static_cast<float>(std::clamp(position, 0, SLIDER_MAX)) / 128.0f);
}

float WireVolume::gain() const {
    const Machine* d = song_->machine(destination_);
    return valid() && d ? d->inputVolume[inputSlot_] / k_ : 0.0f;
}

int32_t WireVolume::outputSlotTo(const Song& song, int32_t source, int32_t destination) {
    const Machine* s = song.machine(source);
    for (int32_t k = 0; s && k < MAX_CONNECTIONS; ++k)
        if (s->outputConnected[k] && s->outputs[k] == destination) return k;
    return -1;
}

void WireVolume::setGain(float wanted) {
    Machine* d = song_->machine(destination_);
    if (!valid() || !d) return;
    const float gain = wanted >= 0.0f ? std::min(wanted, 1.0f) : 0.0f;  // NaN gives 0
    // The key joins destination and input slot, so moves on different wires stay apart:
    // destination 3, input 2 gives 3 * 256 + 2 = 770.
    UndoStep step(history_, "Wire Volume",
                  undoMergeKey(UNDO_RUN_SLIDER, static_cast<uint64_t>(destination_) << 8 | uint64_t(inputSlot_)));
    recordWiring(step, *song_, destination_);
    d->inputVolume[inputSlot_] = gain * k_;
}

std::string WireVolume::levelText(int32_t position) {
    const float gain = static_cast<float>(std::clamp(position, 0, SLIDER_MAX)) / 128.0f;
    // Tested first, as the logarithm of 0 is minus infinity. Position 64 is a gain of 0.5 and
    // reads "-6.0 dB".
    if (gain <= 0.0f) return "-Inf. dB";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", 20.0 * std::log10(static_cast<double>(gain)));
    return text;
}

void WireVolume::deleteConnection() {
    UndoStep step(history_, "Disconnect Machines");
    recordWiring(step, *song_, source_);
    recordWiring(step, *song_, destination_);
    std::lock_guard guard(song_->songLock);
    Machine* s = song_->machine(source_);
    Machine* d = song_->machine(destination_);
    // Checked under the lock and before either end is touched, so flags and counts change together
    // or not at all.
    if (!valid() || !s || !d || !s->outputConnected[outputSlot_] || !d->inputConnected[inputSlot_]) return;
    s->outputConnected[outputSlot_] = false;
    --s->outputCount;
    d->inputConnected[inputSlot_] = false;
    --d->inputCount;
    // Makes valid() false, so a second call or a late slider move changes nothing.
    inputSlot_ = -1;
}

} // namespace vantor
