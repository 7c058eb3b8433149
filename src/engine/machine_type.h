#pragma once
#include <cstdint>

namespace vantor {

// Type codes as the song file stores them.
enum MachineType : int32_t {
    MACHINE_MASTER = 0,
    MACHINE_VANTOSC = 1,
    MACHINE_DISTORTION = 2,
    MACHINE_SAMPLER = 3,
    MACHINE_DELAY = 4,
    MACHINE_FILTER_2P = 5,
    MACHINE_GAINER = 6,
    MACHINE_FLANGER = 7,
    MACHINE_PLUGIN = 8,
    MACHINE_VST_INSTRUMENT = 9,
    MACHINE_VST_EFFECT = 10,
    MACHINE_DUMMY = 255,
};

enum MachineMode : int32_t {
    MODE_GENERATOR = 0,      // makes sound, takes no input, reached through generatorBus
    MODE_EFFECT = 1,
    MODE_MASTER = 2,
    MODE_PLUGIN_EFFECT = 3,  // an effect everywhere: takes inputs, reached through effectBus
};

inline bool isVstType(int32_t type) { return type == MACHINE_VST_INSTRUMENT || type == MACHINE_VST_EFFECT; }

} // namespace vantor
