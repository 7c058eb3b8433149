#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "plugins/library/library_prober.h"

namespace vantor {

// Scans each library in a short-lived child process: the scanning helper, run as
// `HELPER KIND-OPTION PATH`, loads the library, writes one report (plugins/catalogue/scan_report.h) and exits.
// A child that dies, writes no whole report or runs past the time limit costs only that library.
class ChildScanProber final : public LibraryProber {
public:
    ChildScanProber(std::string helperPath, std::string kindOption, int32_t type, std::chrono::milliseconds timeLimit,
                    int parallel);
    std::vector<ProbeResult> probe(const std::vector<std::string>& paths) override;

    static constexpr std::chrono::milliseconds DEFAULT_TIME_LIMIT{5000};
    // Side by side: one child per processor, at most 8.
    static int defaultParallel();

private:
    std::string helperPath_;
    std::string kindOption_;
    int32_t type_;
    std::chrono::milliseconds timeLimit_;
    int parallel_;
};

} // namespace vantor
