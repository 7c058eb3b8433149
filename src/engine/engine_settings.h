#pragma once
#include <cstdint>

#include "engine/relaxed.h"

namespace vantor {

// What the engine reads of the settings while it renders: the current output rate (the current
// driver's `samplesPerSec`) and the auto-stop flag. Written on the user-interface thread, read plainly
// on the audio thread. The Configuration keeps this record up to date.
struct EngineSettings {
    Relaxed<int32_t> samplesPerSec{44100};
    Relaxed<bool> autoStop{false};
};

} // namespace vantor
