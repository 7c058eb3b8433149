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
    MACHINE_LV2_INSTRUMENT = 11,
    MACHINE_LV2_EFFECT = 12,
    MACHINE_DUMMY = 255,
};

enum MachineMode : int32_t {
    MODE_GENERATOR = 0,      // makes sound, takes no input, reached through generatorBus
    MODE_EFFECT = 1,
    MODE_MASTER = 2,
    MODE_PLUGIN_EFFECT = 3,  // an effect everywhere: takes inputs, reached through effectBus
};

inline bool isVstType(int32_t type) { return type == MACHINE_VST_INSTRUMENT || type == MACHINE_VST_EFFECT; }
inline bool isLv2Type(int32_t type) { return type == MACHINE_LV2_INSTRUMENT || type == MACHINE_LV2_EFFECT; }
// Machines whose buffers hold samples at full scale 1.0 rather than 32768.
inline bool isFloatScaleType(int32_t type) { return isVstType(type) || isLv2Type(type); }
// Types from the LV2 machines on store their record after a 32-bit length of it, so that a reader
// that does not know the type steps over it whole; the record starts with the common record.
inline bool isLengthPrefixedType(int32_t type) { return type >= MACHINE_LV2_INSTRUMENT && type < 255; }

} // namespace vantor
