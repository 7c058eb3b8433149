/*
 * Turns each library path into a command line for the helper, runs them all through runChildren
 * and translates each child's outcome into a ProbeResult at the same index. A child's own report
 * is used only if it is complete; any other ending becomes a status with a readable reason.
 */
#include "plugins/catalogue/child_scan_prober.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/system/messages.h"
#include "plugins/library/child_process.h"
#include "plugins/catalogue/scan_report.h"

namespace vantor {

ChildScanProber::ChildScanProber(std::string helperPath, std::string kindOption, int32_t type,
                                 std::chrono::milliseconds timeLimit, int parallel)
    : helperPath_(std::move(helperPath)), kindOption_(std::move(kindOption)), type_(type), timeLimit_(timeLimit),
      parallel_(parallel) {}

int ChildScanProber::defaultParallel() {
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound turns that
    // into one child.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

std::vector<ProbeResult> ChildScanProber::probe(const std::vector<std::string>& paths) {
    std::vector<std::vector<std::string>> commands;
    for (const std::string& path : paths) commands.push_back({helperPath_, kindOption_, path});
    const std::vector<ChildOutcome> outcomes = runChildren(commands, parallel_, timeLimit_, MAX_SCAN_REPORT);

    std::vector<ProbeResult> results(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // Relies on runChildren giving one outcome per command, in command order.
        const ChildOutcome& o = outcomes[i];
        ProbeResult& r = results[i];
        using Kind = ChildOutcome::Kind;
        using Status = ProbeResult::Status;
        switch (o.kind) {
        case Kind::NotStarted:
            r.status = Status::Unscanned;
            r.reason = "not scanned: the scanning helper " + helperPath_ + " did not start";
            break;
        case Kind::TimedOut:
            r.status = Status::TimedOut;
            r.reason = formatMessage("did not finish loading within %lld ms", static_cast<long long>(timeLimit_.count()));
            break;
        case Kind::Signalled:
            r.status = Status::Crashed;
            r.reason = formatMessage("crashed while loading (signal %d, %s)", o.code, strsignal(o.code));
            break;
        case Kind::Exited:
            // The exit status doesn't matter once a whole report has been decoded; it only appears
            // in the reason when there is none.
            if (!o.outputCut && decodeScanReport(o.output, r)) break;  // a whole report stands
            // Clears whatever a failed decode had already written, parts included.
            r = ProbeResult{};
            r.status = Status::Crashed;
            r.reason = formatMessage("ended without a report while loading (exit status %d)", o.code);
            break;
        }
        // Path and type come from the request and overwrite anything the report put there, for the
        // entry and for each part below.
        r.entry.path = paths[i];
        r.entry.type = type_;
        if (r.status == Status::Found) r.entry = fittedEntry(r.entry);
        for (ProbeResult& part : r.parts) {
            part.entry.path = paths[i];
            part.entry.type = type_;
            part.entry = fittedEntry(part.entry);
        }
    }
    return results;
}

} // namespace vantor
