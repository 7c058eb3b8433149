#pragma once
#include <string>

#include "plugins/library/library_prober.h"

namespace vantor {

// Loads a VST 2 library into a holder as the host does (entry, open, program 0, on, sample rate,
// block size, names), reads its entry, then switches it off, closes it and lets the library go. Runs
// the library's code in this process: the scanning helper calls it, never the studio. Found or
// NotPlugin with the reason.
ProbeResult probeVstLibrary(const std::string& path);

} // namespace vantor
