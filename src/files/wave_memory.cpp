/*
 * Collects the size of each filled layer, allocates all the arrays in one step, then gives them
 * out. The order is waveLayer calls, allocate, take; a take before allocate returns null.
 */
#include "files/wave_memory.h"

#include <algorithm>
#include <new>

namespace vantor {

namespace {
bool validLayer(int32_t instrument, int32_t layer) {
    return instrument >= 0 && instrument < MAX_INSTRUMENTS && layer >= 0 && layer < MAX_WAVE_LAYERS;
}
} // namespace

WaveMemory::WaveMemory() { std::fill(std::begin(index_), std::end(index_), NONE); }

void WaveMemory::waveLayer(int32_t instrument, int32_t layer, const StoredLayer& stored, const uint8_t*,
                           const uint8_t* right) {
    if (!validLayer(instrument, layer) || stored.length == 0) return;
    uint16_t& at = index_[instrument * MAX_WAVE_LAYERS + layer];
    // A layer reported again reuses its entry, so the last nonzero length and its channel count
    // win.
    if (at == NONE) {
        at = static_cast<uint16_t>(layers_.size());
        layers_.emplace_back();
    }
    layers_[at].length = stored.length;
    layers_[at].stereo = right != nullptr;
}

bool WaveMemory::allocate() {
    for (Layer& l : layers_) {
        for (int channel = 0; channel < (l.stereo ? 2 : 1); ++channel) {
            l.data[channel].reset(new (std::nothrow) int16_t[l.length]);
            if (l.data[channel]) continue;
            // One failure releases the arrays already allocated, including those of earlier
            // layers.
            for (Layer& release : layers_)
                for (auto& array : release.data) array.reset();
            return false;
        }
    }
    return true;
}

std::unique_ptr<int16_t[]> WaveMemory::take(int32_t instrument, int32_t layer, int channel) {
    if (!validLayer(instrument, layer) || channel < 0 || channel > 1) return nullptr;
    const uint16_t at = index_[instrument * MAX_WAVE_LAYERS + layer];
    // Moving leaves null behind, so a second take of the same channel gets null, as does channel 1
    // of a mono layer.
    return at == NONE ? nullptr : std::move(layers_[at].data[channel]);
}

} // namespace vantor
