/*
 * Turns the song's machines and the system's memory status into display texts. cpuMonitorRows()
 * builds the list once, and cpuFigures() then works out the load for those same rows, finding each
 * machine again by the slot stored in its row. The rows may thus be older than the song.
 */
#include "editor/song/cpu_monitor.h"

#include "engine/song/machine.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {

const char* modeName(int32_t mode) {
    switch (mode) {
    case MODE_GENERATOR: return "Generator";
    case MODE_EFFECT: return "Effect";
    case MODE_MASTER: return "Master";
    case MODE_PLUGIN_EFFECT: return "Plug-in";
    default: return "";
    }
}

int32_t connected(const Relaxed<bool> (&flags)[MAX_CONNECTIONS]) {
    int32_t n = 0;
    for (const auto& f : flags) n += f ? 1 : 0;
    return n;
}

std::string percent(double value) { return formatMessage("%.1f%%", value); }

std::string kilobytes(int64_t available, int64_t total) {
    return formatMessage("%lld / %lld K", static_cast<long long>(available), static_cast<long long>(total));
}

} // namespace

std::vector<CpuMonitorRow> cpuMonitorRows(const Song& song) {
    std::vector<CpuMonitorRow> rows;
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        const Machine* m = song.machine(slot);
        if (!m) continue;
        CpuMonitorRow row;
        row.slot = slot;
        // The number counts rows, not slots: machines in slots 0 and 5 are shown as 001 and 002.
        row.name = formatMessage("%.3d: %s", static_cast<int>(rows.size() + 1), std::string(textOf(m->name)).c_str());
        row.machine = m->GetName();
        row.type = modeName(m->mode);
        row.wireIns = formatMessage("%d", connected(m->inputConnected));
        row.wireOuts = formatMessage("%d", connected(m->outputConnected));
        rows.push_back(std::move(row));
    }
    return rows;
}

CpuFigures cpuFigures(const Song& song, const std::vector<CpuMonitorRow>& rows) {
    CpuFigures f;
    double machines = 0.0;
    double master = 0.0;
    for (const CpuMonitorRow& row : rows) {
        const Machine* m = song.machine(row.slot);
        if (!m) {
            // An empty text keeps rowCpu in step with the rows, so later figures stay beside their
            // own machines.
            f.rowCpu.emplace_back();
            continue;
        }
        // The load is held in tenths of a percent: 125 gives 12.5%.
        const double value = m->cpu * 0.1;
        if (row.slot == 0) master = value;
        machines += value;
        f.rowCpu.push_back(percent(value));
    }
    // cpuTotal does not include the Master in slot 0, so it is added here. With cpuTotal 300, a
    // Master at 20 and one Sampler at 180, the machines make 20.0%, the total 32.0% and the
    // routing 12.0%.
    const double total = song.cpuTotal * 0.1 + master;
    f.machines = percent(machines);
    f.total = percent(total);
    f.routing = percent(total - machines);
    return f;
}

MemoryTexts memoryTexts(const MemoryStatus& s) {
    MemoryTexts t;
    t.available = formatMessage("%d%%", 100 - s.memoryLoad);
    t.physical = kilobytes(s.physicalAvailable, s.physicalTotal);
    t.pageFile = kilobytes(s.swapAvailable, s.swapTotal);
    t.virtualMemory = kilobytes(s.commitAvailable, s.commitTotal);
    return t;
}

std::string processorText(int32_t mhz) { return formatMessage("%d MHZ", mhz); }

} // namespace vantor
