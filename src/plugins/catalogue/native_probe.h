#pragma once
#include <string>

#include "plugins/library/library_prober.h"

namespace vantor {

// Loads a native plug-in library as the host does (GetInfo, then CreateMachine), reads its entry,
// destroys the machine and unloads the library. Runs the library's code in this process: the
// scanning helper calls it, never the studio. Found or NotPlugin with the reason.
ProbeResult probeNativeLibrary(const std::string& path);

} // namespace vantor
