#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// Memory figures in kilobytes, as the CPU monitor shows them.
struct MemoryStatus {
    int64_t physicalTotal = 0, physicalAvailable = 0;  // MemTotal, MemAvailable
    int64_t swapTotal = 0, swapAvailable = 0;          // SwapTotal, SwapFree: the page file
    int64_t commitTotal = 0, commitAvailable = 0;      // CommitLimit, what Committed_AS leaves: virtual memory
    int32_t memoryLoad = 0;                            // percent of physical memory in use
};

// Reads the text of /proc/meminfo. Lines that do not read are passed over; missing values stay 0.
MemoryStatus parseMemInfo(std::string_view text);
// The processor's clock in MHz from the text of /proc/cpuinfo (its first "cpu MHz" line), 0 when
// there is none.
int32_t parseCpuMhz(std::string_view text);

// The host's figures (reading /proc; zeros where it cannot be read).
MemoryStatus readMemoryStatus();
int32_t readCpuMhz();

} // namespace vantor
