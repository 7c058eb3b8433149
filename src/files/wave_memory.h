#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/song/limits.h"
#include "files/song_walker.h"

namespace vantor {

// The sample arrays of every wave layer a song file holds, found by the checking walk and allocated
// before the song is touched, so that a song too large for the memory there is is refused whole.
class WaveMemory final : public SongSink {
public:
    WaveMemory();

    void waveLayer(int32_t instrument, int32_t layer, const StoredLayer& stored, const uint8_t* left,
                   const uint8_t* right) override;
    // Allocates every array found, without throwing; false (with nothing kept) when memory runs out.
    bool allocate();
    // The array of a layer's channel (0 left, 1 right), handed over once; null when there is none.
    std::unique_ptr<int16_t[]> take(int32_t instrument, int32_t layer, int channel);

private:
    static constexpr uint16_t NONE = 0xFFFF;
    struct Layer {
        uint32_t length = 0;
        bool stereo = false;
        std::unique_ptr<int16_t[]> data[2];
    };
    std::vector<Layer> layers_;                              // the filled layers only
    uint16_t index_[MAX_INSTRUMENTS * MAX_WAVE_LAYERS];     // where each layer is in layers_, or NONE
};

} // namespace vantor
