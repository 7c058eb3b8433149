#pragma once
#include <cstdlib>
#include <memory>

#include "engine/song/engine_settings.h"
#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"

namespace vantor::fuzz {

// One song for the whole run; every input loads into the same layer, replacing the previous one.
inline Song& fuzzSong() {
    static MachineFactory factory;
    static EngineSettings settings;
    static SilentMessages messages;
    static Song song(factory, settings, messages);
    return song;
}

// A loaded layer is empty or holds arrays for its length, never a length without data.
inline void checkLayer(const Song& song, bool loaded) {
    const WaveLayer& layer = song.instruments[0].layers[0];
    const bool consistent = layer.length == 0 ? !layer.dataLeft && !layer.dataRight
                                              : layer.dataLeft && (layer.dataRight != nullptr) == layer.stereo;
    if (!consistent || (loaded && layer.length == 0) || song.waveLoading) std::abort();
}

} // namespace vantor::fuzz
