#pragma once
#include <string>

#include "plugins/library/library_prober.h"

namespace vantor {

// What the scanning helper reports of one LV2 bundle: Found with one part per plug-in the bundle
// describes (Found when the host can run it and its instantiate answers, else NotPlugin with the
// reason; a bundle of LV2 extensions or presets has none), or NotPlugin when lilv cannot read it.
// Reads only that bundle and runs its plug-ins' instantiate: call it in a child process.
ProbeResult probeLv2Bundle(const std::string& bundle);

} // namespace vantor
