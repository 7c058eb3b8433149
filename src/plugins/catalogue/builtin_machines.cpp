/*
 * Holds the constant table of built-in machines, which is plain data with static strings and needs
 * no set-up call.
 */
#include "plugins/catalogue/builtin_machines.h"

#include "engine/song/machine_type.h"

namespace vantor {

// The size is part of the type here and in the header, so both change with a new row. Missing rows
// would compile, with null text pointers.
const std::array<BuiltinMachine, 8> BUILTIN_MACHINES = {{
    {"Sampler", "Sampler", "Stereo Sampler Unit. Inserts new sampler.", "V0.5b", MACHINE_SAMPLER, true},
    {"'Dist!' Distortion", "'Dist!' Distortion", "Threshold/Clamp digital distortion/booster machine", "V1.0",
     MACHINE_DISTORTION, false},
    {"VantOsc AM", "VantOsc Theremin/AM", "Amplitude Modulator/Analog Theremin Emulator", "V0.3b", MACHINE_VANTOSC,
     false},
    {"Ruviv Delay", "Ruviv Delay", "Digital Delay Unit", "V1.1", MACHINE_DELAY, false},
    {"2p Filter", "2p Filter", "Digital 2-Pole Filter", "V1.1", MACHINE_FILTER_2P, false},
    {"Gainer", "Gainer", "Volume Gainer", "V1.0", MACHINE_GAINER, false},
    {"Flanger", "Flanger", "Variable delay flanger unit", "V1.0", MACHINE_FLANGER, false},
    {"Dummy plug", "Dummy", "Replaces inexistent plugins", "V1.0", MACHINE_DUMMY, false},
}};

} // namespace vantor
