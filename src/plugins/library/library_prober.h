#pragma once
#include <string>
#include <vector>

#include "plugins/library/catalogue_entry.h"

namespace vantor {

// What scanning one library found: its entry, or why there is none.
struct ProbeResult {
    enum class Status {
        Found,
        NotPlugin,        // loads but is not a plug-in of this kind, or does not load
        Crashed,          // the scan of it died
        TimedOut,         // the scan of it did not finish in time
        SkippedCrashed,   // crashed in an earlier scan and has not changed since
        SkippedTimedOut,  // timed out in an earlier scan and has not changed since
        Unscanned,        // could not be scanned at all (no scanning helper)
    };
    Status status = Status::NotPlugin;
    std::string reason;    // for every status but Found
    CatalogueEntry entry;  // for Found
    // A bundle of several plug-ins (LV2), Found: one result for each, Found or NotPlugin (refused,
    // with the reason); their entries carry the plug-in's URI.
    std::vector<ProbeResult> parts;
};

// Scans libraries of one plug-in kind: one result per path, in the same order. Implementations may
// scan side by side. User-interface thread.
class LibraryProber {
public:
    virtual ~LibraryProber() = default;
    virtual std::vector<ProbeResult> probe(const std::vector<std::string>& paths) = 0;
};

} // namespace vantor
