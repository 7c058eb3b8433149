#include "files/wave_memory.h"

#include <new>

namespace vantor {

WaveMemory::WaveMemory() : layers_(size_t(MAX_INSTRUMENTS) * MAX_WAVE_LAYERS) {}

void WaveMemory::waveLayer(int32_t instrument, int32_t layer, const StoredLayer& stored, const uint8_t*,
                           const uint8_t* right) {
    if (instrument < 0 || instrument >= MAX_INSTRUMENTS || layer < 0 || layer >= MAX_WAVE_LAYERS) return;
    Layer& l = at(instrument, layer);
    l.length = stored.length;
    l.stereo = right != nullptr;
}

bool WaveMemory::allocate() {
    for (Layer& l : layers_) {
        if (l.length == 0) continue;
        for (int channel = 0; channel < (l.stereo ? 2 : 1); ++channel) {
            l.data[channel].reset(new (std::nothrow) int16_t[l.length]);
            if (l.data[channel]) continue;
            for (Layer& release : layers_)
                for (auto& array : release.data) array.reset();
            return false;
        }
    }
    return true;
}

std::unique_ptr<int16_t[]> WaveMemory::take(int32_t instrument, int32_t layer, int channel) {
    if (instrument < 0 || instrument >= MAX_INSTRUMENTS || layer < 0 || layer >= MAX_WAVE_LAYERS) return nullptr;
    if (channel < 0 || channel > 1) return nullptr;
    return std::move(at(instrument, layer).data[channel]);
}

} // namespace vantor
