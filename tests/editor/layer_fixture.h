#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "editor/audio_thread.h"
#include "engine/song/machine.h"
#include "engine/player/player.h"

#include "files/sample_loading.h"
#include "engine/song/song.h"

namespace vantor::test {

// Fills a layer with the given frames (right channel when given: stereo), as a sample load would.
inline void fillLayer(Song& song, int32_t instrument, int32_t layer, const std::vector<int16_t>& left,
                      const std::vector<int16_t>& right = {}) {
    WaveLayer fresh;
    std::string problem;
    allocateLayer(fresh, static_cast<uint32_t>(left.size()), !right.empty(), "test.wav", problem);
    std::copy(left.begin(), left.end(), fresh.dataLeft.get());
    if (!right.empty()) std::copy(right.begin(), right.end(), fresh.dataRight.get());
    setSampleName(fresh.name, "/samples/test.wav");
    replaceLayer(song, instrument, layer, std::move(fresh));
}

// Reads instrument 0 in every chunk, as a voice playing it does: its pan and layer 0's volume and
// samples.
class LayerReader final : public Machine {
public:
    explicit LayerReader(Song& song) : Machine(song, MACHINE_DUMMY, MODE_GENERATOR, "Reader") {}
    void Work(int32_t) override {
        const Instrument& ins = song().instruments[0];
        const WaveLayer& layer = ins.layers[0];
        int64_t sum = ins.pan + layer.volume + layer.tune + ins.ampAttack;
        for (uint32_t i = 0; i < layer.length; i += 64) sum += layer.dataLeft[i];
        lastSum = sum;
        ++chunks;
    }
    const char* GetName() const override { return "Reader"; }
    std::atomic<int64_t> lastSum{0};
    std::atomic<int> chunks{0};
};

// An audio thread rendering chunks from construction (once the reader has seen one) to destruction.
class RenderingThread : public AudioThread {
public:
    RenderingThread(Player& player, const LayerReader& reader) : AudioThread(player) {
        while (reader.chunks == 0) std::this_thread::yield();
    }
};

} // namespace vantor::test
