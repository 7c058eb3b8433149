#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/song/system_status.h"

namespace vantor {

class Song;

// The CPU monitor's machine list and figures ("Vantor CPU/DSP Performance Monitor").
struct CpuMonitorColumn {
    const char* title;
    int32_t width;  // pixels
};
inline constexpr CpuMonitorColumn CPU_MONITOR_COLUMNS[] = {
    {"Name", 128}, {"Machine", 80}, {"Type", 64}, {"WireIns", 48}, {"WireOuts", 56}, {"CPU", 56},
};

// One row per active machine in slot order.
struct CpuMonitorRow {
    int32_t slot = 0;
    std::string name;      // "%.3d: %s", numbered from 1
    std::string machine;   // the type name
    std::string type;      // "Generator", "Effect", "Master" or "Plug-in"
    std::string wireIns;   // connected inputs
    std::string wireOuts;  // connected outputs
};
std::vector<CpuMonitorRow> cpuMonitorRows(const Song& song);

// The figures of one update, in percent of real time ("%.1f%%").
struct CpuFigures {
    std::vector<std::string> rowCpu;  // one per row; a machine gone since the fill shows ""
    std::string machines;             // the sum of the rows
    std::string total;                // the whole chunk plus the Master
    std::string routing;              // total minus machines
};
CpuFigures cpuFigures(const Song& song, const std::vector<CpuMonitorRow>& rows);

// The memory lines.
struct MemoryTexts {
    std::string available;  // "Available resources": "%d%%"
    std::string physical;   // "%d / %d K", available and total
    std::string pageFile;
    std::string virtualMemory;
};
MemoryTexts memoryTexts(const MemoryStatus& status);

// The "Processor" field: "%d MHZ".
std::string processorText(int32_t mhz);

} // namespace vantor
